/*
 * Shows and edits a picture stored as raw bytes in a bound dataset field. The field link calls
 * mostrarValor with the stored value, which keeps the bytes and decodes them into m_imagen for
 * painting; when the link reads the control back, it gets those same bytes, or a null value when
 * there are none. Each editing command (insert from a file, delete, cut, paste) first calls
 * editarRegistro to put the dataset into edit mode, then hands the new bytes to the link through
 * escribirBytes. Copying only reads m_imagen. The keyboard shortcuts and the pop-up menu both run
 * these same commands.
 */
#include "ui/TbvDBImage.h"

#include "data/ConjuntoDatos.h"
#include "data/Mensajes.h"
#include "ui/EnlaceCampo.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

namespace rma {

namespace {
// A function-local static, so every image control shares one selector, built on first use; while
// it is empty, the standard open-file dialog is used.
TbvDBImage::SelectorFichero &selectorInstalado()
{
    static TbvDBImage::SelectorFichero selector;
    return selector;
}
} // namespace

void TbvDBImage::instalarSelectorFichero(SelectorFichero selector)
{
    selectorInstalado() = std::move(selector);
}

TbvDBImage::TbvDBImage(QWidget *parent) : QFrame(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(48, 48);
    m_menu = new QMenu(this);
    QAction *insertar = m_menu->addAction(QStringLiteral("Insertar Imagen"));
    m_borrar = m_menu->addAction(QStringLiteral("Borrar Imagen"));
    m_menu->addSeparator();
    m_cortar = m_menu->addAction(QStringLiteral("Cortar Imagen"));
    m_copiar = m_menu->addAction(QStringLiteral("Copiar Imagen"));
    QAction *pegar = m_menu->addAction(QStringLiteral("Pegar Imagen"));
    connect(insertar, &QAction::triggered, this, &TbvDBImage::InsertarImagen);
    connect(m_borrar, &QAction::triggered, this, &TbvDBImage::BorrarImagen);
    connect(m_cortar, &QAction::triggered, this, &TbvDBImage::CortarImagen);
    connect(m_copiar, &QAction::triggered, this, &TbvDBImage::CopiarImagen);
    connect(pegar, &QAction::triggered, this, &TbvDBImage::PegarImagen);
}

void TbvDBImage::enlazar(ConjuntoDatos *conjunto, const QString &campo)
{
    // Any earlier link is deleted first, so calling this again rebinds the control, and passing a
    // null dataset leaves it with no link at all.
    delete m_enlace;
    m_enlace = nullptr;
    if (!conjunto) return;
    EnlaceCampo::Adaptador a;
    a.mostrar = [this](const Campo *, const QVariant &v) { mostrarValor(v); };
    // Empty bytes are read back as a null value, so a control with no picture stores null rather
    // than a zero-length array.
    a.leer = [this] { return m_bytes.isEmpty() ? QVariant() : QVariant(m_bytes); };
    m_enlace = new EnlaceCampo(this, conjunto, campo, std::move(a), this);
}

void TbvDBImage::mostrarValor(const QVariant &valor)
{
    // Bytes that fail to decode leave m_imagen null, so the placeholder text is painted while
    // m_bytes still holds those bytes.
    m_bytes = valor.isNull() ? QByteArray() : valor.toByteArray();
    m_imagen = QImage();
    if (!m_bytes.isEmpty()) m_imagen.loadFromData(m_bytes);
    update();
}

bool TbvDBImage::editarRegistro()
{
    // False when the control is unbound or the dataset is inactive; a dataset already in edit mode
    // returns true without calling editar again.
    ConjuntoDatos *c = m_enlace ? m_enlace->conjunto() : nullptr;
    if (!c || !c->activo()) return false;
    if (c->enEdicion()) return true;
    return ejecutarInformando([c] { c->editar(); });
}

void TbvDBImage::escribirBytes(const QByteArray &bytes)
{
    if (!m_enlace) return;
    // Same rule as the link's reader: an empty array is written as null.
    m_enlace->escribirValor(bytes.isEmpty() ? QVariant() : QVariant(bytes));
}

void TbvDBImage::InsertarImagen()
{
    // Edit mode is entered before the file is chosen, so cancelling the dialog still leaves the
    // dataset in edit mode.
    if (!editarRegistro()) return;
    const SelectorFichero &selector = selectorInstalado();
    const QString ruta =
        selector ? selector(this, tituloDialogo())
                 : QFileDialog::getOpenFileName(
                       this, tituloDialogo(), QString(),
                       QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.bmp *.gif);;Todos (*)"));
    if (ruta.isEmpty()) return;
    QFile f(ruta);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    // The bytes are test-decoded before writing, so an unreadable or non-image file shows a
    // message and the field keeps its old value; good bytes are stored exactly as read from the
    // file.
    QImage prueba;
    if (bytes.isEmpty() || !prueba.loadFromData(bytes)) {
        MostrarAvisoSimple(QStringLiteral("No se puede cargar la imagen: ") + ruta);
        return;
    }
    escribirBytes(bytes);
}

void TbvDBImage::BorrarImagen()
{
    if (!editarRegistro()) return;
    escribirBytes({});
}

void TbvDBImage::CortarImagen()
{
    if (!editarRegistro()) return;
    // The field is cleared even when there was no picture to put on the clipboard.
    if (!m_imagen.isNull()) QApplication::clipboard()->setImage(m_imagen);
    escribirBytes({});
}

void TbvDBImage::CopiarImagen()
{
    if (!m_imagen.isNull()) QApplication::clipboard()->setImage(m_imagen);
}

void TbvDBImage::PegarImagen()
{
    if (!editarRegistro()) return;
    const QImage img = QApplication::clipboard()->image();
    if (img.isNull()) return;
    // The clipboard image is re-encoded as PNG, so pasted pictures are stored in that format
    // whatever their source.
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    escribirBytes(bytes);
}

void TbvDBImage::paintEvent(QPaintEvent *evento)
{
    QFrame::paintEvent(evento);
    QPainter p(this);
    // The 3-pixel inset keeps the picture clear of the dashed focus rectangle drawn 1 pixel inside
    // the widget.
    const QRect area = contentsRect().adjusted(3, 3, -3, -3);
    if (m_imagen.isNull()) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(area, Qt::AlignCenter, QStringLiteral("(sin imagen)"));
    } else {
        // Only pictures larger than the area in either direction are scaled down, keeping their
        // aspect ratio; smaller ones are never enlarged. Example: 400x100 in a 154x114 area scales
        // to 154x38 and is centred with a top offset of (114-38)/2 = 38.
        const QImage escalada =
            m_imagen.size().width() > area.width() || m_imagen.size().height() > area.height()
                ? m_imagen.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : m_imagen;
        const QPoint origen(area.x() + (area.width() - escalada.width()) / 2,
                            area.y() + (area.height() - escalada.height()) / 2);
        p.drawImage(origen, escalada);
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void TbvDBImage::keyPressEvent(QKeyEvent *evento)
{
    Q_EMIT teclaPulsada(evento);
    // The signal goes out first, so the screen sees every key; any key the shared form handler
    // takes stops here, before the clipboard shortcuts.
    if (tbv::teclaDeFormulario(this, evento, m_enterToTab, tbv::Flechas::Mover)) return;
    if (evento->matches(QKeySequence::Copy)) return CopiarImagen();
    if (evento->matches(QKeySequence::Paste)) return PegarImagen();
    if (evento->matches(QKeySequence::Cut)) return CortarImagen();
    // The keypad modifier is masked out so the keypad's Delete also clears the picture; any other
    // modifier passes the key on to QFrame.
    if (evento->key() == Qt::Key_Delete && (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        return BorrarImagen();
    QFrame::keyPressEvent(evento);
}

void TbvDBImage::contextMenuEvent(QContextMenuEvent *evento)
{
    // Copy and Cut are enabled only while a picture is shown; the other actions keep their state.
    m_copiar->setEnabled(!m_imagen.isNull());
    m_cortar->setEnabled(!m_imagen.isNull());
    m_menu->popup(evento->globalPos());
}

void TbvDBImage::mousePressEvent(QMouseEvent *evento)
{
    // A click takes focus explicitly, so focusInEvent runs and the focus rectangle appears.
    setFocus(Qt::MouseFocusReason);
    QFrame::mousePressEvent(evento);
}

void TbvDBImage::focusInEvent(QFocusEvent *evento)
{
    QFrame::focusInEvent(evento);
    m_marca.alEntrar();
    update();
}

void TbvDBImage::focusOutEvent(QFocusEvent *evento)
{
    // A focus loss caused by a pop-up, such as this control's own menu, keeps the mark; both focus
    // handlers repaint so the focus rectangle is drawn or removed.
    if (evento->reason() != Qt::PopupFocusReason) m_marca.alSalir();
    QFrame::focusOutEvent(evento);
    update();
}

} // namespace rma
