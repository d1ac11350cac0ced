// Placing dialog windows: centring on the screen, and folding a dialog to a
// marker control (the "More >>" / "Less <<" buttons of the plug-in dialogs).
#pragma once

#include <string>

#include "p32pavutil1_export.h"
#include "p32pavutil1windows_export.h"
#include "win32/types.h"
#include "win32ui/window.h"

extern "C" {
// Centres the window on the screen with its left edge on a multiple of 8
// pixels, keeping its size; the result of moving it.
P32PAVUTIL1_EXPORT BOOL CenterDialogBox(HWND window);
// Cuts the dialog's right edge (horizontal non-zero) or bottom edge just past
// the marker control, re-centres it, and when a button is given ends its text
// with "<<" (folded non-zero) or ">>". 0 when the marker does not exist.
P32PAVUTIL1_EXPORT BOOL XDialogFold(HWND dialog, int markerId, BOOL horizontal, BOOL folded, HWND button);
}

namespace pavutil1 {

// The button text for a folded (or unfolded) dialog: the first run of the
// text without '<' or '>', then "<<" or ">>".
P32PAVUTIL1WINDOWS_EXPORT std::string foldButtonText(const std::string& text, bool folded);

}  // namespace pavutil1
