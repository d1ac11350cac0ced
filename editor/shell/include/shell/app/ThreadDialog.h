// Finding a dialog of the calling thread by its title, so that a command
// that shows a modeless dialog brings the open one forward instead of
// opening a second.
#pragma once

#include "pavimoshell_export.h"
#include "win32/types.h"
#include "win32ui/window.h"

// The dialog-class window whose title is the string (at most 63 characters),
// when it belongs to the calling thread; null otherwise.
PAVIMOSHELL_EXPORT HWND FindThreadDialog(UINT titleId);
