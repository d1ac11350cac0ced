"""The one-definition check on a small program folder built here: what it reports and
what it lets through."""
import importlib.util
import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SPEC = importlib.util.spec_from_file_location("check_symbols_once",
                                              os.path.join(HERE, "..", "check-symbols-once.py"))
check = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(check)

COMPILER = os.environ.get("CXX") or shutil.which("c++") or shutil.which("g++") or shutil.which("clang++")

# Two libraries with one class name each (the strong member clashes; the inline
# member, the vtable of a class without a key function and a protected table
# each looks up in itself do not), a program that links both and has a function
# of a library's name of its own, one that links one library only, and plug-ins
# with a like-named entry point, one of which brings the class name again.
SOURCES = {
    "one.cpp": """
        struct Twice { virtual ~Twice() = default; int strong(); int merged() { return 1; } };
        int Twice::strong() { return 1; }
        int useOne() { Twice t; return t.merged(); }
        extern "C" __attribute__((visibility("protected"))) const int OwnTable = 1;
        int inProgramToo() { return 1; }
    """,
    "two.cpp": """
        struct Twice { virtual ~Twice() = default; int strong(); int merged() { return 1; } };
        int Twice::strong() { return 2; }
        int useTwo() { Twice t; return t.merged(); }
        extern "C" __attribute__((visibility("protected"))) const int OwnTable = 2;
    """,
    "program.cpp": """
        int useOne(); int useTwo();
        int inProgramToo() { return 2; }
        int main() { return useOne() + useTwo() + inProgramToo(); }
    """,
    "lone.cpp": "int useOne(); int main() { return useOne(); }",
    # An inline-only class under one name: of two sizes in three and four, of one in five and six.
    "three.cpp": """
        struct Inline { int a = 1; int get() const { return a; } };
        int useThree() { Inline i; return i.get(); }
    """,
    "four.cpp": """
        struct Inline { int a = 1; int b = 2; int get() const { return a + b; } };
        int useFour() { Inline i; return i.get(); }
    """,
    "five.cpp": """
        struct Inline { int a = 1; int get() const { return a; } };
        int useFive() { Inline i; return i.get(); }
    """,
    "six.cpp": """
        struct Inline { int a = 1; int get() const { return a; } };
        int useSix() { Inline i; return i.get(); }
    """,
    "differing.cpp": "int useThree(); int useFour(); int main() { return useThree() + useFour(); }",
    "same.cpp": "int useFive(); int useSix(); int main() { return useFive() + useSix(); }",
    "plugin_c.cpp": """
        struct Inline { int a = 1; int b = 2; int get() const { return a + b; } };
        extern "C" int PluginEntry() { Inline i; return i.get(); }
    """,
    "plugin_a.cpp": 'extern "C" int PluginEntry() { return 1; }',
    "plugin_b.cpp": """
        extern "C" int PluginEntry() { return 2; }
        struct Twice { int strong(); };
        int Twice::strong() { return 3; }
    """,
}
BUILDS = [
    ["-shared", "-fPIC", "one.cpp", "-o", "libone.so"],
    ["-shared", "-fPIC", "two.cpp", "-o", "libtwo.so"],
    ["program.cpp", "-o", "program", "-L.", "-lone", "-ltwo", "-Wl,-rpath,$ORIGIN"],
    ["lone.cpp", "-o", "lone", "-L.", "-lone", "-Wl,-rpath,$ORIGIN"],
    ["-shared", "-fPIC", "plugin_a.cpp", "-o", "plugin_a.so"],
    ["-shared", "-fPIC", "plugin_b.cpp", "-o", "plugin_b.so"],
    ["-shared", "-fPIC", "three.cpp", "-o", "libthree.so"],
    ["-shared", "-fPIC", "four.cpp", "-o", "libfour.so"],
    ["-shared", "-fPIC", "five.cpp", "-o", "libfive.so"],
    ["-shared", "-fPIC", "six.cpp", "-o", "libsix.so"],
    ["differing.cpp", "-o", "differing", "-L.", "-lthree", "-lfour", "-Wl,-rpath,$ORIGIN"],
    ["same.cpp", "-o", "same", "-L.", "-lfive", "-lsix", "-Wl,-rpath,$ORIGIN"],
    ["-shared", "-fPIC", "plugin_c.cpp", "-o", "plugin_c.so"],
]


@unittest.skipUnless(COMPILER, "no C++ compiler")
class CheckSymbolsOnceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        for name, text in SOURCES.items():
            with open(os.path.join(cls.folder, name), "w", encoding="utf-8") as source:
                source.write(text)
        for build in BUILDS:
            subprocess.run([COMPILER, "-O0"] + build, cwd=cls.folder, check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_the_start_set_reports_strong_names_only(self):
        folder = check.Folder(self.folder)
        self.assertEqual(sorted(folder.closure("program")), ["libone.so", "libtwo.so", "program"])
        found = check.clashes(folder.closure("program"), folder.symbols)
        self.assertEqual(found, {
            "_ZN5Twice6strongEv": ["libone.so", "libtwo.so"],
            "_Z12inProgramToov": ["libone.so", "program"],
        })

    def test_a_plugin_clashes_with_the_start_set_but_not_with_other_plugins(self):
        folder = check.Folder(self.folder)
        start_set = folder.closure("program")
        start_names = check.definers_of(start_set, folder.symbols)
        cases = [
            ("plugin_a.so", {}),
            ("plugin_b.so", {"_ZN5Twice6strongEv": ["libone.so", "libtwo.so", "plugin_b.so"]}),
        ]
        for plugin, expected in cases:
            with self.subTest(plugin=plugin):
                self.assertEqual(check.plugin_clashes(start_set, start_names, folder.closure(plugin),
                                                      folder.symbols), expected)

    def test_weak_definitions_of_one_name_clash_in_two_sizes_only(self):
        folder = check.Folder(self.folder)
        get = "_ZNK6Inline3getEv"
        for program, expected in [("differing", ["libfour.so", "libthree.so"]), ("same", None)]:
            with self.subTest(program=program):
                found = check.size_clashes(check.sized_definers_of(folder.closure(program), folder.weak))
                self.assertEqual(found.get(get), expected)
        # A plug-in whose inline class differs from the start-up set's.
        start_set = folder.closure("same")
        found = check.plugin_size_clashes(start_set, check.sized_definers_of(start_set, folder.weak),
                                          folder.closure("plugin_c.so"), folder.weak)
        self.assertEqual(found.get(get), ["libfive.so", "libsix.so", "plugin_c.so"])

    def test_the_command_fails_on_a_clash_and_passes_without(self):
        cases = [
            (["--programs", "program", "--plugins", "plugin_a.so", "plugin_b.so"], 1),
            (["--programs", "lone", "--plugins", "plugin_a.so", "plugin_b.so"], 1),
            (["--programs", "lone", "--plugins", "plugin_a.so", "libone.so"], 0),
            (["--programs", "differing"], 1),
            (["--programs", "same", "--plugins", "plugin_a.so"], 0),
            (["--programs", "same", "--plugins", "plugin_c.so"], 1),
        ]
        for arguments, status in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(check.main([self.folder] + arguments), status)


if __name__ == "__main__":
    unittest.main()
