// Short texts drawn from pictures kept per font and text. Laying a text out
// costs more than the rest of a page picture's frame, and a frame draws the
// same few ruler numbers in every picture.
#pragma once

#include "rpproject_export.h"
#include "win32/types.h"
#include "win32ui/gdi.h"

namespace rpproject {

// What DrawText(dc, text, -1, &box, format) draws, pixel for pixel, with the
// DC's font, text and background colours and background mode. The first
// drawing of a text lays it out twice in a scratch picture, over black and
// over white: the pixels that come out the same in both are the text's, the
// ones left as they were are not, and only those two kinds make the picture
// that is kept. A text whose pixels depend on what is under them (smoothed
// glyphs in the transparent mode), and any text in a DC with another mapping
// mode than MM_TEXT, is drawn with DrawText every time. Answers DrawText's
// height.
RPPROJECT_EXPORT int drawKeptText(HDC dc, const char* text, const RECT& box, UINT format);

}  // namespace rpproject
