#include "contexto/ClaveProtegida.h"

#include "contexto/ConfiguracionSuite.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rma {

namespace {

// Owner reads and writes, the installation's group reads, others nothing.
constexpr mode_t kModoClave = S_IRUSR | S_IWUSR | S_IRGRP;

QString &rutaRedirigida()
{
    static QString ruta;
    return ruta;
}

void iniciarSodium()
{
    static const int resultado = sodium_init();
    if (resultado < 0)
        throw ErrorClaveProtegida(
            QStringLiteral("No se pudo iniciar la biblioteca de cifrado de contraseñas."));
}

QString textoErrno()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Reads exactly the key's length from an open descriptor.
bool leerTodo(int fd, unsigned char *destino, size_t longitud)
{
    size_t leidos = 0;
    while (leidos < longitud) {
        const ssize_t n = ::read(fd, destino + leidos, longitud - leidos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        leidos += static_cast<size_t>(n);
    }
    return true;
}

bool escribirTodo(int fd, const unsigned char *origen, size_t longitud)
{
    size_t escritos = 0;
    while (escritos < longitud) {
        const ssize_t n = ::write(fd, origen + escritos, longitud - escritos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        escritos += static_cast<size_t>(n);
    }
    return true;
}

// Opens nonce + ciphertext + tag with a key; nullopt when the key is not the one that sealed it
// or the text was changed.
std::optional<QString> abrirSellado(const QByteArray &sellado, const QByteArray &clave)
{
    const auto *nonce = reinterpret_cast<const unsigned char *>(sellado.constData());
    const qsizetype longitudCifrado = sellado.size() - crypto_secretbox_NONCEBYTES;
    QByteArray texto(longitudCifrado - crypto_secretbox_MACBYTES, '\0');
    const int r = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char *>(texto.data()), nonce + crypto_secretbox_NONCEBYTES,
        static_cast<unsigned long long>(longitudCifrado), nonce,
        reinterpret_cast<const unsigned char *>(clave.constData()));
    if (r != 0) return std::nullopt;
    QString clara = QString::fromUtf8(texto);
    sodium_memzero(texto.data(), texto.size());
    return clara;
}

} // namespace

QString ClaveProtegida::rutaClaveInstalacion(const QString &rutaConfiguracion)
{
    if (!rutaRedirigida().isEmpty()) return rutaRedirigida();
    const QString entorno = qEnvironmentVariable("RMA_CLAVE_EQUIPO");
    if (!entorno.isEmpty()) return entorno;
    const QString configuracion = rutaConfiguracion.isEmpty()
                                      ? carpetaEjecutable() + QStringLiteral("/PreferenciasRMA")
                                      : rutaConfiguracion;
    return QFileInfo(configuracion).absolutePath() + QLatin1Char('/') + nombreFicheroClave();
}

void ClaveProtegida::redirigirClaveEquipo(const QString &ruta)
{
    rutaRedirigida() = ruta;
}

ClaveProtegida::ClaveProtegida(const QString &rutaClave) : m_rutaClave(rutaClave) {}

bool ClaveProtegida::estaProtegida(const QString &guardada)
{
    return guardada.startsWith(prefijo());
}

QByteArray ClaveProtegida::leerOCrearClave(bool crear) const
{
    iniciarSodium();
    const QByteArray ruta = QFile::encodeName(m_rutaClave);
    QByteArray clave(crypto_secretbox_KEYBYTES, '\0');

    for (int intento = 0; intento < 2; ++intento) {
        const int fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st;
            const bool valida = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                                st.st_size == static_cast<off_t>(crypto_secretbox_KEYBYTES);
            // A key someone opened up to others (or let the group change) is put back to the
            // owner and the installation's group, reading only.
            if (valida && (st.st_mode & (S_IRWXO | S_IWGRP | S_IXGRP)) != 0 &&
                st.st_uid == ::geteuid())
                ::fchmod(fd, kModoClave);
            const bool leida =
                valida &&
                leerTodo(fd, reinterpret_cast<unsigned char *>(clave.data()), clave.size());
            ::close(fd);
            if (!leida) {
                sodium_memzero(clave.data(), clave.size());
                throw ErrorClaveProtegida(
                    QStringLiteral("La clave de cifrado de esta instalación (%1) no es válida: "
                                   "no tiene el tamaño esperado o no se puede leer.")
                        .arg(m_rutaClave));
            }
            return clave;
        }
        if (errno != ENOENT) {
            throw ErrorClaveProtegida(
                QStringLiteral("No se puede leer la clave de cifrado de esta instalación (%1): %2.")
                    .arg(m_rutaClave, textoErrno()));
        }
        if (!crear) {
            throw ErrorClaveProtegida(
                QStringLiteral("Falta la clave de cifrado de esta instalación (%1): la contraseña "
                               "guardada no se puede leer en este equipo. Vuelva a escribirla en "
                               "Preferencias.")
                    .arg(m_rutaClave));
        }

        // First use: the key is written whole to a private temporary file and linked into
        // place, so another process never reads half a key, and of two processes creating it
        // at once one wins and the other reads the winner's.
        const QFileInfo info(m_rutaClave);
        // The folder is the installation's: only one that is missing is made (for the owner
        // and the group), an existing one keeps its owner, group and mode.
        if (!info.absoluteDir().exists()) {
            QDir().mkpath(info.absolutePath());
            ::chmod(QFile::encodeName(info.absolutePath()).constData(), S_IRWXU | S_IRGRP | S_IXGRP);
        }
        struct stat carpeta;
        const bool conCarpeta =
            ::stat(QFile::encodeName(info.absolutePath()).constData(), &carpeta) == 0;
        QByteArray plantilla = QFile::encodeName(m_rutaClave + QStringLiteral(".XXXXXX"));
        const int tmp = ::mkstemp(plantilla.data()); // mode 0600
        if (tmp < 0)
            throw ErrorClaveProtegida(
                QStringLiteral(
                    "No se pudo crear la clave de cifrado de esta instalación en %1: %2.")
                    .arg(m_rutaClave, textoErrno()));
        unsigned char nueva[crypto_secretbox_KEYBYTES];
        crypto_secretbox_keygen(nueva);
        // The users of the installation are the folder's group: the key takes that group (a
        // folder with the set-group-id bit gives it already; otherwise it is changed when the
        // user belongs to it, and stays the user's own group when not).
        struct stat propia;
        if (conCarpeta && ::fstat(tmp, &propia) == 0 && propia.st_gid != carpeta.st_gid)
            (void)::fchown(tmp, static_cast<uid_t>(-1), carpeta.st_gid);
        const bool escrita = ::fchmod(tmp, kModoClave) == 0 &&
                             escribirTodo(tmp, nueva, sizeof nueva) && ::fsync(tmp) == 0;
        int error = errno;
        sodium_memzero(nueva, sizeof nueva);
        ::close(tmp);
        const bool enlazada = escrita && ::link(plantilla.constData(), ruta.constData()) == 0;
        if (escrita) error = errno;
        ::unlink(plantilla.constData());
        if (!enlazada && !(escrita && error == EEXIST)) {
            errno = error;
            throw ErrorClaveProtegida(
                QStringLiteral(
                    "No se pudo crear la clave de cifrado de esta instalación en %1: %2.")
                    .arg(m_rutaClave, textoErrno()));
        }
        // Read back what is now in place (ours, or the other process's).
    }
    throw ErrorClaveProtegida(
        QStringLiteral("No se pudo crear la clave de cifrado de esta instalación en %1.")
            .arg(m_rutaClave));
}

