#pragma once

#include <QString>

class SqliteProvider;

// The demo database's rows, over a database the schema was applied to: the configuration the
// program starts with, the demo's two users, and a generated catalogue (articles with categories,
// brands, suppliers, eight price classes in several price lists, stock). Tables that the schema
// does not have yet are skipped, and only the columns the schema has are filled, so that the rows
// keep fitting as the schema grows. A row the database refuses raises ProgramError. The caller
// holds the transaction.
namespace CatalogoDemo {

// The articles of the demo catalogue unless told.
constexpr int kArticulos = 20000;

// Price class names, decimals, stock levels, tax rates; the retail edition's key when asked.
void Configuracion(SqliteProvider& db, bool retail);
// ADMIN (password "admin", an administrator) and OPERADOR ("operador").
void Usuarios(SqliteProvider& db);
// The catalogue. The retail edition reads price classes 2 and 3 as the freight and insurance of
// the cost: its articles have none, and sell through the price lists.
void Catalogo(SqliteProvider& db, int articulos, bool retail);
// One user row of the program's system: the password stored encoded, as the program reads it.
void Usuario(SqliteProvider& db, const QString& nombre, const QString& clave, bool administrador);

} // namespace CatalogoDemo
