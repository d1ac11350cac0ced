// What the "Pick Panel" dialog draws: the command buttons in the place the
// template marks for them, the column titles over the node list, and the
// node lines (a mode mark, then IP, MAC, hardware code and mode).
#pragma once

#include <array>
#include <string>

#include "panellink/NodeSelection.h"

struct HWND__;
using HWND = HWND__*;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

namespace panellink {

using NodeLineTexts = std::array<std::string, 4>;

// The texts of a node's columns; `mode` is the mode shown (2 and 3 while a
// switch is under way).
NodeLineTexts nodeLineTexts(const PanelNode& node, DWORD mode);
// The line's text as the list keeps it: the columns separated by tabs.
std::string nodeLineText(const NodeLineTexts& texts);

// Puts the command buttons where the template's place-holder is and hides it.
void createPickToolbar(HWND dialog);
// Puts the column titles over the node list.
void createColumnTitles(HWND dialog);

void measureNodeLine(MEASUREITEMSTRUCT& item);
void drawNodeLine(const DRAWITEMSTRUCT& item, DWORD mode, const NodeLineTexts& texts);

}  // namespace panellink
