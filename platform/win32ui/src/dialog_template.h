// Dialog templates in their binary forms (DIALOG and DIALOGEX), read into a
// plain description. The reader trusts nothing: every field is checked against
// the end of the data, and a damaged template gives nullopt.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win32/types.h"

namespace win32::ui {

// A name that is a number (an ordinal or a class atom) or a text.
struct NameOrNumber {
    WORD number = 0;
    std::string text;  // in the ANSI code page
    bool isNumber() const { return text.empty() && number != 0; }
    bool empty() const { return text.empty() && number == 0; }
};

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    NameOrNumber className;
    NameOrNumber title;
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    NameOrNumber menu;
    NameOrNumber className;
    std::string title;
    bool hasFont = false;
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::string face;
    std::vector<DialogItemTemplate> items;
};

std::optional<DialogTemplate> parseDialogTemplate(std::span<const BYTE> bytes);

}  // namespace win32::ui
