// The palettes of the panel that the project targets: the fixed colour
// tables of each panel colour depth, indexes and colours in both directions,
// nearest-colour search, the two colours of monochrome panels as the editor
// shows them and the display-colour indexes of the panel window. Colour
// values are 0x00BBGGRR; the fixed tables hold palette-relative values (0x02
// in the top byte), values built from display colours are plain.
// Comparisons use the low 24 bits. The current panel model comes from the
// data model's panel description. Process-wide state of the user-interface
// thread, without locks.
#pragma once

#include <array>
#include <span>

#include "pavimodrawcore_export.h"
#include "model/pages/PictureServices.h"
#include "modelservices/PanelPalette.h"
#include "win32/types.h"

namespace draw {

using model::ColourTable;

// Panel depths of the palette tables.
inline constexpr int kMonochromeBits = 1;
inline constexpr int kGreyBits = 3;
inline constexpr int kSixteenColourBits = 4;
inline constexpr int k256ColourBits = 8;

// Palette modes an object record names beside each colour index.
inline constexpr int kMode16Colours = model::kPalette16Colours;
inline constexpr int kModeMonochrome = model::kPaletteMonochrome;
inline constexpr int kMode256Colours = model::kPalette256Colours;
inline constexpr int kModeGrey = model::kPalette8Colours;

// The capability bit of a panel model whose 256 colours are its own fixed
// set rather than the default table.
inline constexpr WORD kAlternative256Capability = 0x400;

// Drawing colours that name an entry of the selected palette (the
// monochrome indexes while the editor draws through its own palette).
inline constexpr DWORD kPaletteIndexColour = 0x01000000;

// The fixed tables.
PAVIMODRAWCORE_EXPORT const ColourTable& PanelOrder16Colours();    // grey at 7, silver at 8
PAVIMODRAWCORE_EXPORT const ColourTable& WindowsOrder16Colours();  // silver at 7, grey at 8
PAVIMODRAWCORE_EXPORT const ColourTable& GreyLevels();             // 8 entries
PAVIMODRAWCORE_EXPORT const ColourTable& BlackAndWhite();
PAVIMODRAWCORE_EXPORT const ColourTable& Default256Colours();
PAVIMODRAWCORE_EXPORT const ColourTable& Alternative256Colours();
// The alternative set's level rule without its eight standard colours:
// pictures reduced elsewhere to that rule carry it.
PAVIMODRAWCORE_EXPORT const ColourTable& Reduction256Colours();
// The table the vector pictures of older 256-colour panels were written in.
const ColourTable& Compatibility256Colours();
// The two 256-colour sets laid out for the colour boxes: 16 rows of 16,
// row by row. A column gives the green level (column / 2) and which red
// level of the row's red pair it takes; a row gives the red pair and the
// blue level. The alternative set's box moves its standard colours to
// places of their own.
PAVIMODRAWCORE_EXPORT const ColourTable& PanelColors256Box();     // the colours of Default256Colours
PAVIMODRAWCORE_EXPORT const ColourTable& PanelColors332StdBox();  // the colours of Alternative256Colours
// The alternative set on a panel model that asks for it, else the default.
PAVIMODRAWCORE_EXPORT const ColourTable& Current256Colours();

// The table of a depth: 8 the current 256 colours, 3 the grey levels, 1 the
// monochrome pair, anything else the 16 colours in panel order (variant 0)
// or in Windows order (variant 1).
PAVIMODRAWCORE_EXPORT ColourTable GetPaletteTable(int bits, int variant);
// The table of a palette mode: 16 colours, the monochrome pair, the default
// 256 colours (whatever the panel model), the grey levels; empty for any
// other mode.
ColourTable GetPaletteTableForMode(int mode);

// Index of the entry nearest by |dr| + |dg| + |db|, the lowest on a tie;
// -1 for an empty table.
PAVIMODRAWCORE_EXPORT int FindNearestColorIndex(DWORD colour, std::span<const DWORD> table);
// That entry; the colour itself when there is none.
PAVIMODRAWCORE_EXPORT DWORD FindNearestColor(DWORD colour, std::span<const DWORD> table);
PAVIMODRAWCORE_EXPORT DWORD NearestPaletteColor(DWORD colour, int mode);
int GetNearest16ColorIndex(DWORD colour);
int GetNearestGreyIndex(DWORD colour);

// The colour of an index read in a palette mode; -1 (kNoColour) for an
// index outside the mode's table. Modes other than the four give the
// 16-colour entry nearest to the current 256-colour entry above index 15.
PAVIMODRAWCORE_EXPORT LONG GetPaletteColor(int index, int mode);
// A plain colour: monochrome indexes (and every index on a monochrome
// panel) show display colour 0 for index 0 and display colour 4 otherwise.
PAVIMODRAWCORE_EXPORT DWORD GetPanelColorRGB(int index, int mode);
DWORD GetMonoDrawColor(int index);
// The colour page objects draw an index with.
PAVIMODRAWCORE_EXPORT DWORD GetDrawColor(int index, int mode);
PAVIMODRAWCORE_EXPORT DWORD GetPanelBlack();
PAVIMODRAWCORE_EXPORT DWORD GetPanelWhite();
PAVIMODRAWCORE_EXPORT DWORD GetPanelLightGray();
PAVIMODRAWCORE_EXPORT DWORD GetPanelDarkGray();
// On a monochrome panel the other of its two colours; on a colour panel the
// colour itself.
PAVIMODRAWCORE_EXPORT DWORD GetContrastingMonoColor(DWORD colour);
// The compatibility table's colour for a colour of the current 256-colour
// table (count 256); any other count leaves the colour alone.
PAVIMODRAWCORE_EXPORT DWORD GetCompatPaletteColor(DWORD colour, int count);

// The index of a colour in a mode's table: the first exact match, else the
// nearest entry of the kept palette, else 0.
PAVIMODRAWCORE_EXPORT int GetPaletteIndex(DWORD colour, int mode);
// The mode an image of `bits` bits a pixel is shown in on the current panel.
PAVIMODRAWCORE_EXPORT int GetPaletteModeForDepth(int bits);

// The current panel: whether it shows colours, its depth (1 for monochrome
// panels) and whether it carries the alternative 256-colour set.
PAVIMODRAWCORE_EXPORT bool PanelHasColour();
PAVIMODRAWCORE_EXPORT int PanelColourBits();
PAVIMODRAWCORE_EXPORT bool PanelUsesAlternative256();

// Display colours 0 to 6 of the editor's panel window (plain values);
// colours 0 and 4 are what a monochrome panel shows. Setting them
// recomputes the run-time tables.
PAVIMODRAWCORE_EXPORT void SetDisplayColours(const std::array<DWORD, 7>& colours);
PAVIMODRAWCORE_EXPORT DWORD DisplayColour(int k);
// Recomputes the display-colour indexes and the monochrome pair from the
// display colours and the current panel model.
PAVIMODRAWCORE_EXPORT void UpdatePanelColorTables();
// The palette index that stands for display colour k on the current panel.
PAVIMODRAWCORE_EXPORT int DisplayColourIndex(int k);
// The two colours of a monochrome panel as the editor shows them.
PAVIMODRAWCORE_EXPORT std::array<DWORD, 2> MonochromePair();
// Display colour 0 is brighter than display colour 4 (light text on a dark
// panel is drawn the other way round).
PAVIMODRAWCORE_EXPORT bool IsBrightDisplay();

// The palette the panel display model keeps for drawing (empty: none); exact
// misses of GetPaletteIndex take its nearest entry.
PAVIMODRAWCORE_EXPORT void SetKeptPalette(std::span<const DWORD> colours);
// On while the screen is a palette device and the editor draws through its
// own palette.
PAVIMODRAWCORE_EXPORT void SetPaletteDrawing(bool on);
bool IsPaletteDrawing();

// The palettes as the data model reads them.
class PanelPaletteService : public model::PanelPalette {
public:
    LONG GetPaletteColor(int index, int paletteKind) const override;
    int GetPaletteIndex(LONG colour, int paletteKind) const override;
    int DefaultBackgroundIndex() const override;
    int DefaultForegroundIndex() const override;
};

// Installs the process's one instance as the data model's panel palettes.
PAVIMODRAWCORE_EXPORT void InstallPanelPalette();

}  // namespace draw
