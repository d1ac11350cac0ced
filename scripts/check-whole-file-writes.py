#!/usr/bin/env python3
"""Fails when product code opens a file in a way that cuts or streams into it
outside the list of writers that do so on purpose.

A file the suite writes for the user or into its settings is replaced whole by
win32::replaceFileContents (or copyFileContents): the bytes go to a temporary file
beside it, which is renamed over it, so a write that fails part way leaves the old
file. A truncating open (a truncating std::ofstream or fopen, CFile::modeCreate,
CREATE_ALWAYS, a truncating QFile) or an appending one writes into the file itself;
each such writer is named below with the reason it streams. Each entry also names
the form it still uses, so an entry whose writer changed is found stale.

Tests, fuzz targets and benchmarks are left out: they write their own fixtures.
"""
import argparse
import os
import re
import sys

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".c", ".cc")
JUDGING_FOLDERS = {"tests", "fuzz", "bench", "test", "build", ".git"}

# What opens a file to cut it or to write into it in place.
STREAMING_FORMS = [
    ("truncating std::ofstream", re.compile(r"\bofstream\b(?![^;]*ios(_base)?::app)")),
    ("truncating std::fstream", re.compile(r"\bstd::fstream\b")),
    ("fopen for writing", re.compile(r"\bfopen\s*\([^;]*\"[wa]")),
    ("ios::trunc / ios::app", re.compile(r"ios(_base)?::(trunc|app)\b")),
    ("CFile::modeCreate", re.compile(r"CFile::modeCreate\b")),
    ("CFile::modeNoTruncate", re.compile(r"CFile::modeNoTruncate\b")),
    ("CREATE_ALWAYS / TRUNCATE_EXISTING", re.compile(r"\b(CREATE_ALWAYS|TRUNCATE_EXISTING)\b")),
    ("QIODevice::WriteOnly / Truncate / Append", re.compile(r"\b(QIODevice|QFile)::(WriteOnly|Truncate|Append)\b")),
    ("O_TRUNC / O_APPEND", re.compile(r"\bO_(TRUNC|APPEND)\b")),
]

# The writers that stream on purpose: file -> (the form it uses, why).
STREAMING_WRITERS = {
    "platform/afx/src/CFile.cpp": (
        r"CFile::modeCreate", "CFile keeps the framework's open modes for the callers below that stream "
        "(a log, a port); whole files go through replaceFileContents, not CFile"),
    "platform/win32/src/file.cpp": (
        r"CREATE_ALWAYS", "CreateFile keeps the Windows dispositions for callers that write a device or "
        "stream; the whole-file writer sits beside it"),
    "platform/win32/include/win32/file.h": (
        r"CREATE_ALWAYS", "the disposition constants CreateFile takes"),
    "codecs/diskproject/src/PictureFolder.cpp": (
        r"fopen\s*\([^;]*\"a", "the repair log PrjFix.txt: lines are appended as repairs are made, and a "
        "log cut by a full disk keeps every line before the cut"),
    "editor/shell/src/project/ProjectValidation.cpp": (
        r"fopen\s*\([^;]*\"a", "the project check's log, appended line by line while the check runs"),
    "tools/MirNETOPC/core/src/SafeLock.cpp": (
        r"fopen\s*\([^;]*\"a", "the OPC server's lock trace, appended as locks are taken"),
    "tools/glyphs/fontbuild/MakePanelFont.cpp": (
        r"ofstream", "a build step that writes the shipped panel fonts into the build tree; the build "
        "makes a failed output again and the program is not installed"),
    "scripts/iconstrip/iconstrip.cpp": (
        r"QIODevice::WriteOnly", "a build step that writes icon strips into the build tree"),
}


def product_sources(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(s for s in subfolders if s not in JUDGING_FOLDERS and not s.startswith("build"))
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def code_lines(text):
    """The lines with their comments blanked, so a comment naming a form is no hit."""
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return [re.sub(r"//.*", "", line) for line in text.splitlines()]


def streaming_opens(lines):
    for number, line in enumerate(lines, 1):
        for name, form in STREAMING_FORMS:
            if form.search(line):
                yield number, name, line.strip()
                break


def check(root, listed=STREAMING_WRITERS):
    problems = []
    for path in product_sources(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            lines = code_lines(source.read())
        if path in listed:
            form = re.compile(listed[path][0])
            if not any(form.search(line) for line in lines):
                problems.append(f"{path}: listed as streaming on purpose, but it no longer uses {listed[path][0]}")
            continue
        for number, name, line in streaming_opens(lines):
            problems.append(f"{path}:{number}: {name} writes into the file itself; replace it whole "
                            f"(win32::replaceFileContents) or name the writer in STREAMING_WRITERS: {line}")
    for path in listed:
        if not os.path.exists(os.path.join(root, path)):
            problems.append(f"{path}: listed as streaming on purpose, but there is no such file")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root")
    problems = check(parser.parse_args().root)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
