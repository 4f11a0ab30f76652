#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// Translates the program's T-SQL into SQLite SQL: a tokenizer (strings, [names], comments,
// numbers) and a table of rewrites. A batch of statements written one after another is split
// into its statements. A construct that cannot be translated raises ProgramError naming it.
class TSqlTranslator {
public:
    // Declared type of a column ("VARCHAR(50)", "MONEY" ...), empty when unknown; lets "+" between
    // texts become "||".
    using ColumnTypeLookup = std::function<QString(const QString& table, const QString& column)>;
    // A stored procedure's stand-in: receives the arguments as translated SQLite expressions
    // (literals keep their quotes) and returns the SQLite statements that do its work.
    using ProcedureTranslation = std::function<QStringList(const QStringList& args)>;

    explicit TSqlTranslator(ColumnTypeLookup lookup = {}, QString ownDatabase = QString());

    // One SQLite statement per element, in order. Statements that have no effect on SQLite
    // (SET NOCOUNT ON, PRINT) give nothing. Transaction statements come out as
    // "BEGIN TRANSACTION", "COMMIT TRANSACTION" and "ROLLBACK TRANSACTION" exactly.
    QStringList translate(const QString& tsql) const;

    void setOwnDatabase(const QString& name)
    {
        m_ownDatabase = name;
        ++m_version;
    }
    const QString& ownDatabase() const { return m_ownDatabase; }
    void setColumnTypeLookup(ColumnTypeLookup lookup)
    {
        m_lookup = std::move(lookup);
        ++m_version;
    }
    // True when a name is a view. A plain COUNT(*) of a view or a join is then read from a
    // subquery, where SQLite leaves out the outer joins that cannot change the number of rows.
    using ViewLookup = std::function<bool(const QString& name)>;
    void setViewLookup(ViewLookup lookup)
    {
        m_isView = std::move(lookup);
        ++m_version;
    }
    // "exec NAME args" runs the registered translation; without one the statement is an error
    // naming the procedure.
    void registerProcedure(const QString& name, ProcedureTranslation translation);

    // The table a single-table SELECT (SQLite text) reads, as written after its FROM; empty when
    // there is none. Editable recordsets write back to it.
    static QString mainTable(const QString& sqliteSelect);

    // Changes whenever a setting above does: a translation kept from before may differ.
    int version() const { return m_version; }

private:
    ColumnTypeLookup m_lookup;
    ViewLookup m_isView;
    QString m_ownDatabase;
    QHash<QString, ProcedureTranslation> m_procedures; // by upper-case name
    int m_version = 0;
};
