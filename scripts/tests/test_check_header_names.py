"""The header name check on a small tree: what it refuses and what it lets through."""
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SPEC = importlib.util.spec_from_file_location("check_header_names",
                                              os.path.join(HERE, "..", "check-header-names.py"))
names = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(names)


class HeaderNameCheck(unittest.TestCase):
    def check(self, files):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as source:
                    source.write(text)
            return names.check(root)

    def test_one_header_name_in_two_folders_is_refused(self):
        problems = self.check({"a/include/a/Frame.h": "", "b/src/Frame.h": "", "b/src/Frame.cpp": ""})
        self.assertEqual(problems, ["Frame.h names 2 headers: a/include/a/Frame.h, b/src/Frame.h"])

    def test_each_include_through_a_parent_folder_is_refused(self):
        cases = ['#include "../common/Numbers.h"', '#include <../../x/include/x/Ids.h>',
                 '  #  include "a/../b/C.h"']
        for line in cases:
            with self.subTest(line=line):
                problems = self.check({"lib/src/Code.cpp": "// first\n" + line + "\n"})
                self.assertEqual(len(problems), 1, problems)
                self.assertIn("lib/src/Code.cpp:2:", problems[0])

    def test_resource_ids_tests_and_ordinary_includes_pass(self):
        problems = self.check({
            "a/include/a/resource.h": "", "b/include/b/resource.h": "",
            "a/tests/Fixture.h": '#include "../src/Private.h"\n', "b/tests/Fixture.h": "",
            "a/fuzz/Fuzzer.cpp": '#include "../src/Private.h"\n',
            "a/src/Code.cpp": '#include "a/Frame.h"\n#include "Private.h"\n// see ../notes\n',
            "a/src/Code.rc": '#include "../include/a/resource.h"\n',
        })
        self.assertEqual(problems, [])


if __name__ == "__main__":
    unittest.main()
