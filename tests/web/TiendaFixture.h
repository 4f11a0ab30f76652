#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "../common/CommonFixture.h"
#include "Dll_Display.h"
#include "shop/KWBMySQL.h"
#include "SqliteProvider.h"

// The main database plus a stand-in of the web shop's database: an SQLite file with the shop's
// seven tables (no keys, so that a duplicated row would show), handed to the shop connection in
// place of the MySQL server. The program folder is a folder of the test's own.
class TiendaTest : public CommonDbTest {
protected:
    void SetUp() override
    {
        CommonDbTest::SetUp();
        KWBMySQL::ResetKWBMySQL();
        m_programaAnterior = qgetenv("TARVEL_PROGRAM_DIR");
        qputenv("TARVEL_PROGRAM_DIR", programa.path().toUtf8());
        tienda = std::make_shared<SqliteProvider>();
        ConnectionParams p;
        p.database = QDir(temp.path()).filePath(QStringLiteral("tienda.db"));
        tienda->open(p);
        for (const char* ddl : {
                 "CREATE TABLE cuentas (idcliente TEXT, nombre TEXT, telefono TEXT, email TEXT, whatsapp TEXT, "
                 "direccion TEXT, logo TEXT)",
                 "CREATE TABLE catalogos (idCatalogo NUMERIC, idcliente TEXT, descripcion TEXT, idrubro TEXT, "
                 "nombre_rubro TEXT, observaciones TEXT, vigencia_desde TEXT, vigencia_hasta TEXT, idArticulo TEXT, "
                 "precio NUMERIC, preciooferta NUMERIC, precio_original NUMERIC, idlista TEXT, porc_descuento TEXT)",
                 "CREATE TABLE rubros (idrubro TEXT, descripcion TEXT)",
                 "CREATE TABLE vendedores (idvendedor TEXT, nombre TEXT, clave TEXT)",
                 "CREATE TABLE clientes (codigo TEXT, codigoopcional TEXT, razon_social TEXT, calle TEXT, numero "
                 "NUMERIC, piso TEXT, departamento TEXT, localidad TEXT, numero_documento TEXT, iva TEXT, clase NUMERIC, "
                 "descuento NUMERIC, idvendedor TEXT, telefono TEXT, mail TEXT, idlista TEXT, idvendedor1 TEXT, "
                 "idvendedor2 TEXT, idvendedor3 TEXT, idvendedor4 TEXT, idvendedor5 TEXT, idvendedor6 TEXT, clave TEXT)",
                 "CREATE TABLE articulos (idarticulo TEXT, descripcion TEXT, idrubro TEXT, impuestos NUMERIC, tasaiva "
                 "NUMERIC, exento TEXT, precio1 NUMERIC, precio2 NUMERIC, precio3 NUMERIC, precio4 NUMERIC, precio5 "
                 "NUMERIC, precio6 NUMERIC, precio7 NUMERIC, precio8 NUMERIC, precio9 NUMERIC, precio10 NUMERIC, idlista "
                 "TEXT, cant_propuesta NUMERIC, fhultimocosto TEXT, codbarra TEXT)",
                 "CREATE TABLE precios (idlista TEXT, nombre TEXT, idarticulo TEXT, precio1 NUMERIC, precio2 NUMERIC, "
                 "precio3 NUMERIC, precio4 NUMERIC, precio5 NUMERIC, precio6 NUMERIC, precio7 NUMERIC, precio8 NUMERIC, "
                 "precio9 NUMERIC, precio10 NUMERIC)"})
            tienda->executeNative(QString::fromLatin1(ddl));
        KWBMySQL::SetAperturaTienda([this](const ConnectionParams& params) -> DbProviderPtr {
            aperturas << params;
            return tienda;
        });
    }
    void TearDown() override
    {
        gDisplay().CartelCerrar();
        KWBMySQL::SetAperturaTienda(nullptr);
        KWBMySQL::InstalaEjecutorTareaFTP(nullptr);
        KWBMySQL::ResetKWBMySQL();
        tienda->close();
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
        auto rs = tienda->queryNative(sql);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList fila;
            for (int i = 0; i < rs->fieldCount(); ++i)
                fila << (rs->value(i).isNull() ? QStringLiteral("<null>") : rs->value(i).toString());
            out << fila.join('|');
        }
        return out;
    }
    int Filas(const QString& tabla) { return tienda->queryNative("SELECT COUNT(*) FROM " + tabla)->value(0).toInt(); }

    void Conectar() { KWBMySQL::ConectarMySQL("srv.tienda", "tienda", "web", "cl'ave;x"); }
    // One run of the synchronisation.
    void Enviar(QString catalogo, QString tabla = {}, QString lista = {}, KWBMySQL::VentanaSincronizacion* v = nullptr)
    {
        int indice = 0;
        KWBMySQL::EnviarCatalogoWeb(catalogo, v, tabla, indice, lista);
    }
    // A file in the program folder (the FTP client the uploads require, for one).
    void ArchivoPrograma(const QString& nombre, const QByteArray& contenido = "x")
    {
        QFile f(QDir(programa.path()).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }

    QTemporaryDir programa;
    std::shared_ptr<SqliteProvider> tienda;
    QList<ConnectionParams> aperturas;

private:
    QByteArray m_programaAnterior;
};
