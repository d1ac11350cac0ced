// Packed device-independent bitmaps in and out of pictures.
//
// A DIB from outside (a clipboard block, a file) is hostile input: every size
// and offset is checked against the bytes given, and a damaged DIB gives a
// null picture.
#pragma once

#include <cstddef>
#include <vector>

#include "imaging/Picture.h"
#include "win32/types.h"

#include "platform_imaging_export.h"

namespace imaging {

// Info headers (40 bytes and the longer ones) and core headers (12 bytes),
// 1, 4, 8, 16, 24 and 32 bits, uncompressed or with bit fields.
PLATFORM_IMAGING_EXPORT Picture fromPackedDib(const BYTE* data, std::size_t size);
PLATFORM_IMAGING_EXPORT Picture fromDibHandle(HGLOBAL dib);

// A 40-byte info header, the colour table and the rows. Pictures of 1 to 8
// bits are stored at 1, 4 or 8 bits with their colour table, true colour at
// 24 bits. Empty for a null picture.
PLATFORM_IMAGING_EXPORT std::vector<BYTE> toPackedDib(const Picture& picture);
// The same in a new movable global block that the caller owns; 0 on failure.
PLATFORM_IMAGING_EXPORT HGLOBAL toDibHandle(const Picture& picture);

// The DIB depth a picture depth is stored at: 1, 4, 8 or 24.
PLATFORM_IMAGING_EXPORT int dibBitsFor(int bits);

}  // namespace imaging
