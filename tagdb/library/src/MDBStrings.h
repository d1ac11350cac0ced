// The library's own texts and message boxes.
#pragma once

#include "afx/CString.h"
#include "win32/types.h"

namespace mdb {

// A string of the library's string table ("" when it has none).
CString loadString(UINT id);
// The string formatted with one text argument.
CString formatString(UINT id, const CString& argument);
// Shows a message box as the library's dialogs do; returns the button pressed.
int showMessage(const CString& text, UINT type);

}  // namespace mdb
