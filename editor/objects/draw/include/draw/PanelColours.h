// The palettes of the panel that the project targets: the fixed colour
// tables of each panel colour depth, the two colours of monochrome panels
// as the editor shows them, and nearest-colour search. Colour values are
// 0x00BBGGRR; the fixed tables hold palette-relative values (0x02 in the top
// byte), values built from display colours are plain. Comparisons use the
// low 24 bits. The current panel model comes from the data model's panel
// description.
#pragma once

#include <array>
#include <span>

#include "model/services/PictureServices.h"
#include "win32/types.h"

namespace draw {

using model::ColourTable;

// Panel depths of the palette tables.
inline constexpr int kMonochromeBits = 1;
inline constexpr int kGreyBits = 3;
inline constexpr int kSixteenColourBits = 4;
inline constexpr int k256ColourBits = 8;

// The capability bit of a panel model whose 256 colours are its own fixed
// set rather than the default table.
inline constexpr WORD kAlternative256Capability = 0x400;

// The fixed tables.
const ColourTable& PanelOrder16Colours();    // grey at 7, silver at 8
const ColourTable& WindowsOrder16Colours();  // silver at 7, grey at 8
const ColourTable& GreyLevels();             // 8 entries
const ColourTable& BlackAndWhite();
const ColourTable& Default256Colours();
const ColourTable& Alternative256Colours();
// The alternative set's level rule without its eight standard colours:
// pictures reduced elsewhere to that rule carry it.
const ColourTable& Reduction256Colours();
// The alternative set on a panel model that asks for it, else the default.
const ColourTable& Current256Colours();

// The table of a depth: 8 the current 256 colours, 3 the grey levels, 1 the
// monochrome pair, anything else the 16 colours in panel order (variant 0)
// or in Windows order (variant 1).
ColourTable GetPaletteTable(int bits, int variant);

// Index of the entry nearest by |dr| + |dg| + |db|, the lowest on a tie;
// -1 for an empty table.
int FindNearestColorIndex(DWORD colour, std::span<const DWORD> table);

// The current panel: whether it shows colours, its depth (1 for monochrome
// panels) and whether it carries the alternative 256-colour set.
bool PanelHasColour();
int PanelColourBits();
bool PanelUsesAlternative256();

// Display colours 0 to 6 of the editor's panel window (plain values);
// colours 0 and 4 are what a monochrome panel shows. Setting them
// recomputes the monochrome pair and the brightness flag.
void SetDisplayColours(const std::array<DWORD, 7>& colours);
// The two colours of a monochrome panel as the editor shows them.
std::array<DWORD, 2> MonochromePair();
// Display colour 0 is brighter than display colour 4 (light text on a dark
// panel is drawn the other way round).
bool IsBrightDisplay();

}  // namespace draw
