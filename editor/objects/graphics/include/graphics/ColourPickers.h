// What the General pages share for their colour pickers: the colour tables
// a panel offers and a picker put in the place of its placeholder.
#pragma once

#include <vector>

#include "mdutil/CCoolControls.h"

namespace graphics {

struct PickerColours {
    std::vector<ColourTableEntry> main;
    // The 256-colour set, offered beside the main colours; empty for none.
    std::vector<ColourTableEntry> extended;
};

// By the panel's depth: the monochrome pair, the 8 grey levels, or the 16
// panel colours, with the 256-colour set for objects in palette mode 2 on
// deeper panels.
PickerColours PanelPickerColours(int paletteMode);

// A picker in the place of its placeholder, which it hides, offering the
// colours; false when the page has no such placeholder.
bool PlacePicker(CWnd* page, CColourPicker& picker, UINT id, const PickerColours& colours);

}  // namespace graphics
