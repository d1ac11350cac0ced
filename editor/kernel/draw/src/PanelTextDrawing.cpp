/*
 * Draws panel text by rendering it into a memory bitmap and stretching that onto the target. Both
 * text functions work in two passes: black glyphs are ANDed in to clear their shapes, then
 * coloured glyphs on black are ORed into the gaps. Fonts come from a shared provider that has to
 * be set first; until then the font functions return null and no palette is selected. Brush
 * rectangles also go through a memory bitmap, but are copied in one step.
 */
#include "draw/PanelTextDrawing.h"

#include <algorithm>
#include <string>

#include "MemoryBitmap.h"
#include "drawcore/PanelText.h"
#include "modelservices/PanelDescription.h"
#include "model/text/TextLayout.h"

namespace draw {
namespace {

// Borrowed, not owned: the provider must stay alive until another one or null is set.
const PanelFonts* panelFonts = nullptr;

// The right-to-left reading flag of a panel model's second flag word.
constexpr WORD kRightToLeftCapability = 0x1000;
constexpr UINT kRightToLeftReading = 256;

// True when the current font has real faces for magnified sizes, so text can be drawn at full size
// instead of being stretched.
bool FacesAtEverySize() { return panelFonts && panelFonts->HasFacesAtEverySize(panelFonts->CurrentFontIndex()); }

void SelectKeptPalette(HDC dc) {
    if (!panelFonts) return;
    if (const HPALETTE palette = panelFonts->KeptPalette()) {
        SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
}

// The lines of a wrapped text, at most `count`, each cut to `columns`.
std::vector<std::string> LinesOf(std::string_view wrapped, int count, int columns) {
    std::vector<std::string> lines = model::SplitText(wrapped, PanelLineBreak());
    // Surplus lines and columns are dropped, so that no text runs past the cell grid the caller
    // worked out.
    if (lines.size() > static_cast<std::size_t>(count)) lines.resize(static_cast<std::size_t>(count));
    for (std::string& line : lines)
        if (line.size() > static_cast<std::size_t>(columns)) line.resize(static_cast<std::size_t>(columns));
    return lines;
}

}  // namespace

void SetPanelFonts(const PanelFonts* fonts) { panelFonts = fonts; }

// Returns the object that was selected before, for the caller to put back; null means nothing was
// selected.
HGDIOBJ SelectPanelFont(HDC dc, int sizeCode, int fontIndex) {
    if (!panelFonts) return nullptr;
    const HFONT font = panelFonts->Font(fontIndex, sizeCode);
    return font ? SelectObject(dc, reinterpret_cast<HGDIOBJ>(font)) : nullptr;
}

HFONT CurrentPanelFont() { return panelFonts ? panelFonts->Font(panelFonts->CurrentFontIndex(), 1) : nullptr; }

// Gives the distance by which a centred line must move left to start on a character cell. With a
// width of 100, cells of 8 and 5 characters, the line would start at 30; 30 % 8 = 6 moves it to
// 24, the fourth cell.
int GetCenteredLineOffset(const RECT& clip, int length, int horizontal, int, UINT flags) {
    if ((flags & kPanelTextCentre) == 0) return 0;
    const int cellWidth = std::max(1, model::CurrentPanelDescription().CharWidth());
    return ((clip.right - cellWidth * horizontal * length) / 2) % cellWidth;
}

// Wraps the text to the cells that fit the rectangle and draws it aligned and magnified. The
// result is 0 on every path, so it tells nothing about success.
int DrawPanelText(HDC dc, std::string_view text, const RECT& rect, UINT flags, SIZE magnification,
                  unsigned wrapFlags) {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const bool everySize = FacesAtEverySize();
    const LONG magX = std::max<LONG>(1, magnification.cx), magY = std::max<LONG>(1, magnification.cy);
    // The factor left to stretching: 1 when the font itself has the magnified size, in which case
    // the cells below grow instead.
    const LONG effX = everySize ? 1 : magX, effY = everySize ? 1 : magY;
    const LONG rectWidth = rect.right - rect.left, rectHeight = rect.bottom - rect.top;
    // Bitmap size before stretching: a rectangle 100 wide at factor 3 gives 33, which holds 4
    // columns of 8.
    LONG width = rectWidth / effX;
    const LONG height = rectHeight / effY;
    if (width <= 0 || height <= 0) return 0;

    const int cellWidth = std::max(1, panel.CharWidth()), cellHeight = std::max(1, panel.CharHeight());
    const int columnWidth = everySize ? cellWidth * magX : cellWidth;
    const int lineHeight = everySize ? cellHeight * magY : cellHeight;
    const int columns = std::max<int>(1, width / columnWidth);
    const int lineCount = std::max<int>(1, height / lineHeight);

    RECT target = rect;
    int anchor = 0;
    UINT align = TA_LEFT | TA_TOP;
    // Pixels that the whole-number factor cannot cover, here 100 % 3 = 1. They are cut from the
    // side opposite the alignment so that every bitmap pixel is stretched evenly. A rectangle
    // narrower than one column is not trimmed.
    const LONG remainderX = effX > 1 && width >= columnWidth ? rectWidth % effX : 0;
    if (flags & kPanelTextRight) {
        anchor = width;
        align = TA_RIGHT | TA_TOP;
        target.left += remainderX;
    } else if (flags & kPanelTextCentre) {
        if (effX > 1 && width >= columnWidth) {
            // Centred text shrinks the bitmap to whole columns: 4 * 8 = 32, stretched to 96 and
            // placed 2 pixels in from the left.
            width = columns * columnWidth;
            const LONG targetWidth = width * magX;
            target.left = rect.left + (rectWidth - targetWidth) / 2;
            target.right = target.left + targetWidth;
        }
        anchor = width / 2;
        align = TA_CENTER | TA_TOP;
    } else {
        target.right -= remainderX;
    }
    // The same trimming for the height, always at the bottom, so the first line keeps its place.
    if (effY > 1 && height >= lineHeight) target.bottom -= rectHeight % effY;
    if (panel.CapabilityFlags() & kRightToLeftCapability) align |= kRightToLeftReading;

    MemoryBitmap picture(dc, width, height);
    if (!picture.Valid()) return 0;
    const HDC memory = picture.Dc();
    SelectKeptPalette(memory);
    IntersectClipRect(memory, 0, 0, width, height + 1);
    const RECT whole{0, 0, width, height};
    // White leaves the target unchanged under the AND; with the opaque flag the background colour
    // is ANDed in instead.
    picture.Fill(whole, (flags & kPanelTextOpaque) ? GetBkColor(dc) : RGB(255, 255, 255));
    const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    const HGDIOBJ previousFont = font ? SelectObject(memory, font) : nullptr;
    SetBkMode(memory, TRANSPARENT);
    SetTextAlign(memory, align);

    const WrappedText wrapped = WrapPanelText(text, columns, lineCount, PanelLineBreak(), wrapFlags);
    const std::vector<std::string> lines = LinesOf(wrapped.text, lineCount, columns);
    const RECT clip{0, 0, width, height + 1};
    // Shared by both passes, because the coloured glyphs must land exactly on the pixels the black
    // ones cleared.
    auto writeLines = [&] {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            int x = anchor;
            if (!panel.IsPixelAddressed())
                x -= GetCenteredLineOffset(clip, static_cast<int>(lines[i].size()), columnWidth / cellWidth,
                                           lineHeight / cellHeight, flags);
            TextOut(memory, x, static_cast<int>(i) * lineHeight, lines[i].data(), static_cast<int>(lines[i].size()));
        }
    };
    const int targetWidth = target.right - target.left, targetHeight = target.bottom - target.top;
    const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
    SetTextColor(memory, RGB(0, 0, 0));
    writeLines();
    StretchBlt(dc, target.left, target.top, targetWidth, targetHeight, memory, 0, 0, width, height, SRCAND);
    // Black adds nothing under the OR, so only the glyphs reach the target in this pass.
    picture.Fill(whole, RGB(0, 0, 0));
    SetTextColor(memory, GetTextColor(dc));
    writeLines();
    StretchBlt(dc, target.left, target.top, targetWidth, targetHeight, memory, 0, 0, width, height, SRCPAINT);
    SetStretchBltMode(dc, previousMode);
    // The font still belongs to the caller's DC, so it is taken out before the memory DC goes.
    if (previousFont) SelectObject(memory, previousFont);
    return 0;
}

// Draws one unwrapped run at x, y. The rectangle supplies only the size, not the position, and the
// spacing in dx is magnified along with the glyphs.
int DrawMagnifiedText(HDC dc, int x, int y, UINT options, const RECT* rect, std::string_view text, const int* dx,
                      SIZE magnification) {
    const LONG magX = std::max<LONG>(1, magnification.cx), magY = std::max<LONG>(1, magnification.cy);
    SIZE size{};
    if (rect) {
        // The size before stretching; without a rectangle it is measured with the target's font,
        // so an empty text draws nothing.
        size = {(rect->right - rect->left) / magX, (rect->bottom - rect->top) / magY};
    } else {
        GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
    }
    if (size.cx <= 0 || size.cy <= 0) return 0;
    MemoryBitmap picture(dc, size.cx, size.cy);
    if (!picture.Valid()) return 0;
    const HDC memory = picture.Dc();
    const RECT whole{0, 0, size.cx, size.cy};
    const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    const HGDIOBJ previousFont = font ? SelectObject(memory, font) : nullptr;
    SetBkMode(memory, (options & ETO_OPAQUE) ? OPAQUE : TRANSPARENT);
    const UINT length = static_cast<UINT>(text.size());
    const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
    // On a white target with yellow background and red text, this pass leaves yellow with black
    // glyphs and the second turns the glyphs red.
    picture.Fill(whole, GetBkColor(dc));
    SetBkColor(memory, GetBkColor(dc));
    SetTextColor(memory, RGB(0, 0, 0));
    ExtTextOut(memory, 0, 0, options, &whole, text.data(), length, dx);
    StretchBlt(dc, x, y, size.cx * magX, size.cy * magY, memory, 0, 0, size.cx, size.cy, SRCAND);
    picture.Fill(whole, RGB(0, 0, 0));
    // With ETO_OPAQUE the text call paints its own background, which must be black here to add
    // nothing under the OR.
    SetBkColor(memory, RGB(0, 0, 0));
    SetTextColor(memory, GetTextColor(dc));
    ExtTextOut(memory, 0, 0, options, &whole, text.data(), length, dx);
    StretchBlt(dc, x, y, size.cx * magX, size.cy * magY, memory, 0, 0, size.cx, size.cy, SRCPAINT);
    SetStretchBltMode(dc, previousMode);
    if (previousFont) SelectObject(memory, previousFont);
    return 0;
}

// Fills the rectangle through a separate DC, so the target's own brush and background colour stay
// as they are. The background shows in the gaps of a hatched brush.
void PaintBrushRect(HDC dc, HBRUSH brush, const RECT& rect, COLORREF background) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    MemoryBitmap picture(dc, width, height);
    if (!picture.Valid()) return;
    const HDC memory = picture.Dc();
    SetBkColor(memory, background);
    const HGDIOBJ previousBrush = SelectObject(memory, reinterpret_cast<HGDIOBJ>(brush));
    PatBlt(memory, 0, 0, width, height, PATCOPY);
    // Puts the old brush back, so the caller's brush is no longer in use when the memory DC is
    // deleted.
    SelectObject(memory, previousBrush);
    BitBlt(dc, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY);
}

}  // namespace draw
