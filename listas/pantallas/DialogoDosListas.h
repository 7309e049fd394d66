#pragma once

#include "listas/pantallas/SelectorDosListas.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QPushButton;

namespace rma {

// A choice between two lists with "&Aceptar", "&Valores Por Defecto" and "&Cancelar": the
// column choice and the sort choice.
class DialogoDosListas : public QDialog
{
    Q_OBJECT

public:
    enum Resultado { Cancelado, Elegidas, PorDefecto };

    Resultado resultado() const { return m_resultado; }

    SelectorDosListas *Selector;
    QPushButton *BotonAceptar;
    QPushButton *BotonDefecto;
    QPushButton *BotonCancelar;

protected:
    DialogoDosListas(const QString &nombre, const QString &titulo, const QString &tituloDerecha,
                     QWidget *parent);
    // The values of the chosen entries when the user accepted them; empty otherwise.
    QStringList elegidosAceptados() const;

private:
    Resultado m_resultado = Cancelado;
};

} // namespace rma
