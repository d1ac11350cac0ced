"""The folder map and the plug-in table on a small tree."""
import glob
import importlib.util
import os
import re
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SPEC = importlib.util.spec_from_file_location("architecture_map",
                                              os.path.join(HERE, "..", "architecture-map.py"))
architecture_map = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(architecture_map)

# A family whose member function lives in its folder and takes a subfolder's
# sources only when asked; one member sits in another family's tree; one
# plug-in has nothing but its own files; the tests' plug-in is not shipped.
DRIVERS = {
    "drivers/CMakeLists.txt": "add_subdirectory(family)\nadd_subdirectory(other)\nadd_subdirectory(tests)\n",
    "drivers/family/CMakeLists.txt": """
# member(NAME FOLDER HEADER [ETHERNET])
set(FAMILY_DIR ${CMAKE_CURRENT_SOURCE_DIR} CACHE INTERNAL "")
function(member name folder header)
  cmake_parse_arguments(M "ETHERNET" "" "" ${ARGN})
  get_filename_component(folder ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  pav_plc_protocol_bin(bin ${name} 32768 0xC0 12 4 0 ${header})
  file(GLOB family ${FAMILY_DIR}/*.cpp)
  file(GLOB own ${folder}/*.cpp)
  set(extra)
  if(M_ETHERNET)
    file(GLOB extra ${FAMILY_DIR}/ethernet/*.cpp)
  endif()
  pav_plc_plugin(${name} TABLES ${own} ${extra} ${family} RC ${folder}/Strings.rc PROTOCOL_BIN ${bin})
endfunction()
member(P32MPLC001 ../P32MPLC001 "Serial V4.00")  # a comment (with parentheses)
member(P32MPLC002 ../P32MPLC002 "Ethernet V4.01" ETHERNET)
# sub_member(NAME HEADER [SUBFAMILY]): the subfamily folder by its name
function(sub_member name header)
  pav_plc_protocol_bin(bin ${name} 32768 0xC0 12 4 0 ${header})
  file(GLOB family ${FAMILY_DIR}/*.cpp)
  set(sub)
  if(ARGN)
    file(GLOB sub ${FAMILY_DIR}/${ARGN}/*.cpp)
  endif()
  pav_plc_plugin(${name} TABLES ${sub} ${family} RC ${name}/Strings.rc PROTOCOL_BIN ${bin})
endfunction()
sub_member(P32MPLC005 "Sub V1.00" serial)
""",
    "drivers/family/Tables.cpp": "",
    "drivers/family/Conversions.cpp": "",
    "drivers/family/Setup.cpp": "",
    "drivers/family/ethernet/One.cpp": "",
    "drivers/family/serial/Link.cpp": "",
    "drivers/P32MPLC001/Member.cpp": "",
    "drivers/P32MPLC002/Member.cpp": "",
    "drivers/other/CMakeLists.txt": "add_subdirectory(P32MPLC003)\nadd_subdirectory(P32MPLC004)\n",
    "drivers/other/P32MPLC003/CMakeLists.txt": 'member(P32MPLC003 . "Guest V1.00")\n',
    "drivers/other/P32MPLC003/Member.cpp": "",
    "drivers/other/P32MPLC004/CMakeLists.txt": """
set(bin ${CMAKE_CURRENT_BINARY_DIR}/P32MPLC004_protocol.bin)
add_custom_command(OUTPUT ${bin}
  COMMAND Python3::Interpreter ${PAV_PLC_FRAMEWORK_DIR}/cmake/make_protocol_bin.py
          ${bin} 32768 0xC0 7 4 2 "Alone V4.02"
  VERBATIM)
pav_plc_plugin(P32MPLC004 TABLES Alone.cpp RC Strings.rc PROTOCOL_BIN ${bin})
""",
    "drivers/other/P32MPLC004/Alone.cpp": "",
    "drivers/tests/CMakeLists.txt": "pav_plc_plugin(TestPlugin TABLES Test.cpp RC Strings.rc)\n",
}

FOLDERS = {
    "lib/CMakeLists.txt": "add_subdirectory(inner)\npav_shared_library(Lib src/Lib.cpp)\n",
    "lib/inner/CMakeLists.txt": "# add_library(Commented) is no target\nadd_executable(Inner main.cpp)\n",
    "lib/inner/deeper/CMakeLists.txt": "add_library(Deeper STATIC a.cpp)\n",
    "lib/tests/CMakeLists.txt": "add_executable(LibTest LibTest.cpp)\n",
    "umbrella/CMakeLists.txt": "add_subdirectory(part)\n",
    "umbrella/part/CMakeLists.txt": "pav_program(Part main.cpp)\n",
    "drivers/family/CMakeLists.txt": "pav_plc_plugin(P32MPLC001 TABLES a.cpp RC b.rc)\n",
    "tests/support/CMakeLists.txt": "add_library(support STATIC s.cpp)\n",
}

ARCHITECTURE = """# Folders

| folder | job | may include |
|---|---|---|
| `lib` | the library | - |
| `umbrella` | parts | `lib` |

## Below a row

### `lib` (library Lib)

| folder | job |
|---|---|
| `inner` | the inner program |

## Beside

| folder | job |
|---|---|
| `deeper` | not lib/inner/deeper: a row under a level-2 heading names a folder of the root |
"""


def make_tree(root, files):
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as file:
            file.write(text)


