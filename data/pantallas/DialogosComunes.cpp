#include "DialogosComunes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace rma {

QLabel *crearIcono(QStyle::StandardPixmap icono, QWidget *padre)
{
    auto *etiqueta = new QLabel(padre);
    etiqueta->setObjectName(QStringLiteral("Icono"));
    const int lado = padre->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, padre);
    etiqueta->setPixmap(padre->style()->standardIcon(icono, nullptr, padre).pixmap(lado, lado));
    etiqueta->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    etiqueta->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return etiqueta;
}

QPushButton *crearBoton(const QString &texto, const QString &nombre, QWidget *padre,
                        bool porDefecto)
{
    auto *boton = new QPushButton(texto, padre);
    boton->setObjectName(nombre);
    boton->setMinimumWidth(90);
    boton->setDefault(porDefecto);
    return boton;
}

QWidget *ventanaActiva()
{
    return QApplication::activeWindow();
}

} // namespace rma
