// The table of distinct fonts of the touch objects: built from the project's
// touch records before the touch layer is written; objects then store the
// index of their font.
#pragma once

#include "FontRecords.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The table, or null when the project has no touch layer of version 3 or
// above or memory runs out.
const sLOGFONT16* BuildFontTable(const sPROJECT& project);
WORD FindFont(const sLOGFONT32& font);
WORD AddFont(const sLOGFONT32& font);
const sLOGFONT16* FontTable();
SHORT FontCount();
DWORD FontTableSize();
void ReleaseFontTable();
// Upload: the table inside the image, not copied and not freed.
void InstallFontTable(SHORT count, const sLOGFONT16* entries);
void ForgetFontTable();
// Entry `index` into out; false (out zeroed) past the installed count.
bool GetFont(WORD index, sLOGFONT16& out);

}  // namespace saveget
