/*
 * Lays a report template over its datasets and produces a DocumentoInforme: pages of positioned
 * drawing items in millimetres. Composicion does the work in one pass: prepararBandas picks the
 * bands and checks every field up front, nuevaPagina and cerrarPagina place title, page header and
 * footer, recorrerDetalle walks the detail rows opening and closing groups and adding up totals,
 * and resolverPaginacion fills in page numbers once the page count is known. A vertical cursor
 * (m_y) and whether the page already holds a body band decide where each band goes and when a page
 * breaks.
 */
#include "informes/RenderizadorInforme.h"

#include "data/Campo.h"
#include "data/ConjuntoDatos.h"
#include "data/Numerico.h"
#include "data/OperacionAbortada.h"
#include "data/TListaAccesoCampos.h"
#include "data/TbvCampo.h"
#include "informes/ErrorPlantilla.h"
#include "informes/SimboloCode128.h"

#include <QHash>
#include <QImage>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace rma {

namespace {

// Rows fetched at a time when the detail dataset has not read them all yet.
constexpr int kLoteFilas = 256;

// A running sum of one detail field: exact for NUMERIC fields, double for the rest.
struct Suma
{
    // NUMERIC values are added as whole units at the field's scale, so no rounding builds up; with
    // scale 2, 12.50 adds 1250.
    qint64 unidades = 0;
    double doble = 0;
    void sumar(const QVariant &v, const Campo &campo)
    {
        if (v.isNull()) return;
        if (campo.tipo() == TipoDato::Numerico && v.canConvert<Numerico>())
            unidades += v.value<Numerico>().conEscala(campo.escala()).unidades;
        else
            doble += v.toDouble();
    }
};

struct Acumulados
{
    int cuenta = 0;
    std::map<int, Suma> sumas; // by field index of the detail dataset
    // Zeroes the sums but keeps their keys: expresion() reads them with at(), which needs every
    // summed field to be present.
    void reiniciar()
    {
        cuenta = 0;
        for (auto &s : sumas)
            s.second = Suma{};
    }
};

struct Grupo
{
    QString campo;
    int indiceCampo = -1;
    int cabecera = -1; // band indices in the template, -1 when absent
    int pie = -1;
    // Empty while no group of this field is open, which makes the first row always start one.
    std::optional<QString> valor; // of the group being printed
    Acumulados acumulados;
};

// A page-number item whose text waits for the page count.
struct Pendiente
{
    // Zero-based page index and the item's index in that page's item list.
    int pagina;
    int item;
    TipoExpresion expresion;
    QString patron;
};

class Composicion
{
public:
    Composicion(const PlantillaInforme &plantilla, const FuentesInforme &fuentes,
                const QDateTime &momento, const RenderizadorInforme::Progreso &progreso)
        : m_p(plantilla), m_fuentes(fuentes), m_momento(momento), m_progreso(progreso)
    {
    }

    // Runs once per Composicion, since m_doc is moved out at the end. The first page must exist
    // before any band is placed, and page numbers are resolved last because the total is known
    // only then.
    DocumentoInforme componer()
    {
        prepararBandas();
        m_doc.titulo = m_p.titulo;
        m_doc.anchoMm = m_p.pagina.anchoImpreso();
        m_doc.altoMm = m_p.pagina.altoImpreso();
        m_doc.plantilla = m_p;

        nuevaPagina();
        if (m_detalle >= 0) recorrerDetalle();
        // Fila -1: the summary reads each dataset's current row.
        if (m_resumen >= 0) colocar(m_resumen, -1);
        cerrarPagina();
        resolverPaginacion();
        return std::move(m_doc);
    }

private:
    // --- the template's bands and the datasets they read

