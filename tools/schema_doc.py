#!/usr/bin/env python3
"""Writes docs/schema.md: every table and view of the embedded database's schema, each column with
its declared type and the schema file that adds it, read by applying schema/*.sql in the order the
program applies them. With --check it only compares the document with the schema and fails when
they differ (the suite runs it so)."""
import argparse
import pathlib
import sqlite3
import sys

top = pathlib.Path(__file__).resolve().parent.parent


def sentencias(texto: str):
    """The file's statements one by one (a trigger's body whole)."""
    actual = ""
    for linea in texto.splitlines(keepends=True):
        actual += linea
        if sqlite3.complete_statement(actual):
            if actual.strip():
                yield actual
            actual = ""
    if actual.strip() and not all(l.strip().startswith("--") or not l.strip() for l in actual.splitlines()):
        yield actual


def lee_esquema(carpeta: pathlib.Path):
    db = sqlite3.connect(":memory:")
    tablas = {}   # name -> (kind, file that creates it, {column: (type, file)}) in order
    for archivo in sorted(carpeta.glob("*.sql")):
        for sentencia in sentencias(archivo.read_text(encoding="utf-8")):
            try:
                db.execute(sentencia)
            except sqlite3.OperationalError as e:
                # A column two areas both add: the program takes the first, as here.
                if "duplicate column name" not in str(e):
                    raise
        for tipo, nombre in db.execute(
                "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') "
                "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name"):
            clave = nombre.upper()
            if clave not in tablas:
                tablas[clave] = (tipo, nombre, archivo.name, {})
            columnas = tablas[clave][3]
            try:
                filas = db.execute(f'PRAGMA table_info("{nombre}")').fetchall()
            except sqlite3.OperationalError:
                continue  # a view over a table a later file makes: its columns come with that file
            for _, col, decl, *_ in filas:
                if col.upper() not in columnas:
                    columnas[col.upper()] = (col, decl or "", archivo.name)
    return tablas


def documento(tablas) -> str:
    lineas = [
        "# The embedded database's tables",
        "",
        "Written by `python3 tools/schema_doc.py` from `schema/*.sql` (applied in name order, as the",
        "program applies them); the suite fails while this file and the schema differ. Each column is",
        "listed with its declared type and the file that adds it.",
        "",
    ]
    for clave in sorted(tablas):
        tipo, nombre, archivo, columnas = tablas[clave]
        lineas.append(f"## {nombre}")
        lineas.append("")
        lineas.append(f"{'View' if tipo == 'view' else 'Table'} made in `{archivo}`.")
        lineas.append("")
        lineas.append("| column | type | added in |")
        lineas.append("| --- | --- | --- |")
        for col, decl, donde in columnas.values():
            lineas.append(f"| {col} | {decl} | {donde} |")
        lineas.append("")
    return "\n".join(lineas)


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--check", action="store_true", help="compare docs/schema.md with the schema; write nothing")
    a = p.parse_args()
    texto = documento(lee_esquema(top / "schema"))
    destino = top / "docs" / "schema.md"
    if a.check:
        if not destino.exists() or destino.read_text(encoding="utf-8") != texto:
            print("docs/schema.md differs from schema/*.sql: run python3 tools/schema_doc.py", file=sys.stderr)
            return 1
        return 0
    destino.write_text(texto, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
