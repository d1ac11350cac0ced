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

Tests, fuzz targets and benchmarks keep their own helpers and are left out of
the names; resource scripts compose each other by relative path and are not
read.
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
            if found and ".." in found.group(1).replace("\\", "/").split("/"):
                yield number, found.group(1)


def check(root):
    paths = list(product_sources(root))
    problems = []
    for name, found in shared_header_names(paths).items():
        problems.append(f"{name} names {len(found)} headers: {', '.join(found)}")
    for path in paths:
        for number, included in parent_includes(root, path):
            problems.append(f"{path}:{number}: includes \"{included}\" through a parent folder")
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
