#!/usr/bin/env python3
"""Fails when two headers of the product code share a file name, or when an
include reaches its header through a parent folder.

A header's file name says what it holds. Two headers of one name in two folders
are two different files that an include list, a search of the tree or a reader
takes for one; which one a bare name finds depends on the include path of the
file that includes it. The exception is resource.h: each module keeps its
resource numbers in a header of that name, as the resource compiler's scripts
expect.

An include names its header through the include path (beside the including
file, or under a folder its target adds), never as "../": a parent-folder path
reaches into whatever folder happens to lie there, past the folder table of
docs/architecture.md.

The same holds for the resource scripts (.rc, .rc2, .rc.in), which include
their ids' headers through the target's include folders and other scripts
through the folders the resource build gives them, and for the include
folders the CMake files give (target_include_directories, include_directories
and the resource build's INCLUDES): a folder is named from a root the build
knows, never by climbing out of the folder of the CMake file.

Tests, fuzz targets and benchmarks keep their own helpers and are left out of
the names; their includes, resource scripts and CMake files are read all the
same.
"""
import argparse
import os
import re
import sys

HEADER_ENDINGS = (".h", ".hpp")
SOURCE_ENDINGS = HEADER_ENDINGS + (".cpp", ".c", ".cc")
JUDGING_FOLDERS = {"tests", "fuzz", "bench", "test"}
SHARED_NAMES = {"resource.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
RESOURCE_ENDINGS = (".rc", ".rc2", ".rc.in")
# The calls whose arguments are include folders, and the resource build's
# calls, whose folders follow INCLUDES or the script.
INCLUDE_FOLDER_CALL = re.compile(r"\b(target_include_directories|include_directories|pav_win_resources|"
                                 r"pav_resource_script_includes)\s*\(", re.IGNORECASE)


def tree_files(root, wanted):
    """Every file of the tree, tests included, that `wanted` takes by name."""
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        subfolders[:] = sorted(name for name in subfolders
                               if not name.startswith(".") and not (relative == "." and name.startswith("build")))
        for name in sorted(files):
            if wanted(name):
                yield os.path.normpath(os.path.join(relative, name)).replace(os.sep, "/")


def climbs(path):
    return ".." in path.replace("\\", "/").split("/")


def product_sources(root):
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        subfolders[:] = sorted(name for name in subfolders
                               if not name.startswith(".") and name not in JUDGING_FOLDERS
                               and not (relative == "." and name.startswith("build")))
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.normpath(os.path.join(relative, name)).replace(os.sep, "/")


def shared_header_names(paths):
    by_name = {}
    for path in paths:
        name = os.path.basename(path)
        if name.endswith(HEADER_ENDINGS) and name not in SHARED_NAMES:
            by_name.setdefault(name, []).append(path)
    return {name: sorted(found) for name, found in sorted(by_name.items()) if len(found) > 1}


def parent_includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            found = INCLUDE.match(line)
            if found and climbs(found.group(1)):
                yield number, found.group(1)


def call_arguments(text, start):
    """The text of a CMake call's arguments, from just after its "(", and where it ends."""
    depth, end = 1, start
    while depth and end < len(text):
        depth += {"(": 1, ")": -1}.get(text[end], 0)
        end += 1
    return text[start:end - 1], end


def parent_include_folders(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as cmake:
        text = cmake.read()
    for call in INCLUDE_FOLDER_CALL.finditer(text):
        arguments, _ = call_arguments(text, call.end())
        words = re.sub(r"#[^\n]*", "", arguments).split()
        if call.group(1).lower() == "pav_win_resources":
            words = words[words.index("INCLUDES") + 1:] if "INCLUDES" in words else []
        elif call.group(1).lower() == "pav_resource_script_includes":
            words = words[1:]
        for word in words:
            if climbs(word.strip('"')):
                yield text.count("\n", 0, call.start()) + 1, word.strip('"')


def check(root):
    paths = list(product_sources(root))
    problems = []
    for name, found in shared_header_names(paths).items():
        problems.append(f"{name} names {len(found)} headers: {', '.join(found)}")
    for path in paths + list(tree_files(root, lambda name: name.endswith(RESOURCE_ENDINGS))):
        for number, included in parent_includes(root, path):
            problems.append(f"{path}:{number}: includes \"{included}\" through a parent folder")
    for path in tree_files(root, lambda name: name == "CMakeLists.txt" or name.endswith(".cmake")):
        for number, folder in parent_include_folders(root, path):
            problems.append(f"{path}:{number}: gives the include folder \"{folder}\" through a parent folder")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", help="the source tree")
    problems = check(parser.parse_args().root)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
