// The writer runs behind SaveProject (kind 0 or 2 files of the project's
// pictures) and the two table-file exports (kind 1). Each builds the whole
// file in one block whose handle goes to the caller's data handle; the result
// is the file size, or 0 with the data handle cleared.
#pragma once

#include "sGFXPARAMS.h"
#include "win32/types.h"

namespace xsg {

inline constexpr unsigned kCodedPictureBudget = 1157;

DWORD EncodeGraphics(const sGFXPARAMS& params);

enum class TableFile { TrueTypeBitmaps, AlarmIcons };
DWORD EncodeTableFile(const sGFXPARAMS& params, TableFile which);

// Entries of the display's palette; the panel's 256-colour map is applied
// only when it is 256. Displays here have no palette.
DWORD displayPaletteSize();

}  // namespace xsg
