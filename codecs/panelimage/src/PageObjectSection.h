// The page object section of versions 1 and 2: the project's page object
// table with its object lists of 28-byte records, 16 bytes each in the image.
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The section of a version 1-2 table at `cursor`; the offset after it, or at
// most `cursor` when the project has none of that version. An object whose
// box words cannot be right marks the pass's data as wrong.
DWORD WritePageObjectSection(sPROJECT& project, Image& image, DWORD cursor);

// Upload: the section at `element`; 1 when nothing was decoded.
int DecodePageObjectSection(sPROJECT& project, const ImageView& image, DWORD element);

}  // namespace saveget
