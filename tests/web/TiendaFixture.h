#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include "../common/CommonFixture.h"
#include "Dll_Display.h"
#include "ExtIni.h"
#include "LocalMariaDb.h"
#include "shop/KWBMySQL.h"
#include "SqliteProvider.h"

// The main database plus the web shop's database, with the shop's seven tables (no keys, so that a
// duplicated row would show). By default the shop is a real MariaDB server started for the test
// process on the loopback address, its tables typed as a shop keeps them (dates, decimals,
// integers) in strict mode, reached through the MariaDB ODBC driver named in the installation
// settings. Tests that need no server (TiendaSinServidorTest) get an SQLite stand-in handed to the
// shop connection instead. The program folder is a folder of the test's own.
class TiendaTest : public CommonDbTest {
protected:
    // The test's server (each test case runs in a process of its own).
    LocalMariaDb* Servidor() const { return m_servidor.get(); }

    virtual bool ConServidor() const { return true; }

    void SetUp() override
    {
        CommonDbTest::SetUp();
        KWBMySQL::ResetKWBMySQL();
        m_programaAnterior = qgetenv("TARVEL_PROGRAM_DIR");
        qputenv("TARVEL_PROGRAM_DIR", programa.path().toUtf8());
        if (ConServidor()) AbreServidor();
        else AbreSustituto();
    }
    void TearDown() override
    {
        gDisplay().CartelCerrar();
        KWBMySQL::SetAperturaTienda(nullptr);
        KWBMySQL::InstalaEjecutorTareaFTP(nullptr);
        KWBMySQL::ResetKWBMySQL();
        if (tienda) tienda->close();
        tienda.reset();
        // A failed case says how its server stood: a connection lost under it shows why.
        if (HasFailure() && m_servidor) std::cerr << "Shop server: " << m_servidor->estado().toStdString() << std::endl;
        m_servidor.reset(); // stopped, its folder removed
        if (m_programaAnterior.isEmpty()) qunsetenv("TARVEL_PROGRAM_DIR");
        else qputenv("TARVEL_PROGRAM_DIR", m_programaAnterior);
        CommonDbTest::TearDown();
    }

