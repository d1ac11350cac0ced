/*
 * Answers the looks' questions about the current panel and does their GDI drawing. Paint's
 * outlined shapes and lines go through With, which makes a pen and brush for one call, restores
 * the DC and deletes them, while the clip helpers replace the DC's clip region and leave it set
 * until Unclip. TextSetup changes a DC's font, colours and background mode when constructed and
 * puts them back when destroyed, so it must not outlive the DC. Colours are cut to 24 bits before
 * they reach GDI.
 */
#include "LookPaint.h"

#include "drawcore/PanelColours.h"
#include "model/panel/PanelDisplayData.h"
#include "modelservices/PanelPalette.h"
#include "pageview/views/PanelDisplayGdi.h"
#include "kernel/objects/PanelWindow.h"

namespace touch {

bool ColourPanel() { return draw::PanelHasColour(); }
bool GraphicPanel() { return (PanelWindow().display.capabilities & SETUP_GRAPHIC_PANEL) != 0; }

// Without a panel model the answer is false, and Rounded then hands colours back unchanged.
bool HighColourPanel() {
    const CPanelDisplayData* panel = model::CurrentPanelModel();
    return panel && panel->highColourDisplay != 0;
}

bool TwoColourPicturesDisabled() {
    const CPanelDisplayData* panel = model::CurrentPanelModel();
    return panel && panel->twoColourTouchOptDisabled != 0;
}

model::Size CharCell() { return {PanelWindow().display.charWidth, PanelWindow().display.charHeight}; }

// Null when the font number lies outside the slots; TextSetup then keeps the font the DC already
// has.
HFONT PanelCharFont() {
    const int font = PanelWindow().currentFont;
    return font >= 0 && font < kPanelFontSlots ? PanelGdi().fonts[static_cast<std::size_t>(font)] : 0;
}

int EditorLanguage() { return PanelWindow().editLanguage; }

DWORD Rounded(DWORD colour) {
    return HighColourPanel() ? static_cast<DWORD>(model::RoundColorTo16Bit(static_cast<LONG>(colour))) : colour;
}

template <class Draw>
void Paint::With(DWORD pen, DWORD brush, int width, Draw&& draw) const {
    // kNone must be tested before the mask: 0xFFFFFFFF & 0xFFFFFF is 0xFFFFFF, which is plain
    // white.
    const HPEN p = pen == kNone ? CreatePen(PS_NULL, 0, 0) : CreatePen(PS_SOLID, width, pen & 0xFFFFFF);
    const HBRUSH b = brush == kNone ? nullptr : CreateSolidBrush(brush & 0xFFFFFF);
    const HGDIOBJ oldPen = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(p));
    // The stock brush is not kept in b, so only a brush made here is deleted below.
    const HGDIOBJ oldBrush = SelectObject(dc_, b ? reinterpret_cast<HGDIOBJ>(b) : GetStockObject(NULL_BRUSH));
    draw();
    // The old objects go back first, since GDI objects must not be deleted while selected into a
    // DC.
    SelectObject(dc_, oldBrush);
    SelectObject(dc_, oldPen);
    if (b) DeleteObject(reinterpret_cast<HGDIOBJ>(b));
    DeleteObject(reinterpret_cast<HGDIOBJ>(p));
}

void Paint::Fill(const RECT& r, DWORD colour) const {
    const HBRUSH b = CreateSolidBrush(colour & 0xFFFFFF);
    FillRect(dc_, &r, b);
    DeleteObject(reinterpret_cast<HGDIOBJ>(b));
}

void Paint::Ellipse(const RECT& r, DWORD pen, DWORD brush) const {
    With(pen, brush, 1, [&] { ::Ellipse(dc_, r.left, r.top, r.right, r.bottom); });
}

void Paint::Rectangle(const RECT& r, DWORD pen, DWORD brush) const {
    With(pen, brush, 1, [&] { ::Rectangle(dc_, r.left, r.top, r.right, r.bottom); });
}

void Paint::Polygon(const POINT* points, int count, DWORD pen, DWORD brush) const {
    With(pen, brush, 1, [&] { ::Polygon(dc_, points, count); });
}

void Paint::Pie(const RECT& r, POINT from, POINT to, DWORD pen, DWORD brush) const {
    With(pen, brush, 1, [&] { ::Pie(dc_, r.left, r.top, r.right, r.bottom, from.x, from.y, to.x, to.y); });
}

void Paint::Chord(const RECT& r, POINT from, POINT to, DWORD pen, DWORD brush) const {
    With(pen, brush, 1, [&] { ::Chord(dc_, r.left, r.top, r.right, r.bottom, from.x, from.y, to.x, to.y); });
}

void Paint::Line(POINT from, POINT to, DWORD pen, int width) const {
    With(pen, kNone, width, [&] {
        MoveToEx(dc_, from.x, from.y, nullptr);
        LineTo(dc_, to.x, to.y);
    });
}

void Paint::ClipEllipse(const RECT& r) const {
    const HRGN region = CreateEllipticRgn(r.left, r.top, r.right, r.bottom);
    // SelectClipRgn works on a copy of the region, so the handle can be deleted straight away.
    SelectClipRgn(dc_, region);
    DeleteObject(reinterpret_cast<HGDIOBJ>(region));
}

void Paint::ClipRect(const RECT& r) const {
    const HRGN region = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    SelectClipRgn(dc_, region);
    DeleteObject(reinterpret_cast<HGDIOBJ>(region));
}

// A null font leaves oldFont_ null, which tells the destructor that there is no font to restore.
TextSetup::TextSetup(HDC dc, HFONT font, bool transparent, DWORD text, DWORD back)
    : dc_(dc),
      oldFont_(font ? SelectObject(dc, reinterpret_cast<HGDIOBJ>(font)) : nullptr),
      oldMode_(SetBkMode(dc, transparent ? TRANSPARENT : OPAQUE)),
      oldText_(SetTextColor(dc, text & 0xFFFFFF)),
      oldBack_(SetBkColor(dc, back & 0xFFFFFF)),
      transparent_(transparent) {}

TextSetup::~TextSetup() {
    SetBkColor(dc_, oldBack_);
    SetTextColor(dc_, oldText_);
    SetBkMode(dc_, oldMode_);
    if (oldFont_) SelectObject(dc_, oldFont_);
}

int TextSetup::LineHeight(int cellHeight) const {
    if (cellHeight > 0) return cellHeight;
    TEXTMETRIC metrics{};
    GetTextMetrics(dc_, &metrics);
    return metrics.tmHeight;
}

void TextSetup::FillRows(const RECT& rows) const {
    // With a count of 0 no characters are drawn; ETO_OPAQUE fills the rectangle in the background
    // colour set by the constructor.
    if (!transparent_) ExtTextOut(dc_, rows.left, rows.top, ETO_OPAQUE, &rows, "", 0, nullptr);
}

}  // namespace touch
