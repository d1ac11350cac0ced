// The owner the class library gives a modal window.
#pragma once

#include "win32ui/window.h"

namespace afxui {

// The owner of a modal window whose parent is `parent`: that window's
// top-level window; with none, the main window's last active popup (for a
// caller on the GUI thread, which owns the main window).
HWND modalOwner(HWND parent);

}  // namespace afxui
