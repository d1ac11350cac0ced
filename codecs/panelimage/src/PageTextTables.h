// The page text tables of kinds 1 and 2: one far pointer per page to its
// text block, pages with equal texts sharing one block.
#pragma once

#include "Image.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The offset after the table, or at most `cursor` when no page has a block of
// the kind. Kind 2 is written only for a project whose pages carry a second
// extension, and only behind a kind 1 table.
DWORD WritePageTextsKind1(sPROJECT& project, Image& image, DWORD cursor);
DWORD WritePageTextsKind2(sPROJECT& project, Image& image, DWORD cursor);

}  // namespace saveget
