// What the custom controls share: the procedures of the system classes they
// build on, and the exclusive-or focus frame drawn on a parent's surface.
#pragma once

#include "win32ui/window.h"

namespace pavutil1 {

// The procedures of the system edit, button and static classes, kept when
// the library was loaded; the controls forward what they do not handle.
WNDPROC systemEditProcedure();
WNDPROC systemButtonProcedure();
WNDPROC systemStaticProcedure();
LRESULT forwardTo(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window's rectangle in its parent's client coordinates.
RECT rectInParent(HWND window);
// Toggles a dotted focus rectangle on the parent's surface (drawing it twice
// removes it).
void toggleFocusFrame(HWND parent, const RECT& frame);

}  // namespace pavutil1