    ConjuntoDatos *conjuntoNombrado(const QString &nombre) const
    {
        // An empty name asks the sources for the main dataset; a name they do not offer is a
        // template error that names it.
        ConjuntoDatos *c = m_fuentes.conjunto(nombre);
        if (!c) {
            if (nombre.isEmpty())
                throw ErrorPlantilla(QStringLiteral(
                    "La plantilla necesita un conjunto de datos principal y no se ha indicado."));
            throw ErrorPlantilla(
                QStringLiteral("La plantilla usa el conjunto de datos «%1», que no está "
                               "disponible para este informe.")
                    .arg(nombre));
        }
        return c;
    }

    // The dataset an item reads: its own, else its band's, else (detail and group bands) the
    // detail dataset, else the main one.
    ConjuntoDatos *conjuntoDe(const BandaInforme &b, const ElementoInforme &e) const
    {
        if (!e.conjunto.isEmpty()) return conjuntoNombrado(e.conjunto);
        if (!b.conjunto.isEmpty()) return conjuntoNombrado(b.conjunto);
        if (m_conjuntoDetalle &&
            (b.tipo == TipoBanda::Detalle || b.tipo == TipoBanda::CabeceraGrupo ||
             b.tipo == TipoBanda::PieGrupo))
            return m_conjuntoDetalle;
        return conjuntoNombrado(QString());
    }

    // The name of that dataset, for messages.
    QString nombreDe(const BandaInforme &b, const ElementoInforme &e) const
    {
        if (!e.conjunto.isEmpty()) return e.conjunto;
        if (!b.conjunto.isEmpty()) return b.conjunto;
        if (m_conjuntoDetalle &&
            (b.tipo == TipoBanda::Detalle || b.tipo == TipoBanda::CabeceraGrupo ||
             b.tipo == TipoBanda::PieGrupo))
            return m_nombreDetalle;
        // Must keep the same precedence as conjuntoDe so messages name the dataset actually read.
        return m_fuentes.nombrePrincipal();
    }

    // The field's index, or -1 when the dataset is closed (nothing to print from it). A field
    // missing from an open dataset is a template error.
    static int indiceCampo(const ConjuntoDatos &c, const QString &campo, const QString &nombre)
    {
        if (!c.activo()) return -1;
        const Campo *f = c.buscarCampo(campo);
        if (!f)
            throw ErrorPlantilla(
                QStringLiteral("El campo «%1» de la plantilla no existe en el conjunto de datos "
                               "«%2».")
                    .arg(campo, nombre.isEmpty() ? QStringLiteral("principal") : nombre));
        return f->indice();
    }

