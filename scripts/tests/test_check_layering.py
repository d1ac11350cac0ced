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


if __name__ == "__main__":
    unittest.main()
