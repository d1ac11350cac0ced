// The Windows C runtime's printf dialect, formatted in the C locale whatever
// the process locale is.
//
// Size prefixes: h (16-bit), hh (8-bit), l (32-bit, as long is on Windows),
// ll and I64 (64-bit), I32 (32-bit), I, z, t, j (pointer-sized here), L (a
// double, as long double is on Windows), w (wide). %s is a byte string, %S,
// %ls and %ws a UTF-16 string converted to the ANSI code page; %c a byte, %C
// and %lc a UTF-16 character. %p prints the pointer in upper-case hex padded
// to its full width. %n writes nothing (its argument is skipped). The '0' flag
// pads strings and characters with zeros, as the Windows runtime does.
// Floating point keeps the two-digit C99 exponent (1e+06) and "inf"/"nan".
// An unknown conversion is copied to the output as written and takes no argument.
#pragma once

#include <cstdarg>
#include <string>
#include "platform_afx_export.h"

namespace afx {

PLATFORM_AFX_EXPORT std::string formatWindowsPrintf(const char* format, va_list args);

} // namespace afx
