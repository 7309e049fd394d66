#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace rma {

class ConjuntoDatos;
class TbvBoton;

// "Nombre Artículo Largo": the long name (NOMBRELARGO) of the article on the caller's data
// source, edited in place. The text goes into the caller's row as it is typed; "&Aceptar"
// closes and the caller posts the row.
class TFormNombreArticuloLargo : public QDialog
{
    Q_OBJECT

public:
    explicit TFormNombreArticuloLargo(ConjuntoDatos *articulos, QWidget *parent = nullptr);
    ~TFormNombreArticuloLargo() override;

    QPlainTextEdit *memoNombreLargo = nullptr;
    TbvBoton *botonAceptar = nullptr;

private:
    void limitarLongitud();

    ConjuntoDatos *m_articulos;
};

} // namespace rma