    // Only the first band of each kind is used; later ones are ignored. Group bands pair by
    // campoGrupo, compared without case, and groups are ordered by the first band of each field
    // found, outermost first.
    void prepararBandas()
    {
        const auto &bandas = m_p.bandas;
        for (int i = 0; i < bandas.size(); ++i) {
            switch (bandas[i].tipo) {
            case TipoBanda::Titulo: if (m_titulo < 0) m_titulo = i; break;
            case TipoBanda::CabeceraPagina: if (m_cabecera < 0) m_cabecera = i; break;
            case TipoBanda::Detalle: if (m_detalle < 0) m_detalle = i; break;
            case TipoBanda::Resumen: if (m_resumen < 0) m_resumen = i; break;
            case TipoBanda::PiePagina: if (m_pie < 0) m_pie = i; break;
            case TipoBanda::CabeceraGrupo:
            case TipoBanda::PieGrupo: {
                Grupo *g = nullptr;
                for (Grupo &x : m_grupos)
                    if (x.campo.compare(bandas[i].campoGrupo, Qt::CaseInsensitive) == 0) g = &x;
                if (!g) {
                    m_grupos.push_back(Grupo{});
                    g = &m_grupos.back();
                    g->campo = bandas[i].campoGrupo;
                }
                int &destino = bandas[i].tipo == TipoBanda::CabeceraGrupo ? g->cabecera : g->pie;
                if (destino < 0) destino = i;
                break;
            }
            }
        }
        if (m_detalle >= 0) {
            m_nombreDetalle = bandas[m_detalle].conjunto;
            // Throws here when the detail dataset is not offered, before any page is made.
            m_conjuntoDetalle = conjuntoNombrado(m_nombreDetalle);
            // The name is filled in only for messages, after the lookup with the empty name.
            if (m_nombreDetalle.isEmpty()) m_nombreDetalle = m_fuentes.nombrePrincipal();
        } else if (!m_grupos.empty()) {
            throw ErrorPlantilla(
                QStringLiteral("La plantilla tiene grupos pero no tiene banda de detalle."));
        }
        // Groups reach here only with a detail band, since groups without one were refused just
        // above.
        for (Grupo &g : m_grupos)
            g.indiceCampo = indiceCampo(*m_conjuntoDetalle, g.campo, m_nombreDetalle);

        // Every field any item names must exist now, not halfway through page 40.
        m_indices.resize(bandas.size());
        for (int i = 0; i < bandas.size(); ++i) {
            const BandaInforme &b = bandas[i];
            m_indices[i].resize(b.elementos.size(), -1);
            for (int j = 0; j < b.elementos.size(); ++j) {
                const ElementoInforme &e = b.elementos[j];
                if (e.tipo == TipoElemento::Expresion && e.expresion == TipoExpresion::Suma) {
                    if (!m_conjuntoDetalle)
                        throw ErrorPlantilla(QStringLiteral(
                            "La plantilla suma el campo «%1» pero no tiene banda de detalle.")
                                                 .arg(e.campo));
                    const int k = indiceCampo(*m_conjuntoDetalle, e.campo, m_nombreDetalle);
                    m_indices[i][j] = k;
                    // A closed detail dataset gives -1 and that sum prints empty.
                    if (k >= 0) m_campoSumados.push_back(k);
                } else if (e.tipo == TipoElemento::Campo || e.tipo == TipoElemento::Imagen ||
                           (e.tipo == TipoElemento::CodigoBarras && !e.campo.isEmpty())) {
                    m_indices[i][j] = indiceCampo(*conjuntoDe(b, e), e.campo, nombreDe(b, e));
                }
            }
        }
        for (int k : m_campoSumados) {
            // operator[] creates a zero sum per summed field, in the total and in each group, so
            // later at() lookups find it.
            m_total.sumas[k];
            for (Grupo &g : m_grupos)
                g.acumulados.sumas[k];
        }
    }

    // --- walking the detail rows

    bool filaDisponible(int fila)
    {
        // Fetches 256 rows at a time until the row exists; with 256 rows read, asking for row 256
        // reads the next batch, and false comes only when the dataset has no more.
        while (fila >= m_conjuntoDetalle->recuento()) {
            if (!m_conjuntoDetalle->hayMasFilas() || m_conjuntoDetalle->leerMas(kLoteFilas) <= 0)
                return false;
        }
        return true;
    }

    void recorrerDetalle()
    {
        ConjuntoDatos &c = *m_conjuntoDetalle;
        if (!c.activo()) return;
        for (int fila = 0; filaDisponible(fila); ++fila) {
            // Groups: the first whose value changes closes itself and every inner group.
            int cambio = -1;
            // Outermost group first: with groups on customer then RMA, a customer change gives
            // cambio 0 and reopens both groups, an RMA change alone gives 1.
            for (size_t g = 0; g < m_grupos.size() && cambio < 0; ++g)
                if (!m_grupos[g].valor || *m_grupos[g].valor != c.textoEnFila(fila, m_grupos[g].indiceCampo))
                    cambio = static_cast<int>(g);
            if (cambio >= 0) {
                cerrarGrupos(cambio);
                for (size_t g = static_cast<size_t>(cambio); g < m_grupos.size(); ++g) {
                    m_grupos[g].valor = c.textoEnFila(fila, m_grupos[g].indiceCampo);
                    // Accumulators restart before the header is placed, so each footer sums only
                    // its own group's rows.
                    m_grupos[g].acumulados.reiniciar();
                    if (m_grupos[g].cabecera >= 0)
                        colocar(m_grupos[g].cabecera, fila, reservaTrasCabecera(g));
                }
            }
            // The row is added before it is placed, so totals shown on the detail band include it.
            acumular(fila);
            colocar(m_detalle, fila);
            // Remembered so group footers read the last row of the group they close.
            m_ultimaFila = fila;
            // Reports every 50 rows; the total passed is 0 while more rows may come, and a false
            // answer aborts the whole composition.
            if (m_progreso && fila % 50 == 0 &&
                !m_progreso(fila + 1, c.hayMasFilas() ? 0 : c.recuento()))
                throw OperacionAbortada();
        }
        // After the last row every open group prints its footer.
        cerrarGrupos(0);
    }

