// GetProject: the pass that rebuilds a project from an uploaded panel image.
#pragma once

#include "P32SAVEGET.h"
#include "win32/types.h"

namespace saveget {

// The new project's handle, or 0 when the image is refused.
HGLOBAL DecodeProjectImage(sPROJECTREF image, const void* callbacks, const BYTE* panelCapability);

}  // namespace saveget
