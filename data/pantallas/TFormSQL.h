#pragma once

#include "data/ServicioMensajes.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace rma {

class ConjuntoDatos;

// "Vista SQL": a statement and, when a dataset is given, its rows (opened on show if closed).
class TFormSQL : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSQL(const DatosVistaSql &datos, QWidget *parent = nullptr);

    QLabel *LabelSentencia;
    QPlainTextEdit *MemoSQL;
    QTableView *Rejilla;
    QPushButton *BotonAceptar;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<ConjuntoDatos> m_origen;
};

} // namespace rma
