#pragma once

namespace rma {

class ModulosDatos;

// Tells the template operations which datasets of the process's modules each template type is
// laid over, and how each is made ready: the company for every type; for customer RMA forms
// the RMA on screen (header, lines, totals, the barcode record and the label queries); for
// supplier RMA forms the supplier RMA header; for listings the query each one prints.
//
// The supplier RMA lines, the supplier and stock report queries and the SAT delivery list do
// not exist yet in the modules: those types offer the company (and, for the sales totals, the
// user) until their modules register the rest.
void registrarConjuntosInformes(ModulosDatos &modulos);
// Forgets them (the modules are going away).
void retirarConjuntosInformes();

} // namespace rma
