#pragma once

#include <QList>
#include <QString>

// Finds the transaction statements (BEGIN/COMMIT/ROLLBACK TRANSACTION) of a T-SQL batch so that
// the ODBC provider can run them as connection transactions (manual commit and SQLEndTran).
namespace OdbcBatch {

enum class Kind { Sql, Begin, Commit, Rollback };

struct Part {
    Kind kind = Kind::Sql;
    QString text;
};

struct Plan {
    QList<Part> parts;
    // The batch holds control flow (IF, WHILE, TRY ...) around its transaction statements: it is
    // sent whole and the server keeps its own transaction.
    bool whole = false;
    bool opensTransaction = false; // a BEGIN TRANSACTION stands in the batch
};

// Splits a batch at its transaction statements. Text of other statements is kept as written
// (trimmed); literals, [names], "names" and comments are never looked into.
Plan Split(const QString& tsql);

// The kind of one statement: Begin/Commit/Rollback when the whole text is one transaction
// statement (T-SQL or SQLite forms: "BEGIN TRAN", "BEGIN IMMEDIATE", "END TRANSACTION" ...).
Kind StatementKind(const QString& sql);

} // namespace OdbcBatch
