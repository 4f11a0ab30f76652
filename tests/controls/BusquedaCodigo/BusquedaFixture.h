#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "BusquedaCodigo.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModGlobal.h"
#include "Rt_BusquedaCodigo.h"
#include "ScriptedOperator.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The fixture database: built like TestDb from every schema file; when a file of another area
// does not load (work in progress), from the files up to this area's, with the category table
// the sheet's file defines, so that these tests keep checking the control.
class BusquedaDb {
public:
    BusquedaDb()
    {
        m_path = m_dir.filePath("busqueda.db");
        try {
            TestDb::BuildSchema(m_path);
        } catch (const ProgramError&) {
            QFile::remove(m_path);
            const QString sub = m_dir.filePath("schema");
            QDir().mkpath(sub);
            const QDir fuente(DefaultSchemaDirectory());
            for (const QString& f : fuente.entryList({"*.sql"}, QDir::Files, QDir::Name))
                if (f <= QLatin1String("42_busqueda.sql")) QFile::copy(fuente.filePath(f), sub + "/" + f);
            QFile extra(sub + "/43_rubros.sql");
            extra.open(QIODevice::WriteOnly);
            extra.write("CREATE TABLE IF NOT EXISTS V_TA_RUBROS (IDRUBRO VARCHAR(4) COLLATE NOCASE PRIMARY KEY, "
                        "DESCRIPCION VARCHAR(50) COLLATE NOCASE);\n");
            extra.close();
            SqliteProvider db;
            ConnectionParams params;
            params.database = m_path;
            db.open(params);
            ApplySchemaDirectory(db, sub);
            db.close();
        }
    }
    ~BusquedaDb()
    {
        if (m_provider) m_provider->close();
    }
    const QString& path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    DbProviderPtr provider()
    {
        if (!m_provider) {
            ConnectionParams params;
            params.database = m_path;
            m_provider = CreateProvider(params);
        }
        return m_provider;
    }
    void exec(const QString& sql) { std::dynamic_pointer_cast<SqliteProvider>(provider())->executeNative(sql); }
    QVariant scalar(const QString& sql)
    {
        auto rs = std::dynamic_pointer_cast<SqliteProvider>(provider())->queryNative(sql);
        if (!rs || rs->eof() || rs->fieldCount() == 0) return QVariant();
        return rs->value(0);
    }
    int count(const QString& table, const QString& where = QString())
    {
        return scalar("SELECT COUNT(*) FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where)).toInt();
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    DbProviderPtr m_provider;
};

// A host form as the program's entry forms use the control: one code field whose key-up places
// the control, and the handler of CodigoSeleccionado that puts the code into the field and hides
// the control. The database holds a few categories and the insert right of the user "ANA".
class BusquedaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModGlobal::ResetSessionGlobals();
        ResetExtUtil();
        TestOperator().clear();
        ModGlobal::gUsuarioSistema = QStringLiteral("ANA");
        db = std::make_unique<BusquedaDb>();
        db->exec("INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES ('   7', 'FERRETERIA'), ('  12', 'FERRETERIA "
                 "INDUSTRIAL'), ('  20', 'PINTURERIA'), ('1000', 'BAZAR')");
        db->exec("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ANA', 'D010301')");
        cadena = QStringLiteral("PROVIDER=SQLOLEDB;Server=#SQLITE;Database =") + db->path()
            + QStringLiteral(";UId=EMPRESA;Pwd=secreto;");

        form = std::make_unique<QWidget>();
        form->resize(700, 500);
        campo = new QLineEdit(form.get());
        campo->setGeometry(60, 45, 120, 19);
        SetTag(campo, QStringLiteral("V_TA_Rubros"));
        ctl = new BusquedaCodigo(form.get());
        ctl->hide();
        QObject::connect(ctl, &BusquedaCodigo::CodigoSeleccionado, [this] {
            ++eventos;
            codigos << ctl->codigo;
            campo->setText(ctl->codigo.trimmed());
            ctl->hide();
        });
    }
    void TearDown() override
    {
        form.reset();
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        TestOperator().clear();
        ModGlobal::ResetSessionGlobals();
    }
    // What the host's key-up handler does.
    void SueltaTecla(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        ctl->setGConnString(cadena);
        ctl->Buscar = campo->text();
        Rt_BusquedaCodigo::MostrarBusquedaCodigo(ctl, campo, Rt_BusquedaCodigo::TeclaVirtual(qtKey, mods), "0");
    }
    // Types into the field, each key followed by its key-up.
    void Escribe(const QString& texto)
    {
        for (QChar c : texto) {
            campo->setText(campo->text() + c);
            SueltaTecla(c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_Space);
        }
    }
    QStringList Codigos() const
    {
        QStringList out;
        for (int i = 0; i < ctl->LstBusqueda->count(); ++i) out << ctl->CodigoDeFila(i);
        return out;
    }

    std::unique_ptr<BusquedaDb> db;
    QString cadena;
    std::unique_ptr<QWidget> form;
    QLineEdit* campo = nullptr;
    BusquedaCodigo* ctl = nullptr;
    int eventos = 0;
    QStringList codigos;
};
