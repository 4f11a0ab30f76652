#!/usr/bin/env python3
"""The check of the folder graph (tools/check_rooms.py): it passes on the tree as it stands and fails
on each kind of fault planted in a copy of it (src/ and CMakeLists.txt).

    python3 tests/tools/test_check_rooms.py [--build build-folder]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CHECK = os.path.join(ROOT, "tools", "check_rooms.py")
BUILD = None


def run(root, build):
    out = subprocess.run([sys.executable, CHECK, root, "--build", build], capture_output=True, text=True)
    return out.returncode, out.stdout + out.stderr


def write(root, rel, text):
    p = os.path.join(root, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w", encoding="utf-8") as f:
        f.write(text)


def edit(root, rel, old, new):
    p = os.path.join(root, rel)
    with open(p, encoding="utf-8") as f:
        text = f.read()
    assert old in text, f"{rel} no longer holds {old!r}: the planted fault needs another place"
    with open(p, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, 1))


class TheTree(unittest.TestCase):
    def test_passes_and_prints_the_graph(self):
        rc, out = run(ROOT, BUILD or os.path.join(ROOT, "build"))
        self.assertEqual(rc, 0, out)
        self.assertIn("  app                      -> sheet (", out)
        self.assertNotIn("FAULT", out)


class APlantedFault(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.base = tempfile.mkdtemp(prefix="check_rooms_")
        shutil.copytree(os.path.join(ROOT, "src"), os.path.join(cls.base, "src"))
        shutil.copy(os.path.join(ROOT, "CMakeLists.txt"), cls.base)
        cls.nobuild = os.path.join(cls.base, "no-build")
        rc, out = run(cls.base, cls.nobuild)
        assert rc == 0, "the copy fails before anything is planted:\n" + out

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.base, ignore_errors=True)

    def setUp(self):
        # Each case plants into a copy of its own (hard links: the files planted into are written anew).
        self.root = tempfile.mkdtemp(prefix="case_", dir=self.base)
        shutil.copytree(os.path.join(self.base, "src"), os.path.join(self.root, "src"), copy_function=os.link)
        shutil.copy(os.path.join(self.base, "CMakeLists.txt"), self.root)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def plant(self, rel, text):
        p = os.path.join(self.root, rel)
        if os.path.exists(p):
            os.unlink(p)  # a hard link to the shared copy
        write(self.root, rel, text)

    def plant_edit(self, rel, old, new):
        p = os.path.join(self.root, rel)
        with open(p, encoding="utf-8") as f:
            text = f.read()
        os.unlink(p)
        write(self.root, rel, text)
        edit(self.root, rel, old, new)

    def fails(self, *expected, build=None):
        rc, out = run(self.root, build or self.nobuild)
        self.assertEqual(rc, 1, out)
        for e in expected:
            self.assertIn(e, out)
        return out

    def test_an_include_up_the_order(self):
        self.plant("src/platform/Planta.cpp", '#include "PlanillaComandos.h"\n')
        self.fails("src/platform/Planta.cpp:1: platform includes sheet (src/sheet/PlanillaComandos.h), against the order")

    def test_an_include_of_a_library_its_deps_leave_out(self):
        # Down the order, but the replication declares no article rules.
        self.plant("src/replication/Planta.cpp", '#include "articles/rules/Stock.h"\n')
        self.fails("src/replication/Planta.cpp:1: replication includes articles/rules",
                   "tv_article_rules is declared after tv_replication")
        self.plant("src/replication/Planta.cpp", '#include "ExtConsulta.h"\n')
        self.fails("but tv_replication does not name tv_lookups in its DEPS")

    def test_deps_against_the_order_or_not_used(self):
        self.plant_edit("CMakeLists.txt", "tarvel_library(tv_openers openers DEPS tv_platform)",
                        "tarvel_library(tv_openers openers DEPS tv_platform tv_session tv_sheet)")
        self.fails("tv_openers names tv_sheet in its DEPS, declared after it (against the order)",
                   "tv_openers names tv_session in its DEPS, which its code does not include")

    def test_a_circle_of_rooms_within_a_library(self):
        # The reprint includes the printer driver; the driver including the reprint closes a circle.
        self.plant("src/printing/driver/Planta.h", '#pragma once\n#include "reprint/ModReimpresion.h"\n')
        self.fails("folders and rooms of src/ in a circle of includes: printing/driver, ",
                   "printing/driver -> printing/reprint at src/printing/driver/Planta.h:2; ")

    def test_a_circle_of_folders(self):
        # Two folders that name each other, with a library of their own each and DEPS both ways.
        self.plant("src/plantaa/A.cpp", '#include "plantab/B.h"\n')
        self.plant("src/plantaa/A.h", "#pragma once\n")
        self.plant("src/plantab/B.cpp", '#include "plantaa/A.h"\n')
        self.plant("src/plantab/B.h", "#pragma once\n")
        self.plant_edit("CMakeLists.txt", "tarvel_library(tv_openers openers DEPS tv_platform)",
                        "tarvel_library(tv_openers openers DEPS tv_platform)\n"
                        "tarvel_library(tv_plantaa plantaa DEPS tv_plantab)\n"
                        "tarvel_library(tv_plantab plantab DEPS tv_plantaa)")
        self.fails("folders and rooms of src/ in a circle of includes: plantaa, plantab",
                   "tv_plantaa names tv_plantab in its DEPS, declared after it")

    def test_a_source_no_library_builds(self):
        self.plant("src/sinlibreria/Planta.cpp", "int planta() { return 0; }\n")
        self.fails("src/sinlibreria/Planta.cpp: no library of CMakeLists.txt builds it")

    def test_a_widget_in_the_rules_room(self):
        self.plant("src/articles/rules/Planta.cpp", "#include <QPushButton>\nvoid planta() { QPushButton b; }\n")
        self.fails("src/articles/rules/Planta.cpp:1: the rules room reaches the Qt widget header <QPushButton>")

    def test_a_widget_the_rules_room_reaches_through_a_header(self):
        self.plant("src/common/Planta.h", "#pragma once\n#include <QMessageBox>\n")
        self.plant("src/articles/rules/Planta.cpp", '#include "Planta.h"\n')
        self.fails("src/common/Planta.h:2 (reached from src/articles/rules/Planta.cpp): "
                   "the rules room reaches the Qt widget header <QMessageBox>")

    def test_a_window_room_or_a_control_included_by_the_rules_room(self):
        self.plant("src/articles/rules/Planta.cpp",
                   '#include "articles/window/EstadoArticulo.h"\n#include "KxFlexGrid.h"\n')
        self.fails("the rules room includes the window room (src/articles/window/EstadoArticulo.h)",
                   "the rules room includes a control (src/controls/KxDbGrid/KxFlexGrid.h)")

    def test_a_widget_the_compiled_rules_reference(self):
        # No include to see: the class is declared in the source itself, as the shared precompiled
        # header would bring it. The compiled library names it.
        compiler = shutil.which("c++") or shutil.which("g++")
        ar = shutil.which("ar")
        if not compiler or not ar:
            self.skipTest("no compiler or ar")
        build = os.path.join(self.root, "build")
        os.makedirs(build)
        src = os.path.join(build, "planta.cpp")
        write(build, "planta.cpp", "class QPushButton { public: QPushButton(); };\n"
                                   "void planta() { QPushButton b; }\n")
        obj = os.path.join(build, "Planta.cpp.o")
        subprocess.run([compiler, "-c", src, "-o", obj], check=True)
        subprocess.run([ar, "rc", os.path.join(build, "libtv_article_rules.a"), obj], check=True)
        self.fails("libtv_article_rules.a(Planta.cpp.o): the rules library references the Qt widget class QPushButton",
                   build=build)


if __name__ == "__main__":
    args = sys.argv[1:]
    if "--build" in args:
        i = args.index("--build")
        BUILD = args[i + 1]
        del args[i:i + 2]
    unittest.main(argv=[sys.argv[0]] + args, verbosity=1)
