// The dialog keys of a top-level dialog or sheet in the framework's message
// filter, as its message pump gives them to IsDialogMessage.
#pragma once

#include "win32ui/windows.h"

namespace afxui {

// A key message for the dialog or one of its controls goes through
// IsDialogMessage (Tab, Return, Esc, arrows, mnemonics); true when it did.
// A page or form (a child dialog) leaves it to the window it lies in.
bool preTranslateDialogKey(HWND dialog, MSG* message);

}  // namespace afxui
