#pragma once

#include <QPushButton>

namespace rma {

// The help button of a form: a question mark (the style's help icon is missing on some
// desktops), named "Ayuda" for screen readers, out of the Tab order; F1 does the same.
class BotonAyuda : public QPushButton
{
    Q_OBJECT
public:
    explicit BotonAyuda(QWidget *parent = nullptr);
};

} // namespace rma
