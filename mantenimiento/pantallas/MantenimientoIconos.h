#pragma once

#include <QIcon>

namespace rma {

enum class BotonNavegador;

// The navigator's glyphs, drawn so they look the same on every desktop and at any scale.
QIcon iconoNavegador(BotonNavegador boton);
// The help glyph of the title panels.
QIcon iconoAyuda();

} // namespace rma
