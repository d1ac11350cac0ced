// The pictures of a project imported from the older generation: 8-bit
// pictures drawn with the old 256-colour palette take the current one, and
// pictures are fitted to the panel's palettes for the panel firmware.
#pragma once

#include "pavimoshell_export.h"
#include "sBITMAPTABLE.h"
#include "win32/types.h"

// The old 256-colour palette is the level rule of the reduction table
// (draw::Reduction256Colours); it becomes the alternative set
// (draw::Alternative256Colours). Firmware from 4.50 on takes pictures
// reduced to the default table (draw::Default256Colours).

// One picture: the picture to use from now on (the given one, changed in
// place, or a new one; the given one is then the caller's to free). Without
// the editor's picture services a picture only takes the current palette.
HGLOBAL ConvertImageBitmap(HGLOBAL dib, int version);
// Converts every picture of the bitmap table for the panel firmware version
// (major x 100 + minor). A picture whose handle is missing or cannot be read
// stays as it is.
PAVIMOSHELL_EXPORT void ConvertImageBitmaps(sBITMAPTABLE& table, int version);
