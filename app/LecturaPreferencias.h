#pragma once

#include "contexto/Preferencias.h"

#include <QString>

namespace rma {

class ModulosDatos;

// The reading of start-up and of the preferences dialog: the file's keys into `p`, with the
// reference datasets they stand on. The company dataset is opened when closed, the series
// look-up and the warehouses are opened again for the working company and group; the default
// warehouse (0 = the group's first) gives CodigoAlmacenDefecto; the damaged-goods warehouse
// gets its code and name (or 0 when its flag is off); the six notification texts are loaded.
// The values the working context and the main window's state also carry
// (CodigoAlmacenDefecto, VerMapaVisorAlInicio_SN, IdSerieDocumentoAbono) are copied there.
// A password that cannot be opened is reported to the user; the rest of the preferences hold.
void LeerPreferencias(ModulosDatos &modulos, Preferencias &p, const QString &ruta);
void LeerPreferencias(ModulosDatos &modulos, Preferencias &p);

// Copies the values held twice into the working context and the main window's state.
void copiarPreferenciasAlContexto(const Preferencias &p, ModulosDatos &modulos);

} // namespace rma
