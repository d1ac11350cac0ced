// The driver manager's own module: its resources and its place in the
// resource chain of the window classes.
#pragma once

#include "afx/CString.h"
#include "win32/types.h"

namespace mec {

HINSTANCE ownModule();
// A string of the driver manager's own string table; empty when missing.
CString ownString(UINT id);
// FALSE when the string is missing.
BOOL loadOwnString(UINT id, CString& text);

}  // namespace mec
