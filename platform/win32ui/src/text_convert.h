// Texts are bytes in the ANSI code page; Qt wants UTF-16. These convert where
// the two meet, with the code page given (CP_ACP unless a font says otherwise).
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "win32/codepage.h"

namespace win32::ui {

QString toQString(std::string_view bytes, UINT codePage = CP_ACP);
std::string fromQString(const QString& text, UINT codePage = CP_ACP);
// Copies a text into a caller's buffer the Windows way: at most size-1 bytes
// and the terminator; returns the bytes copied (0 for no buffer).
int copyToBuffer(std::string_view text, char* buffer, int size);
// The text of a LPCSTR that may be null.
inline std::string textOf(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace win32::ui
