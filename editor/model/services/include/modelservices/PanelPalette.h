// What the data model reads of the current panel's palettes: colour values
// of palette indexes and the index that best matches a colour, for each
// palette kind an object record can name (its paletteKind byte). The editor
// installs the palettes of the current panel model.
#pragma once

#include "pavimoservices_export.h"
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

class PAVIMOSERVICES_EXPORT PanelPalette {
public:
    virtual ~PanelPalette() = default;

    // The colour of an index in the palette of a kind; kNoColour when the
    // palette has no such index.
    virtual LONG GetPaletteColor(int index, int paletteKind) const = 0;
    // The index of an exact match in the palette of a kind; without one the
    // nearest entry of the palette the panel display keeps, else 0.
    virtual int GetPaletteIndex(LONG colour, int paletteKind) const = 0;
    // The palette indexes a blank text cell takes.
    virtual int DefaultBackgroundIndex() const { return 0; }
    virtual int DefaultForegroundIndex() const { return 15; }
    // The same two in the palette of a kind: a 256-colour record names the
    // default colours by their place in the 256 colours.
    int DefaultBackgroundIn(int paletteKind) const;
    int DefaultForegroundIn(int paletteKind) const;
    // The editor's inverse-display setting (monochrome glyphs drawn light
    // on dark).
    virtual bool InverseDisplay() const { return false; }
    // The two colours of a monochrome panel: background and foreground.
    virtual LONG MonochromeBackground() const { return GetPaletteColor(0, kPaletteMonochrome); }
    virtual LONG MonochromeForeground() const { return GetPaletteColor(1, kPaletteMonochrome); }
};

// A colour as a 16-bit (5-6-5) panel stores it: red in the high bits.
PAVIMOSERVICES_EXPORT WORD ToRGB565(LONG colour);
// The colour a 16-bit panel shows for `colour`, back at 8 bits a channel
// (a plain value): every 5- or 6-bit level is spread over the full range,
// so silver C0C0C0 shows as C6C3C6 and white stays white.
PAVIMOSERVICES_EXPORT LONG RoundColorTo16Bit(LONG colour);

// The palettes of the current panel. Until the editor installs its own, a
// built-in stand-in without colours answers kNoColour and index 0.
PAVIMOSERVICES_EXPORT const PanelPalette& CurrentPanelPalette();
// Installs the palettes (null restores the built-in one); the caller keeps
// the object alive while it is installed.
PAVIMOSERVICES_EXPORT void SetCurrentPanelPalette(const PanelPalette* palette);

}  // namespace model
