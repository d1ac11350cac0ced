// What the "Pick Panel" dialog shows: the toolbar in the place the template
// marks for it, the node list's columns and mode images, and the texts of a
// node's columns.
#pragma once

#include <array>
#include <string>

#include "panellink/NodeSelection.h"

struct HWND__;
using HWND = HWND__*;
struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;

namespace panellink {

using NodeLineTexts = std::array<std::string, 4>;

// The texts of a node's columns; `mode` is the mode shown (2 and 3 while a
// switch is under way).
NodeLineTexts nodeLineTexts(const PanelNode& node, DWORD mode);

// Makes the toolbar from resource 3007 where the place-holder is, and hides
// the place-holder. Null when the resource is missing.
HWND createPickToolbar(HWND dialog);
// The node list's columns, extended styles and mode images; returns the image
// list, which the dialog owns.
HIMAGELIST setUpNodeList(HWND list);

}  // namespace panellink
