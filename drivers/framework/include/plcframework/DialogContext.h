// The context record (setup record, field-dialog context, alarm context) that
// every dialog of the framework keeps in its user data slot for its life.
#pragma once

#include "win32/types.h"

namespace plc {

// Stores the context in the dialog's user slot and returns 0; a caller's
// WM_INITDIALOG handler ends the dialog with 0 when this is not 0.
int SetDlgContext(HWND dialog, void* context);

// The stored context; null when none was stored (handlers then ignore the
// message) or the window is gone.
void* GetDlgContext(HWND dialog);

}  // namespace plc
