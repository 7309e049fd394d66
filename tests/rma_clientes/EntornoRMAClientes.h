/*
 * Builds a customer RMA test environment on top of `EntornoModulos`. The constructor adjusts the
 * database, fills in preferences and installs the user's permissions, which the helpers then rely
 * on. `nuevaCabecera` must run before `nuevaLinea` and `editarLinea`, because it opens the header
 * with `abrirRMA` and the lines dataset follows that header. `negarPermiso` changes a permission
 * column for user 7 and refreshes the installed permissions. `historial` reads a header's history
 * rows back in insertion order.
 */
#pragma once

// The customer RMA data module on a fresh copy of the permissions database: company 3 of group
// 2, user 7 "PRUEBAS" with every right, series 10 "A" (the default), 12 "W" (the web series),
// warehouses 1 and 2, customer 100, articles 50 to 52 and technician 5.

#include "../app/EntornoPermisos.h"

#include "app/InstalacionPermisosPreferencias.h"
#include "contexto/PermisosUsuario.h"
#include "contexto/Preferencias.h"
#include "contexto/TDatos.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <gtest/gtest.h>

namespace rma::pruebas {

class EntornoRMAClientes : public EntornoModulos
{
public:
    static constexpr int kSerie = 10;
    static constexpr int kSerieWeb = 12;
    static constexpr int kCliente = 100;
    static constexpr int kTecnico = 5;

    EntornoRMAClientes()
    {
        // Sets `RMACLIENTE` to 0 on every document series before the preferences below choose the
        // series the tests use.
        ejecutar(QStringLiteral("UPDATE SERIESDOCUMENTOS SET RMACLIENTE = 0"));
        ejecutar(QStringLiteral("INSERT INTO AGENTESVENTA (IDAGENTESVENTA, EMPRESA, CODIGO, NOMBRE) "
                                "VALUES (5, 3, 'T5', 'Juan Técnico')"));
        preferencias.SerieC = kSerie;
        preferencias.AlmacenC = kAlmacenCentral;
        preferencias.IdSerieWeb = kSerieWeb;
        preferencias.DiasValidezC = 15;
        // `permisos` keeps the address of the object this call returns, and the environment uses
        // it afterwards.
        permisos = &instalarPermisosPreferencias(*modulos, preferencias);
        permisos->comprobarFilaPermisos();
    }

    TDatosRMAClientes &rma() { return *modulos->datosRMAClientes; }
    TbvIBDataSet &cabecera() { return rma().IBDSETCabeceraRMAClientes; }
    TbvIBDataSet &lineas() { return rma().IBDSETLineasRMAClientes; }

    // A new header for customer 100, posted; the lines dataset follows it.
    int nuevaCabecera(int serie = kSerie)
    {
        TbvIBDataSet &c = cabecera();
        // The header dataset is opened once, with parameter 0; later calls reuse it and only
        // append.
        if (!c.activo()) {
            c.ParamByName(QStringLiteral("PARIDCABRMA"), 0);
            c.abrir();
        }
        c.anadir();
        // `SERIE` is written only for a non-default series, so the default case relies on what
        // `anadir` fills in.
        if (serie != kSerie) c.campo(QStringLiteral("SERIE")).fijarValor(serie);
        c.campo(QStringLiteral("CLIENTE")).fijarValor(kCliente);
        c.campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("Taller Propio"));
        c.grabar();
        // The id is read after the post, and `abrirRMA(id)` makes this new header the one the
        // lines dataset follows.
        const int id = c.campo(QStringLiteral("IDCABRMA")).comoEntero();
        rma().abrirRMA(id);
        return id;
    }

    // A new line of the header on screen, with the given fields, posted.
    void nuevaLinea(const QVariantHash &campos = {})
    {
        TbvIBDataSet &l = lineas();
        l.anadir();
        // These defaults are set first, so any of them given in `campos` is overwritten by the
        // loop.
        l.campo(QStringLiteral("ARTICULOENTRADA")).fijarValor(50);
        l.campo(QStringLiteral("NOMBREARTICULO")).fijarValor(QStringLiteral("Pantalla 24 pulgadas"));
        l.campo(QStringLiteral("CANTIDADSALIDA1")).fijarValor(1);
        for (auto it = campos.cbegin(); it != campos.cend(); ++it)
            l.campo(it.key()).fijarValor(it.value());
        l.grabar();
    }

    void editarLinea(int linea, const QVariantHash &campos)
    {
        TbvIBDataSet &l = lineas();
        // This `ASSERT_TRUE` ends only this helper, not the calling test, when line `linea` is not
        // in the dataset.
        ASSERT_TRUE(l.localizar(QStringLiteral("LINEA"), linea));
        l.editar();
        for (auto it = campos.cbegin(); it != campos.cend(); ++it)
            l.campo(it.key()).fijarValor(it.value());
        l.grabar();
    }

    void negarPermiso(const QString &columna, const QString &valor)
    {
        // The column name is joined into the SQL text and only the value is bound; `refrescar`
        // makes the installed permissions see the new value.
        ejecutar(QStringLiteral("UPDATE PERMISOS_USUARIOS_RMA SET ") + columna +
                 QStringLiteral(" = :V WHERE ID_USUARIO = 7"),
                 {{QStringLiteral("V"), valor}});
        permisos->tPermisosUsuarios.refrescar();
    }

    // The history rows of a header, oldest first: kind, table and notes.
    struct RegistroHistorial
    {
        QString tipo, tabla, notas, situacion, estado;
    };
    QVector<RegistroHistorial> historial(int idCabecera)
    {
        Sentencia s(bd.transaccion());
        s.preparar(QStringLiteral("SELECT TIPOACCION, TABLA, NOTAS, SITUACIONARTICULO, ESTADO "
                                  "FROM HISTORIAL_RMA WHERE ID_CABRMA = :ID ORDER BY IDHISTORIAL_RMA"));
        s.fijar(QStringLiteral("ID"), idCabecera);
        QVector<RegistroHistorial> r;
        s.abrir();
        while (s.siguiente())
            r.append({s.valor(0).toString(), s.valor(1).toString(), s.valor(2).toString(),
                      s.valor(3).toString(), s.valor(4).toString()});
        // Commits the read transaction once all rows are collected.
        bd.transaccion().commit();
        return r;
    }

    Preferencias preferencias;
    PermisosUsuario *permisos = nullptr;
};

} // namespace rma::pruebas
