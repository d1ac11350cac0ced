// The reserved area map (the panel I/O setting: reserved areas 5 and 6 and
// the connected modules of the area list) and the multi-page recipe groups.
#pragma once

#include "Image.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// An entry of the panel model's module table: its key, then the values of
// the input and the output area.
inline constexpr DWORD kAreaEntrySize = 4;

DWORD WriteAreaMap(sPROJECT& project, Image& image, DWORD cursor);
// Kept inside one page; its start after a move is the pass's element start.
DWORD WriteRecipeGroups(sPROJECT& project, Image& image, DWORD cursor);
// Before anything is written: every multi-page recipe group whose pages
// have different parameter-set counts is offered to be evened out to its
// greatest count (question 2400). Yes gives its pages that count in this
// pass only; false when the user refused.
bool EvenRecipeGroups(const sPROJECT& project);
// The module table entry of the key; null when none.
const BYTE* FindAreaEntry(const sPROJECT& project, WORD key);

}  // namespace saveget
