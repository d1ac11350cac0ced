// The parts of a text that holds several, split by one character.
#pragma once

#include "afx/CString.h"
#include "platform_afx_export.h"

// Part `index` of a text whose parts are split by `separator` (a document
// template's "\n"-separated strings, say). FALSE, and `part` empty, past the
// last part.
PLATFORM_AFX_EXPORT BOOL AfxExtractSubString(CString& part, const char* text, int index, char separator = '\n');
