#pragma once

#include "DbProvider.h"

#include <memory>

// Server databases through unixODBC (SQL Server through FreeTDS in production; the tests reach
// SQLite through its ODBC driver, and then statements go through the same T-SQL translation).
class OdbcProvider : public DbProvider {
public:
    OdbcProvider();
    ~OdbcProvider() override;

    QString providerName() const override { return QStringLiteral("ODBC"); }
    void open(const ConnectionParams& params) override;
    void close() override;
    bool isOpen() const override;

    long execute(const QString& sql) override;
    RecordsetPtr query(const QString& sql) override;
    RecordsetPtr queryEditable(const QString& sql) override;
    // Values apart are written in as literals.
    using DbProvider::execute;
    using DbProvider::query;
    using DbProvider::queryEditable;

    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;
    bool inTransaction() const override;
    // One batch text, one SQLExecDirect: the transaction's start and end inside it.
    void enviaTransaccion(const QList<SentenciaLote>& sentencias) override;

    QVariant lastIdentity() override;

    QStringList tableNames() override;
    QList<ColumnInfo> columns(const QString& table) override;

    bool targetIsSqlite() const override;
    QString databaseName() const override;

    // The drivers the driver manager knows (odbcinst.ini), by name.
    static QStringList InstalledDrivers();

private:
    struct Impl;
    // Shared so that an editable recordset can hold a weak reference and find the connection gone.
    std::shared_ptr<Impl> d;
};
