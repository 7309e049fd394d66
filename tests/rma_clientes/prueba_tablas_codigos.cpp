/*
 * Checks the code tables of the customer RMA module against fixed expectations. For each line
 * situation it checks the code, its position in situaciones(), its text, the "(code) text" form
 * and whether it counts as closing. For each solution type it checks the long text and the filter
 * text. Unknown codes are expected to give an empty string. An empty solution type is the
 * exception: it reads as pending.
 */
#include "rma_clientes/CodigosRMAClientes.h"

#include <gtest/gtest.h>

using namespace rma;

using C = CodigosRMAClientes;

TEST(CodigosRMAClientes, SituacionesDeLinea)
{
    // These are listed in the order situaciones() must return them, because the loop below
    // compares by index as well as by text.
    const std::pair<QString, QString> esperadas[] = {
        {QStringLiteral("P"), QStringLiteral("Pendiente de Gestión")},
        {QStringLiteral("E"), QStringLiteral("Enviado al Proveedor")},
        {QStringLiteral("D"), QStringLiteral("Devuelto por el Proveedor")},
        {QStringLiteral("X"), QStringLiteral("Pendiente de Envío")},
        {QStringLiteral("S"), QStringLiteral("Abonado / Sin Arreglo / Sin Avería")},
        {QStringLiteral("C"), QStringLiteral("Enviado al Cliente")},
        {QStringLiteral("R"), QStringLiteral("Retornado al Almacén")},
        {QStringLiteral("G"), QStringLiteral("Entregado al Almacén")},
        {QStringLiteral("T"), QStringLiteral("Retorno Pendiente")},
        {QStringLiteral("A"), QStringLiteral("Abono Comercial")},
        {QStringLiteral("N"), QStringLiteral("No Recepcionado")},
    };
    // This is an ASSERT rather than an EXPECT, because the loop indexes situaciones() once per
    // expected entry and would run past a shorter list.
    ASSERT_EQ(C::situaciones().size(), 11);
    int i = 0;
    for (const auto &[codigo, texto] : esperadas) {
        EXPECT_EQ(C::situaciones()[i++].codigo, codigo);
        EXPECT_EQ(C::textoSituacion(codigo), texto);
    }
    EXPECT_EQ(C::textoSituacionConCodigo(QStringLiteral("E")), QStringLiteral("(E) Enviado al Proveedor"));
    // An unknown code and an empty code both give a null QString rather than an error.
    EXPECT_EQ(C::textoSituacion(QStringLiteral("Z")), QString());
    EXPECT_EQ(C::textoSituacion(QString()), QString());

    // Only C, R, N and S count as closing situations, and every other listed code must report
    // false.
    for (const CodigoConTexto &s : C::situaciones())
        EXPECT_EQ(C::esSituacionDeCierre(s.codigo),
                  QStringLiteral("CRNS").contains(s.codigo))
            << s.codigo.toStdString();
}

TEST(CodigosRMAClientes, TiposDeSolucionYSusTextosDeFiltro)
{
    struct Caso
    {
        QString codigo, texto, filtro;
    };
    // An empty code reads like P, so a line with no solution type shows as pending, and the
    // unknown Q gives empty texts. The filter text differs from the long text only for P, O and X.
    const Caso casos[] = {
        {QStringLiteral("P"), QStringLiteral("Pendiente Solución"), QStringLiteral("Pendiente")},
        {QString(), QStringLiteral("Pendiente Solución"), QStringLiteral("Pendiente")},
        {QStringLiteral("A"), QStringLiteral("Abonado"), QStringLiteral("Abonado")},
        {QStringLiteral("O"), QStringLiteral("Reposicionado"), QStringLiteral("Reposición")},
        {QStringLiteral("R"), QStringLiteral("Reparado"), QStringLiteral("Reparado")},
        {QStringLiteral("X"), QStringLiteral("Cambiado"), QStringLiteral("Cambio")},
        {QStringLiteral("S"), QStringLiteral("Sin Arreglo"), QStringLiteral("Sin Arreglo")},
        {QStringLiteral("N"), QStringLiteral("Sin Avería"), QStringLiteral("Sin Avería")},
        {QStringLiteral("Q"), QString(), QString()},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(C::textoTipoSolucion(c.codigo), c.texto) << c.codigo.toStdString();
        EXPECT_EQ(C::textoFiltroTipoSolucion(c.codigo), c.filtro) << c.codigo.toStdString();
    }
    // Header states have their own wording: P matches the pending solution text, while C reads as
    // solved.
    EXPECT_EQ(C::textoEstadoCabecera(QStringLiteral("P")), QStringLiteral("Pendiente Solución"));
    EXPECT_EQ(C::textoEstadoCabecera(QStringLiteral("C")), QStringLiteral("Solucionado"));
}
