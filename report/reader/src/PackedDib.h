// Pictures of the project image (packed DIBs in their blocks) stretched into
// a device context. The picture's block is never changed: a monochrome panel
// gets a copy whose first two colours are its display colours.
#pragma once

#include <span>

#include "win32/types.h"
#include "win32ui/gdi.h"

namespace rpproject {

// False when the bytes hold no valid DIB (nothing is drawn then).
bool stretchPackedDib(HDC dc, const RECT& destination, std::span<const BYTE> dib, bool coloured,
                      COLORREF monoColour0, COLORREF monoColour1);
bool packedDibSize(std::span<const BYTE> dib, int& width, int& height);

}  // namespace rpproject
