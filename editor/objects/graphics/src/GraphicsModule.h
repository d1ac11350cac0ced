// The library's own resources.
#pragma once

#include "afx/CString.h"
#include "win32/types.h"
#include "win32ui/gdi.h"

class CPageViewBase;

namespace graphics {
CString OwnString(UINT id);
HINSTANCE OwnModule();
// A colour as the panel shows it: an index read in a palette mode, or a
// plain RGB value, rounded to 5-6-5 on 16-bit panels.
COLORREF ShownColour(int index, int mode);
COLORREF ShownRgb(DWORD rgb);
// FALSE, after the panel's message, when the shown page of a graphic panel
// already holds as many vector objects as the panel takes.
BOOL AcceptsAnotherVectorObject(CPageViewBase* view);
}
