#!/usr/bin/env python3
"""Holds the includes of src/ to the order of the libraries that CMakeLists.txt declares.

CMakeLists.txt declares one library per folder of src/ (tarvel_library(name dir [EXCEPT rooms]
DEPS ...)), a room that is a library of its own taken out of its folder's by EXCEPT, and the
program (add_executable + target_link_libraries) above them all. The order in which they are
declared is the order of the graph: each one is built on those above it in the file.

- A library's DEPS name only libraries declared before it, and are the project libraries its code
  includes: no more, no fewer.
- An include from one library into another is one its DEPS declare: an include against the order
  (up the file) is told as such.
- No two folders or rooms of src/ (a room being a sub-folder, such as articles/rules) include each
  other, directly or around a circle, within a library or across libraries.
- Every source of src/ belongs to a declared library or program.
- The article rules room (src/articles/rules) needs no window: it includes no other room of
  src/articles and no control, reaches no Qt Widgets header through any project header, and its
  compiled library (in the build folder, when there is one as new as its sources) references no
  Qt Widgets class. Its library is compiled without the shared precompiled header, which holds Qt
  Widgets, so a widget used there without its include does not compile either.

Prints the folder graph (one line per pair of folders or rooms, with how many includes make it)
and each fault with the file and line that makes it; exits 1 when there is one. Run from anywhere:
    python3 tools/check_rooms.py [checkout] [--build build-folder]
The build folder is, unless given, $TARVEL_BUILD_DIR, else build/ in the checkout.
"""
import glob
import os
import re
import shutil
import subprocess
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.M)
RULES_ROOM = "articles/rules"


