// The window scroll bars' side of the window objects (see win32ui/scrollbars.h).
#pragma once

#include <QSize>

#include "window_object.h"

namespace win32::ui {

// The client area's size: the window's widget less the bars it shows.
QSize clientSizeOf(const Window& window);
// Gives a window made with WS_HSCROLL or WS_VSCROLL its bars (range 0 to 100).
void attachCreationScrollBars(Window& window);
// The SB_ code of a Qt slider action, -1 for none.
int scrollCodeOfAction(int action);

}  // namespace win32::ui
