#!/usr/bin/env python3
"""Checks the rooms of src/articles from the sources' own includes, as the compiler finds them.

- The rules room (src/articles/rules) includes no other room of src/articles, no control of
  src/controls and, through every project header it reaches, no Qt Widgets header: a rule needs no
  window.
- No two rooms of src/articles include each other, directly or around a circle of rooms.

Prints the rooms' include graph (one line per pair of rooms, with how many includes make it) and
each fault with the file and line that makes it; exits 1 when there is one. Run from anywhere:
    python3 tools/check_rooms.py [checkout]
"""
import glob
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
SRC = os.path.join(ROOT, "src")
ARTICLES = os.path.join(SRC, "articles")
RULES = os.path.join(ARTICLES, "rules")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.M)

# The include folders every library is given (CMakeLists.txt, tarvel_library): src/ and each
# library's own folder, every control of src/controls being a library of its own.
def include_dirs():
    dirs = [SRC]
    for d in sorted(os.listdir(SRC)):
        p = os.path.join(SRC, d)
        if not os.path.isdir(p):
            continue
        if d == "controls":
            dirs += sorted(c for c in glob.glob(os.path.join(p, "*")) if os.path.isdir(c))
        else:
            dirs.append(p)
    return dirs

DIRS = include_dirs()

def qt_widgets_headers():
    for pattern in ("/usr/include/*/qt6/QtWidgets", "/usr/include/qt6/QtWidgets", "/usr/lib/qt6/include/QtWidgets"):
        for d in glob.glob(pattern):
            return {n for n in os.listdir(d) if n.startswith("Q")}
    return None

def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for m in INCLUDE.finditer(text):
        yield text.count("\n", 0, m.start()) + 1, m.group(1), m.group(2)

def resolve(frm, name):
    # A quoted include is looked for beside the including file first, then in the include folders.
    for d in [os.path.dirname(frm)] + DIRS:
        p = os.path.normpath(os.path.join(d, name))
        if os.path.isfile(p):
            return p
    return None

def room(path):
    rel = os.path.relpath(path, ARTICLES)
    if rel.startswith("..") or os.sep not in rel:
        return None
    return rel.split(os.sep)[0]

def sources(top):
    for dp, _, fs in os.walk(top):
        for f in sorted(fs):
            if f.endswith((".h", ".cpp")):
                yield os.path.join(dp, f)

def rel(p):
    return os.path.relpath(p, ROOT)

def main():
    faults = []
    widgets = qt_widgets_headers()
    if widgets is None:
        print("check_rooms: no Qt Widgets headers found; the rules room's widget check is skipped")

    # 1. The rules room.
    # A header reached from several files of the room is walked (and its faults told) once.
    seen = set(sources(RULES))
    for f in sources(RULES):
        todo = [f]
        while todo:
            cur = todo.pop()
            for line, kind, name in includes(cur):
                where = f"{rel(cur)}:{line}" + (f" (reached from {rel(f)})" if cur != f else "")
                if kind == "<":
                    base = name.split("/")[-1]
                    if widgets is not None and (name.startswith("QtWidgets/") or base in widgets):
                        faults.append(f"{where}: the rules room reaches the Qt widget header <{name}>")
                    continue
                target = resolve(cur, name)
                if target is None:
                    continue
                if cur == f:
                    r = room(target)
                    if r is not None and r != "rules":
                        faults.append(f"{where}: the rules room includes the {r} room ({rel(target)})")
                    if os.path.commonpath([target, os.path.join(SRC, "controls")]) == os.path.join(SRC, "controls"):
                        faults.append(f"{where}: the rules room includes a control ({rel(target)})")
                # Widgets reached through other project headers count too; the other rooms of
                # src/articles are faults of their own above and are not walked into.
                if target not in seen and room(target) in (None, "rules"):
                    seen.add(target)
                    todo.append(target)

    # 2. The rooms' include graph, and its circles.
    edges = {}
    for f in sources(ARTICLES):
        a = room(f)
        if a is None:
            continue
        for line, kind, name in includes(f):
            if kind != '"':
                continue
            target = resolve(f, name)
            b = room(target) if target else None
            if b is None or b == a:
                continue
            edges.setdefault((a, b), []).append(f"{rel(f)}:{line}")
    rooms = sorted({r for e in edges for r in e} | {room(f) for f in sources(ARTICLES)} - {None})
    succ = {r: sorted(b for (a, b) in edges if a == r) for r in rooms}
    # Strongly connected components (Tarjan): a component of more than one room is a circle.
    index, low, stack, on, comps = {}, {}, [], set(), []
    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in succ[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            comps.append(sorted(comp))
    for r in rooms:
        if r not in index:
            visit(r)
    for comp in comps:
        if len(comp) > 1:
            inner = [(a, b) for (a, b) in sorted(edges) if a in comp and b in comp]
            faults.append("rooms of src/articles in a circle of includes: " + ", ".join(comp) + "; "
                          + "; ".join(f"{a} -> {b} at {edges[(a, b)][0]}" for a, b in inner))

    print("includes between the rooms of src/articles:")
    for r in rooms:
        outs = [f"{b} ({len(edges[(r, b)])})" for b in succ[r]]
        print(f"  {r:<11} -> {', '.join(outs) if outs else '(none)'}")
    for f in dict.fromkeys(faults):
        print("FAULT: " + f)
    faults = list(dict.fromkeys(faults))
    print("check_rooms: " + (f"{len(faults)} fault(s)" if faults else "the rooms of src/articles keep their order"))
    return 1 if faults else 0

if __name__ == "__main__":
    sys.exit(main())
