// Panel text drawn as the panel shows it: in the panel font, wrapped in the
// character grid, magnified by whole factors and with a transparent or
// opaque background. A memory picture at the unmagnified size is written
// twice and stretched onto the target: once ANDed (the text cut out in
// black), once ORed (the text in the DC's colour), so the background shows
// through wherever there is no text.
#pragma once

#include <string_view>

#include "pavimodraw_export.h"
#include "win32ui/gdi.h"
#include "win32ui/gdi_dib.h"

namespace draw {

// DrawPanelText flags.
inline constexpr UINT kPanelTextCentre = 0x1;
inline constexpr UINT kPanelTextRight = 0x2;
inline constexpr UINT kPanelTextOpaque = 0x100000;

// What the text drawing reads of the panel display model: its GDI fonts and
// the palette it keeps. The page view installs its own.
class PanelFonts {
public:
    virtual ~PanelFonts() = default;
    // The font of a font index for a size code (2, 3 or 4); the normal-size
    // font for any other code.
    virtual HFONT Font(int fontIndex, int sizeCode) const = 0;
    // The font index keeps its own face for every size (none is stretched).
    virtual bool HasFacesAtEverySize(int fontIndex) const = 0;
    virtual int CurrentFontIndex() const = 0;
    virtual HPALETTE KeptPalette() const { return nullptr; }
};
// Installs the fonts (null: none; the drawing then keeps the DC's font).
PAVIMODRAW_EXPORT void SetPanelFonts(const PanelFonts* fonts);

// Selects the panel font of the index and size code into the DC; the object
// selected before (null without panel fonts).
PAVIMODRAW_EXPORT HGDIOBJ SelectPanelFont(HDC dc, int sizeCode, int fontIndex);
// The normal-size font of the current font index (null without panel fonts).
PAVIMODRAW_EXPORT HFONT CurrentPanelFont();

// The text wrapped in the grid of the rectangle and drawn with the DC's
// font and text colour, magnified (horizontal, vertical); aligned by the
// flags, opaque in the DC's background colour with kPanelTextOpaque.
PAVIMODRAW_EXPORT int DrawPanelText(HDC dc, std::string_view text, const RECT& rect, UINT flags, SIZE magnification,
                                    unsigned wrapFlags);
// ExtTextOut of magnified panel text: the rectangle divided by the
// magnification (or the text's extent without one) is the unmagnified size.
PAVIMODRAW_EXPORT int DrawMagnifiedText(HDC dc, int x, int y, UINT options, const RECT* rect, std::string_view text,
                                        const int* dx, SIZE magnification);
// Fills the rectangle with the brush (its pattern from the rectangle's
// corner) on the background colour, through a memory picture copied 1:1.
PAVIMODRAW_EXPORT void PaintBrushRect(HDC dc, HBRUSH brush, const RECT& rect, COLORREF background);

// How far a centred line of `length` characters is off the character grid.
int GetCenteredLineOffset(const RECT& clip, int length, int horizontal, int vertical, UINT flags);

}  // namespace draw
