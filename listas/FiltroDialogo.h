#pragma once

#include "listas/FiltroLista.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace rma {

// The texts of the filter dialogs, in one place so tests compare them.
namespace TextosFiltroDialogo {
inline const QString Titulo = QStringLiteral("Filtrar Información");
inline const QString CampoNoValido = QStringLiteral("Campo no Válido");
inline const QString NoSePuedeFiltrar = QStringLiteral("No se puede Filtrar por el campo: ");
inline const QString Confirmacion = QStringLiteral("Confirmación");
inline const QString BorrarFiltro = QStringLiteral("\n\r    ¿Desea Borrar este Filtro?");
inline const QString Guardar = QStringLiteral("Guardar");
inline const QString Cambiar = QStringLiteral("Cambiar");
inline const QString FiltroVacio = QStringLiteral("No se puede almacenar el filtro vacio.");
inline const QString NoGuardado = QStringLiteral("No se guardó el filtro de busqueda.");
inline const QString ErrorInsertar = QStringLiteral("Error al insertar el Filtro");
inline const QString ErrorModificar = QStringLiteral("Error al modificar el Filtro");
inline const QString ModoExperto = QStringLiteral("Modo Experto");
inline const QString ModifiqueObservaciones = QStringLiteral("Modifique las observaciones");
} // namespace TextosFiltroDialogo

// What the filter dialog holds while the user builds a filter: the columns offered, the
// condition lines and their readable lines, and what a loaded saved filter brings (its id,
// columns, sort fields and notes). The dialog's widgets only show it.
class FiltroDialogo
{
public:
    FiltroDialogo(QVector<CampoFiltrable> campos, QString nombreQuery);

    const QVector<CampoFiltrable> &campos() const { return m_campos; }
    int indiceCampo(const QString &nombre) const; // -1 when not offered
    const QString &nombreQuery() const { return m_nombreQuery; }
    // "Filtrar Información de: " + the query name without its first and last letters + "s."
    QString tituloMostrado() const;

    QStringList condiciones;
    QStringList legibles;
    // From a loaded filter (or chosen with "Modificar Columnas").
    QStringList columnas;
    QStringList camposOrdenacion;
    QString observaciones;
    QString nombreFiltro;
    int idFiltro = 0;
    int usuarioFiltro = 0; // who created the loaded filter
    bool privado = false;
    bool defecto = false;
    bool nuevo() const { return idFiltro == 0; }

    // Adds the condition of a field (merged with that field's line when it has one) and its
    // readable line. Throws ErrorFiltro for a value that cannot be written.
    void anadir(int campo, const LineaFiltro &linea);
    // Removes a readable line with its field's conditions. A field with several values has
    // them in one condition line: every readable line of that field goes with it.
    void borrar(int legible);
    void borrarTodo();
    // "Modo Experto": the written text, read and written again, becomes the condition lines.
    // It may name only the offered columns. Throws ErrorFiltro saying where it is wrong.
    void fijarExperto(const QString &texto);
    // The same reading without changing anything (the editor checks before it closes).
    void comprobarExperto(const QString &texto) const;
    QVector<filtro::ColumnaEscrita> columnasEscritas() const;
    QString textoExperto() const { return condiciones.join(QLatin1Char('\n')); }

    // A saved filter of this list; false (nothing loaded) for another list's.
    bool cargar(const FiltroGuardado &filtro);
    // The row to store from what the dialog holds (id 0 = a new filter).
    FiltroGuardado comoFiltroGuardado() const;

private:
    QVector<CampoFiltrable> m_campos;
    QString m_nombreQuery;
};

} // namespace rma
