#pragma once

#include "data/ErrorDataSet.h"

namespace rma {

// A template that cannot be read, written or laid out (a damaged or foreign file, a later
// version, a dataset or field it names that is not offered). texto() is the Spanish message
// for the user. It is an ErrorDataSet, so code that already reports those shows it as well.
class ErrorPlantilla : public ErrorDataSet
{
public:
    using ErrorDataSet::ErrorDataSet;
};

} // namespace rma