class PluginTable(unittest.TestCase):
    def test_each_plugin_has_its_family_folder_and_controller(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, DRIVERS)
            found = {p["name"]: p for p in architecture_map.find_plugins(root)}
        expected = {
            # name: (controller, family folder, own folder, built by)
            "P32MPLC001": ("Serial V4.00", "drivers/family", "drivers/P32MPLC001", "member"),
            # The subfamily its call names (an option here, a folder's name below), though the
            # family's folder gives it more sources.
            "P32MPLC002": ("Ethernet V4.01", "drivers/family/ethernet", "drivers/P32MPLC002", "member"),
            "P32MPLC005": ("Sub V1.00", "drivers/family/serial", "drivers/family/P32MPLC005", "sub_member"),
            # Built in another tree, a member of the family all the same.
            "P32MPLC003": ("Guest V1.00", "drivers/family", "drivers/other/P32MPLC003", "member"),
            "P32MPLC004": ("Alone V4.02", "drivers/other/P32MPLC004", "drivers/other/P32MPLC004",
                           "pav_plc_plugin"),
        }
        self.assertEqual(sorted(found), sorted(expected))
        for name, (controller, family, own, built_by) in expected.items():
            with self.subTest(name):
                plugin = found[name]
                self.assertEqual((plugin["controller"], plugin["family"], plugin["own"], plugin["built_by"]),
                                 (controller, family, own, built_by))

    def test_a_page_whose_table_is_stale_is_told_apart(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, DRIVERS)
            plugins = architecture_map.find_plugins(root)
        page = f"# Plug-ins\n\n{architecture_map.BEGIN_MARK}\n{architecture_map.END_MARK}\nafter\n"
        current = architecture_map.replace_table(page, architecture_map.plugin_table(plugins))
        stale = architecture_map.replace_table(page, architecture_map.plugin_table(plugins[:-1]))
        table = architecture_map.plugin_table(plugins)
        self.assertEqual(architecture_map.table_in(current), table)
        self.assertNotEqual(architecture_map.table_in(stale), table)
        self.assertTrue(current.endswith("after\n"))
        self.assertIsNone(architecture_map.table_in("# no markers\n"))


class ShippedPluginTable(unittest.TestCase):
    """The generated page read against the build files themselves: a member whose call
    names a subfamily folder of its family's tree has that folder as its family."""

    ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
    CALL = re.compile(r"^\s*(\w+_member)\(\s*(P32MPLC\d+)\b([^)]*)\)", re.MULTILINE)

    def rows(self):
        with open(os.path.join(self.ROOT, "docs", "controller-plugin-families.md"), encoding="utf-8") as page:
            table = architecture_map.table_in(page.read())
        found = re.findall(r"^\| `(P32MPLC\d+)\.so` \|[^|]*\| `([^`]+)` \|", table, re.MULTILINE)
        return dict(found)

    def subfamilies(self, folder):
        """The folders of sources below a family's build folder, by their lower-case name."""
        found = {}
        for path, _, files in os.walk(folder):
            name = os.path.basename(path)
            if path != folder and not name.startswith("P32MPLC") and name not in ("tests", "include") \
                    and any(file.endswith(".cpp") for file in files):
                found.setdefault(name.lower(), os.path.relpath(path, self.ROOT))
        return found

    def test_a_member_that_names_its_subfamily_is_listed_under_it(self):
        rows = self.rows()
        checked = 0
        for build_file in glob.glob(os.path.join(self.ROOT, "drivers", "**", "CMakeLists.txt"), recursive=True):
            with open(build_file, encoding="utf-8") as file:
                text = file.read()
            folders = self.subfamilies(os.path.dirname(build_file))
            for function, name, arguments in self.CALL.findall(text):
                words = re.findall(r"[A-Za-z_]+", re.sub(r'"[^"]*"', "", arguments))
                named = [folders[word.lower()] for word in words
                         if word.lower() in folders]
                if not named:
                    continue
                checked += 1
                with self.subTest(name):
                    self.assertIn(rows.get(name), named, f"{name} ({function}) names {named}")
        self.assertGreater(checked, 0)


class Recipes(unittest.TestCase):
    README = """# A project

To add a part: write `parts/<NAME>/Part.cpp` from `parts/first/Part.cpp`, list it in
`parts/CMakeLists.txt` and in `docs/parts.md`; `run parts/check` checks it.

Elsewhere `not/a/recipe.txt` is no recipe's.
"""

    def test_a_recipe_naming_a_missing_file_is_told(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {"parts/first/Part.cpp": "", "parts/CMakeLists.txt": ""})
            self.assertEqual(architecture_map.recipe_paths(self.README),
                             ["parts/<NAME>/Part.cpp", "parts/first/Part.cpp", "parts/CMakeLists.txt",
                              "docs/parts.md"])
            self.assertEqual(architecture_map.missing_recipe_paths(root, self.README), ["docs/parts.md"])


class FolderMap(unittest.TestCase):
    def test_build_folders_and_the_rows_that_name_them(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, FOLDERS)
            os.makedirs(os.path.join(root, "docs"))
            with open(os.path.join(root, "docs", "architecture.md"), "w", encoding="utf-8") as page:
                page.write(ARCHITECTURE)
            folders = architecture_map.build_folders(root)
            missing = architecture_map.unmapped(root)
        # Tests, drivers and a folder that only adds others are no build folders here.
        self.assertEqual(folders, ["lib", "lib/inner", "lib/inner/deeper", "umbrella/part"])
        self.assertEqual(missing, ["lib/inner/deeper", "umbrella/part"])


if __name__ == "__main__":
    unittest.main()
