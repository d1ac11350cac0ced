"""The layering check on a small tree: what it refuses and what it lets through."""
import importlib.util
import json
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SPEC = importlib.util.spec_from_file_location("check_layering",
                                              os.path.join(HERE, "..", "check-layering.py"))
layering = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(layering)

ARCHITECTURE = """| folder | job | may include |
|---|---|---|
| `base` | the ground | - |
| `framework` | built on the ground | `base` |
| `plugin` | built on the framework | `base`, `framework` |
"""

# Two headers named Table.h: the framework's own and a plug-in's. The framework may
# include only the first; the tests' support header is nobody's in product code.
TREE = {
    "base/include/base/Types.h": "",
    "framework/include/framework/Table.h": '#include "base/Types.h"\n',
    "plugin/prefix/Table.h": "",
    "tests/support/include/testsupport/Verdict.h": "",
    "framework/src/Uses.cpp": '#include "Table.h"\n#include "base/Types.h"\n',
    "base/src/Judged.cpp": '#include "testsupport/Verdict.h"\n',
    "plugin/member/Member.cpp": '#include "Table.h"\n',
    "plugin/tests/MemberTest.cpp": '#include "testsupport/Verdict.h"\n#include "Table.h"\n',
}

SEARCH = {
    "framework/src/Uses.cpp": ["plugin/prefix", "framework/include", "base/include"],
    "base/src/Judged.cpp": ["base/include", "tests/support/include"],
    "plugin/member/Member.cpp": ["plugin/prefix", "framework/include", "base/include"],
    "plugin/tests/MemberTest.cpp": ["tests/support/include", "plugin/prefix"],
}


class LayeringCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        for path, text in TREE.items():
            os.makedirs(os.path.dirname(os.path.join(self.root, path)), exist_ok=True)
            with open(os.path.join(self.root, path), "w", encoding="utf-8") as file:
                file.write(text)
        self.rules = layering.read_rules_from_text(ARCHITECTURE)

    def tearDown(self):
        self.folder.cleanup()

    def database(self, search):
        entries = [{"directory": self.root, "file": os.path.join(self.root, source),
                    "command": "c++ " + " ".join(f"-I{os.path.join(self.root, folder)}"
                                                 for folder in folders) + f" -c {source}"}
                   for source, folders in search.items()]
        path = os.path.join(self.root, "compile_commands.json")
        with open(path, "w", encoding="utf-8") as file:
            json.dump(entries, file)
        return layering.read_search_paths(path, self.root)

    def test_faults_with_and_without_the_compile_commands(self):
        # Each case: the compile commands' search folders (None: none given) and the
        # faults the check reports, by including file and line.
        framework_first = dict(SEARCH, **{
            "framework/src/Uses.cpp": ["framework/include/framework", "plugin/prefix", "base/include"]})
        no_test_folders = dict(SEARCH, **{
            "framework/src/Uses.cpp": ["framework/include", "base/include"],
            "base/src/Judged.cpp": ["base/include"]})
        cases = [
            ("no database: the test header and the name in two folders are refused", None, {
                "base/src/Judged.cpp:1": "product code may not include the test header "
                                         "tests/support/include/testsupport/Verdict.h",
                "framework/src/Uses.cpp:1": "framework may not include plugin/prefix/Table.h "
                                            "(the name is found in 2 folders)",
            }),
            ("the compiler finds the plug-in's Table.h first", SEARCH, {
                "base/src/Judged.cpp:1": "product code may not include the test header "
                                         "tests/support/include/testsupport/Verdict.h",
                "framework/src/Uses.cpp:1": "framework may not include plugin/prefix/Table.h",
            }),
            ("the compiler finds the framework's own Table.h first", framework_first, {
                "base/src/Judged.cpp:1": "product code may not include the test header "
                                         "tests/support/include/testsupport/Verdict.h",
            }),
            ("names the search misses are judged by every folder that holds them", no_test_folders, {
                "base/src/Judged.cpp:1": "product code may not include the test header "
                                         "tests/support/include/testsupport/Verdict.h",
                "framework/src/Uses.cpp:1": "framework may not include plugin/prefix/Table.h "
                                            "(the name is found in 2 folders)",
            }),
        ]
        for title, search, expected in cases:
            with self.subTest(title):
                units = self.database(search) if search is not None else None
                faults = layering.check(self.root, self.rules, units)
                found = dict(fault.split(": ", 1) for fault in faults)
                self.assertEqual(found, expected)

    def test_a_header_takes_the_search_folders_of_its_nearest_source(self):
        # The framework's header includes base/Types.h by the framework's -I folders:
        # allowed, and found although no compile command names the header.
        units = self.database(SEARCH)
        faults = layering.check(self.root, self.rules, units)
        self.assertFalse([fault for fault in faults if fault.startswith("framework/include")])


