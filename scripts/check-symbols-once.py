#!/usr/bin/env python3
"""Fails when a program of the suite would see one strong symbol defined twice.

A program's start-up set is the program and the libraries of the program folder
that its DT_NEEDED entries pull in, transitively. The dynamic linker binds every
reference to the first definition in that set, so two libraries that define one
name (two classes under one name, say) leave one of them calling the other's
code. A plug-in opened later with LoadLibrary (RTLD_LOCAL) looks names up in the
start-up set first and in its own libraries after: a name that it or a library
only it needs defines again is bound to the start-up set's definition. Plug-ins
do not see each other, so their like-named exports (DllMain, the plug-in entry
points) are no clash.

C++ vague linkage is merged by design: inline functions, template instances,
typeinfo and the vtables of classes without a key function are weak or unique,
and the loader binds every module to the first of them. That is sound only when
they are one definition; two weak definitions of one name with differing sizes
are two classes or functions under one name (an inline-only class defined twice,
say), and count as a clash as well. Protected symbols are left out
as well: each module's own references stay on its own definition, and others
reach it through the module's handle (the ordinal table every module has).
Symbols the linker makes in every object (_init, _end and their kin) are left
out too. The program's own
global symbols count, whether exported or not: a class in both a program and a
library it links is two classes under one name as well.

Only the files of the program folder are read; the system's libraries are not
the suite's to mend. The symbol tables are read with readelf.
"""
import argparse
import os
import subprocess
import sys

LINKER_MADE = {"_init", "_fini", "_edata", "_end", "__bss_start", "_DYNAMIC",
               "_GLOBAL_OFFSET_TABLE_", "__data_start", "data_start", "_IO_stdin_used",
               "__dso_handle", "__libc_csu_init", "__libc_csu_fini", "_start"}
# What the sanitizers' instrumentation puts into every object it compiles.
INSTRUMENTATION_PREFIXES = ("__odr_asan", "__asan_", "___asan_", "__ubsan_", "__sancov_")
# The standard library's own inline functions and templates (std::, __gnu_cxx::):
# one definition by the library's word, compiled into each module with its own
# inlining, so their sizes differ and tell nothing.
STANDARD_LIBRARY_PREFIXES = ("_ZNSt", "_ZNKSt", "_ZSt", "_ZN9__gnu_cxx", "_ZNK9__gnu_cxx", "_ZN10__cxxabiv1")


def strong_symbols(readelf_output):
    """The strong, preemptible symbol names a `readelf --syms --wide` listing
    defines: bound GLOBAL (not WEAK or UNIQUE), DEFAULT visibility (a
    PROTECTED symbol is an export that each module looks up in itself, and its
    own references stay on it), in a section of the object (not UND or ABS)."""
    names = set()
    for line in readelf_output.splitlines():
        parts = line.split()
        if len(parts) < 8 or not parts[0].endswith(":"):
            continue
        kind, bind, visibility, section, name = parts[3], parts[4], parts[5], parts[6], parts[7]
        if bind != "GLOBAL" or visibility != "DEFAULT" or section in ("UND", "ABS"):
            continue
        if kind in ("FILE", "SECTION"):
            continue
        name = name.split("@", 1)[0]
        if name in LINKER_MADE or name.startswith(INSTRUMENTATION_PREFIXES):
            continue
        names.add(name)
    return names


def weak_symbols(readelf_output):
    """{name: size} of the weak and unique, preemptible symbols a listing defines
    (code and data of vague linkage)."""
    sizes = {}
    for line in readelf_output.splitlines():
        parts = line.split()
        if len(parts) < 8 or not parts[0].endswith(":"):
            continue
        size, kind, bind, visibility, section, name = parts[2], parts[3], parts[4], parts[5], parts[6], parts[7]
        if bind not in ("WEAK", "UNIQUE") or visibility != "DEFAULT" or section in ("UND", "ABS"):
            continue
        if kind not in ("FUNC", "OBJECT"):
            continue
        name = name.split("@", 1)[0]
        if name.startswith(INSTRUMENTATION_PREFIXES) or name.startswith(STANDARD_LIBRARY_PREFIXES):
            continue
        sizes[name] = int(size, 0)
    return sizes


def definers_of(objects, symbols_of):
    """{symbol: set of the objects that define it}."""
    definers = {}
    for obj in objects:
        for name in symbols_of(obj):
            definers.setdefault(name, set()).add(obj)
    return definers


def clashes(objects, symbols_of):
    """{symbol: sorted defining objects} for every name two objects define."""
    return {name: sorted(found) for name, found in definers_of(objects, symbols_of).items()
            if len(found) > 1}


def sized_definers_of(objects, weak_of):
    """{weak symbol: {size: set of the objects that define it with that size}}."""
    definers = {}
    for obj in objects:
        for name, size in weak_of(obj).items():
            definers.setdefault(name, {}).setdefault(size, set()).add(obj)
    return definers


