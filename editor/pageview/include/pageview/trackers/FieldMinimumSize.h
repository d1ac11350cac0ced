// The smallest size a resized data field may take: a numeric, message text,
// time, recipe menu or date field must stay at least as wide and as high as
// the text "9" drawn in its own font with one pixel of extra spacing. The
// font's metrics come from the field kind host; without them nothing is
// refused.
#pragma once

#include "modelservices/Geometry.h"

class CObDataChunk;

// False when the chunk is such a field and the rectangle is narrower or
// lower than its "9"; true for every other chunk.
bool FieldKeepsMinimumSize(const CObDataChunk& chunk, const model::Rect& rect);