    // A group header is never left alone at the foot of a page: it needs room for the inner
    // headers that follow it and the group's first detail row.
    double reservaTrasCabecera(size_t grupo) const
    {
        // A 6 mm detail band and one inner 5 mm header reserve 11 mm after this header.
        double reserva = m_p.bandas[m_detalle].alto;
        for (size_t g = grupo + 1; g < m_grupos.size(); ++g)
            if (m_grupos[g].cabecera >= 0) reserva += m_p.bandas[m_grupos[g].cabecera].alto;
        return reserva;
    }

    void cerrarGrupos(int desde)
    {
        // Innermost first, so an inner footer prints before its outer one.
        for (int g = static_cast<int>(m_grupos.size()) - 1; g >= desde; --g) {
            // A group never opened prints no footer.
            if (!m_grupos[static_cast<size_t>(g)].valor) continue;
            // Makes footer expressions read this group's accumulators instead of the totals.
            m_grupoAbierto = g;
            if (m_grupos[static_cast<size_t>(g)].pie >= 0)
                colocar(m_grupos[static_cast<size_t>(g)].pie, m_ultimaFila);
            m_grupoAbierto = -1;
            m_grupos[static_cast<size_t>(g)].valor.reset();
        }
    }

    void acumular(int fila)
    {
        const auto sumar = [&](Acumulados &a) {
            ++a.cuenta;
            for (auto &s : a.sumas)
                s.second.sumar(m_conjuntoDetalle->valorEnFila(fila, s.first),
                               m_conjuntoDetalle->campo(s.first));
        };
        sumar(m_total);
        for (Grupo &g : m_grupos)
            sumar(g.acumulados);
    }

    // --- pages

    double limiteInferior() const
    {
        // On A4 portrait with a 10 mm bottom margin and an 8 mm footer, body bands end at 279 mm.
        const double pie = m_pie >= 0 ? m_p.bandas[m_pie].alto : 0;
        return m_p.pagina.altoImpreso() - m_p.pagina.margenInferior - pie;
    }

    void nuevaPagina()
    {
        m_doc.paginas.append(PaginaDocumento{});
        m_y = m_p.pagina.margenSuperior;
        m_cuerpoEnPagina = false;
        // The title goes only on the first page, above the page header.
        if (m_doc.paginas.size() == 1 && m_titulo >= 0) situar(m_titulo, -1);
        if (m_cabecera >= 0) situar(m_cabecera, -1);
    }

    void cerrarPagina()
    {
        if (m_pie < 0) return;
        // The footer sits at a fixed height, however much of the page the body used.
        m_y = limiteInferior();
        situar(m_pie, -1);
    }

    // Places a body band, moving to a new page when it does not fit. A band that fits no page
    // is placed on a page of its own (cut by the footer) rather than looping for ever.
    void colocar(int banda, int fila, double reserva = 0)
    {
        const double necesario = m_p.bandas[banda].alto + reserva;
        // A band on a page with no body yet is placed even when too tall, which ends the loop;
        // 1e-6 absorbs rounding of lengths.
        if (m_y + necesario > limiteInferior() + 1e-6 && m_cuerpoEnPagina) {
            cerrarPagina();
            nuevaPagina();
        }
        situar(banda, fila);
        m_cuerpoEnPagina = true;
    }