def size_clashes(sized):
    """{symbol: sorted defining objects} for every weak name of two sizes."""
    return {name: sorted(set().union(*by_size.values())) for name, by_size in sized.items() if len(by_size) > 1}


def plugin_size_clashes(start_set, start_sized, plugin_set, weak_of):
    """The weak names a plug-in's own objects define in another size than each
    other or than the start-up set (start_sized: its sized_definers_of)."""
    own = [obj for obj in plugin_set if obj not in start_set]
    sized = sized_definers_of(own, weak_of)
    for name, by_size in start_sized.items():
        if name in sized:
            for size, objects in by_size.items():
                sized[name].setdefault(size, set()).update(objects)
    return size_clashes(sized)


def plugin_clashes(start_set, start_names, plugin_set, symbols_of):
    """The clashes a plug-in brings: names its own objects define twice, or
    that they define again beside the start-up set (start_names: its
    definers_of)."""
    own = [obj for obj in plugin_set if obj not in start_set]
    found = clashes(own, symbols_of)
    for obj in own:
        for name in symbols_of(obj) & start_names.keys():
            found[name] = sorted(set(found.get(name, [])) | start_names[name] | {obj})
    return found


class Folder:
    """The ELF files of the program folder, read once each."""

    def __init__(self, folder):
        self.folder = folder
        self._symbols = {}
        self._weak = {}
        self._needed = {}
        self._symbolic = set()

    def path(self, name):
        return os.path.join(self.folder, name)

    def symbols(self, name):
        """The strong names the file defines."""
        self._read_symbols(name)
        return self._symbols[name]

    def weak(self, name):
        """{name: size} of the weak and unique names the file defines."""
        self._read_symbols(name)
        return self._weak[name]

    def _read_symbols(self, name):
        if name in self._symbols:
            return
        self._read_dynamic(name)
        table = "--syms" if is_program(self.path(name)) else "--dyn-syms"
        listing = run(["readelf", table, "--wide", self.path(name)])
        # A module linked -Bsymbolic keeps its own references on its own
        # definitions, as protected symbols do.
        symbolic = name in self._symbolic
        self._symbols[name] = set() if symbolic else strong_symbols(listing)
        self._weak[name] = {} if symbolic else weak_symbols(listing)

    def needed(self, name):
        self._read_dynamic(name)
        return self._needed[name]

    def _read_dynamic(self, name):
        if name in self._needed:
            return
        listing = run(["readelf", "--dynamic", "--wide", self.path(name)])
        entries = []
        for line in listing.splitlines():
            if "(NEEDED)" in line and "[" in line:
                entries.append(line[line.index("[") + 1:line.rindex("]")])
            if "(SYMBOLIC)" in line:
                self._symbolic.add(name)
        self._needed[name] = [entry for entry in entries if os.path.isfile(self.path(entry))]

    def closure(self, name):
        seen, todo = [], [name]
        while todo:
            obj = todo.pop()
            if obj in seen:
                continue
            seen.append(obj)
            todo.extend(self.needed(obj))
        return seen


def run(command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def is_program(path):
    # An executable ELF file has type EXEC, or DYN with an interpreter (PIE).
    header = run(["readelf", "--file-header", "--program-headers", "--wide", path])
    return "EXEC (Executable file)" in header or "INTERP" in header


def report(title, found):
    for name, objects in sorted(found.items()):
        print(f"{title}: {name} defined in {', '.join(objects)}")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", help="the program folder")
    parser.add_argument("--programs", nargs="+", required=True, help="file names of the programs")
    parser.add_argument("--plugins", nargs="*", default=[],
                        help="file names of the plug-ins, which any program may open")
    parser.add_argument("--libraries", nargs="*", default=[],
                        help="file names of the other libraries: those that no program links "
                             "are opened at run time, by any program")
    args = parser.parse_args(argv)
    folder = Folder(args.folder)
    start_sets = {program: folder.closure(program) for program in args.programs}
    linked = set().union(*start_sets.values())
    openings = args.plugins + [library for library in args.libraries if library not in linked]
    failed = False
    for program, start_set in start_sets.items():
        start_names = definers_of(start_set, folder.symbols)
        start_sized = sized_definers_of(start_set, folder.weak)
        found = {name: sorted(objs) for name, objs in start_names.items() if len(objs) > 1}
        found.update(size_clashes(start_sized))
        report(program, found)
        failed |= bool(found)
        for plugin in openings:
            if plugin in start_set:
                continue
            plugin_set = folder.closure(plugin)
            found = plugin_clashes(start_set, start_names, plugin_set, folder.symbols)
            found.update(plugin_size_clashes(start_set, start_sized, plugin_set, folder.weak))
            report(f"{program} opening {plugin}", found)
            failed |= bool(found)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
