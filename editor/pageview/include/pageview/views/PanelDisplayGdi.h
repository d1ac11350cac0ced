// The drawing objects of the panel window record: the brushes, pens and
// palette the panel's colours give, the line buffers and pattern brushes of
// panels that show their text through the panel font's bitmap, and the
// panel, scaled and touch-key fonts. The panel display model builds them
// whenever the panel model or its font changes; the page views and page
// objects draw with them. One set per process, like the record.
#pragma once

#include <array>

#include "pavimopageview_export.h"
#include "kernel/objects/PanelWindow.h"
#include "win32ui/gdi.h"
#include "win32ui/gdi_dib.h"

// Text size codes of the scaled fonts, in slot order.
inline constexpr std::array<int, 3> kScaledFontSizeCodes = {4, 2, 3};
// Entries of the palette of a palette device: the seven colours, then room
// for ten more.
inline constexpr int kPaletteDeviceEntries = 17;

struct PanelDisplayGdi {
    HBRUSH pageBackground = nullptr;  // ScreenBgrColor
    HBRUSH attribute = nullptr;       // AttributeColor
    // Bitmap-font display: diagonal-hatch and checkerboard brushes with
    // their bitmaps, two memory DCs and one colour and one monochrome line
    // of the panel's width.
    std::array<HBRUSH, 2> patternBrushes{};
    std::array<HBITMAP, 2> patternBitmaps{};
    std::array<HDC, 2> lineDcs{};
    HBITMAP colourLine = nullptr;
    HBITMAP monochromeLine = nullptr;
    HPEN gridPen = nullptr;       // GridColor
    HPEN touchGridPen = nullptr;  // TouchGridColor
    HPALETTE palette = nullptr;   // null when the panel needs none
    std::array<HFONT, kPanelFontSlots> fonts{};
    // Per font: whether scaled fonts exist, and the fonts for the text size
    // codes of kScaledFontSizeCodes (the base font itself without them).
    std::array<BOOL, kPanelFontSlots> scaledFontsMade{};
    std::array<std::array<HFONT, 3>, kPanelFontSlots> scaledFonts{};
    HFONT touchFont = nullptr;
    // The panel's text colour is darker than its background.
    BOOL foreColourDarker = FALSE;
};

PAVIMOPAGEVIEW_EXPORT PanelDisplayGdi& PanelGdi();

// The colour lookup of the page objects follows the record's colour table.
void UpdatePanelColorTables();
// The mean of the text colour's components is below the background's.
BOOL IsPanelForeColourDarker();
