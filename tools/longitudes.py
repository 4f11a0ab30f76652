#!/usr/bin/env python3
"""Lists the functions of src/ longer than a bound (200 lines unless told), longest first: each
definition's body from its opening brace at the start of a line to the closing brace there."""
import pathlib, re, sys
top = pathlib.Path(__file__).resolve().parent.parent
limite = int(sys.argv[1]) if len(sys.argv) > 1 else 200
filas = []
for f in sorted((top / "src").rglob("*.cpp")) + sorted((top / "src").rglob("*.h")):
    lineas = f.read_text(encoding="utf-8", errors="replace").splitlines()
    i = 0
    while i < len(lineas):
        if lineas[i].rstrip() == "{" and i > 0:
            # the signature: the lines above back to one that ends a statement or a block
            j = i - 1
            firma = lineas[j].strip()
            while j > 0 and not re.search(r"[;{}]\s*$|^\s*$|^\s*//", lineas[j - 1]) and j > i - 40:
                j -= 1
                firma = lineas[j].strip() + " " + firma
            k = i + 1
            while k < len(lineas) and lineas[k].rstrip() != "}":
                k += 1
            n = k - i + 1
            if n > limite and "(" in firma:
                nombre = re.sub(r"\(.*", "", firma).split()[-1] if re.sub(r"\(.*", "", firma).split() else firma
                filas.append((n, f.relative_to(top).as_posix(), i + 1, nombre))
            i = k
        i += 1
for n, f, l, nombre in sorted(filas, reverse=True):
    print(f"{n:5d}  {nombre}  {f}:{l}")