class TopLevelCycles(unittest.TestCase):
    # Each case: the table, the includes (file, row, files it names) and the groups
    # of top-level folders that reach each other, with one reason line per edge.
    ONE_WAY = """| folder | job | may include |
|---|---|---|
| `base/types` | the ground | - |
| `libs/sheet` | above the ground | `base` |
| `drivers/manager` | above the libraries | `base`, `libs` |
"""

    def test_cycles_by_rows_and_by_includes(self):
        back_row = self.ONE_WAY + "| `libs/form` | a library above the drivers | `drivers/manager` |\n"
        back_include = [("libs/sheet/src/Sheet.cpp", 3, "libs/sheet", ["drivers/manager/include/Mec.h"])]
        judged_include = [("libs/sheet/tests/SheetTest.cpp", 1, "libs/sheet", ["drivers/manager/include/Mec.h"]),
                          ("libs/sheet/src/Sheet.cpp", 2, "libs/sheet", ["drivers/manager/tests/Fake.h"])]
        cases = [
            ("a one-way table and includes inside it", self.ONE_WAY, [], []),
            ("a row that allows a folder above its own", back_row, [], [
                "the top-level folders drivers, libs depend on each other:",
                "  drivers -> libs: the row of drivers/manager allows libs",
                "  libs -> drivers: the row of libs/form allows drivers/manager"]),
            ("an include that reaches above its row", self.ONE_WAY, back_include, [
                "the top-level folders drivers, libs depend on each other:",
                "  drivers -> libs: the row of drivers/manager allows libs",
                "  libs -> drivers: libs/sheet/src/Sheet.cpp:3 includes drivers/manager/include/Mec.h"]),
            ("tests and test headers are left out", self.ONE_WAY, judged_include, []),
        ]
        for title, table, include_list, expected in cases:
            with self.subTest(title):
                rules = layering.read_rules_from_text(table)
                edges = layering.top_level_edges(rules, include_list)
                self.assertEqual(layering.cycle_faults(edges), expected)

    def test_rows_of_one_top_level_folder_that_allow_each_other(self):
        table = """| folder | job | may include |
|---|---|---|
| `base` | the ground | - |
| `editor/model` | the model | `base`, `editor/shell/services` |
| `editor/shell` | the shell | `base`, `editor/model` |
| `editor/shell/tools` | below the shell, which may include it anyway | `editor/shell` |
| `editor/views` | the views | `editor` |
"""
        rules = layering.read_rules_from_text(table)
        # One top-level folder: the top-level check cannot see it.
        self.assertEqual(layering.cycle_faults(layering.top_level_edges(rules)), [])
        # The views allow the whole of editor/ and the tools their own parent, but
        # nothing allows them back (the shell's own folder below it does not count).
        self.assertEqual(layering.cycle_faults(layering.row_edges(rules), "rows"), [
            "the rows editor/model, editor/shell depend on each other:",
            "  editor/model -> editor/shell: the row of editor/model allows editor/shell/services",
            "  editor/shell -> editor/model: the row of editor/shell allows editor/model",
        ])

    def test_a_cycle_through_three_folders_is_one_group(self):
        edges = {("a", "b"): "1", ("b", "c"): "2", ("c", "a"): "3", ("c", "d"): "4"}
        self.assertEqual(layering.cycles(edges), [["a", "b", "c"]])

    def test_the_suites_table_runs_one_way(self):
        rules = layering.read_rules(os.path.join(HERE, "..", "..", "docs", "architecture.md"))
        self.assertEqual(layering.cycle_faults(layering.top_level_edges(rules)), [])
        self.assertEqual(layering.cycle_faults(layering.row_edges(rules)), [])


if __name__ == "__main__":
    unittest.main()
