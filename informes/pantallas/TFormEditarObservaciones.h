#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace rma {

class TbvBoton;

// "Editar Observaciones": the notes of a template in a larger editor, up to the column's 1024
// characters. The caller reads texto() after OK.
class TFormEditarObservaciones : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kLongitudMaxima = 1024;

    explicit TFormEditarObservaciones(const QString &texto, QWidget *parent = nullptr);

    QString texto() const;

    QPlainTextEdit *editor = nullptr;
    TbvBoton *botonAceptar = nullptr;
    TbvBoton *botonCancelar = nullptr;
};

} // namespace rma
