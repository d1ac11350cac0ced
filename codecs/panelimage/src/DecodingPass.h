// GetProject: the pass that rebuilds a project from an uploaded panel image.
#pragma once

#include <span>

#include "P32SAVEGET.h"
#include "win32/types.h"

namespace saveget {

// The new project's handle, or 0 when the image is refused.
HGLOBAL DecodeProjectImage(sPROJECTREF image, const void* callbacks, const BYTE* panelCapability);

// The block checksums of the image: true when every whole block before the
// end pointer matches its sum (an image whose end pointer lies below one
// block has none to test).
bool ImageChecksumsMatch(std::span<const BYTE> image);

}  // namespace saveget
