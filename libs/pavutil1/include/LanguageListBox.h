// The language list box of the language dialogs.
#pragma once

#include "p32pavutil1_export.h"
#include "win32/types.h"
#include "win32ui/window.h"

struct sPROJECT;

extern "C" {
// Adds one line per project language to the list box: the language's name as
// shown in the display language (an empty line for a language without a name).
P32PAVUTIL1_EXPORT void InitLangListBox(DWORD unused, HWND list, sPROJECT* project, int displayLanguage);
}
