#!/usr/bin/env python3
"""Fails when a source file includes a header from a folder its own folder may not use.

The rules are the table of docs/architecture.md: each row names a folder, its job and
the folders it may include (a folder also allows everything below it; "-" allows
nothing). A file belongs to the row of the longest folder that holds it. Tests,
fuzz targets and benchmarks are left out: they may reach across the layers to judge.

An include is resolved as the compiler would find it: beside the including file
first, else by the trailing path among the tree's headers. When a name is found in
several folders the include passes if any of them is allowed, since only the build's
include paths could say which one is meant.
"""
import os
import re
import sys

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".c", ".inc")
JUDGING_FOLDERS = {"tests", "fuzz", "bench", "test"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|[^|]*\|\s*(.*?)\s*\|\s*$")


def read_rules(architecture_page):
    rules = {}
    with open(architecture_page, encoding="utf-8") as page:
        for line in page:
            row = ROW.match(line)
            if not row:
                continue
            allowed = [name.strip().strip("`") for name in row.group(2).split(",")]
            rules[row.group(1).rstrip("/")] = [name for name in allowed if name and name != "-"]
    return rules


def source_files(root):
    for folder, subfolders, names in os.walk(root):
        relative = os.path.relpath(folder, root)
        subfolders[:] = [name for name in subfolders
                         if not name.startswith(".") and not (relative == "." and name == "build")]
        for name in names:
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.normpath(os.path.join(relative, name))


def is_judge(path):
    parts = path.split(os.sep)
    return parts[0] == "tests" or any(part in JUDGING_FOLDERS for part in parts[:-1])


def under(path, folder):
    return path == folder or path.startswith(folder + "/")


def owner(path, rules):
    holders = [folder for folder in rules if under(path, folder)]
    return max(holders, key=len) if holders else None


def index_by_trailing_path(files):
    index = {}
    for path in files:
        parts = path.split("/")
        for start in range(len(parts)):
            index.setdefault("/".join(parts[start:]), []).append(path)
    return index


def resolve(including, name, files, index):
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
    if beside in files:
        return [beside]
    return index.get(os.path.normpath(name), [])


def may_use(source_folder, target, rules):
    if under(target, source_folder):
        return True
    return any(under(target, folder) for folder in rules[source_folder])


def check(root, rules):
    files = set(source_files(root))
    index = index_by_trailing_path(files)
    faults = []
    for path in sorted(files):
        if is_judge(path):
            continue
        folder = owner(path, rules)
        if folder is None:
            faults.append(f"{path}: its folder has no row in docs/architecture.md")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                found = [target for target in resolve(path, match.group(1), files, index)
                         if not is_judge(target)]
                if found and not any(may_use(folder, target, rules) for target in found):
                    faults.append(f"{path}:{number}: {folder} may not include {found[0]}")
    return faults


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    rules = read_rules(os.path.join(root, "docs", "architecture.md"))
    if not rules:
        print("docs/architecture.md has no folder table")
        return 1
    unknown = sorted({name for allowed in rules.values() for name in allowed
                      if not os.path.isdir(os.path.join(root, name))})
    for name in unknown:
        print(f"docs/architecture.md names a folder that does not exist: {name}")
    faults = check(root, rules)
    for fault in faults:
        print(fault)
    if faults or unknown:
        print(f"{len(faults)} include(s) break the layering")
        return 1
    print(f"layering holds for {len(rules)} folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
