// The size bounds a top-level window asks for with WM_GETMINMAXINFO, and
// what its frame lets the person do with its size.
#pragma once

#include <QSize>
#include <QtCore/qnamespace.h>

#include "win32ui/window.h"

namespace win32::ui {

struct Window;

// The size clamped to the window's tracking bounds; a child is not bounded.
QSize boundedSize(HWND window, QSize size);

// Windows draws a captioned top-level window without a sizing border or a
// maximise box with no sizing edge and no maximise button: it keeps the size
// the program gives it. The window manager is told so (its smallest and
// largest size are that size); the program's own moves, ShowWindow's
// maximise and a style change still size it. A free window is left alone.
void keepSizeAsGiven(Window& window, QSize size);
void keepSizeAsGiven(Window& window);
// Lifts the fixed size (the window is maximised, or leaves its frame).
void releaseGivenSize(Window& window);
// The caption buttons a captioned top-level window's style names; the close
// button always, as a window manager's close is WM_CLOSE.
Qt::WindowFlags captionButtons(DWORD style);
// Tells the window manager of a changed style: caption buttons and size.
void applyFrameStyle(Window& window);

}  // namespace win32::ui
