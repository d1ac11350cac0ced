// The size bounds a top-level window asks for with WM_GETMINMAXINFO.
#pragma once

#include <QSize>

#include "win32ui/window.h"

namespace win32::ui {

// The size clamped to the window's tracking bounds; a child is not bounded.
QSize boundedSize(HWND window, QSize size);

}  // namespace win32::ui
