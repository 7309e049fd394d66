// The maintenance base when the main window closes it ("Salir", the window's close box,
// "Cerrar Ventanas Abiertas", the end of the session) with a record not saved.
#include "mantenimiento/pantallas/TFormMantenimientoRMA.h"

#include "data/Campo.h"
#include "data/Mensajes.h"
#include "ui/ContenedorVentanas.h"

#include <QDebug>
#include <QTabWidget>

namespace rma {

namespace {

// A value as the log shows it: quoted, cut short, binary data only by its size.
QString textoParaRegistro(const QVariant &valor)
{
    if (valor.isNull()) return QStringLiteral("nulo");
    if (valor.typeId() == QMetaType::QByteArray)
        return QStringLiteral("(%1 bytes)").arg(valor.toByteArray().size());
    QString t = valor.toString();
    if (t.size() > 80) t = t.left(77) + QStringLiteral("...");
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// What is about to be lost: a new record with the values it was given, or the fields changed
// in the record (before -> now).
QString describirPendiente(const ConjuntoDatos &ficha, const QString &idPrincipal)
{
    const bool alta = ficha.estado() == EstadoConjunto::Insercion;
    QStringList campos;
    for (int i = 0; i < ficha.numeroCampos(); ++i) {
        const Campo &c = ficha.campo(i);
        const QVariant ahora = c.valor();
        if (alta) {
            if (!ahora.isNull()) campos << c.nombre() + QLatin1Char('=') + textoParaRegistro(ahora);
        } else if (ahora != c.valorAnterior()) {
            campos << c.nombre() + QLatin1Char('=') + textoParaRegistro(c.valorAnterior()) +
                          QStringLiteral(" -> ") + textoParaRegistro(ahora);
        }
    }
    QString que = alta ? QStringLiteral("un alta") : QStringLiteral("una modificación");
    if (!alta && !idPrincipal.isEmpty() && ficha.tieneCampo(idPrincipal))
        que += QStringLiteral(" de %1 %2").arg(idPrincipal, ficha.campo(idPrincipal).comoTexto());
    return que + QStringLiteral(": ") +
           (campos.isEmpty() ? QStringLiteral("sin datos tecleados")
                             : campos.join(QStringLiteral(", ")));
}

} // namespace

bool TFormMantenimientoRMA::sePuedeCerrar(ModoCierre modo)
{
    ConjuntoDatos *ficha = DataSourcebvTable;
    if (!ficha || !ficha->activo() || !ficha->enEdicion()) return true;

    if (modo == ModoCierre::SinPreguntar) {
        qWarning().noquote() << QStringLiteral("Módulo RMA: \"%1\" se cierra sin nadie que "
                                               "responda; se descarta sin grabar %2")
                                    .arg(windowTitle(), describirPendiente(*ficha, IdPrincipal));
        // Only the record: the screen's own cancel steps read the database and may ask.
        try {
            ficha->cancelar();
        } catch (const std::exception &e) {
            qWarning().noquote() << "Módulo RMA: no se pudo descartar:" << textoDeError(e);
        }
        return true;
    }

    // The user sees the record the question is about.
    if (auto *contenedor = qobject_cast<ContenedorVentanas *>(parentWidget()))
        contenedor->mostrar(this, AlineacionPantalla::Propia);
    if (m_pestanas->currentIndex() != 1) m_pestanas->setCurrentIndex(1);

    switch (PreguntarCambiosPendientes(TextosMantenimiento::TituloCambiosPendientes,
                                       TextosMantenimiento::CambiosPendientes.arg(windowTitle()))) {
    case RespuestaCambiosPendientes::Grabar:
        // As the navigator saves it, with the screen's own steps; the close path's warning
        // when that fails.
        pulsar(BotonNavegador::Grabar);
        if (ficha->enEdicion()) {
            MostrarAviso(TextosMantenimiento::Aviso, TextosMantenimiento::NoCerrar);
            return false;
        }
        ConfirmarCambios(false);
        return true;
    case RespuestaCambiosPendientes::Descartar:
        pulsar(BotonNavegador::Cancelar);
        if (ficha->enEdicion()) ejecutarInformando([ficha] { ficha->cancelar(); });
        return !ficha->enEdicion();
    case RespuestaCambiosPendientes::Cancelar:
        break;
    }
    return false;
}

} // namespace rma
