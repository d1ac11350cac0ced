#!/usr/bin/env python3
"""Checks that a plug-in's dynamic symbol table defines exactly the names of
its export lists (one name a line, "#" comments), beside the linker's own
section markers."""
import subprocess
import sys

LINKER_MARKERS = {"__bss_start", "_edata", "_end", "_init", "_fini"}


def listed_names(export_lists):
    wanted = set()
    for export_list in export_lists:
        with open(export_list) as listing:
            wanted |= {line.strip() for line in listing if line.strip() and not line.startswith("#")}
    return wanted


def defined_names(nm_output):
    # Upper-case types are global symbols and "u" a unique global (a C++
    # template's static); a local one (lower case) binds nothing.
    return {fields[-1] for fields in (line.split() for line in nm_output.splitlines())
            if len(fields) >= 3 and (fields[1].isupper() or fields[1] == "u")} - LINKER_MARKERS


def main(module, *export_lists):
    wanted = listed_names(export_lists)
    output = subprocess.run(["nm", "-D", "--defined-only", module], check=True, capture_output=True, text=True).stdout
    defined = defined_names(output)
    extra, missing = sorted(defined - wanted), sorted(wanted - defined)
    for name in extra:
        print(f"not in the export list: {name}")
    for name in missing:
        print(f"listed but not exported: {name}")
    return 1 if extra or missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], *sys.argv[2:]))
