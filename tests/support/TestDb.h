#pragma once

#include "DbProvider.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A fresh SQLite database built from schema/ (every file, in name order), in a temporary folder
// that lives as long as the object. The schema is applied once per test program into a template
// file and copied for each database; a test of the schema's own application asks for FreshSchema.
class TestDb {
public:
    enum Build { FromTemplate, FreshSchema };
    // fileName: the database file's name inside the temporary folder.
    explicit TestDb(const QString& fileName = "test.db", Build build = FromTemplate);
    ~TestDb();

    const QString& path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    // An open provider on the database (the program's T-SQL goes through the translation).
    DbProviderPtr provider();
    // Runs plain SQLite SQL (fixture rows).
    void exec(const QString& sqliteSql);
    // First column of the first row of a plain SQLite query, Null when there is no row (once the
    // sender delivered what it was asked: the journal as it left it).
    QVariant scalar(const QString& sqliteSql);
    int count(const QString& table, const QString& where = QString());
    // Opens the program's session on this database as the embedded engine, with the login given;
    // true when it is open.
    bool AbreSesion(const QString& usuario = QStringLiteral("prueba"),
                    const QString& clave = QStringLiteral("prueba")) const;

    // Plain SQLite on another database file (a point of sale beside the main one), opened for the
    // call once the sender (on its own thread) delivered what it was asked: the statement run, or
    // the first column of the first row (Null when there is none), or every row's first column.
    static void ExecIn(const QString& path, const QString& sqliteSql);
    static QVariant ScalarIn(const QString& path, const QString& sqliteSql);
    static QStringList ColumnIn(const QString& path, const QString& sqliteSql);

    // Another station's write on the database file: its own connection takes the write lock, runs
    // the plain SQLite statements and commits, waiting at most `esperaMs` for the lock. False (and
    // the engine's text in `error`) when it could not: another connection held the lock meanwhile.
    static bool OtraEstacionEscribe(const QString& path, const QString& sqliteSql, int esperaMs = 500,
                                    QString* error = nullptr);

    // Writes a database file holding the schema (a copy of the template).
    static void BuildSchema(const QString& path);
    // Applies every schema file to a new database file, without the template.
    static void BuildSchemaFresh(const QString& path);
    // The demo generator's database of that many articles (the retail edition's when asked), made
    // once per build and kept beside the schema template, to be copied; empty when the generator
    // is not built.
    static QString DemoTemplate(int articulos, bool retail = false);
    // The demo generator program, empty when it is not built.
    static QString DemoGenerator();

private:
    QTemporaryDir m_dir;
    QString m_path;
    DbProviderPtr m_provider;
};
