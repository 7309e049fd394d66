#pragma once

#include "resolucion/BusquedaSql.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

namespace rma {

class Transaccion;
class TbvIBQuery;

// One grid column of the search window, from a "field@width@title" line.
struct ColumnaScan
{
    QString campo;
    int ancho = 0;
    QString titulo;
};

// Everything a lookup edit hands to its search window before it is shown.
struct ParametrosScan
{
    bool Compras = false;
    bool Articulos = false;
    int Caract_Ignorar_Codigo = 0;
    QString NombAlmacen, CodAlmacen, NombTarifaCli, CodTarifaCli, NombTarifa, CodTarifa;
    bool UsarDatosAuxiliares = false;
    bool ContarRegistros = true;
    bool ControlEnRejilla = false;
    bool Funcionamiento_Grande = false;
    bool VerGrande = true;
    QVariantMap Parametros;
    Transaccion *DataBase = nullptr;
    QString CaptionVentana;
    QString TextoScan;
    QStringList OrigenFormatoCampos;
    QStringList FormatoCampos;
    QStringList TextoSQL;
    int TipoOrdenacion = 0;
    int GrupoEmpresas = 0;
    bool UsarGrupoEmpresas = false;
    bool UsarEmpresa = false;
    bool Repetidos = false;
    bool Clientes = false;
};

// The texts of the search window, in one place for the window and its tests.
namespace TextosScan {
inline const QString OtrasBusquedas = QStringLiteral("Otras Búsquedas por Scan");
inline const QString Comodin =
    QStringLiteral("El carácter comodín es % (similar a *)\r\nEjemplo: %Castellana%10%ofic");
inline const QString VerDescatalogados = QStringLiteral("Ver Descatalogados");
inline const QString AltaRapida = QStringLiteral("F6   Alta Rápida");
inline const QString VerStocks = QStringLiteral("F6   Ver Stocks");
inline const QString RegistrosDesconocidos = QStringLiteral("Nº Reg: ¿?");
inline const QString Registros = QStringLiteral("Nº Reg: ");
inline const QString CadenaABuscar = QStringLiteral("Cadena a Buscar");
inline const QString ScanPor = QStringLiteral("Scan por ");
inline const QString DesactivarAutoscan = QStringLiteral("Desactivar autoscan");
inline const QString Cancelar = QStringLiteral("&Cancelar");
inline const QString TarifaVentas = QStringLiteral(" Tarifa Ventas ");
inline const QString ErrorScan = QStringLiteral("Error en el Scan, detalles:\r\n");
} // namespace TextosScan

// What the search window does, without the window: its modes, the list and count queries,
// the columns and the texts that depend on the set-up.
class BusquedaScan : public QObject
{
    Q_OBJECT

public:
    explicit BusquedaScan(QObject *parent = nullptr);
    ~BusquedaScan() override;

    void Inicializar(const ParametrosScan &p);

    // --- set-up results
    int FTipoOrdenacion = 0; // 0 code, 1 name, 2 contains in the name ("Scan")
    QString FScanCampoCodigo;
    QString FScanCampoNombre;
    QString FTabla;
    QString FAbreviaturaTabla;
    QString OrderBy;
    QString GroupBy;
    QString FCampoOrdenacion; // field the grid highlights and the incremental search uses
    QString FTextoScan;
    QString Auxtecleado; // pending text of a small window
    QString FCodTarifa;
    QString FCodTarifaCli;
    int Long = 0;
    bool AutoScan = false;
    bool verDescatalogados = false;

    const ParametrosScan &parametros() const { return m_p; }
    const QVector<ColumnaScan> &columnas() const { return m_columnas; }
    QStringList entradasOtrasBusquedas() const;
    // How many leading characters of the search text are the ignored-code wildcards.
    int caracteresIgnorados() const { return m_p.Caract_Ignorar_Codigo; }
    bool esGrande() const { return m_p.VerGrande; }
    // Whether the text the window opens with filters the list (else it is only positioned on).
    bool filtraComoGrande() const { return m_p.VerGrande || m_p.Funcionamiento_Grande; }
    // Whether typing in the search box keeps the text as pending and, with the automatic search
    // on, reloads with it: every window except a large one working as large.
    bool tecleoPendiente() const { return !m_p.VerGrande || !m_p.Funcionamiento_Grande; }

    QString caption() const;
    int anchoVentana() const;
    QString textoTeclaF2() const;
    QString textoTeclaF4() const;
    bool f6Visible() const;
    QString textoF6() const;
    bool descatalogadosVisible() const { return m_p.Articulos; }
    bool tarifaVisible() const { return m_p.UsarDatosAuxiliares; }
    QString textoAlmacen() const;
    QStringList entradasTarifa() const;

    // --- loading
    TbvIBQuery *lista() const { return m_lista; }
    // Loads the list in the current mode (on opening `abriendo` is true: a large article or
    // customer window with no text loads nothing). Then positions on a pending text.
    void cargar(bool abriendo = false);
    // Counts the rows of the last load ("Nº Reg: n"); "Nº Reg: ¿?" without counting.
    void contar();
    QString textoRegistros() const { return m_textoRegistros; }
    QString ultimoError() const { return m_error; }
    SentenciasScan sentencias() const;

    // F2 / F4 / F5: mode 0 / 1 / 2 filtering by the search box's text, in a small window too,
    // and reload. These reload the list only; the window counts afterwards (contar) so the
    // first page shows first.
    void cambiarModo(int modo, const QString &texto);
    // A text typed in the search box. Where typing is kept as pending (tecleoPendiente) and
    // the automatic search is on, a text longer than 4 characters becomes the search text and
    // the list reloads in the current mode: true. Otherwise nothing is loaded (false) and the
    // window only positions the list on the text.
    bool tecleado(const QString &texto);
    // An entry of "Otras Búsquedas por Scan": its column (OrigenFormatoCampos, else the grid
    // column; with the alias in front when it has none) becomes the search column; entries 1
    // and 2 are modes 0 and 1, later ones mode 2 with the text the window asked for. Reloads
    // with a text.
    void elegirOtraBusqueda(int indice, const QString &texto);
    // The column the current search compares (the mode's own, or the chosen entry's).
    QString columnaBusqueda() const;
    void elegirTarifa(int indice);
    // Positions the list on the first row whose FCampoOrdenacion begins with the text.
    bool posicionar(const QString &texto);

Q_SIGNALS:
    void cargado();
    void fallo(const QString &texto);

private:
    void informar(const QString &texto);
    QString campoDe(const QString &columna) const;

    ParametrosScan m_p;
    ConsultaBusqueda m_consulta;
    QVector<ColumnaScan> m_columnas;
    QStringList m_origenes;
    QString m_columnaBusqueda;
    TbvIBQuery *m_lista;
    QString m_textoRegistros;
    QString m_error;
};

// "field@width@title" lines as columns (an empty width counts 0).
QVector<ColumnaScan> analizarFormatoCampos(const QStringList &lineas,
                                           QChar separador = QLatin1Char('@'));

} // namespace rma
