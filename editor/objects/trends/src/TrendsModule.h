// The library's own resources.
#pragma once

#include <cstdio>
#include <string>

#include "afx/CString.h"
#include "win32/types.h"

class CWnd;

namespace trends {
CString OwnString(UINT id);
// A text of the library with its numbers put in (the library's own
// formats, never a user's text).
template <class... Numbers>
std::string OwnStringWith(UINT id, Numbers... numbers) {
    const CString format = OwnString(id);
    char text[512];
    std::snprintf(text, sizeof text, format.GetString(), numbers...);
    return text;
}
// The text of a dialog control.
std::string ControlText(const CWnd* parent, int id);
// A message box over the window with one of the library's texts.
int ShowOwnMessage(CWnd* owner, const std::string& text, UINT type);
}  // namespace trends
