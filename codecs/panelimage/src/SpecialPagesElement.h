// The special pages element: the eight special pages of fixed kinds and the
// shared page, each with its position values, setting bytes and text blocks.
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The offset after the element (its text blocks included), or at most
// `cursor` when the project has no special pages. With several languages
// whose row values differ, a notice follows the element.
DWORD EncodeSpecialPages(sPROJECT& project, Image& image, DWORD cursor);

// Upload: the element at `element` into a new special-page block of the
// project (and each language's special-page entries). 1, or 0 when a block
// cannot be allocated.
int DecodeSpecialPages(sPROJECT& project, const ImageView& image, DWORD element);

}  // namespace saveget
