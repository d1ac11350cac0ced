// Upload: the page object section of versions 0 to 2, the project's page
// object table with its object lists of 28-byte records.
#pragma once

#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The section at `element`; 1 when nothing was decoded.
int DecodePageObjectSection(sPROJECT& project, const ImageView& image, DWORD element);

}  // namespace saveget
