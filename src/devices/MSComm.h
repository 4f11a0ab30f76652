#pragma once

#include <QString>

// The serial port the kitchen-printer tickets go out on: chosen by number, opened, written.
// Port n is the device "/dev/ttyS<n-1>" unless a device pattern is set ("%1" is n).
class MSComm {
public:
    MSComm() = default;
    ~MSComm();
    MSComm(const MSComm&) = delete;
    MSComm& operator=(const MSComm&) = delete;

    int CommPort = 1;
    QString Settings = QStringLiteral("9600,n,8,1");

    bool PortOpen() const { return m_fd >= 0; }
    // Opening a port that cannot be opened raises 8002 (invalid port number).
    void SetPortOpen(bool abrir);
    // Writes the text (Windows-1252) to the open port; a closed port raises 8018.
    void Output(const QString& texto);

    QString Dispositivo() const;
    static void SetPatronDispositivo(const QString& patron);

private:
    int m_fd = -1;
};
