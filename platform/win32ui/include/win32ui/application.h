// The Qt side of the window layer: the application object and the GUI thread.
#pragma once

class QWidget;

#include <string>

#include "platform_win32ui_export.h"
#include "win32/types.h"

namespace win32 {

// Makes sure a QApplication exists (creating one when the host did not) and
// installs the Qt message-box presenter unless another one is in place. The
// thread that first calls it becomes the GUI thread when it creates the
// application. Window functions call it themselves.
PLATFORM_WIN32UI_EXPORT void ensureGuiApplication();

// True on the thread that owns the QApplication (or when none exists yet).
PLATFORM_WIN32UI_EXPORT bool isGuiThread();

// The widget behind a window, null for a stale handle. For code that has to
// meet Qt directly (layouts of the test driver, printing).
PLATFORM_WIN32UI_EXPORT QWidget* widgetOfWindow(HWND window);
// The window whose widget this is, null when it is none of ours.
PLATFORM_WIN32UI_EXPORT HWND windowOfWidget(const QWidget* widget);

// The text shown while the pointer rests on the window; empty for none.
PLATFORM_WIN32UI_EXPORT void setWindowToolTip(HWND window, LPCSTR text);
PLATFORM_WIN32UI_EXPORT std::string windowToolTip(HWND window);

}  // namespace win32
