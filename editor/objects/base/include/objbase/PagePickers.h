// The colour pickers of the object pages: a picker takes the place of a
// placeholder control of the page's template, and its table names every
// colour "R r G g B b".
#pragma once

#include <vector>

#include "pavimoobjectbase_export.h"
#include "mdutil/CCoolControls.h"
#include "model/pages/PictureServices.h"

class CWnd;

std::vector<ColourTableEntry> ColourEntriesOf(const model::ColourTable& table);
// Creates the picker (flat) over the placeholder, which is hidden and loses
// its id; false when the page has no such placeholder or the picker fails.
PAVIMOOBJECTBASE_EXPORT bool PlaceColourPicker(CWnd* page, CColourPicker& picker, UINT placeholderId);

struct PickerColours {
    std::vector<ColourTableEntry> main;
    // The 256-colour set, offered beside the main colours; empty for none.
    std::vector<ColourTableEntry> extended;
};

// By the panel's depth: the monochrome pair, the 8 grey levels, or the 16
// panel colours, with the 256-colour set for objects in palette mode 2 on
// deeper panels.
PAVIMOOBJECTBASE_EXPORT PickerColours PanelPickerColours(int paletteMode);

// PlaceColourPicker, then the picker offers the colours.
PAVIMOOBJECTBASE_EXPORT bool PlaceColourPicker(CWnd* page, CColourPicker& picker, UINT placeholderId,
                                               const PickerColours& colours);
