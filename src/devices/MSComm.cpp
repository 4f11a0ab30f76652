#include "MSComm.h"

#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "ProgramError.h"
#include "Win1252.h"

namespace {
QString g_patron;

speed_t Velocidad(int baudios)
{
    switch (baudios) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
    }
}
} // namespace

MSComm::~MSComm() { SetPortOpen(false); }

void MSComm::SetPatronDispositivo(const QString& patron) { g_patron = patron; }

QString MSComm::Dispositivo() const
{
    return g_patron.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(CommPort - 1) : g_patron.arg(CommPort);
}

void MSComm::SetPortOpen(bool abrir)
{
    if (!abrir) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return;
    }
    if (m_fd >= 0)
        return;
    const QByteArray ruta = Dispositivo().toLocal8Bit();
    const int fd = ::open(ruta.constData(), O_WRONLY | O_NOCTTY | O_APPEND);
    if (fd < 0)
        throw ProgramError(8002, QStringLiteral("Número de puerto no válido"), QStringLiteral("MSComm"));
    // Line settings "baud,parity,data,stop"; a file in place of a port ignores them.
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        const QStringList p = Settings.split(QLatin1Char(','));
        cfmakeraw(&tio);
        const speed_t v = Velocidad(p.value(0).toInt());
        cfsetispeed(&tio, v);
        cfsetospeed(&tio, v);
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    m_fd = fd;
}

void MSComm::Output(const QString& texto)
{
    if (m_fd < 0)
        throw ProgramError(8018, QStringLiteral("La operación sólo es válida cuando el puerto está abierto"),
                           QStringLiteral("MSComm"));
    const QByteArray datos = Win1252::Encode(texto);
    qsizetype hecho = 0;
    while (hecho < datos.size()) {
        const ssize_t n = ::write(m_fd, datos.constData() + hecho, size_t(datos.size() - hecho));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw ProgramError(8020, QStringLiteral("Error al escribir en el puerto"), QStringLiteral("MSComm"));
        hecho += n;
    }
}
