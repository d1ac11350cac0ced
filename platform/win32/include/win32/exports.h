// Exports by ordinal. A module that others bind by number lists its ordinals
// once, with the symbol each one names; GetProcAddress(module,
// MAKEINTRESOURCE(n)) reads this table. Class members are listed under their
// mangled names, so hosts can bind them by number as well.
//
//   WIN32_ORDINAL_TABLE(
//       {2, "CheckStringIn"},
//       {3, "CheckIndexIn"})
#pragma once

#include "win32/types.h"

struct Win32OrdinalEntry {
    WORD ordinal;
    const char* symbol;
};

#define WIN32_EXPORT extern "C" __attribute__((visibility("default")))

// The table's symbol name, looked up in each module.
#define WIN32_ORDINAL_TABLE_SYMBOL "Win32OrdinalTable"

// Every module defines a table of the same name. Protected visibility keeps
// each module's own references on its own table (a program that links two
// such libraries must not see one table through the other), while the table
// stays exported for GetProcAddress.
#define WIN32_ORDINAL_TABLE(...)                                                           \
    extern "C" __attribute__((visibility("protected"))) const Win32OrdinalEntry           \
        Win32OrdinalTable[] = {__VA_ARGS__, {0, nullptr}};
