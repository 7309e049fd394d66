/*
 * Provides one process-wide EnlacesInformes, built empty on first use and shared by all callers.
 */
#include "informes/EnlacesInformes.h"

namespace rma {

EnlacesInformes &EnlacesInformes::instalados()
{
    static EnlacesInformes enlaces;
    return enlaces;
}

} // namespace rma