    void situar(int indiceBanda, int fila)
    {
        const BandaInforme &b = m_p.bandas[indiceBanda];
        // Each placement of a band gets its own number, so items of repeated bands can be told
        // apart.
        const int instancia = m_instancias++;
        // Only a band taller than a page reaches past the footer: what lies beyond is left out.
        const double fin = b.tipo == TipoBanda::PiePagina ? m_p.pagina.altoImpreso() : limiteInferior();
        for (int j = 0; j < b.elementos.size(); ++j)
            if (m_y + b.elementos[j].y < fin) dibujarElemento(b, indiceBanda, j, fila, instancia);
        // The cursor moves by the full band height even when items were left out.
        m_y += b.alto;
    }

    // --- items

    ItemDibujo base(const BandaInforme &b, const ElementoInforme &e, int indiceBanda, int j,
                    int fila, int instancia) const
    {
        ItemDibujo d;
        // X counts from the left margin, Y from the cursor.
        d.rect = QRectF(m_p.pagina.margenIzquierdo + e.x, m_y + e.y, e.ancho, e.alto);
        d.fuente = e.fuente;
        d.alineacion = e.alineacion;
        d.ajustarTexto = e.ajustarTexto;
        d.color = e.color;
        d.relleno = e.relleno;
        d.grosor = e.grosor;
        d.banda = b.tipo;
        d.indiceBanda = indiceBanda;
        d.indiceElemento = j;
        d.instancia = instancia;
        // Only detail items carry their row number.
        d.fila = b.tipo == TipoBanda::Detalle ? fila : -1;
        return d;
    }

    // The row an item of a band reads in its dataset: the row being printed for the detail
    // dataset inside detail and group bands, the current row anywhere else.
    int filaDe(const BandaInforme &b, const ConjuntoDatos *c, int fila) const
    {
        // Group bands read the detail dataset at the row being walked; title, page and summary
        // bands get fila -1 and read the current row.
        if (c == m_conjuntoDetalle && fila >= 0 &&
            (b.tipo == TipoBanda::Detalle || b.tipo == TipoBanda::CabeceraGrupo ||
             b.tipo == TipoBanda::PieGrupo))
            return fila;
        return c->filaActual();
    }

    void anadir(ItemDibujo d) { m_doc.paginas.back().items.append(std::move(d)); }

    void dibujarElemento(const BandaInforme &b, int indiceBanda, int j, int fila, int instancia)
    {
        const ElementoInforme &e = b.elementos[j];
        const int campo = m_indices[indiceBanda][j];
        ItemDibujo d = base(b, e, indiceBanda, j, fila, instancia);
        switch (e.tipo) {
        case TipoElemento::Texto:
            d.texto = e.texto;
            anadir(std::move(d));
            return;
        case TipoElemento::Campo: {
            d.dato = true;
            const ConjuntoDatos *c = conjuntoDe(b, e);
            if (campo >= 0) {
                const int f = filaDe(b, c, fila);
                d.texto = c->textoEnFila(f, campo);
                // A value the user may not see travels only as its hidden text, never as a
                // number a table export would write.
                if (!oculto(c->campo(campo))) d.valor = c->valorEnFila(f, campo);
            }
            anadir(std::move(d));
            return;
        }
        case TipoElemento::Expresion:
            d.dato = true;
            expresion(e, campo, d);
            anadir(std::move(d));
            return;
        case TipoElemento::Imagen: {
            d.tipo = TipoDibujo::Imagen;
            const ConjuntoDatos *c = conjuntoDe(b, e);
            if (campo >= 0) d.imagen = imagen(c->valorEnFila(filaDe(b, c, fila), campo));
            // An empty or undecodable picture adds no item.
            if (!d.imagen.isNull()) anadir(std::move(d));
            return;
        }
        case TipoElemento::CodigoBarras: {
            QString codigo = e.texto;
            if (!e.campo.isEmpty()) {
                const ConjuntoDatos *c = conjuntoDe(b, e);
                // A closed dataset gives an empty code.
                codigo = campo >= 0 ? c->textoEnFila(filaDe(b, c, fila), campo) : QString();
            }
            codigoBarras(codigo, std::move(d));
            return;
        }
        case TipoElemento::Linea:
            d.tipo = TipoDibujo::Linea;
            anadir(std::move(d));
            return;
        case TipoElemento::Recuadro:
            d.tipo = TipoDibujo::Recuadro;
            anadir(std::move(d));
            return;
        }
    }

