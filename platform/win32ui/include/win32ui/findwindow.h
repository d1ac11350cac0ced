// Finding top-level windows by class and caption, in this process and in the
// suite's other programs of the same user, and posting to them.
//
// Each process that has a top-level window answers on a local socket in a
// folder of the user's own (mode 0700, checked before use): the others find
// its windows there and post messages to them. Only connections from the same
// user are served, and only messages from WM_USER on (registered ones by their
// name, since each process numbers its own) cross between processes, both
// parameters as numbers: a message that carries a pointer has no meaning in
// another process. A command without a control handle (notification 0,
// lParam 0: what an accelerator sends) crosses too, so that one program can
// press a button of another's dialog by its id; the other process takes it
// only while that control is shown and enabled.
#pragma once

#include "platform_win32ui_export.h"
#include "win32/types.h"
#include "win32ui/window.h"

extern "C" {
// A null class or caption matches any. A window of another process comes back
// as a handle of this process that PostMessage carries over; the other calls
// do not take it.
PLATFORM_WIN32UI_EXPORT HWND FindWindow(LPCSTR className, LPCSTR windowName);
// The same among the other processes' windows only. It never asks this
// process's own windows, so a worker thread may look while the GUI thread
// is busy (a test answering the dialog of a program its GUI thread waits for).
PLATFORM_WIN32UI_EXPORT HWND FindWindowOfOtherProcesses(LPCSTR className, LPCSTR windowName);
}
