#pragma once

#include "listas/FiltrosBusquedas.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace rma {

class SelectorDosListas;

// "Insertar Filtro Actual": name, notes, private and default flags, the columns to show and
// the sort fields of the filter about to be stored.
class TFormInsertarFiltro : public QDialog
{
    Q_OBJECT

public:
    // A new filter (id 0) proposes its name, shows every column and sorts by none; an existing
    // one shows what it has. Another user's filter cannot change its flags.
    TFormInsertarFiltro(const FiltroGuardado &filtro, const QStringList &columnasIniciales,
                        int idUsuario, QWidget *parent = nullptr);

    // The filter with what the user chose.
    FiltroGuardado resultado() const;
    // "&Aceptar": a filter that cannot be stored (no name) is refused with its reason and the
    // dialog stays open on the name, so nothing chosen on the other pages is lost.
    void accept() override;

    QTabWidget *Paginas;
    QLineEdit *EditNombre;
    QPlainTextEdit *MemoObservaciones;
    QCheckBox *CheckPrivado;
    QCheckBox *CheckActivo;
    SelectorDosListas *SelectorColumnas;
    SelectorDosListas *SelectorOrden;
    QPushButton *BotonAceptar;
    QPushButton *BotonCancelar;

private:
    FiltroGuardado m_filtro;
};

} // namespace rma
