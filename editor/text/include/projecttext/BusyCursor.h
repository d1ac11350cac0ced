// The animated busy cursor the document shows while a project opens.
#pragma once

#include "pavimotext_export.h"
#include "win32ui/window.h"

namespace text {

// The busy cursor's resource id, of type "ANICURSORS".
constexpr UINT kBusyCursorId = 482;

// A cursor made from the program's "ANICURSORS" resource of that id; null
// when there is none or it is no animated cursor.
PAVIMOTEXT_EXPORT HCURSOR LoadAnimatedCursor(UINT id);

}  // namespace text
