// Dialog templates in memory: reading the head of one from the resources and
// writing a simple one for windows the class library lays out itself.
#pragma once

#include <string>
#include <vector>

#include "win32ui/windows.h"

namespace afxui {

struct TemplateHead {
    bool extended = false;
    std::size_t styleOffset = 0;
    std::size_t exStyleOffset = 0;
    DWORD style = 0;
    short cx = 0;
    short cy = 0;
    std::string caption;
};

// The head of a template; false for bytes too short or damaged.
bool readTemplateHead(const std::vector<BYTE>& bytes, TemplateHead& head);

// The template of a dialog resource of the resource chain; empty when none.
std::vector<BYTE> loadTemplate(LPCSTR name, HINSTANCE* module);

struct TemplateItem {
    DWORD style;
    short x, y, cx, cy;
    WORD id;
    std::string className;  // "Button" and the like, or a registered class
    std::string text;
};

// A DIALOG template with the dialog font "MS Sans Serif" 8.
std::vector<BYTE> buildTemplate(DWORD style, DWORD exStyle, short cx, short cy, const std::string& caption,
                                const std::vector<TemplateItem>& items);

}  // namespace afxui