    void expresion(const ElementoInforme &e, int campo, ItemDibujo &d)
    {
        const QString patron = e.texto.isEmpty() ? (e.expresion == TipoExpresion::PaginaDeTotal
                                                         ? QStringLiteral("Página %1 de %2")
                                                         : QStringLiteral("%1"))
                                                 : e.texto;
        // Inside a group footer the group's accumulators, elsewhere the report's running totals.
        const Acumulados &a = m_grupoAbierto >= 0
                                  ? m_grupos[static_cast<size_t>(m_grupoAbierto)].acumulados
                                  : m_total;
        switch (e.expresion) {
        case TipoExpresion::Suma: {
            if (campo < 0) return;
            const Campo &f = m_conjuntoDetalle->campo(campo);
            // Present for every summed field, created by prepararBandas.
            const Suma s = a.sumas.at(campo);
            d.texto = patron.arg(textoSuma(s, f));
            if (oculto(f)) return;
            d.valor = f.tipo() == TipoDato::Numerico
                          ? Numerico{s.unidades, f.escala()}.aDouble()
                          : s.doble;
            return;
        }
        case TipoExpresion::Cuenta:
            d.texto = patron.arg(a.cuenta);
            d.valor = a.cuenta;
            return;
        case TipoExpresion::Fecha:
            d.texto = patron.arg(m_momento.date().toString(QStringLiteral("dd/MM/yyyy")));
            d.valor = m_momento.date();
            return;
        case TipoExpresion::FechaHora:
            d.texto = patron.arg(m_momento.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
            d.valor = m_momento;
            return;
        case TipoExpresion::NumeroPagina:
        case TipoExpresion::TotalPaginas:
        case TipoExpresion::PaginaDeTotal:
            // The item index is where anadir appends this item right after expresion returns, so
            // nothing may be added to the page in between.
            m_pendientes.push_back(Pendiente{static_cast<int>(m_doc.paginas.size()) - 1,
                                             static_cast<int>(m_doc.paginas.back().items.size()),
                                             e.expresion, patron});
            return;
        }
    }

    static bool oculto(const Campo &f)
    {
        const TbvCampo *d = f.conjunto().GetbvCampo(&f);
        // Hidden when the descriptor's AccesoVisualizacion is below
        // TListaAccesoCampos::nivelUsuario(); a field without a descriptor is shown.
        return d && d->AccesoVisualizacion < TListaAccesoCampos::nivelUsuario();
    }

    // A sum shown as the field shows its values: the descriptor's decimals and fixed texts
    // when the dataset formats the field, else the field's own scale.
    static QString textoSuma(const Suma &s, const Campo &f)
    {
        const TbvCampo *d = f.conjunto().GetbvCampo(&f);
        // oculto() is true only with a descriptor, so d is set here.
        if (oculto(f)) return d->TextoNoAccesoVisualizacion;
        const double valor = f.tipo() == TipoDato::Numerico
                                 ? Numerico{s.unidades, f.escala()}.aDouble()
                                 : s.doble;
        if (d && d->GetText)
            return d->TextoFijoAnterior + formatearNumero(valor, d->Decimales, d->SeparadorMiles) +
                   d->TextoFijoPosterior;
        if (f.tipo() == TipoDato::Numerico)
            return formatearNumero(Numerico{s.unidades, f.escala()}, f.escala());
        // Other types: 2 decimals for floating fields, none otherwise.
        return formatearNumero(valor, f.esFlotante() ? 2 : 0);
    }

    QImage imagen(const QVariant &valor)
    {
        const QByteArray bytes = valor.toByteArray();
        if (bytes.isEmpty()) return {};
        // A company logo repeats on every page: decode each picture once.
        const auto it = m_imagenes.constFind(bytes);
        if (it != m_imagenes.constEnd()) return *it;
        // Past 64 pictures the cache is emptied whole rather than trimmed.
        if (m_imagenes.size() > 64) m_imagenes.clear();
        const QImage img = QImage::fromData(bytes);
        m_imagenes.insert(bytes, img);
        return img;
    }

    void codigoBarras(const QString &codigo, ItemDibujo d)
    {
        // The symbol's items, as SimboloCode128 draws them from d's rectangle, go onto the current
        // page.
        m_doc.paginas.back().items += SimboloCode128::dibujos(codigo, d);
    }

    void resolverPaginacion()
    {
        const int total = m_doc.numeroPaginas();
        for (const Pendiente &p : m_pendientes) {
            ItemDibujo &d = m_doc.paginas[p.pagina].items[p.item];
            switch (p.expresion) {
            case TipoExpresion::NumeroPagina:
                // Pages count from 1 in the text.
                d.texto = p.patron.arg(p.pagina + 1);
                d.valor = p.pagina + 1;
                break;
            case TipoExpresion::TotalPaginas:
                d.texto = p.patron.arg(total);
                d.valor = total;
                break;
            default:
                // Page index 2 of 7 pages gives "Página 3 de 7".
                d.texto = p.patron.arg(p.pagina + 1).arg(total);
                break;
            }
        }
    }

    // References: the template, sources and progress must outlive the composition, which lasts one
    // componer() call.
    const PlantillaInforme &m_p;
    const FuentesInforme &m_fuentes;
    const QDateTime m_momento;
    const RenderizadorInforme::Progreso &m_progreso;

    int m_titulo = -1, m_cabecera = -1, m_detalle = -1, m_resumen = -1, m_pie = -1;
    std::vector<Grupo> m_grupos;
    ConjuntoDatos *m_conjuntoDetalle = nullptr;
    QString m_nombreDetalle;
    std::vector<std::vector<int>> m_indices; // field index of each item, by band and item
    std::vector<int> m_campoSumados;
    Acumulados m_total;
    int m_grupoAbierto = -1; // the group whose footer is being placed
    int m_ultimaFila = -1;

    DocumentoInforme m_doc;
    // Vertical cursor in mm from the top of the printed page.
    double m_y = 0;
    bool m_cuerpoEnPagina = false;
    int m_instancias = 0;
    std::vector<Pendiente> m_pendientes;
    QHash<QByteArray, QImage> m_imagenes;
};

} // namespace

RenderizadorInforme::RenderizadorInforme(const PlantillaInforme &plantilla,
                                         const FuentesInforme &fuentes)
    : m_plantilla(plantilla), m_fuentes(fuentes), m_momento(QDateTime::currentDateTime())
{
}

DocumentoInforme RenderizadorInforme::componer() const
{
    // A fresh Composicion per call, so no layout state carries between calls.
    return Composicion(m_plantilla, m_fuentes, m_momento, m_progreso).componer();
}

DocumentoInforme RenderizadorInforme::componer(const PlantillaInforme &plantilla,
                                               const FuentesInforme &fuentes)
{
    return RenderizadorInforme(plantilla, fuentes).componer();
}

} // namespace rma
