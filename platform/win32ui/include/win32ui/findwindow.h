// Finding top-level windows by class and caption, in this process and in the
// suite's other programs of the same user, and posting to them.
//
// Each process that has a top-level window answers on a local socket in a
// folder of the user's own (mode 0700, checked before use): the others find
// its windows there and post messages to them. Only connections from the same
// user are served, and only messages from WM_USER on (registered ones by their
// name, since each process numbers its own) cross between processes, both
// parameters as numbers: a message that carries a pointer has no meaning in
// another process.
#pragma once

#include "win32/types.h"
#include "win32ui/window.h"

extern "C" {
// A null class or caption matches any. A window of another process comes back
// as a handle of this process that PostMessage carries over; the other calls
// do not take it.
HWND FindWindow(LPCSTR className, LPCSTR windowName);
}
