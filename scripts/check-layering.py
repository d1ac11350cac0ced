#!/usr/bin/env python3
"""Fails when a source file includes a header from a folder its own folder may not use.

The rules are the table of docs/architecture.md: each row names a folder, its job and
the folders it may include (a folder also allows everything below it; "-" allows
nothing). A file belongs to the row of the longest folder that holds it. Tests,
fuzz targets and benchmarks are left out: they may reach across the layers to judge.
Product code may not include their headers: a test-support header in a program
is a fault whatever folder it sits in.

An include is resolved as the compiler resolves it. Given the build's
compile_commands.json (--compile-commands), a file is searched beside the including
file (for a quoted name), then along its translation unit's -iquote, -I and -isystem
folders in order; a header takes the search folders of the nearest translation unit
in the tree, since the build lists only sources. Without the database, the name is
looked up by its trailing path among the tree's headers, and a name found in several
folders passes only when every one of them may be included: the check cannot tell
which of them the compiler takes.
"""
import argparse
import json
import os
import re
import shlex
import sys

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".c", ".inc")
JUDGING_FOLDERS = {"tests", "fuzz", "bench", "test"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SEARCH_FLAGS = ("-iquote", "-I", "-isystem")
ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|[^|]*\|\s*(.*?)\s*\|\s*$")


def read_rules(architecture_page):
    with open(architecture_page, encoding="utf-8") as page:
        return read_rules_from_text(page.read())


def read_rules_from_text(text):
    rules = {}
    for line in text.splitlines():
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


def read_search_paths(database, root):
    """Each translation unit's search folders, as absolute paths, in the compiler's order."""
    with open(database, encoding="utf-8") as listing:
        entries = json.load(listing)
    units = {}
    for entry in entries:
        words = entry.get("arguments") or shlex.split(entry["command"])
        directory = entry.get("directory", root)
        found = {flag: [] for flag in SEARCH_FLAGS}
        words = iter(words)
        for word in words:
            if word in found:
                found[word].append(next(words, ""))
            elif word.startswith("-I"):
                found["-I"].append(word[2:])
        order = []
        for flag in SEARCH_FLAGS:
            for folder in found[flag]:
                order.append((flag, os.path.normpath(os.path.join(directory, folder))))
        source = inside(root, os.path.join(directory, entry["file"]))
        if source is not None:
            units[source] = order
    return units


def inside(root, path):
    relative = os.path.relpath(os.path.normpath(os.path.abspath(path)), root)
    return None if relative == ".." or relative.startswith("../") else relative


def unit_by_folder(units):
    """For every folder that holds a translation unit at any depth, the first such unit."""
    first = {}
    for unit in sorted(units):
        folder = os.path.dirname(unit)
        while True:
            first.setdefault(folder, unit)
            if not folder:
                break
            folder = os.path.dirname(folder)
    return first


def nearest_unit(path, first):
    """The translation unit in the deepest folder that holds both it and path."""
    folder = os.path.dirname(path)
    while folder not in first and folder:
        folder = os.path.dirname(folder)
    return first.get(folder)


def resolve(including, quoted, name, files, index, search, root):
    """The tree files the include may name: one when the compiler's search finds it.

    A name the search misses (a header's search is borrowed from a neighbour, and an
    include under a condition the build did not take is never compiled) is looked up
    among the tree's headers instead.
    """
    if quoted:
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if beside in files:
            return [beside]
    if search is not None:
        found = search_along(search, quoted, name, files, root)
        if found is not None:
            return found
    return index.get(os.path.normpath(name), [])


def search_along(search, quoted, name, files, root):
    for flag, folder in search:
        if flag == "-iquote" and not quoted:
            continue
        candidate = os.path.join(folder, name)
        if os.path.isfile(candidate):
            # A header of the build's own (generated) or of the system's stops the
            # search as it stops the compiler, and is none of the table's business.
            relative = inside(root, candidate)
            return [relative] if relative in files else []
    return None


def may_use(source_folder, target, rules):
    if under(target, source_folder):
        return True
    return any(under(target, folder) for folder in rules[source_folder])


def judge_include(folder, found, rules):
    """Why the include is refused, or None: every file it may name must be allowed."""
    also = f" (the name is found in {len(found)} folders)" if len(found) > 1 else ""
    for target in found:
        if is_judge(target):
            return f"product code may not include the test header {target}{also}"
        if not may_use(folder, target, rules):
            return f"{folder} may not include {target}{also}"
    return None


def includes(root, rules, units=None):
    """Every include of product code: (file, line, the file's row, the files it may name).

    A file without a row is given with the row None and no includes.
    """
    files = set(source_files(root))
    index = index_by_trailing_path(files)
    first = unit_by_folder(units) if units else {}
    for path in sorted(files):
        if is_judge(path):
            continue
        folder = owner(path, rules)
        if folder is None:
            yield path, None, None, []
            continue
        search = None
        if units:
            unit = path if path in units else nearest_unit(path, first)
            search = units.get(unit)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if match:
                    yield path, number, folder, resolve(path, match.group(1) == '"', match.group(2),
                                                        files, index, search, root)


def check(root, rules, units=None):
    faults = []
    for path, number, folder, found in includes(root, rules, units):
        if folder is None:
            faults.append(f"{path}: its folder has no row in docs/architecture.md")
            continue
        fault = judge_include(folder, found, rules)
        if fault:
            faults.append(f"{path}:{number}: {fault}")
    return faults


def top_level(folder):
    return folder.split("/", 1)[0]


def top_level_edges(rules, include_list=()):
    """The top-level folders' dependencies, each with the first reason seen for it:
    a row that allows a folder under another top-level folder, or an include that
    reaches one."""
    edges = {}
    for folder, allowed in sorted(rules.items()):
        for name in allowed:
            edge = (top_level(folder), top_level(name))
            if edge[0] != edge[1]:
                edges.setdefault(edge, f"the row of {folder} allows {name}")
    for path, number, folder, found in include_list:
        for target in found:
            edge = (top_level(path), top_level(target))
            if folder is not None and edge[0] != edge[1] and not is_judge(path) and not is_judge(target):
                edges.setdefault(edge, f"{path}:{number} includes {target}")
    return edges


def row_edges(rules):
    """The rows' dependencies, each with its reason: a row that allows a folder depends
    on the rows at or below that folder and on the row that holds it. The folders below
    a row's own, which it may always include, are not counted: a row and the rows under
    it are one part of the tree."""
    edges = {}
    for folder, allowed in sorted(rules.items()):
        for name in allowed:
            targets = {row for row in rules if under(row, name)}
            holder = owner(name, rules)
            if holder is not None:
                targets.add(holder)
            for target in sorted(targets):
                if not under(target, folder):
                    edges.setdefault((folder, target), f"the row of {folder} allows {name}")
    return edges


def cycles(edges):
    """The groups of folders that reach each other, each sorted, by Tarjan's
    strongly connected components."""
    graph = {}
    for source, target in edges:
        graph.setdefault(source, set()).add(target)
        graph.setdefault(target, set())
    order, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        order[node] = low[node] = len(order)
        stack.append(node)
        on_stack.add(node)
        for following in sorted(graph[node]):
            if following not in order:
                visit(following)
                low[node] = min(low[node], low[following])
            elif following in on_stack:
                low[node] = min(low[node], order[following])
        if low[node] == order[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(graph):
        if node not in order:
            visit(node)
    return sorted(groups)


def cycle_faults(edges, what="top-level folders"):
    faults = []
    for group in cycles(edges):
        faults.append(f"the {what} " + ", ".join(group) + " depend on each other:")
        for (source, target), reason in sorted(edges.items()):
            if source in group and target in group:
                faults.append(f"  {source} -> {target}: {reason}")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--compile-commands", help="the build's compile_commands.json")
    parser.add_argument("--cycles", action="store_true",
                        help="fail instead when the top-level folders depend on each other, "
                             "by the table's rows or by the includes, or when rows of the "
                             "table allow each other")
    arguments = parser.parse_args()
    root = os.path.abspath(arguments.root)
    units = None
    if arguments.compile_commands:
        units = read_search_paths(arguments.compile_commands, root)
    rules = read_rules(os.path.join(root, "docs", "architecture.md"))
    if not rules:
        print("docs/architecture.md has no folder table")
        return 1
    unknown = sorted({name for allowed in rules.values() for name in allowed
                      if not os.path.isdir(os.path.join(root, name))})
    for name in unknown:
        print(f"docs/architecture.md names a folder that does not exist: {name}")
    if arguments.cycles:
        faults = cycle_faults(top_level_edges(rules, includes(root, rules, units)))
        faults += cycle_faults(row_edges(rules), "rows of docs/architecture.md")
        for fault in faults:
            print(fault)
        if faults:
            return 1
        print("the top-level folders and the table's rows depend on each other one way only")
        return 0
    faults = check(root, rules, units)
    for fault in faults:
        print(fault)
    if faults or unknown:
        print(f"{len(faults)} include(s) break the layering")
        return 1
    print(f"layering holds for {len(rules)} folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