QString ClaveProtegida::proteger(const QString &clara) const
{
    if (clara.isEmpty()) return {};
    QByteArray clave = leerOCrearClave(true);
    QByteArray texto = clara.toUtf8();
    QByteArray sellado(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + texto.size(),
                       '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(sellado.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(texto.constData()),
                          static_cast<unsigned long long>(texto.size()), nonce,
                          reinterpret_cast<const unsigned char *>(clave.constData()));
    sodium_memzero(texto.data(), texto.size());
    sodium_memzero(clave.data(), clave.size());
    return prefijo() + QString::fromLatin1(sellado.toBase64());
}

QString ClaveProtegida::desproteger(const QString &guardada) const
{
    if (!estaProtegida(guardada)) return guardada;
    const auto decodificado =
        QByteArray::fromBase64Encoding(guardada.mid(prefijo().size()).trimmed().toLatin1(),
                                       QByteArray::AbortOnBase64DecodingErrors);
    const QString danada = QStringLiteral(
        "La contraseña guardada está dañada o se guardó con la clave de cifrado de otra "
        "instalación, y no se puede leer. Vuelva a escribirla en Preferencias.");
    if (!decodificado ||
        decodificado.decoded.size() <
            static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        throw ErrorClaveProtegida(danada);
    const QByteArray &sellado = decodificado.decoded;
    QByteArray clave;
    try {
        clave = leerOCrearClave(false);
    } catch (const ErrorClaveProtegida &) {
        if (auto clara = abrirConClaveAnterior(sellado)) return *clara;
        throw;
    }
    std::optional<QString> clara = abrirSellado(sellado, clave);
    sodium_memzero(clave.data(), clave.size());
    if (!clara) clara = abrirConClaveAnterior(sellado);
    if (!clara) throw ErrorClaveProtegida(danada);
    return *clara;
}

QString ClaveProtegida::rutaClaveAnteriorDelUsuario()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ModuloRMA/ClaveEquipo.key");
}

std::optional<QString> ClaveProtegida::abrirConClaveAnterior(const QByteArray &sellado) const
{
    const QString anterior = rutaClaveAnteriorDelUsuario();
    if (anterior == m_rutaClave || !QFileInfo::exists(anterior)) return std::nullopt;
    QByteArray clave;
    try {
        clave = ClaveProtegida(anterior).leerOCrearClave(false);
    } catch (const ErrorClaveProtegida &) {
        return std::nullopt;
    }
    std::optional<QString> clara = abrirSellado(sellado, clave);
    sodium_memzero(clave.data(), clave.size());
    return clara;
}

bool clavesIguales(const QString &a, const QString &b)
{
    iniciarSodium();
    // Digests of equal length compared in constant time: neither the place of the first
    // difference nor the lengths show in the time taken.
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    unsigned char ha[crypto_generichash_BYTES];
    unsigned char hb[crypto_generichash_BYTES];
    crypto_generichash(ha, sizeof ha, reinterpret_cast<const unsigned char *>(ua.constData()),
                       static_cast<unsigned long long>(ua.size()), nullptr, 0);
    crypto_generichash(hb, sizeof hb, reinterpret_cast<const unsigned char *>(ub.constData()),
                       static_cast<unsigned long long>(ub.size()), nullptr, 0);
    return sodium_memcmp(ha, hb, sizeof ha) == 0;
}

} // namespace rma
