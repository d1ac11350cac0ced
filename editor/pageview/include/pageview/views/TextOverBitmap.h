// On character panels a static text that comes to lie over a bitmap (or a
// bitmap dropped over a static text) must let the bitmap show through: the
// text's background is made transparent when the drag lands.
#pragma once

#include <vector>

#include "pavimopageview_export.h"
#include "modelservices/Geometry.h"
#include "kernel/objects/PavOb.h"

// The background mode of a text whose background is not painted.
inline constexpr BYTE DRAW_MODE_TRANSPARENT = 2;

// The static text whose background must go when `moved` stands at `rect`:
// a static text of the page meeting a moved bitmap, or the moved static text
// itself when it meets a bitmap; null when none.
PAVIMOPAGEVIEW_EXPORT CObDataChunk* FindTextOverBitmap(const std::vector<CPavOb*>& pageObjects, const model::Rect& rect,
                                                       CObDataChunk& moved);
