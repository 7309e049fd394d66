#include "app/LecturaPreferencias.h"

#include "app/ModulosDatos.h"
#include "contexto/ConfiguracionSuite.h"
#include "contexto/TextosAvisos.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"

namespace rma {

void copiarPreferenciasAlContexto(const Preferencias &p, ModulosDatos &modulos)
{
    modulos.contexto.CodigoAlmacenDefecto = p.CodigoAlmacenDefecto;
    modulos.contexto.VerMapaVisorAlInicio_SN = p.VerMapaVisorAlInicio_SN;
    modulos.estado.IdSerieDocumentoAbono = p.IdSerieDocumentoAbono;
}

void LeerPreferencias(ModulosDatos &modulos, Preferencias &p)
{
    LeerPreferencias(modulos, p,
                     modulos.contexto.Configuracion.isEmpty() ? rutaPreferencias()
                                                              : modulos.contexto.Configuracion);
}

void LeerPreferencias(ModulosDatos &modulos, Preferencias &p, const QString &ruta)
{
    const ContextoTrabajo &ctx = modulos.contexto;
    TDatosRMAProveedores &prov = *modulos.datosRMAProveedores;
    const QString idAlmacen = QStringLiteral("IDALMACENES");

    if (!prov.IBDSETEmpresa.activo()) prov.abrirEmpresa(ctx.IdEmpresa);
    prov.abrirSeriesDocumentos(ctx.IdEmpresa);
    prov.abrirAlmacenes(ctx.IdGrupoEmpresas);

    p = leerFicheroPreferencias(ruta);

    // The default warehouse: 0 stands for the group's first one. An id that no longer exists
    // leaves the look-up on the first row.
    TbvIBDataSet &almacenes = prov.IBDSETAlmacenes;
    if (p.AlmacenC != 0)
        almacenes.localizar(idAlmacen, p.AlmacenC);
    else if (!almacenes.vacio())
        p.AlmacenC = almacenes.campo(idAlmacen).comoEntero();
    p.CodigoAlmacenDefecto =
        almacenes.vacio() ? QString() : almacenes.campo(QStringLiteral("CODIGO")).comoTexto();

    // The default series of customer RMAs. One that cannot number them (0, another company's,
    // one without a customer RMA counter: the default 1 of a new installation often is) would
    // refuse every new RMA: the company's first series that numbers them stands in for it.
    const QVector<QVariant> serie = Sentencia::ejecutarUna(
        prov.IBTProveedores,
        QStringLiteral("SELECT FIRST 1 IDSERIESDOCUMENTOS FROM SERIESDOCUMENTOS "
                       "WHERE (EMPRESA = :ParIdEmpresa) AND (RMACLIENTE IS NOT NULL) "
                       "ORDER BY IIF(IDSERIESDOCUMENTOS = :ParIdSerie, 0, 1), CODIGO"),
        {{QStringLiteral("ParIdEmpresa"), ctx.IdEmpresa}, {QStringLiteral("ParIdSerie"), p.SerieC}});
    if (!serie.isEmpty()) p.SerieC = serie.value(0).toInt();
    prov.IBQSeriesDocumentos.localizar(QStringLiteral("IDSERIESDOCUMENTOS"), p.SerieC);
    almacenes.localizar(idAlmacen, p.AlmacenC);

    if (p.AlmacenProductoTerminadoSN == 1 && p.Almacen_ProductoAveriado > 0) {
        const QVector<QVariant> fila = Sentencia::ejecutarUna(
            prov.IBTProveedores,
            QStringLiteral(
                "SELECT CODIGO, NOMBRE FROM ALMACENES WHERE (IDALMACENES = :ParIdAlmacen)"),
            {{QStringLiteral("ParIdAlmacen"), p.Almacen_ProductoAveriado}});
        p.CodigoAlmacen_ProductoAveriado = fila.value(0).toString();
        p.NombreAlmacen_ProductoAveriado = fila.value(1).toString();
    } else if (p.AlmacenProductoTerminadoSN != 1) {
        p.Almacen_ProductoAveriado = 0;
    }

    cargarTextosAvisos(modulos.estado);
    copiarPreferenciasAlContexto(p, modulos);

    if (!p.errorPaswwordESENDEX.isEmpty())
        MostrarAvisoError(QStringLiteral("No se puede leer la contraseña de SMS Esendex"),
                          p.errorPaswwordESENDEX);
}

} // namespace rma
