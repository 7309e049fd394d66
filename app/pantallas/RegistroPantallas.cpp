/*
 * Holds the fixed table of what each main-window action opens: the class name, modal or embedded,
 * the alignment and the required permission column. The constructor fills that table, and
 * registrar later adds only the creation and preload functions. An action whose creator was never
 * registered reports itself unavailable. Lookups convert the action to the int key of the hash.
 */
#include "app/pantallas/RegistroPantallas.h"

#include "app/ProgramasSuite.h"
#include "contexto/ConfiguracionSuite.h"

namespace rma {

namespace {

// Builds a definition without a creator, converting both names as Latin-1.
DefinicionPantalla def(const char *clase, ModoPantalla modo, AlineacionPantalla alineacion,
                       const char *permiso)
{
    DefinicionPantalla d;
    d.clase = QString::fromLatin1(clase);
    d.modo = modo;
    d.alineacion = alineacion;
    d.permiso = QString::fromLatin1(permiso);
    return d;
}

} // namespace

RegistroPantallas::RegistroPantallas()
{
    using A = AccionPrincipal;
    using M = ModoPantalla;
    using Al = AlineacionPantalla;
    // insert replaces any earlier entry for the same action, so an action keeps the last
    // definition given here.
    const auto poner = [this](A a, DefinicionPantalla d) { m_definiciones.insert(static_cast<int>(a), d); };
    poner(A::RMAClientes, def("TFormMantenimientoRMAClientes", M::Embebida, Al::Llenar, "ACCESO_RMA_CLIENTE"));
    poner(A::RecepcionMultiple, def("TFormRecepcionarRMACliente", M::Modal, Al::Llenar, "ACCESO_RECEPCION_MULTIPLE"));
    poner(A::EntregasSAT, def("TFormEntregasSatAAlmacen", M::Modal, Al::Llenar, "ACCESO_ENTREGAS_SAT_ALMACEN"));
    poner(A::SolucionGlobal, def("TFormSolucionGlobalRMAEmpresa", M::Modal, Al::Llenar, ""));
    poner(A::RMAProveedores, def("TFormMantenimientoRMAProveedores", M::Embebida, Al::Llenar, "ACCESO_RMA_PROVEEDORES"));
    poner(A::EnvioReparacion, def("TFormReparacion", M::Modal, Al::Llenar, "ACCESO_ENVIO_REPARACION"));
    poner(A::RetornoReparacion, def("TFormRetornoReparacion", M::Modal, Al::Llenar, "ACCESO_RETORNO_REPARACION"));
    poner(A::RetornoGlobalReparacion,
          def("TFormRetornoGlobalReparacion", M::Modal, Al::Llenar, "ACCESO_RETORNO_REPARACION"));
    poner(A::InformesAlmacen, def("TFormExistenciasReparacion", M::Embebida, Al::Llenar, "ACCESO_INFORMES_ALMACEN"));
    poner(A::Averias, def("TFormMantenimientoAverias", M::Embebida, Al::Centrada, "ACCESO_AVERIAS"));
    poner(A::Localizaciones,
          def("TFormMantenimientoLocalizaciones", M::Embebida, Al::Centrada, "ACCESO_LOCALIZACIONES"));
    poner(A::Accesorios, def("TFormMantenimientoAccesorios", M::Embebida, Al::Centrada, "ACCESO_ACCESORIOS"));
    poner(A::ArticulosExtraviados,
          def("TFormMantenimientoArticulosExtraviados", M::Embebida, Al::Llenar, "ACCESO_ART_EXTRAVIADOS"));
    poner(A::ClientesOcasionales,
          def("TFormMantenimientoClienteOcasional", M::Embebida, Al::Centrada, "ACCESO_CLIENTE_OCASIONAL"));
    poner(A::MapaVisor, def("TFormMapaVisorTraspasos", M::Modal, Al::Llenar, "ACCESO_ENTREGAS_SAT_ALMACEN"));
    poner(A::Formularios, def("TFormMantenimientoFormularios", M::Embebida, Al::Propia, "ACCESO_MANT_FORMULARIOS"));
    poner(A::Listados, def("TFormMantenimientoListados", M::Embebida, Al::Propia, "ACCESO_MANT_LISTADOS"));
    poner(A::Preferencias, def("TFormComunes", M::Embebida, Al::Centrada, "ACCESO_PREFERENCIAS"));
    // Behind the administrator password instead of a permission column.
    poner(A::PermisosUsuario, def("TFormPermisosUsuarios", M::Modal, Al::Llenar, ""));
    // Built separately because, among these entries, only the e-mail settings need an antesDeAbrir
    // hook.
    DefinicionPantalla correo = def("TFrmEmail", M::Modal, Al::Llenar, "ACCESO_CONFIGURAR_CORREO");
    // The e-mail manager's hand-over file starts empty whenever the settings open.
    correo.antesDeAbrir = [] {
        // The hand-over file sits in the executable's folder.
        ProgramasSuite::reiniciarListaDireccionesEMail(carpetaEjecutable()
                                                       + QStringLiteral("/ListaDireccionesEMail.ini"));
    };
    poner(A::ConfigurarCorreo, correo);
    poner(A::Creditos, def("TFormCreditos", M::Modal, Al::Llenar, ""));
}

const DefinicionPantalla &RegistroPantallas::definicion(AccionPrincipal accion) const
{
    // Unknown actions resolve to one static empty definition, whose disponible is false, so the
    // const lookup never adds entries.
    static const DefinicionPantalla vacia;
    const auto it = m_definiciones.constFind(static_cast<int>(accion));
    return it == m_definiciones.constEnd() ? vacia : it.value();
}

DefinicionPantalla &RegistroPantallas::definicion(AccionPrincipal accion)
{
    // operator[] inserts a default definition for an action missing from the table, so registrar
    // can attach a creator to any action.
    return m_definiciones[static_cast<int>(accion)];
}

void RegistroPantallas::registrar(AccionPrincipal accion, std::function<QWidget *(QWidget *)> crear,
                                  std::function<void()> cargarAntes)
{
    // Only crear and cargarAntes are replaced, and the class, mode, alignment, permission and
    // antesDeAbrir set by the constructor stay. Registering twice keeps the last functions, and
    // leaving out cargarAntes clears an earlier one.
    DefinicionPantalla &d = definicion(accion);
    d.crear = std::move(crear);
    d.cargarAntes = std::move(cargarAntes);
}

} // namespace rma
