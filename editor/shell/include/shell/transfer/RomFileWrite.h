// The checks of an image written for the panel and the ROM file a save
// under the ROM extension writes.
#pragma once

#include <string>

#include "pavimoshell_export.h"
#include "win32/types.h"

class CPageVector;
class CTouchCellData;

// A touch cell drawn in the fixed font that is no taller than one
// character cell (of that height): the panel cannot show it.
bool IsTooLowFixedFontCell(const CTouchCellData& cell, int cellHeight);
// FALSE when some page holds such a cell other than a time box; shows nothing.
BOOL CheckTouchCellHeights(const CPageVector& pages);
// The ROM file of a save target: the target when it can be read; else,
// when a folder of that name exists or can be made, the file of the
// target's name inside it; else the target.
PAVIMOSHELL_EXPORT std::string RomFileOfSaveTarget(const std::string& target);
