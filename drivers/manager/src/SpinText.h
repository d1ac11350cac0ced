// Reading what the user typed into a spin-edit box, and the driver
// manager's own texts.
#pragma once

#include "afx/CString.h"
#include "win32/types.h"

namespace mec {

// The decimal number at the start of the text (after blanks; a fraction is
// allowed), read in the C locale; 0 when there is none.
double leadingNumber(const CString& text);
// The whole part of a number, kept within the int range.
int wholePart(double value);
// True when the text contains any of the letters.
bool containsAnyOf(const CString& text, const CString& letters);
// A string of the driver manager's own string table; the fallback when it
// is missing.
CString ownString(UINT id, const char* fallback);

}  // namespace mec
