#pragma once

#include "ui/EnlaceCampo.h"
#include "ui/MarcaEtiquetas.h"
#include "ui/TbvComun.h"

#include <QFrame>
#include <QImage>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;

namespace rma {

// A picture held in a binary field. Its pop-up menu (also Shift+F10 or the menu key) offers
// "Insertar Imagen", "Borrar Imagen", "Cortar Imagen", "Copiar Imagen" and "Pegar Imagen";
// every command except copying first puts the dataset into edit mode, so the change is stored
// by the dataset's next post. Enter and Down move to the next control, Up to the previous one.
class TbvDBImage : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool EnterToTab READ EnterToTab WRITE setEnterToTab)
    Q_PROPERTY(bool Etiqueta READ Etiqueta WRITE setEtiqueta)

public:
    static QString tituloDialogo() { return QStringLiteral("Seleccione una Imagen"); }

    explicit TbvDBImage(QWidget *parent = nullptr);

    void enlazar(ConjuntoDatos *conjunto, const QString &campo);
    EnlaceCampo *enlace() const { return m_enlace; }
    QImage imagen() const { return m_imagen; }
    bool vacia() const { return m_imagen.isNull(); }

    // The commands of the menu.
    void InsertarImagen();
    void BorrarImagen();
    void CortarImagen();
    void CopiarImagen();
    void PegarImagen();
    QMenu *menu() const { return m_menu; }

    // How "Insertar Imagen" asks for the file (tests answer without a dialog). Empty = none.
    using SelectorFichero = std::function<QString(QWidget *padre, const QString &titulo)>;
    static void instalarSelectorFichero(SelectorFichero selector);

    bool EnterToTab() const { return m_enterToTab; }
    void setEnterToTab(bool v) { m_enterToTab = v; }
    QLabel *Etiqueta1() const { return m_marca.etiqueta1(); }
    QLabel *Etiqueta2() const { return m_marca.etiqueta2(); }
    void setEtiqueta1(QLabel *l) { m_marca.setEtiqueta(1, l, this); }
    void setEtiqueta2(QLabel *l) { m_marca.setEtiqueta(2, l, this); }
    bool Etiqueta() const { return m_marca.activa(); }
    void setEtiqueta(bool v) { m_marca.setActiva(v); }

    QSize sizeHint() const override { return {160, 120}; }

Q_SIGNALS:
    void teclaPulsada(QKeyEvent *evento);

protected:
    void paintEvent(QPaintEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void contextMenuEvent(QContextMenuEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    void mostrarValor(const QVariant &valor);
    // Puts the record into edit mode (false when that was refused).
    bool editarRegistro();
    void escribirBytes(const QByteArray &bytes);

    QPointer<EnlaceCampo> m_enlace;
    QMenu *m_menu = nullptr;
    QAction *m_copiar = nullptr;
    QAction *m_cortar = nullptr;
    QAction *m_borrar = nullptr;
    QImage m_imagen;
    QByteArray m_bytes;
    MarcaEtiquetas m_marca;
    bool m_enterToTab = true;
};

} // namespace rma
