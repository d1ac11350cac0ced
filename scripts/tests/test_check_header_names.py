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

    def test_each_resource_script_include_through_a_parent_folder_is_refused(self):
        cases = [("a/resources/A.rc", '#include "../include/a/resource.h"'),
                 ("drivers/x/P1/Strings.rc", '#include "../../framework/resources/FormatNames.rc"'),
                 ("a/resources/A.rc2", '#include "../other/Part.rc"'),
                 ("a/resources/Plugin.rc.in", '#include "../resources/Ids.h"'),
                 ("a/tests/Fixture.rc", '#include "../resources/A.rc"')]
        for path, line in cases:
            with self.subTest(path=path):
                problems = self.check({path: "// first\n" + line + "\n"})
                self.assertEqual(problems, [f'{path}:2: includes "{line.split(chr(34))[1]}" through a parent folder'])

    def test_each_cmake_include_folder_through_a_parent_folder_is_refused(self):
        cases = ["target_include_directories(t PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../include)",
                 "target_include_directories(t PUBLIC ../src)",
                 "target_include_directories(t PRIVATE ${A}/include\n    ${CMAKE_CURRENT_SOURCE_DIR}/../tests)",
                 "include_directories(${CMAKE_CURRENT_SOURCE_DIR}/../../include)",
                 "pav_win_resources(t ${CMAKE_CURRENT_SOURCE_DIR}/A.rc INCLUDES ${X}/../resources)",
                 "pav_resource_script_includes(${CMAKE_CURRENT_SOURCE_DIR}/A.rc ${X}/../resources)"]
        for call in cases:
            for path in ["a/tests/CMakeLists.txt", "cmake/Build.cmake"]:
                with self.subTest(call=call, path=path):
                    problems = self.check({path: "# first\n" + call + "\n"})
                    self.assertEqual(len(problems), 1, problems)
                    self.assertTrue(problems[0].startswith(f"{path}:2: gives the include folder"), problems)

    def test_resource_ids_tests_and_ordinary_includes_pass(self):
        problems = self.check({
            "a/include/a/resource.h": "", "b/include/b/resource.h": "",
            "a/tests/Fixture.h": '#include "../src/Private.h"\n', "b/tests/Fixture.h": "",
            "a/fuzz/Fuzzer.cpp": '#include "../src/Private.h"\n',
            "a/src/Code.cpp": '#include "a/Frame.h"\n#include "Private.h"\n// see ../notes\n',
            "a/src/Code.rc": '#include "a/resource.h"\n#include "framework/resources/Names.rc"\n',
            "a/CMakeLists.txt": "target_include_directories(t PRIVATE ${PROJECT_SOURCE_DIR}/a/include)  # not ../x\n"
                                "pav_win_resources(t ${CMAKE_CURRENT_SOURCE_DIR}/../resources/A.rc INCLUDES ${D})\n"
                                "pav_test(t SOURCES ../src/Code.cpp)\n",
        })
        self.assertEqual(problems, [])


if __name__ == "__main__":
    unittest.main()
