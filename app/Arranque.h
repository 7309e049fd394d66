#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <string>

namespace rma {

class ModulosDatos;

// The command line the suite starts the module with: eight positional parameters, 1-based;
// a position not given reads as empty text.
class ParametrosArranque
{
public:
    ParametrosArranque() = default;
    // The arguments without the program's own name.
    explicit ParametrosArranque(QStringList argumentos) : m_argumentos(std::move(argumentos)) {}
    // From the process's whole argument list (program name first).
    static ParametrosArranque desdeProceso(const QStringList &argumentosProceso);

    QString parametro(int posicion) const;
    bool vacio() const { return m_argumentos.isEmpty(); }
    int cuantos() const { return static_cast<int>(m_argumentos.size()); }

private:
    QStringList m_argumentos;
};

// Start-up cannot go on. The texts are for the user as they are; they never carry a password.
class ErrorArranque : public std::exception
{
public:
    ErrorArranque(QString corto, QString largo)
        : m_corto(std::move(corto)), m_largo(std::move(largo)), m_what(m_largo.toStdString())
    {
    }
    const QString &textoCorto() const { return m_corto; }
    const QString &textoLargo() const { return m_largo; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_corto;
    QString m_largo;
    std::string m_what;
};

// The start-up sequence that the main window's creation runs: from the suite's command line
// to a connected module with its working context, the context datasets open and the caption
// built. The window shows what it built; everything here works without a window.
class Arranque
{
public:
    static QString textoSinParametros()
    {
        return QStringLiteral("Esta aplicación sólo puede ejecutarse desde Norvante SQL.");
    }

    explicit Arranque(ModulosDatos &modulos);

    // Runs the sequence. Without parameters it shows the one message and returns false with
    // nothing else done: the program is to end. Throws ErrorArranque for a command line it
    // cannot use, ErrorBaseDatos when the database refuses.
    bool ejecutar(const ParametrosArranque &parametros);

    // The main window's caption: "  <FileDescription>   Ver_<FileVersion>  -  <company>  -
    // Usuario:  <user>".
    const QString &titulo() const { return m_titulo; }
    // Every database the sequence tried to attach to, in order (no credentials).
    const QStringList &basesIntentadas() const { return m_basesIntentadas; }

    // What the window runs when it is first shown: the in-place schema adjustments, the
    // start of the main transaction and the permissions row. Never reports the adjustments'
    // failures.
    void primeraVisualizacion();

    // Builds the caption from its parts (empty version parts are left out as they come).
    static QString construirTitulo(const QString &descripcion, const QString &version,
                                   const QString &empresa, const QString &usuario);
    // Parameter text to integer as the suite writes them (decimal, blanks around allowed).
    static int enteroParametro(const QString &texto, int posicion, const QString &que);

    // The error the window shows when start-up fails, in Spanish (short text, long text).
    static ErrorArranque describirError(std::exception_ptr error);

private:
    void buscarClaveAdministrador(const QString &usuario, const QString &clave);
    void conectarPrincipal(const QString &usuario, const QString &clave);
    void abrirContexto();

    ModulosDatos &m_modulos;
    QString m_titulo;
    QStringList m_basesIntentadas;
};

} // namespace rma
