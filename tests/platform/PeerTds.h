#pragma once

// A TDS server of the tests' own on loopback, for the server road through the real FreeTDS driver.

#include <QByteArray>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace PruebasTds {

// A TDS peer of the tests' own, speaking just enough of the protocol for the driver to reach each
// state: the pre-login answer (no encryption), then the login's refusal or its acceptance, then an
// empty answer to every batch until told to drop.
class PeerTds {
public:
    enum class Modo { Mudo, Rechaza, Corta };

    explicit PeerTds(Modo modo) : m_modo(modo)
    {
        m_escucha = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_escucha, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_escucha, 4);
        socklen_t n = sizeof a;
        ::getsockname(m_escucha, reinterpret_cast<sockaddr*>(&a), &n);
        m_puerto = ntohs(a.sin_port);
        m_hilo = std::thread([this] { Atiende(); });
    }
    ~PeerTds()
    {
        m_fin = true;
        ::shutdown(m_escucha, SHUT_RDWR);
        ::close(m_escucha);
        for (int s : m_clientes)
            ::shutdown(s, SHUT_RDWR);
        m_hilo.join();
        for (int s : m_clientes)
            ::close(s);
    }
    int Puerto() const { return m_puerto; }
    // The connections it took, and the requests it answered after their logins.
    int Conexiones() const { return m_conexiones; }
    int Pedidos() const { return m_pedidos; }
    // The server goes away: the next packet the client sends closes its connection, and no new
    // connection is taken.
    void Corta()
    {
        m_cortar = true;
        ::shutdown(m_escucha, SHUT_RDWR);
    }
    // The sessions so far end at the next packet their client sends; the server stays.
    void CortaSesiones() { ++m_generacion; }
    // While it refuses, a new connection is closed as soon as it is taken (a server restarting).
    void Rechaza(bool si) { m_rechaza = si; }

