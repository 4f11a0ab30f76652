/*
 * Logs each statement, then either raises the next queued error or answers from the wrapped
 * provider. The methods execute, query and queryEditable share that path through lanzaSiToca,
 * which looks at the closed state first and at the queue second. Opens have a failure counter of
 * their own and leave the queue alone. After close, a failed open or an error queued with cierra,
 * statements fail until reabre succeeds. Transaction calls are only logged and do not reach the
 * wrapped provider.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

#include "DbProvider.h"
#include "ProgramError.h"

// A provider that answers through a real one and fails on demand: the next statements raise
// the scripted errors (filling the error collection as a provider does), the next opens fail.
// It records what reached it.
class ProveedorDoble : public DbProvider {
public:
    struct Falla {
        long numero;
        long nativo;
        QString estado;
        bool cierra; // the connection is gone after this error
    };

    explicit ProveedorDoble(DbProviderPtr real = nullptr) : m_real(std::move(real)) {}

    // First in, first out, one entry per failing statement: two failures in a row need two calls
    // to falla.
    std::deque<Falla> fallas;
    int aperturasFallidas = 0; // the next opens fail (-1: every open fails)
    int aperturas = 0;
    QStringList registro;      // "query: ...", "execute: ...", "begin", "commit", "rollback", "open"
    // Starts true, so statements work without a first open.
    bool abierto = true;
    long filasPorSentencia = 1; // records affected when there is no real provider

    void falla(long numero, long nativo = 0, const QString& estado = QString(), bool cierra = false)
    {
        fallas.push_back({numero, nativo, estado, cierra});
    }

    QString providerName() const override { return QStringLiteral("Doble"); }
    void open(const ConnectionParams&) override { reabre(); }
    // The attempt is counted and logged before it can fail, so failed opens show in aperturas and
    // registro too. With aperturasFallidas at 2, two calls throw and the third opens; -1 is not
    // decremented, so it keeps failing.
    void reabre()
    {
        ++aperturas;
        registro << QStringLiteral("open");
        if (aperturasFallidas != 0) {
            if (aperturasFallidas > 0) --aperturasFallidas;
            abierto = false;
            throw ProgramError(ErrNumber::ProviderFailure, QStringLiteral("[DBNETLIB] El servidor no existe"),
                               QStringLiteral("Doble"), QString(), 17, QStringLiteral("08001"));
        }
        abierto = true;
    }
    void close() override
    {
        abierto = false;
    }
    bool isOpen() const override { return abierto; }

    long execute(const QString& sql) override
    {
        // Logged before lanzaSiToca, so a statement that fails is still in registro.
        registro << QStringLiteral("execute: ") + sql;
        lanzaSiToca(sql);
        return m_real ? m_real->execute(sql) : filasPorSentencia;
    }
    RecordsetPtr query(const QString& sql) override
    {
        registro << QStringLiteral("query: ") + sql;
        lanzaSiToca(sql);
        // Without a wrapped provider the caller gets a new Recordset, not a null pointer.
        return m_real ? m_real->query(sql) : std::make_shared<Recordset>();
    }
    RecordsetPtr queryEditable(const QString& sql) override
    {
        registro << QStringLiteral("queryEditable: ") + sql;
        lanzaSiToca(sql);
        return m_real ? m_real->queryEditable(sql) : std::make_shared<Recordset>();
    }
    void beginTransaction() override { registro << QStringLiteral("begin"); }
    void commitTransaction() override { registro << QStringLiteral("commit"); }
    void rollbackTransaction() override { registro << QStringLiteral("rollback"); }
    bool inTransaction() const override { return false; }
    QVariant lastIdentity() override { return m_real ? m_real->lastIdentity() : QVariant(); }
    QStringList tableNames() override { return m_real ? m_real->tableNames() : QStringList(); }
    QList<ColumnInfo> columns(const QString& t) override { return m_real ? m_real->columns(t) : QList<ColumnInfo>(); }
    bool targetIsSqlite() const override { return m_real && m_real->targetIsSqlite(); }
    QString databaseName() const override { return m_real ? m_real->databaseName() : QString(); }

    // Statements only, without the opens.
    QStringList sentencias() const
    {
        QStringList out;
        for (const QString& r : registro)
            if (r != QLatin1String("open")) out << r;
        return out;
    }

private:
    void lanzaSiToca(const QString& sql)
    {
        // Tested before the queue, so a statement sent while closed does not use up a queued
        // error.
        if (!abierto) {
            m_errors = {{3704, 0, QString(), QStringLiteral("Operation is not allowed when the object is closed.")}};
            throw ProgramError(3704, QStringLiteral("Operation is not allowed when the object is closed."),
                               QStringLiteral("Doble"), sql);
        }
        if (fallas.empty()) return;
        // A copy, because pop_front destroys the element and its fields are still needed below.
        const Falla f = fallas.front();
        fallas.pop_front();
        const QString texto = QStringLiteral("Error %1 (nativo %2)").arg(f.numero).arg(f.nativo);
        m_errors = {{f.numero, f.nativo, f.estado, texto}};
        // The statement that closes the connection still raises its own error; the next one gets
        // 3704.
        if (f.cierra) abierto = false;
        throw ProgramError(f.numero, texto, QStringLiteral("Doble"), sql, f.nativo, f.estado);
    }

    DbProviderPtr m_real;
};
