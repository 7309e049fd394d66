#include "resolucion/BusquedasConfiguradas.h"

#include "resolucion/BusquedaLookup.h"

#include <QRegularExpression>

namespace rma {

namespace {

// Literals are decoded as UTF-8 so the accented titles and captions keep their characters.
QString s(const char *texto)
{
    return QString::fromUtf8(texto);
}

QStringList lista(std::initializer_list<const char *> textos)
{
    QStringList l;
    for (const char *t : textos)
        l.append(s(t));
    return l;
}

} // namespace

DefinicionBusqueda definicionBusqueda(TipoBusqueda tipo)
{
    // Fields a case leaves alone keep the struct defaults: a large window, a group filter rather
    // than a company filter, and an empty SQLSinVentana, which means SQL is used. A value outside
    // the cases returns a definition with empty SQL.
    DefinicionBusqueda d;
    using O = TOpciones;
    switch (tipo) {
    case TipoBusqueda::Articulo:
        d.SQL = lista({"SELECT A.CODIGO,",
                       "A.NOMBRE, A.CODIGOEAN, A.REFERENCIAPROVEEDOR, A.PARTNUMBER, A.IDARTICULOS, "
                       "A.NUMEROSSERIE, A.DESCATALOGADO",
                       "FROM ARTICULOS A"});
        d.FormatoCampos =
            lista({"CODIGO@18@Código", "NOMBRE@50@Nombre", "CODIGOEAN@18@Código EAN",
                   "REFERENCIAPROVEEDOR@35@ Ref. Proveedor", "PARTNUMBER@9@ Part Number"});
        d.OpcionesBusqueda = O::Filtrar_por_Grupo_de_Empresas | O::Es_Tabla_Articulos;
        d.Caption_Ventana = s("Artículos");
        // A reader types an EAN or the serial number of a unit into the article field.
        d.CondicionesLectorCodigos =
            lista({"A.CODIGOEAN = CAST(:ParCodigoLeido AS VARCHAR(1024))",
                   "A.IDARTICULOS = (SELECT FIRST 1 NL.ARTICULO FROM NUMEROSSERIE NL "
                   "WHERE NL.NUMEROSERIE = CAST(:ParCodigoLeido AS VARCHAR(1024)) "
                   "ORDER BY NL.IDNUMEROSSERIE DESC)"});
        break;
    case TipoBusqueda::NumeroSerie:
        // Written from the article so the group filter falls on its alias.
        d.SQL = lista({"SELECT NS.NUMEROSERIE,",
                       "A.NOMBRE, NS.DISPONIBLE, A.CODIGO, NS.IDNUMEROSSERIE, NS.ARTICULO, "
                       "NS.ALMACEN, NS.ESTADO, NS.FECHAGARANTIACOMPRA, NS.FECHAGARANTIAVENTA",
                       "FROM ARTICULOS A",
                       "INNER JOIN NUMEROSSERIE NS ON (NS.ARTICULO = A.IDARTICULOS)"});
        // A scanned serial is one row among a million: the unit is read first by its own
        // index, then its article (the "+ 0" keeps the engine from starting at the articles
        // and reading every unit of each one). The window keeps the plain join, which serves
        // its lists in article-name order.
        d.SQLSinVentana = d.SQL;
        d.SQLSinVentana.last() =
            s("INNER JOIN NUMEROSSERIE NS ON (NS.ARTICULO + 0 = A.IDARTICULOS)");
        // Sorting the few rows found beats walking the whole serial index in order.
        d.SQLSinVentana.append(s("ORDER BY NS.NUMEROSERIE || ''"));
        d.FormatoCampos = lista({"NUMEROSERIE@25@Número Serie", "NOMBRE@50@Nombre",
                                 "DISPONIBLE@10@Disponible", "CODIGO@18@Código"});
        d.OrigenFormatoCampos = lista({"NS.NUMEROSERIE", "A.NOMBRE", "NS.DISPONIBLE", "A.CODIGO"});
        // Incluir_Valores_Repetidos keeps sentenciasScan from inserting DISTINCT.
        d.OpcionesBusqueda = O::Filtrar_por_Grupo_de_Empresas | O::Incluir_Valores_Repetidos;
        d.Caption_Ventana = s("Números de Serie");
        break;
    case TipoBusqueda::Cliente:
        d.SQL = lista({"SELECT C.CODIGO,",
                       "C.NOMBRE, C.NIF, C.RAZONSOCIAL, C.TELEFONO1, C.IDCLIENTES, C.DIRECCION, "
                       "C.LOCALIDAD, C.PROVINCIA, C.CODIGOPOSTAL, C.EMAIL1, C.AGENCIATRANSPORTE",
                       "FROM CLIENTES C"});
        d.FormatoCampos = lista({"CODIGO@18@Código", "NOMBRE@35@Nombre", "NIF@12@NIF",
                                 "RAZONSOCIAL@35@Razón Social", "TELEFONO1@15@Teléfono"});
        d.OpcionesBusqueda = O::Filtrar_por_Grupo_de_Empresas | O::Es_Tabla_Clientes;
        d.Caption_Ventana = s("Clientes");
        break;
    case TipoBusqueda::ClienteRMA:
        // One row per customer: only the main contact is joined.
        d.SQL = lista({"SELECT C.CODIGO,",
                       "C.NOMBRE, C.IDCLIENTES, C.RAZONSOCIAL, C.DIRECCION, C.LOCALIDAD, "
                       "C.PROVINCIA, C.CODIGOPOSTAL, C.NIF, P.NOMBRE AS NOMBRECONTACTO, "
                       "P.CARGO AS CARGOCONTACTO, C.TELEFONO1, C.TELEFONO2, C.FAX, C.EMAIL1, "
                       "C.FORMAENVIO, C.TRANSPORTEINCLUIDO, AG.IDAGENCIASTRANSPORTE, "
                       "AG.CODIGO AS CODIGOAGENCIA, AG.NOMBRE AS NOMBREAGENCIA",
                       "FROM CLIENTES C",
                       "LEFT OUTER JOIN PERSONASCONTACTO P ON ((P.CLIENTE = C.IDCLIENTES) AND "
                       "(P.PRINCIPAL = 1))",
                       "LEFT OUTER JOIN AGENCIASTRANSPORTE AG ON (AG.IDAGENCIASTRANSPORTE = "
                       "C.AGENCIATRANSPORTE)"});
        d.FormatoCampos = lista({"CODIGO@18@Código", "NOMBRE@35@Nombre", "NIF@12@NIF",
                                 "RAZONSOCIAL@35@Razón Social", "TELEFONO1@15@Teléfono",
                                 "TELEFONO2@15@Móvil", "LOCALIDAD@25@Localidad"});
        d.OrigenFormatoCampos = lista({"C.CODIGO", "C.NOMBRE", "C.NIF", "C.RAZONSOCIAL",
                                       "C.TELEFONO1", "C.TELEFONO2", "C.LOCALIDAD"});
        d.OpcionesBusqueda = O::Filtrar_por_Grupo_de_Empresas | O::Es_Tabla_Clientes;
        d.Caption_Ventana = s("Clientes");
        break;
    case TipoBusqueda::ClienteOcasional:
        // Occasional customers belong to the database, not to a company group.
        d.SQL = lista({"SELECT X.CODIGO,",
                       "X.NOMBRE, X.IDAUXCLI, X.RAZONSOCIAL, X.DIRECCION, X.LOCALIDAD, "
                       "X.PROVINCIA, X.CODIGOPOSTAL, X.NIF, X.NOMBRECONTACTO, X.CARGOCONTACTO, "
                       "X.TELFCONTACTO, X.TELEFONOMOVIL, X.FAXCONTACTO, X.EMAILCONTACTO, "
                       "X.TIPOCLIENTE, X.TRANSPORTEINCLUIDO, X.AGENCIATRANSPORTE, "
                       "AG.CODIGO AS CODIGOAGENCIA, AG.NOMBRE AS NOMBREAGENCIA",
                       "FROM AUXCLIENTES X",
                       "LEFT OUTER JOIN AGENCIASTRANSPORTE AG ON (AG.IDAGENCIASTRANSPORTE = "
                       "X.AGENCIATRANSPORTE)"});
        d.FormatoCampos = lista(
            {"CODIGO@7@Código", "NOMBRE@35@Nombre", "RAZONSOCIAL@35@Razón Social",
             "DIRECCION@35@Dirección", "LOCALIDAD@25@Localidad", "PROVINCIA@20@Provincia",
             "CODIGOPOSTAL@8@C.P.", "NIF@12@N.I.F.", "TELFCONTACTO@15@Teléfono",
             "TELEFONOMOVIL@15@Telf. Móvil", "FAXCONTACTO@15@Fax.", "EMAILCONTACTO@30@E-mail"});
        d.OrigenFormatoCampos =
            lista({"X.CODIGO", "X.NOMBRE", "X.RAZONSOCIAL", "X.DIRECCION", "X.LOCALIDAD",
                   "X.PROVINCIA", "X.CODIGOPOSTAL", "X.NIF", "X.TELFCONTACTO", "X.TELEFONOMOVIL",
                   "X.FAXCONTACTO", "X.EMAILCONTACTO"});
        // With no options set, filtrosEmpresa adds nothing, and the window list gets DISTINCT.
        d.Caption_Ventana = s("Clientes Ocasionales");
        break;
    case TipoBusqueda::Proveedor:
        d.SQL = lista({"SELECT P.CODIGO,",
                       "P.NOMBRE, P.NIF, P.RAZONSOCIAL, P.TELEFONO1, P.IDPROVEEDORES",
                       "FROM PROVEEDORES P"});
        d.FormatoCampos = lista({"CODIGO@7@Código", "NOMBRE@35@Nombre", "NIF@12@NIF",
                                 "RAZONSOCIAL@35@Razón Social", "TELEFONO1@15@Teléfono"});
        d.OpcionesBusqueda = O::Filtrar_por_Grupo_de_Empresas;
        d.Caption_Ventana = s("Proveedores");
        break;
    case TipoBusqueda::Almacen:
        d.SQL = lista({"SELECT AL.CODIGO,", "AL.NOMBRE, AL.IDALMACENES", "FROM ALMACENES AL"});
        d.FormatoCampos = lista({"CODIGO@4@Código", "NOMBRE@50@Localización"});
        d.OpcionesBusqueda = O::Filtrar_por_Grupo_de_Empresas;
        d.Caption_Ventana = s("Almacenes");
        d.Ventana_Scan_Grande = false;
        break;
    case TipoBusqueda::Transportista:
        d.SQL = lista({"SELECT AG.CODIGO,", "AG.NOMBRE, AG.IDAGENCIASTRANSPORTE",
                       "FROM AGENCIASTRANSPORTE AG"});
        d.FormatoCampos = lista({"CODIGO@4@Código", "NOMBRE@35@Nombre"});
        d.OpcionesBusqueda = O::Filtrar_por_Grupo_de_Empresas;
        d.Caption_Ventana = s("Agencias de Transporte");
        d.Ventana_Scan_Grande = false;
        break;
    case TipoBusqueda::Tecnico:
        d.SQL = lista(
            {"SELECT T.CODIGO,", "T.NOMBRE, T.EMAIL1, T.IDAGENTESVENTA", "FROM AGENTESVENTA T"});
        d.FormatoCampos = lista({"CODIGO@4@Código", "NOMBRE@35@Nombre", "EMAIL1@30@E-mail 1"});
        d.OpcionesBusqueda = O::Filtrar_por_Empresa;
        // Technicians and series set porEmpresa together with Filtrar_por_Empresa, so
        // aplicarDefinicion binds the company id rather than the group id.
        d.porEmpresa = true;
        d.Caption_Ventana = s("Técnicos");
        d.Ventana_Scan_Grande = false;
        break;
    case TipoBusqueda::Averia:
    case TipoBusqueda::Localizacion:
        d.SQL = lista({"SELECT AL.CODIGO,", "AL.NOMBRE, AL.IDAVERIASLOCALIZACIONES, AL.TIPO",
                       "FROM AVERIASLOCALIZACIONES AL"});
        // The two kinds share the query and differ only in the TIPO letter. Because of the WHERE
        // line, analizar sets tieneWhere and later conditions join with AND. The ORDER BY line
        // becomes lineaOrder and replaces the default order by code.
        d.SQL.append(tipo == TipoBusqueda::Averia ? s("WHERE (AL.TIPO = 'A')")
                                                  : s("WHERE (AL.TIPO = 'L')"));
        d.SQL.append(s("ORDER BY AL.CODIGO"));
        d.FormatoCampos = lista({"CODIGO@4@Código", "NOMBRE@50@Nombre"});
        d.OpcionesBusqueda = O::Filtrar_por_Grupo_de_Empresas;
        d.Caption_Ventana = tipo == TipoBusqueda::Averia ? s("Averías") : s("Localizaciones");
        d.Ventana_Scan_Grande = false;
        break;
    case TipoBusqueda::Serie:
        d.SQL = lista(
            {"SELECT SD.CODIGO,", "SD.NOMBRE, SD.IDSERIESDOCUMENTOS", "FROM SERIESDOCUMENTOS SD"});
        d.FormatoCampos = lista({"CODIGO@4@Código", "NOMBRE@35@Nombre"});
        d.OpcionesBusqueda = O::Filtrar_por_Empresa;
        d.porEmpresa = true;
        d.Caption_Ventana = s("Series");
        d.Ventana_Scan_Grande = false;
        break;
    }
    return d;
}

void aplicarDefinicion(BusquedaLookup &busqueda, const DefinicionBusqueda &definicion,
                       const AmbitoBusqueda &ambito)
{
    // Only the address of the scope's transaction is stored, so the lookup relies on that
    // transaction staying alive.
    busqueda.DataBase = &ambito.transaccion;
    busqueda.SQL = definicion.SQL;
    busqueda.SQLSinVentana = definicion.SQLSinVentana;
    busqueda.OpcionesBusqueda = definicion.OpcionesBusqueda;
    busqueda.CondicionesLectorCodigos = definicion.CondicionesLectorCodigos;
    // Tecnico and Serie take idEmpresa; every other kind takes idGrupo.
    busqueda.ValorGrupoEmpresas = definicion.porEmpresa ? ambito.idEmpresa : ambito.idGrupo;
}

DefinicionBusqueda conCondiciones(DefinicionBusqueda d, const QStringList &condiciones)
{
    // With no conditions, the definition comes back unchanged.
    if (condiciones.isEmpty()) return d;
    // For example, {"X = :A", "Y = 1"} becomes "(X = :A) AND (Y = 1)".
    const QString juntas =
        QLatin1Char('(') + condiciones.join(QStringLiteral(") AND (")) + QLatin1Char(')');
    // An empty SQLSinVentana stays empty, so it still means "use SQL", and SQL now carries the
    // conditions.
    for (QStringList *sql : {&d.SQL, &d.SQLSinVentana}) {
        if (sql->isEmpty()) continue;
        qsizetype orden = sql->size();
        bool conWhere = false;
        // The insertion point is the first line starting with ORDER BY, or the end if there is
        // none. Only lines that start with WHERE before that point count as an existing WHERE.
        // Averia therefore gets "AND (...)" before "ORDER BY AL.CODIGO", and the serial query
        // without a window gets it before its "ORDER BY NS.NUMEROSERIE || ''".
        for (qsizetype j = 0; j < sql->size(); ++j) {
            const QString linea = sql->at(j).trimmed();
            if (linea.startsWith(QStringLiteral("ORDER BY"), Qt::CaseInsensitive)) {
                orden = j;
                break;
            }
            conWhere = conWhere || linea.startsWith(QStringLiteral("WHERE"), Qt::CaseInsensitive);
        }
        sql->insert(orden, (conWhere ? QStringLiteral("AND ") : QStringLiteral("WHERE ")) + juntas);
    }
    return d;
}

DefinicionBusqueda busquedaSeriesConCondiciones(const QStringList &condiciones)
{
    DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::NumeroSerie);
    // The columns are reordered, and OrigenFormatoCampos is emptied so no entry names a search
    // column.
    d.FormatoCampos = {QStringLiteral("NUMEROSERIE@25@Número Serie"),
                       QStringLiteral("DISPONIBLE@10@Disponible"),
                       QStringLiteral("CODIGO@18@Código"), QStringLiteral("NOMBRE@50@Nombre")};
    d.OrigenFormatoCampos.clear();
    // The look-up's own query names the unit NS.
    QStringList propias;
    // The word boundary limits the match to a standalone "N.": "N.ARTICULO" becomes "NS.ARTICULO",
    // while "NS." and "AN." are left alone.
    static const QRegularExpression alias(QStringLiteral("\\bN\\."));
    // c is a copy, so the caller's conditions are not changed.
    for (QString c : condiciones)
        propias.append(c.replace(alias, QStringLiteral("NS.")));
    return conCondiciones(d, propias);
}

} // namespace rma