def arguments(argv):
    root, build = None, None
    rest = list(argv)
    while rest:
        a = rest.pop(0)
        if a == "--build" and rest:
            build = rest.pop(0)
        elif root is None:
            root = a
    root = os.path.abspath(root or os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    if build is None:
        build = os.environ.get("TARVEL_BUILD_DIR") or os.path.join(root, "build")
    return root, os.path.abspath(build)


# ---- what CMakeLists.txt declares ------------------------------------------------------------------

def calls(text, command):
    """The argument lists of every call of `command` (comments removed, parentheses balanced)."""
    text = re.sub(r"#[^\n]*", "", text)
    for m in re.finditer(r"\b" + command + r"\s*\(", text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        yield text[m.end():i - 1].split()


class Target:
    def __init__(self, name, dir, order, deps, except_rooms=(), program=False):
        self.name, self.dir, self.order, self.deps = name, dir, order, deps
        self.except_rooms = list(except_rooms)
        self.program = program


def declared(root):
    """The libraries and programs of src/, in the order the file declares them."""
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        text = f.read()
    targets = []
    for args in calls(text, "tarvel_library"):
        if len(args) < 2:
            continue
        name, dir, mode = args[0], args[1], None
        deps, exc = [], []
        for a in args[2:]:
            if a in ("DEPS", "EXCEPT"):
                mode = a
            elif mode == "DEPS":
                deps.append(a)
            elif mode == "EXCEPT":
                exc.append(a)
        targets.append(Target(name, dir, len(targets), deps, exc))
    links = {}
    for args in calls(text, "target_link_libraries"):
        if args:
            links.setdefault(args[0], []).extend(a for a in args[1:] if a not in ("PRIVATE", "PUBLIC", "INTERFACE"))
    for args in calls(text, "add_executable"):
        srcs = [a for a in args[1:] if a.startswith("src/")]
        if srcs:
            dir = os.path.dirname(srcs[0])[len("src/"):]
            targets.append(Target(args[0], dir, len(targets), links.get(args[0], []), program=True))
    return targets


# ---- the sources ---------------------------------------------------------------------------------

def sources(top):
    for dp, ds, fs in os.walk(top):
        ds.sort()
        for f in sorted(fs):
            if f.endswith((".h", ".cpp")):
                yield os.path.join(dp, f)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for m in INCLUDE.finditer(text):
        yield text.count("\n", 0, m.start()) + 1, m.group(1), m.group(2)


def qt_widgets_headers():
    for pattern in ("/usr/include/*/qt6/QtWidgets", "/usr/include/qt6/QtWidgets", "/usr/lib/qt6/include/QtWidgets"):
        for d in glob.glob(pattern):
            return {n for n in os.listdir(d) if n.startswith("Q") and not n.endswith((".h", "Depends", "Version"))}
    return None


class Tree:
    def __init__(self, root, targets):
        self.root, self.src = root, os.path.join(root, "src")
        self.targets = targets
        # Every library is given src/ and its own folder as include folders (tarvel_library).
        self.dirs = [self.src] + [os.path.join(self.src, t.dir) for t in targets if not t.program]

    def rel(self, p):
        return os.path.relpath(p, self.root)

    def resolve(self, frm, kind, name):
        # A quoted include is looked for beside the including file first, then in the include folders.
        for d in ([os.path.dirname(frm)] if kind == '"' else []) + self.dirs:
            p = os.path.normpath(os.path.join(d, name))
            if os.path.isfile(p):
                return p
        return None

    def unit(self, p):
        """The folder or room of src/ a file is in: "sheet", "articles/rules", "controls/KxDbGrid"."""
        parts = os.path.relpath(p, self.src).split(os.sep)
        return "/".join(parts[:2]) if len(parts) > 2 else parts[0]

    def target(self, p):
        """The declared library or program a file of src/ is built into (its folder's, or its room's
        where the room is a library of its own), or None."""
        r = os.path.relpath(p, self.src).replace(os.sep, "/")
        best = None
        for t in self.targets:
            if r.startswith(t.dir + "/") and not any(r.startswith(t.dir + "/" + x + "/") for x in t.except_rooms):
                if best is None or len(t.dir) > len(best.dir):
                    best = t
        return best


# ---- the checks ----------------------------------------------------------------------------------

def circles(nodes, succ):
    """The strongly connected components of more than one node (Tarjan)."""
    index, low, stack, on, comps = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in succ.get(v, ()):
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
            if len(comp) > 1:
                comps.append(sorted(comp))

    for v in nodes:
        if v not in index:
            visit(v)
    return comps


def check_rules_room(tree, widgets, faults):
    rules = os.path.join(tree.src, RULES_ROOM)
    if not os.path.isdir(rules):
        faults.append(f"src/{RULES_ROOM} is missing")
        return
    articles = os.path.join(tree.src, "articles")

    def article_room(p):
        rel = os.path.relpath(p, articles)
        if rel.startswith("..") or os.sep not in rel:
            return None
        return rel.split(os.sep)[0]

    controls = os.path.join(tree.src, "controls")
    # A header reached from several files of the room is walked (and its faults told) once.
    seen = set(sources(rules))
    for f in sources(rules):
        todo = [f]
        while todo:
            cur = todo.pop()
            for line, kind, name in includes(cur):
                where = f"{tree.rel(cur)}:{line}" + (f" (reached from {tree.rel(f)})" if cur != f else "")
                target = tree.resolve(cur, kind, name)
                if target is None:
                    base = name.split("/")[-1]
                    if widgets is not None and (name.startswith("QtWidgets/") or base in widgets):
                        faults.append(f"{where}: the rules room reaches the Qt widget header <{name}>")
                    continue
                if cur == f:
                    r = article_room(target)
                    if r is not None and r != "rules":
                        faults.append(f"{where}: the rules room includes the {r} room ({tree.rel(target)})")
                    if os.path.commonpath([target, controls]) == controls:
                        faults.append(f"{where}: the rules room includes a control ({tree.rel(target)})")
                # Widgets reached through other project headers count too; the other rooms of
                # src/articles are faults of their own above and are not walked into.
                if target not in seen and article_room(target) in (None, "rules"):
                    seen.add(target)
                    todo.append(target)


def check_rules_objects(tree, build, widgets, rules_lib, notes, faults):
    """The Qt Widgets classes the compiled rules library references (its undefined symbols)."""
    if widgets is None or rules_lib is None:
        return
    archive = os.path.join(build, f"lib{rules_lib.name}.a")
    nm = shutil.which("nm")
    if not os.path.isfile(archive) or nm is None:
        notes.append(f"no lib{rules_lib.name}.a in the build folder (or no nm): the rules library's objects are not checked")
        return
    built = os.path.getmtime(archive)
    if any(os.path.getmtime(f) > built for f in sources(os.path.join(tree.src, RULES_ROOM))):
        notes.append(f"lib{rules_lib.name}.a is older than its sources: the rules library's objects are not checked")
        return
    out = subprocess.run([nm, "-C", "--undefined-only", archive], capture_output=True, text=True)
    if out.returncode != 0:
        faults.append(f"nm could not read lib{rules_lib.name}.a: {out.stderr.strip()}")
        return
    found = {}
    member = None
    for line in out.stdout.splitlines():
        m = re.match(r"^(.+\.o):$", line)
        if m:
            member = m.group(1)
            continue
        for cls in re.findall(r"\b(Q[A-Za-z0-9_]+)(?=::|\b)", line):
            if cls in widgets:
                found.setdefault((member, cls), line.split(" U ", 1)[-1].strip())
    for (member, cls), sym in sorted(found.items()):
        faults.append(f"lib{rules_lib.name}.a({member}): the rules library references the Qt widget class {cls} ({sym})")


def main(argv):
    root, build = arguments(argv)
    faults, notes = [], []
    targets = declared(root)
    by_name = {t.name: t for t in targets}
    tree = Tree(root, targets)
    widgets = qt_widgets_headers()
    if widgets is None:
        notes.append("no Qt Widgets headers found; the rules room's widget checks are skipped")

    # 1. The declared order.
    for t in targets:
        if not os.path.isdir(os.path.join(tree.src, t.dir)):
            faults.append(f"CMakeLists.txt: {t.name} is declared on src/{t.dir}, which is no folder")
        for d in t.deps:
            u = by_name.get(d)
            if u is not None and u.order >= t.order:
                faults.append(f"CMakeLists.txt: {t.name} names {d} in its DEPS, declared after it (against the order)")

    # 2. The includes, by folder or room and by library.
    edges = {}  # (unit, unit) -> ["file:line", ...]
    used = {}   # (target, target) -> first "file:line"
    units = set()
    for f in sources(tree.src):
        a = tree.target(f)
        ua = tree.unit(f)
        units.add(ua)
        if a is None:
            faults.append(f"{tree.rel(f)}: no library of CMakeLists.txt builds it")
            continue
        for line, kind, name in includes(f):
            p = tree.resolve(f, kind, name)
            if p is None or os.path.commonpath([p, tree.src]) != tree.src:
                continue
            where = f"{tree.rel(f)}:{line}"
            ub = tree.unit(p)
            if ub != ua:
                edges.setdefault((ua, ub), []).append(where)
            b = tree.target(p)
            if b is None or b is a:
                continue
            used.setdefault((a.name, b.name), where)
            if b.name not in a.deps:
                if b.order > a.order:
                    faults.append(f"{where}: {ua} includes {ub} ({tree.rel(p)}), against the order: "
                                  f"{b.name} is declared after {a.name}")
                else:
                    faults.append(f"{where}: {ua} includes {ub} ({tree.rel(p)}), but {a.name} does not name "
                                  f"{b.name} in its DEPS")
    for t in targets:
        for d in t.deps:
            if d in by_name and (t.name, d) not in used:
                faults.append(f"CMakeLists.txt: {t.name} names {d} in its DEPS, which its code does not include")

    # 3. Circles of folders and rooms.
    succ = {}
    for (a, b) in edges:
        succ.setdefault(a, []).append(b)
    for comp in circles(sorted(units), {k: sorted(v) for k, v in succ.items()}):
        inner = [(a, b) for (a, b) in sorted(edges) if a in comp and b in comp]
        faults.append("folders and rooms of src/ in a circle of includes: " + ", ".join(comp) + "; "
                      + "; ".join(f"{a} -> {b} at {edges[(a, b)][0]}" for a, b in inner))

    # 4. The rules room needs no window.
    check_rules_room(tree, widgets, faults)
    rules_lib = next((t for t in targets if t.dir == RULES_ROOM), None)
    if rules_lib is None:
        faults.append(f"CMakeLists.txt: no library is declared on src/{RULES_ROOM}")
    check_rules_objects(tree, build, widgets, rules_lib, notes, faults)

    # The graph, top of the order first; within a library its rooms by name.
    def rank(u):
        t = tree.target(os.path.join(tree.src, u, "x.h"))
        return (-(t.order if t else -1), u)

    print("includes between the folders and rooms of src/ (the program first, each library above those it includes):")
    for (a, b) in sorted(edges, key=lambda e: (rank(e[0]), rank(e[1]))):
        print(f"  {a:<24} -> {b} ({len(edges[(a, b)])})")
    for n in notes:
        print("check_rooms: " + n)
    faults = list(dict.fromkeys(faults))
    for f in faults:
        print("FAULT: " + f)
    print("check_rooms: " + (f"{len(faults)} fault(s)" if faults
                             else "the folders and rooms of src/ keep the order CMakeLists.txt declares"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
