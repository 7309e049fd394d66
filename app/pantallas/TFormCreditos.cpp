/*
 * Builds the credits dialog: it reads version strings from the running executable and the newest
 * database version name through TDatosRMAProveedores, and shows them as read-only text composed by
 * textoCreditos. A check box mirrors the VerCreditos value under the suite's registry key: the
 * constructor reads it and done writes it back, so the setting is saved however the dialog closes.
 * The Notas button opens a release-notes file beside the executable.
 */
#include "app/pantallas/TFormCreditos.h"

#include "app/InfoVersion.h"
#include "app/pantallas/AbrirDocumento.h"
#include "contexto/ConfiguracionSuite.h"
#include "contexto/RegistroSistema.h"
#include "data/ErrorBaseDatos.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "rma_proveedores/TDatosRMAProveedores.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rma {

namespace {
// Registry value name shared by the constructor, which reads it, and done, which writes it.
const QString kVerCreditos = QStringLiteral("VerCreditos");
}

TFormCreditos::TFormCreditos(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormCreditos"));
    setWindowTitle(QStringLiteral("Créditos"));
    setMinimumSize(460, 320);

    auto *titulo = new QLabel(QStringLiteral("Módulo RMA"), this);
    QFont f = titulo->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setWeight(QFont::DemiBold);
    titulo->setFont(f);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo"));
    m_memo->setReadOnly(true);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo->setAccessibleName(QStringLiteral("Créditos"));
    const QString fichero = ficheroEjecutable();
    // The two strings are joined with a space and then trimmed, so a missing CompanyName or
    // LegalCopyright leaves no stray space, and both missing give an empty string.
    const QString fabricante = (LeerInfoVersion(fichero, QStringLiteral("CompanyName")) + QLatin1Char(' ')
                                + LeerInfoVersion(fichero, QStringLiteral("LegalCopyright")))
                                   .trimmed();
    m_memo->setPlainText(textoCreditos(LeerInfoVersion(fichero, QStringLiteral("FileVersion")),
                                       LeerInfoVersion(fichero, QStringLiteral("Comments")),
                                       leerVersionBaseDatos(), fabricante));

    auto *notas = new QPushButton(QStringLiteral("&Notas"), this);
    notas->setObjectName(QStringLiteral("BotonNotas"));
    notas->setToolTip(QStringLiteral("Ver notas de la versión"));
    connect(notas, &QPushButton::clicked, this, [] {
        // Opens NotasIniciales.txt from the executable's folder each time the button is clicked.
        AbrirDocumento::abrir(carpetaEjecutable() + QStringLiteral("/NotasIniciales.txt"));
    });

    m_verEnInicio = new QCheckBox(QStringLiteral("Ver esta pantalla en el inicio"), this);
    m_verEnInicio->setObjectName(QStringLiteral("CheckVerCreditos"));
    const QVariant valor = RegistroSistema::leer(RegistroSistema::claveSuite(), kVerCreditos);
    // A value never written (null) counts as checked, so the screen shows on start until the user
    // clears the box; any stored integer other than 1 unchecks it.
    m_verEnInicio->setChecked(valor.isNull() || valor.toInt() == 1);

    auto *aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("BotonAceptar"));
    aceptar->setToolTip(QStringLiteral("Cerrar ventana de créditos"));
    aceptar->setDefault(true);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);

    auto *botones = new QHBoxLayout;
    botones->addWidget(notas);
    botones->addWidget(m_verEnInicio);
    botones->addStretch();
    botones->addWidget(aceptar);

    auto *capa = new QVBoxLayout(this);
    capa->addWidget(titulo);
    capa->addWidget(m_memo, 1);
    capa->addLayout(botones);
    aceptar->setFocus();
}

QString TFormCreditos::textoCreditos(const QString &version, const QString &comentarios,
                                     const QString &versionBaseDatos, const QString &fabricante)
{
    // For version "2.0", comments "beta", database "X" and maker "M", the text is "Módulo RMA v2.0
    // beta", a blank line, the database label alone on its line, "X", a blank line and "M"; empty
    // comments leave a trailing space after the version.
    return QStringLiteral("Módulo RMA v") + version + QLatin1Char(' ') + comentarios
           + QStringLiteral("\n\n") + QStringLiteral("Versión de la Base de Datos: ") + QLatin1Char('\n')
           + versionBaseDatos + QStringLiteral("\n\n") + fabricante;
}

QString TFormCreditos::texto() const
{
    return m_memo->toPlainText();
}

bool TFormCreditos::verEnInicio() const
{
    return m_verEnInicio->isChecked();
}

QString TFormCreditos::leerVersionBaseDatos() const
{
    TDatosRMAProveedores *datos = TDatosRMAProveedores::instancia();
    // Without the data module or its connection, the database line stays empty and no query is
    // run.
    if (!datos || !datos->IBDBRmaProveedores.conectada())
        return {};
    QString nombre;
    try {
        Sentencia s(datos->IBTProveedores);
        s.preparar(QStringLiteral("SELECT * FROM BDNV ORDER BY OBJID"));
        s.abrir();
        // Every row overwrites nombre, so with rows ordered by OBJID the result is the NAME of the
        // row with the highest OBJID; no rows give an empty string.
        while (s.siguiente())
            nombre = s.valor(QStringLiteral("NAME")).toString();
    } catch (const ErrorBaseDatos &e) {
        // A database error is passed to TraducirErrorBaseDatos, and the method returns whatever
        // name was read before it.
        TraducirErrorBaseDatos(e);
    }
    return nombre;
}

void TFormCreditos::done(int resultado)
{
    // Accept and reject both end here, so the check box is stored as integer 1 or 0 on every
    // close, before the base class finishes the dialog.
    EscribirRegistro(RegistroSistema::claveSuite(), kVerCreditos, m_verEnInicio->isChecked() ? 1 : 0,
                     static_cast<int>(RegistroSistema::TipoValor::Entero));
    QDialog::done(resultado);
}

} // namespace rma
