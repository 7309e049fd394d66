// Opening a one-page form in the preview window, as "Ver Plantilla" and the print dialogs do:
// the standard customer RMA sheet read from its stored text, laid out over its datasets (a
// company, an RMA header and 12 lines) and shown in the window, painted once. Goal 200 ms, the
// first time (fonts and window not yet loaded) and the median of 20.
//
//   bench_previsualizacion [fichero.png]   also leaves a picture of the window there.
//
// The datasets are made in memory from the fields the template names, each filled with a
// sample text (numbers where the template adds them up), so the figure is the template's and
// the window's, not a database's.

#include "data/Proceso.h"
#include "data/TbvRxMemoryData.h"
#include "informes/PlantillasEstandar.h"
#include "informes/RenderizadorInforme.h"
#include "informes/pantallas/TFormPrevisualizacionInforme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace rma;

namespace {

constexpr double kObjetivoMs = 200.0;
constexpr int kLineas = 12;

struct Conjuntos
{
    std::map<QString, std::unique_ptr<TbvRxMemoryData>> datos;
    FuentesInforme fuentes;
};

// One in-memory dataset per name the template uses, with the fields it reads.
std::unique_ptr<Conjuntos> conjuntosDe(const PlantillaInforme &p)
{
    const QString principal = QStringLiteral("IBDSETLineasRmaClientes");
    QMap<QString, QSet<QString>> campos;
    QSet<QString> sumados;
    QSet<QString> imagenes;
    for (const BandaInforme &b : p.bandas) {
        const QString deBanda = b.conjunto.isEmpty() ? principal : b.conjunto;
        if (!b.campoGrupo.isEmpty())
            campos[principal].insert(b.campoGrupo);
        for (const ElementoInforme &e : b.elementos) {
            if (e.campo.isEmpty())
                continue;
            const QString conjunto = e.tipo == TipoElemento::Expresion
                                         ? principal
                                         : (e.conjunto.isEmpty() ? deBanda : e.conjunto);
            campos[conjunto].insert(e.campo);
            if (e.tipo == TipoElemento::Expresion)
                sumados.insert(e.campo);
            if (e.tipo == TipoElemento::Imagen)
                imagenes.insert(e.campo);
        }
    }
    auto r = std::make_unique<Conjuntos>();
    campos[principal];
    for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
        auto d = std::make_unique<TbvRxMemoryData>();
        d->setObjectName(it.key());
        for (const QString &c : it.value()) {
            if (imagenes.contains(c))
                d->anadirCampo(c, TipoDato::BlobBinario);
            else if (sumados.contains(c))
                d->anadirCampo(c, TipoDato::Numerico, 0, 2);
            else
                d->anadirCampo(c, TipoDato::Texto, 60);
        }
        d->abrir();
        const int filas = it.key() == principal ? kLineas : 1;
        for (int i = 1; i <= filas; ++i) {
            d->anadir();
            for (const QString &c : it.value()) {
                if (imagenes.contains(c))
                    continue;
                if (sumados.contains(c))
                    d->campo(c).fijarValor(QVariant::fromValue(Numerico{i * 1250, 2}));
                else
                    d->campo(c).fijarValor(QStringLiteral("%1 %2").arg(c.left(12)).arg(i));
            }
            d->grabar();
        }
        d->primero();
        r->fuentes.anadir(it.key(), d.get(), it.key() == principal);
        r->datos[it.key()] = std::move(d);
    }
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    const PlantillaEstandar *hoja = PlantillasEstandar::buscar(ClasePlantilla::Formulario, 4700);
    const QByteArray definicion = hoja ? hoja->definicion() : QByteArray();
    if (definicion.isEmpty()) {
        std::fprintf(stderr, "No se encuentra la hoja de RMA estándar.\n");
        return 1;
    }
    try {
        auto conjuntos = conjuntosDe(PlantillaInforme::desdeBytes(definicion));
        std::vector<double> ms;
        QElapsedTimer reloj;
        int paginas = 0;
        for (int i = 0; i < 20; ++i) {
            reloj.restart();
            const PlantillaInforme p = PlantillaInforme::desdeBytes(definicion);
            TFormPrevisualizacionInforme vista(RenderizadorInforme::componer(p, conjuntos->fuentes));
            vista.resize(900, 700);
            vista.show();
            vista.repaint();
            QApplication::processEvents();
            ms.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e6);
            paginas = vista.documento().numeroPaginas();
            if (i == 0 && argc > 1)
                vista.grab().save(QString::fromLocal8Bit(argv[1]));
        }
        const double primera = ms.front();
        std::sort(ms.begin(), ms.end());
        const double mediana = ms[ms.size() / 2];
        const bool ok = primera <= kObjetivoMs && mediana <= kObjetivoMs;
        std::printf("Vista previa de la hoja de RMA estándar (%d página, %d líneas): leer, componer,\n"
                    "abrir la ventana y pintarla: primera vez %.1f ms, mediana de 20 %.1f ms "
                    "(objetivo %.0f ms) %s\n",
                    paginas, kLineas, primera, mediana, kObjetivoMs,
                    ok ? "OK" : "POR DEBAJO DEL OBJETIVO");
        return ok ? 0 : 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 1;
    }
}