    static QString Q(const QString& s)
    {
        QString t = s;
        return "'" + t.replace('\'', QLatin1String("''")) + "'";
    }
    // Rows of a shop table as texts "a|b|c", ordered.
    QStringList Tienda(const QString& sql)
    {
        QStringList out;
        auto rs = tienda->query(sql);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList fila;
            for (int i = 0; i < rs->fieldCount(); ++i)
                fila << (rs->value(i).isNull() ? QStringLiteral("<null>") : rs->value(i).toString());
            out << fila.join('|');
        }
        return out;
    }
    int Filas(const QString& tabla) { return tienda->query("SELECT COUNT(*) FROM " + tabla)->value(0).toInt(); }

    void Conectar() { KWBMySQL::ConectarMySQL(servidorTienda, baseTienda, "web", "cl'ave;x"); }
    // One run of the synchronisation.
    bool Enviar(QString catalogo, QString tabla = {}, QString lista = {}, KWBMySQL::VentanaSincronizacion* v = nullptr)
    {
        int indice = 0;
        return KWBMySQL::EnviarCatalogoWeb(catalogo, v, tabla, indice, lista);
    }
    // A file in the program folder (the FTP client the uploads require, for one).
    void ArchivoPrograma(const QString& nombre, const QByteArray& contenido = "x")
    {
        QFile f(QDir(programa.path()).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }

    QTemporaryDir programa;
    DbProviderPtr tienda;
    QString servidorTienda = QStringLiteral("srv.tienda");
    QString baseTienda = QStringLiteral("tienda");
    QList<ConnectionParams> aperturas;

private:
    void AbreServidor()
    {
        if (LocalMariaDb::Binario().isEmpty())
            GTEST_SKIP() << "the MariaDB server (mariadb-server-core) is not installed";
        if (!LocalMariaDb::DriverInstalado()) GTEST_SKIP() << "the MariaDB ODBC driver (odbc-mariadb) is not installed";
        m_servidor = std::make_unique<LocalMariaDb>();
        ASSERT_TRUE(Servidor()->listo()) << Servidor()->registro().toStdString();
        DbProviderPtr admin = Servidor()->Conecta();
        admin->execute("DROP DATABASE IF EXISTS tienda");
        admin->execute("CREATE DATABASE tienda CHARACTER SET utf8mb4");
        admin->close();
        tienda = Servidor()->Conecta("tienda");
        const char* precios10 = "precio1 DECIMAL(15,4), precio2 DECIMAL(15,4), precio3 DECIMAL(15,4), precio4 "
                                "DECIMAL(15,4), precio5 DECIMAL(15,4), precio6 DECIMAL(15,4), precio7 DECIMAL(15,4), "
                                "precio8 DECIMAL(15,4), precio9 DECIMAL(15,4), precio10 DECIMAL(15,4)";
        const QStringList ddl = {
            "CREATE TABLE cuentas (idcliente VARCHAR(20) NOT NULL, nombre VARCHAR(100), telefono VARCHAR(50), "
            "email VARCHAR(100), whatsapp VARCHAR(50), direccion VARCHAR(200), logo VARCHAR(100))",
            "CREATE TABLE catalogos (idCatalogo INT NOT NULL, idcliente VARCHAR(20), descripcion VARCHAR(200), "
            "idrubro VARCHAR(4), nombre_rubro VARCHAR(100), observaciones TEXT, vigencia_desde DATE, "
            "vigencia_hasta DATE, idArticulo VARCHAR(25), precio DECIMAL(15,4), preciooferta DECIMAL(15,4), "
            "precio_original DECIMAL(15,4), idlista VARCHAR(4), porc_descuento DECIMAL(15,4))",
            "CREATE TABLE rubros (idrubro VARCHAR(4), descripcion VARCHAR(100))",
            "CREATE TABLE vendedores (idvendedor VARCHAR(10), nombre VARCHAR(100), clave VARCHAR(50))",
            "CREATE TABLE clientes (codigo VARCHAR(20), codigoopcional VARCHAR(20), razon_social VARCHAR(100), "
            "calle VARCHAR(100), numero INT, piso VARCHAR(10), departamento VARCHAR(10), localidad VARCHAR(100), "
            "numero_documento VARCHAR(20), iva VARCHAR(2), clase INT, descuento DECIMAL(15,4), idvendedor "
            "VARCHAR(10), telefono VARCHAR(50), mail VARCHAR(100), idlista VARCHAR(4), idvendedor1 VARCHAR(10), "
            "idvendedor2 VARCHAR(10), idvendedor3 VARCHAR(10), idvendedor4 VARCHAR(10), idvendedor5 VARCHAR(10), "
            "idvendedor6 VARCHAR(10), clave VARCHAR(50))",
            QString("CREATE TABLE articulos (idarticulo VARCHAR(25), descripcion VARCHAR(200), idrubro VARCHAR(4), "
                    "impuestos DECIMAL(15,4), tasaiva DECIMAL(15,4), exento TINYINT, ") + precios10
                + ", idlista VARCHAR(4), cant_propuesta DECIMAL(15,4), fhultimocosto DATETIME, codbarra VARCHAR(30))",
            QString("CREATE TABLE precios (idlista VARCHAR(4), nombre VARCHAR(100), idarticulo VARCHAR(25), ")
                + precios10 + ")"};
        for (const QString& t : ddl) tienda->execute(t + " ENGINE=InnoDB");
        servidorTienda = QStringLiteral("127.0.0.1");
        // The installation names the driver and the port of the shop database.
        ExtIni ini;
        ini.GrabaIni("ZM400qt.INI", "TiendaWeb", "DriverMySQL", LocalMariaDb::Driver());
        ini.GrabaIni("ZM400qt.INI", "TiendaWeb", "PuertoMySQL", QString::number(Servidor()->port()));
    }

    void AbreSustituto()
    {
        auto sqlite = std::make_shared<SqliteProvider>();
        ConnectionParams p;
        p.database = QDir(temp.path()).filePath(QStringLiteral("tienda.db"));
        sqlite->open(p);
        for (const char* ddl : {
                 "CREATE TABLE cuentas (idcliente TEXT, nombre TEXT, telefono TEXT, email TEXT, whatsapp TEXT, "
                 "direccion TEXT, logo TEXT)",
                 "CREATE TABLE catalogos (idCatalogo NUMERIC, idcliente TEXT, descripcion TEXT, idrubro TEXT, "
                 "nombre_rubro TEXT, observaciones TEXT, vigencia_desde TEXT, vigencia_hasta TEXT, idArticulo TEXT, "
                 "precio NUMERIC, preciooferta NUMERIC, precio_original NUMERIC, idlista TEXT, porc_descuento TEXT)",
                 "CREATE TABLE rubros (idrubro TEXT, descripcion TEXT)",
                 "CREATE TABLE articulos (idarticulo TEXT, descripcion TEXT, idrubro TEXT, impuestos NUMERIC, tasaiva "
                 "NUMERIC, exento TEXT, precio1 NUMERIC, precio2 NUMERIC, precio3 NUMERIC, precio4 NUMERIC, precio5 "
                 "NUMERIC, precio6 NUMERIC, precio7 NUMERIC, precio8 NUMERIC, precio9 NUMERIC, precio10 NUMERIC, idlista "
                 "TEXT, cant_propuesta NUMERIC, fhultimocosto TEXT, codbarra TEXT)"})
            sqlite->executeNative(QString::fromLatin1(ddl));
        tienda = sqlite;
        KWBMySQL::SetAperturaTienda([this](const ConnectionParams& params) -> DbProviderPtr {
            aperturas << params;
            return tienda;
        });
    }

    QByteArray m_programaAnterior;
    std::unique_ptr<LocalMariaDb> m_servidor;
};

// The shop as an SQLite stand-in, for the tests that need no server (the uploads).
class TiendaSinServidorTest : public TiendaTest {
protected:
    bool ConServidor() const override { return false; }
};
