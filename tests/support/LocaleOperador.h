#pragma once

#include <QByteArray>
#include <QLocale>

#include <clocale>
#include <string>

// The operators' own locale (comma decimals) for one test, whatever the suite runs under: the
// process locale (what the C runtime's number conversions follow) and Qt's default locale, both
// put back at the end. Disponible() is false where the locale is not installed.
class LocaleOperador {
public:
    LocaleOperador() : m_qt(QLocale())
    {
        const char* antes = std::setlocale(LC_ALL, nullptr);
        m_c = antes ? antes : "C";
        m_disponible = std::setlocale(LC_ALL, "es_AR.UTF-8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    }
    ~LocaleOperador()
    {
        std::setlocale(LC_ALL, m_c.c_str());
        QLocale::setDefault(m_qt);
    }
    LocaleOperador(const LocaleOperador&) = delete;
    LocaleOperador& operator=(const LocaleOperador&) = delete;
    bool Disponible() const { return m_disponible; }

private:
    QLocale m_qt;
    std::string m_c;
    bool m_disponible = false;
};
