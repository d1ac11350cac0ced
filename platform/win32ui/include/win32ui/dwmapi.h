// What the desktop's window manager draws around a top-level window. A
// window's rectangle here is its client area (with its menu bar); the frame
// and caption the desktop adds lie outside it, and the desktop keeps them on
// the screen, moving a window placed so that they would not fit.
#pragma once

#include <cstdint>

#include "platform_win32ui_export.h"
#include "win32/types.h"

using HRESULT = std::int32_t;

#define DWMWA_EXTENDED_FRAME_BOUNDS 9

extern "C" {
// DWMWA_EXTENDED_FRAME_BOUNDS fills the RECT at `value` with the window's
// rectangle and the desktop's frame around it, in screen coordinates: the
// window's own frame once the desktop told it, else the widest frame of the
// program's framed windows (none for a window without a caption). 0 (S_OK),
// or a negative value for another attribute, a wrong size or no window.
PLATFORM_WIN32UI_EXPORT HRESULT DwmGetWindowAttribute(HWND window, DWORD attribute, PVOID value, DWORD size);
}
