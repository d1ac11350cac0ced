// For tests: the menu bar as the screen shows it, which can differ from the
// menu's own item states when the toolkit changes them behind its back.
#pragma once

#include <vector>

#include "platform_win32ui_export.h"
#include "win32/types.h"

namespace win32 {

// Whether each item of the window's menu bar, as the bar on the screen shows
// it (separators left out), can be opened or chosen.
PLATFORM_WIN32UI_EXPORT std::vector<bool> menuBarShownEnabled(HWND window);

}  // namespace win32
