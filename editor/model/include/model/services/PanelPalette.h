// What the data model reads of the current panel's palettes: colour values
// of palette indexes and the index that best matches a colour, for each
// palette kind an object record can name (its paletteKind byte). The editor
// installs the palettes of the current panel model.
#pragma once

#include "win32/types.h"

namespace model {

// paletteKind values of an object record.
inline constexpr BYTE kPalette16Colours = 0;
inline constexpr BYTE kPaletteMonochrome = 1;
inline constexpr BYTE kPalette256Colours = 2;
inline constexpr BYTE kPalette8Colours = 4;

// A colour value 0x00BBGGRR; kNoColour where a colour is absent.
inline constexpr LONG kNoColour = -1;
// Black as a palette-relative colour value (the panel's black on colour
// panels).
inline constexpr LONG kPaletteRelativeBlack = 0x02000000;

class PanelPalette {
public:
    virtual ~PanelPalette() = default;

    // The colour of an index in the palette of a kind; kNoColour when the
    // palette has no such index.
    virtual LONG GetPaletteColor(int index, int paletteKind) const = 0;
    // The index of an exact match in the palette of a kind, else the index
    // of the nearest colour.
    virtual int GetPaletteIndex(LONG colour, int paletteKind) const = 0;
    // The palette indexes a blank text cell takes.
    virtual int DefaultBackgroundIndex() const { return 0; }
    virtual int DefaultForegroundIndex() const { return 15; }
    // The editor's inverse-display setting (monochrome glyphs drawn light
    // on dark).
    virtual bool InverseDisplay() const { return false; }
    // The two colours of a monochrome panel: background and foreground.
    virtual LONG MonochromeBackground() const { return GetPaletteColor(0, kPaletteMonochrome); }
    virtual LONG MonochromeForeground() const { return GetPaletteColor(1, kPaletteMonochrome); }
};

// The palettes of the current panel. Until the editor installs its own, a
// built-in stand-in without colours answers kNoColour and index 0.
const PanelPalette& CurrentPanelPalette();
// Installs the palettes (null restores the built-in one); the caller keeps
// the object alive while it is installed.
void SetCurrentPanelPalette(const PanelPalette* palette);

}  // namespace model