private:
    static void Agrega16(QByteArray& b, int v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); }
    static void Agrega32(QByteArray& b, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            b += char((v >> (8 * i)) & 0xFF);
    }
    static QByteArray Ucs2(const QString& t)
    {
        QByteArray b;
        for (QChar c : t)
            Agrega16(b, c.unicode());
        return b;
    }
    static QByteArray Hecho(int estado)
    {
        QByteArray b(1, char(0xFD));
        Agrega16(b, estado);
        Agrega16(b, 0);
        b += QByteArray(8, '\0');
        return b;
    }
    static bool Envia(int s, char tipo, const QByteArray& datos)
    {
        QByteArray p;
        p += tipo;
        p += char(0x01); // end of message
        p += char(((datos.size() + 8) >> 8) & 0xFF), p += char((datos.size() + 8) & 0xFF);
        p += QByteArray(2, '\0');
        p += char(1), p += char(0);
        p += datos;
        return ::send(s, p.constData(), p.size(), MSG_NOSIGNAL) == p.size();
    }
    static bool Lee(int s, QByteArray& buf, int n)
    {
        buf.resize(n);
        int hecho = 0;
        while (hecho < n) {
            const ssize_t r = ::recv(s, buf.data() + hecho, n - hecho, 0);
            if (r <= 0) return false;
            hecho += int(r);
        }
        return true;
    }
    // One whole message: its type, or -1 when the client went away; its body in `todo`.
    static int Mensaje(int s, QByteArray* todo = nullptr)
    {
        if (todo) todo->clear();
        for (;;) {
            QByteArray cab, cuerpo;
            if (!Lee(s, cab, 8)) return -1;
            const int largo = (uchar(cab[2]) << 8) | uchar(cab[3]);
            if (largo < 8 || !Lee(s, cuerpo, largo - 8)) return -1;
            if (todo) *todo += cuerpo;
            if (uchar(cab[1]) & 0x01) return uchar(cab[0]);
        }
    }
    // The answer to a transaction request (begin, commit, rollback): the change of the session's
    // transaction the driver waits for, then the end of the request.
    static QByteArray Transaccion(const QByteArray& pedido)
    {
        const int cabeceras = pedido.size() >= 4 ? int(uchar(pedido[0]) | (uchar(pedido[1]) << 8)) : 0;
        const int tipo = pedido.size() >= cabeceras + 2 ? int(uchar(pedido[cabeceras]) | (uchar(pedido[cabeceras + 1]) << 8)) : 0;
        const QByteArray descriptor = QByteArray::fromHex("0100000000000000");
        QByteArray cambio;
        if (tipo == 5) { // begin: the new transaction's descriptor
            cambio += char(8);
            cambio += char(8) + descriptor;
            cambio += char(0);
        } else { // commit (7) or rollback (8): the transaction ended
            cambio += char(tipo == 7 ? 9 : 10);
            cambio += char(0);
            cambio += char(8) + descriptor;
        }
        QByteArray t(1, char(0xE3));
        Agrega16(t, int(cambio.size()));
        return t + cambio + Hecho(0);
    }

    void Atiende()
    {
        while (!m_fin) {
            const int s = ::accept(m_escucha, nullptr, nullptr);
            if (s < 0) return;
            if (m_rechaza) {
                ::close(s);
                continue;
            }
            m_clientes.push_back(s);
            ++m_conexiones;
            if (m_modo == Modo::Mudo) continue; // reads nothing, answers nothing
            Sesion(s);
        }
    }
    void Sesion(int s)
    {
        if (Mensaje(s) != 0x12) return; // pre-login
        QByteArray pre;
        pre += char(0x00), pre += char(0), pre += char(11), pre += char(0), pre += char(6);
        pre += char(0x01), pre += char(0), pre += char(17), pre += char(0), pre += char(1);
        pre += char(0xFF);
        pre += QByteArray::fromHex("0f0007d00000");
        pre += char(0x02); // encryption not supported
        if (!Envia(s, 0x04, pre) || Mensaje(s) != 0x10) return; // login
        if (m_modo == Modo::Rechaza) {
            const QString texto = QStringLiteral("Login failed for user 'operador'.");
            QByteArray e;
            Agrega32(e, 18456);
            e += char(1), e += char(14);
            Agrega16(e, int(texto.size()));
            e += Ucs2(texto);
            e += char(4) + Ucs2(QStringLiteral("peer"));
            e += char(0);
            Agrega32(e, 1);
            QByteArray t(1, char(0xAA));
            Agrega16(t, int(e.size()));
            Envia(s, 0x04, t + e + Hecho(0x0002));
            return;
        }
        QByteArray ack;
        ack += char(0x01);
        ack += QByteArray::fromHex("74000004");
        ack += char(4) + Ucs2(QStringLiteral("peer"));
        ack += QByteArray::fromHex("0f000000");
        QByteArray t(1, char(0xAD));
        Agrega16(t, int(ack.size()));
        if (!Envia(s, 0x04, t + ack + Hecho(0)))
            return;
        const int generacion = m_generacion;
        while (!m_fin) {
            QByteArray pedido;
            const int tipo = Mensaje(s, &pedido);
            if (tipo < 0 || m_cortar || generacion != m_generacion) {
                ::shutdown(s, SHUT_RDWR);
                return;
            }
            ++m_pedidos;
            Envia(s, 0x04, tipo == 0x0E ? Transaccion(pedido) : Hecho(0));
        }
    }

    Modo m_modo;
    int m_escucha = -1;
    int m_puerto = 0;
    std::atomic<bool> m_fin{false};
    std::atomic<bool> m_cortar{false};
    std::atomic<bool> m_rechaza{false};
    std::atomic<int> m_generacion{0};
    std::atomic<int> m_conexiones{0};
    std::atomic<int> m_pedidos{0};
    std::vector<int> m_clientes;
    std::thread m_hilo;
};

} // namespace PruebasTds
