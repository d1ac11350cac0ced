// Drawing keys, buttons, switches and lights in their panel styles.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "TouchDrawers.h"
#include "TouchRecordReaderForm.h"
#include "rpproject/CProject.h"
#include "rpproject/CRPFont.h"
#include "rpproject/CTouchDesc.h"
#include "win32/memory.h"
#include "win32ui/gdi_dib.h"
#include "PackedDib.h"

namespace tr = touchreader;
using rpproject::BlockView;

namespace touchdraw {

namespace {

// The position in the table is the panel's colour number. Two entries are also used by number in
// resolveRoles: 7, the mid grey, for shadows and 8, the light grey, for lit edges.
constexpr COLORREF kPanelColours[16] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),   RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
// The high byte 2 marks a COLORREF as palette-relative RGB. A colour from panelColour therefore
// never compares equal to a plain RGB value, not even for the same red, green and blue.
constexpr COLORREF kPaletteRelative = 0x02000000;

// The values are compared with the kind number held by the object, so their order is fixed. OnDraw
// also tests the number 6 directly, which is kGeneric here.
enum Kind { kFunctionKey, kAsciiKey, kPushButton, kIlluminated, kSwitch, kLight, kGeneric, kTrendBuffer,
            kTrendWindow, kMeter, kTextBox, kTimeBox };
// The first eight values index the tables in drawerOf, so a style may not be moved or inserted
// without changing those tables. kTransparent, value 8, lies past their end and is dealt with in
// drawEntry.
enum Style { kSimpleRound, kRound3D, kWindows, kSimpleSquare, kSquare3D, kCustomBitmap, kWindows95,
             kWindows95Bitmap, kTransparent };

constexpr LONG kCoordinateLimit = 32767;

bool inPanelFont(const TouchDrawContext& c) { return (c.object->placement & tr::common::kPanelFontPlacement) != 0; }
// The whole word is compared, not a bit: a placement of 2 with a further bit set does not count as
// inside.
bool labelInside(const TouchDrawContext& c) { return c.object->placement == 2; }

// A negative amount grows the rectangle, which the switch drawers use to undo an earlier shrink by
// 1.
void shrink(RECT& r, int by) { r.left += by, r.top += by, r.right -= by, r.bottom -= by; }
// The size stays the same. Repeated steps draw the bevels as a body coming out towards the lower
// left.
void moveLeftDown(RECT& r) { r.left -= 1, r.right -= 1, r.top += 1, r.bottom += 1; }

}  // namespace

// Without a project the answer is 0, which is black, so both display colours become the same.
COLORREF displayColour(const TouchDrawContext& context, int kind) {
    return context.project ? context.project->GetDisplayColor(kind, -1) : 0;
}

COLORREF panelColour(const TouchDrawContext& context, int index) {
    // A monochrome panel has only two answers, so indices 1 and 15 look alike there.
    if (!context.coloured) return index == 0 ? displayColour(context, 0) : displayColour(context, 2);
    // The mask keeps a record's index within the table: 18 becomes 2, and -1 becomes 15.
    return kPanelColours[index & 0x0F] | kPaletteRelative;
}

// FillRect leaves out the right and bottom edges, so rectangles that share an edge neither overlap
// nor leave a gap.
void fillColour(HDC dc, const RECT& rect, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

// LineTo does not paint its end point. Callers that need the last pixel have to aim one further.
void line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// The descriptor must be present. OnDraw makes sure of that, and that it has a record, before any
// drawer can run.
BlockView recordOf(const TouchDrawContext& context) { return BlockView(context.object->descriptor->Record()); }

CString recordText(const TouchDrawContext& context, std::size_t offset) {
    const CString raw = context.object->descriptor->TextAt(offset);
    return context.project ? context.project->GetLangString(raw, context.language) : raw;
}

HGDIOBJ recordFont(const TouchDrawContext& context, std::size_t offset) {
    const BlockView record = recordOf(context);
    // The check comes before the copy because the offset points into record data that may be
    // shorter than a LOGFONT.
    if (!record.holds(offset, sizeof(LOGFONT))) return nullptr;
    LOGFONT font{};
    std::memcpy(&font, record.data() + offset, sizeof font);
    // The face name comes from the record and may fill its array without a terminator, so the last
    // character is forced to zero before GDI reads it as text.
    font.lfFaceName[sizeof font.lfFaceName - 1] = '\0';
    // The font belongs to the caller. Handing it to a Selection gets it deleted at the end of the
    // scope.
    return reinterpret_cast<HGDIOBJ>(CreateFontIndirect(&font));
}

namespace {

// ---- Colours

COLORREF opposite(const TouchDrawContext& c, COLORREF colour) { return colour == c.white ? c.black : c.white; }

// Turns the object's colour indices into the roles the drawers use. It needs c.coloured to be set
// already, and it has to run before adjustByKind, which only rearranges these roles.
void resolveRoles(TouchDrawContext& c) {
    const COOTC& o = *c.object;
    const COLORREF d0 = displayColour(c, 0), d2 = displayColour(c, 2);
    if (c.coloured) {
        c.frame = panelColour(c, o.colour[3]);
        c.background = panelColour(c, o.colour[0]);
        c.pressedColour = panelColour(c, o.colour[1]);
        c.released = panelColour(c, o.colour[2]);
        c.text = panelColour(c, o.textColour);
        c.textBack = panelColour(c, o.textBackColour);
        c.highlight = RGB(255, 255, 255);
        c.shadow = panelColour(c, 7);
        c.light = panelColour(c, 8);
        c.darkShadow = RGB(0, 0, 0);
        c.white = RGB(255, 255, 255);
        c.black = RGB(0, 0, 0);
    } else {
        // On a monochrome panel each role falls on one of two colours. White stands for display
        // colour 0 and black for display colour 2, whatever these look like, and opposite()
        // switches between the two. It is called for monochrome panels only; the palette flag
        // would upset its comparison on coloured ones.
        c.frame = c.pressedColour = c.text = c.shadow = c.darkShadow = c.white = d0;
        c.background = c.released = c.textBack = c.highlight = c.light = c.black = d2;
    }
    // Face and mark start as the released colour. adjustByKind replaces them for the kinds that
    // need something else.
    c.face = c.released;
    c.mark = c.released;
}

// Keys, push and generic buttons (and illuminated buttons and lights) in the
// simple styles.
void adjustSimpleButton(TouchDrawContext& c) {
    // Expects c.face to be final, since the other colours are derived from it.
    const WORD placement = c.object->placement;
    if (c.coloured) {
        // On a colour panel the label and the outline follow the placement: placement 1 gives both
        // the face colour, placement 2 gives both the background colour, and a panel font label
        // changes only the outline.
        if (placement == 1) c.text = c.frame = c.face;
        else if (placement == 2) c.text = c.frame = c.background;
        else if (placement & tr::common::kPanelFontPlacement) c.frame = c.face;
        return;
    }
    // Contrast is built up from the face. For a button the face is display colour 2, so background
    // and frame become colour 0; the text becomes colour 2 for placement 1 and colour 0 for
    // placement 2. A light starts with a face of colour 0 and gets the reverse. The background has
    // to be set first because the text of placement 1 is derived from it.
    c.background = opposite(c, c.face);
    if (placement == 1) c.text = opposite(c, c.background);
    else if (placement == 2) c.text = opposite(c, c.face);
    c.frame = opposite(c, c.face);
}

// Must follow resolveRoles and come before objectRectangle, which may already paint with the
// adjusted background.
void adjustByKind(TouchDrawContext& c) {
    const int kind = c.object->kind, style = c.object->style;
    const bool simple = style == kSimpleRound || style == kSimpleSquare;
    const bool solid = style == kRound3D || style == kSquare3D;
    switch (kind) {
    case kFunctionKey: case kAsciiKey: case kPushButton:
        c.face = c.released;
        if (simple) adjustSimpleButton(c);
        // The solid look needs visible edges with two colours only, so the frame, shadow and dark
        // shadow all take the colour opposite to the background.
        if (solid && !c.coloured) {
            if (c.object->placement == 1) {
                c.text = c.frame = opposite(c, c.background);
            } else {
                c.text = opposite(c, c.face);
                c.frame = opposite(c, c.background);
            }
            c.shadow = c.frame;
            c.darkShadow = opposite(c, c.background);
        }
        break;
    case kIlluminated: case kLight:
        // A light shows its pressed colour as the face, while an illuminated button shows the
        // released one. The choice is made before adjustSimpleButton, which derives the other
        // colours from the face.
        c.face = kind == kLight ? c.pressedColour : c.released;
        if (simple) adjustSimpleButton(c);
        if (solid && !c.coloured) c.frame = opposite(c, c.face);
        if (kind == kLight && style == kSquare3D && c.coloured) c.frame = c.darkShadow;
        break;
    case kGeneric:
        c.face = c.released;
        if (simple) adjustSimpleButton(c);
        // A generic button without a reference gets the text background as its face and keeps the
        // released colour for its mark, so that the small ellipse of drawMark stands out from the
        // face.
        if (c.unreferencedGeneric && (style == kWindows || style == kWindows95 || style == kWindows95Bitmap)) {
            c.face = c.textBack;
            c.mark = c.released;
        }
        break;
    case kSwitch:
        if (simple) {
            // In the simple styles the plate, the slot and the moving part share the background
            // colour, and the outlines and the grip bar use the text colour.
            c.face = c.background;
            c.frame = c.darkShadow = c.text;
            c.light = c.background;
        } else if (solid) {
            if (c.coloured) {
                c.face = c.released;
            } else {
                c.face = c.background;
                c.frame = c.shadow = c.text;
            }
        }
        break;
    default: break;
    }
}

// ---- Labels

// Lines of a text wrapped to a width: words are taken while the line stays
// narrower than the width; a first word wider than it stands alone.
std::vector<CString> wrapLines(HDC dc, const CString& text, int width) {
    std::vector<CString> lines;
    // Only the space character separates words; a line break in the text is not treated as one.
    const std::string all(static_cast<const char*>(text));
    // Widths are measured with the font currently selected in the DC, so the caller has to select
    // the label font before wrapping.
    const auto extent = [&](std::size_t from, std::size_t to) {
        SIZE size{};
        GetTextExtentPoint32(dc, all.c_str() + from, static_cast<int>(to - from), &size);
        return size.cx;
    };
    std::size_t at = 0;
    while (at < all.size()) {
        while (at < all.size() && all[at] == ' ') ++at;
        if (at >= all.size()) break;
        // The first word is taken without measuring, so each pass uses up at least one word and
        // the loop ends even for a width of 0, where each word gets its own line.
        std::size_t end = std::min(all.find(' ', at), all.size());
        for (;;) {
            if (end >= all.size()) break;
            std::size_t next = all.find(' ', end + 1);
            if (next == std::string::npos) next = all.size();
            // A line exactly as wide as the limit is already too wide. With a limit of 100 and
            // widths of 50 for "START", 90 for "START PUMP" and 105 for "START PUMP 1", the lines
            // are "START PUMP" and "1".
            if (extent(at, next) >= width) break;
            end = next;
        }
        // Runs of several spaces can leave some at the end of the line. They are cut off so that
        // they do not shift the centred text.
        std::size_t trimmed = end;
        while (trimmed > at && all[trimmed - 1] == ' ') --trimmed;
        lines.emplace_back(all.substr(at, trimmed - at).c_str());
        at = end;
    }
    return lines;
}

// The label in the window font, into `into`; answers its height.
int drawWindowLabel(TouchDrawContext& c, const RECT& into) {
    if (c.object->label.IsEmpty()) return 0;
    const CString text = c.project ? c.project->GetLangString(c.object->label, c.language) : c.object->label;
    if (text.IsEmpty()) return 0;
    // A label inside a round object is clipped to the ellipse, so long text does not run over the
    // corners outside the shape.
    const bool elliptic = (c.object->style == kSimpleRound || c.object->style == kRound3D) && labelInside(c);
    const HRGN clip = elliptic ? CreateEllipticRgn(into.left, into.top, into.right, into.bottom)
                               : CreateRectRgn(into.left, into.top, into.right, into.bottom);
    if (!clip) return 0;
    // SelectClipRgn works with a copy of the region, so this one stays ours and has to be deleted
    // on each way out.
    if (SelectClipRgn(c.dc, clip) == RGN_ERROR) {
        DeleteObject(reinterpret_cast<HGDIOBJ>(clip));
        return 0;
    }
    const COLORREF oldText = SetTextColor(c.dc, c.text);
    const COLORREF oldBack = SetBkColor(c.dc, c.textBack);
    const HGDIOBJ oldFont = c.object->font ? SelectObject(c.dc, reinterpret_cast<HGDIOBJ>(c.object->font)) : nullptr;
    const bool opaque = c.object->descriptor->TextTransparency() != 1;
    const int oldMode = SetBkMode(c.dc, opaque ? OPAQUE : TRANSPARENT);

    // Wrapping comes after the font selection because the line widths depend on it.
    const std::vector<CString> lines = wrapLines(c.dc, text, into.right - into.left);
    std::vector<SIZE> sizes;
    int total = 0;
    for (const CString& l : lines) {
        SIZE size{};
        GetTextExtentPoint32(c.dc, l, l.GetLength(), &size);
        sizes.push_back(size);
        total += size.cy;
    }
    int y = into.top;
    if (labelInside(c)) {
        // The block of lines is centred vertically. With top 10, bottom 50 and two lines of 12 the
        // text starts at 18. A block higher than the rectangle starts above it and is cut by the
        // clip region.
        y = (into.top + into.bottom - total) / 2;
    } else if (opaque) {
        // Opaque text paints only behind its own characters. This band also covers the space to
        // the left and right of the centred lines.
        fillColour(c.dc, RECT{into.left, into.top, into.right, into.top + total}, c.textBack);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TextOut(c.dc, (into.left + into.right - sizes[i].cx) / 2, y, lines[i], lines[i].GetLength());
        y += sizes[i].cy;
    }

    SetBkMode(c.dc, oldMode);
    if (oldFont) SelectObject(c.dc, oldFont);
    SetBkColor(c.dc, oldBack);
    SetTextColor(c.dc, oldText);
    // Null removes the clip region from the DC, so the shapes that follow are not cut to the
    // label's area.
    SelectClipRgn(c.dc, nullptr);
    DeleteObject(reinterpret_cast<HGDIOBJ>(clip));
    return total;
}

// The label in the panel font, one cell row at the top of `into`.
int drawPanelFontLabel(TouchDrawContext& c, const RECT& into) {
    const CString text = c.project ? c.project->GetLangString(c.object->label, c.language) : c.object->label;
    if (text.IsEmpty()) return 0;
    const int width = text.GetLength() * c.cellWidth;
    // The text is centred only if it fits; otherwise it starts at the left edge so that its
    // beginning stays visible. Five characters of 8 pixels in a width of 100 start 30 pixels in.
    const int x = into.right - into.left > width ? into.left + (into.right - into.left - width) / 2 : into.left;
    {
        // Pen and brush share one colour, so the band has no visible outline.
        PenAndBrush cells(c.dc, c.textBack, c.textBack);
        Rectangle(c.dc, x, into.top, x + width, into.top + c.cellHeight);
    }
    // Without a panel font the band is still drawn and its height still returned, so the layout
    // below does not change. The cast to unsigned char keeps character codes above 127 from
    // turning negative.
    if (c.panelFont)
        for (int i = 0; i < text.GetLength(); ++i)
            c.panelFont->DrawCharacter(c.dc, RECT{x + i * c.cellWidth, into.top, x + (i + 1) * c.cellWidth,
                                                  into.top + c.cellHeight},
                                       static_cast<unsigned char>(text[i]), c.text, 0);
    return c.cellHeight;
}

// Both ways answer the height used, so callers need not know which font was chosen.
int drawLabel(TouchDrawContext& c, const RECT& into) {
    return inPanelFont(c) ? drawPanelFontLabel(c, into) : drawWindowLabel(c, into);
}

// Unless the label goes inside, it takes the top of the rectangle.
void labelAtTop(TouchDrawContext& c) {
    // This changes c.rect itself: whatever is drawn afterwards gets only the part below the label.
    // It therefore has to run before a drawer takes its measurements.
    if (!labelInside(c)) c.rect.top += drawLabel(c, c.rect);
}

// The counterpart of labelAtTop, so a label is drawn by one of the two and not by both. It has to
// be called after the face is painted, or the face would cover the text.
void labelInsideOf(TouchDrawContext& c, const RECT& r) {
    if (labelInside(c)) drawLabel(c, r);
}

// ---- Shapes

int gripWidth(int w) {
    // A fifth of the width, raised by one where needed so that the rest divides evenly on both
    // sides. Width 50 gives 10 with margins of 20; width 53 gives 11 with margins of 21.
    const int g = w / 5;
    return (w - g) % 2 ? g + 1 : g;
}

void drawMark(TouchDrawContext& c) {
    if (!c.unreferencedGeneric) return;
    RECT r = c.rect;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The width and height were taken before this shrink, so the size of the mark follows the full
    // button.
    shrink(r, 2);
    int s = std::min(w, h) / 4;
    // The mark sits at the upper right if the button is larger than one character cell both ways,
    // otherwise at the upper left. A button of 40 by 24 at the origin, with cells of 8 by 16,
    // gives s = 6, x = 31 and y = 3.
    const int x = w > c.cellWidth && h > c.cellHeight ? r.right - s - s / 4 : r.left + s / 2;
    const int y = r.top + s / 4;
    // An odd size gives the ellipse a middle pixel. The position was worked out with the size
    // before this step.
    if (s % 2 == 0) --s;
    PenAndBrush colours(c.dc, c.frame, c.mark);
    Ellipse(c.dc, x, y, x + s, y + s);
}

void drawSimple(TouchDrawContext& c) {
    // A switch has already had its position labels drawn by its own drawer, so no further room is
    // taken at the top here.
    if (c.object->kind != kSwitch) labelAtTop(c);
    const RECT& r = c.rect;
    {
        PenAndBrush colours(c.dc, c.frame, c.face);
        if (c.object->style == kSimpleRound) Ellipse(c.dc, r.left, r.top, r.right, r.bottom);
        else Rectangle(c.dc, r.left, r.top, r.right, r.bottom);
    }
    labelInsideOf(c, r);
    // The grip flag is on only while a switch drawer paints the moving part; an ordinary square
    // button has no bar.
    if (c.object->style == kSimpleSquare && c.grip) {
        const int w = r.right - r.left, g = gripWidth(w);
        PenAndBrush bar(c.dc, c.darkShadow, c.darkShadow);
        Rectangle(c.dc, r.left + (w - g) / 2, r.top, r.left + (w - g) / 2 + g, r.bottom);
    }
}

// One ring of the round 3D look: highlight outline, light and shadow pies.
void drawRing(TouchDrawContext& c, bool outline) {
    const RECT& r = c.rect;
    if (outline) {
        Selection pen(c.dc, solidPen(c.highlight));
        Ellipse(c.dc, r.left, r.top, r.right, r.bottom);
    }
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    const int hw = (r.right - r.left) / 2;
    {
        // The upper right quarter, from three o'clock to twelve o'clock.
        PenAndBrush light(c.dc, c.light, c.light);
        Pie(c.dc, r.left, r.top, r.right, r.bottom, r.right, midY, midX, r.top);
    }
    PenAndBrush shadow(c.dc, c.shadow, c.shadow);
    // First the half from the lower left corner round to the upper right, then the left side,
    // starting slightly left of the top. What stays lit is a wedge at the top right.
    Pie(c.dc, r.left, r.top, r.right, r.bottom, r.left, r.bottom, r.right, r.top);
    Pie(c.dc, r.left, r.top, r.right, r.bottom, r.left + 3 * hw / 4, r.top, r.left + 3 * hw / 4, r.bottom);
}

void drawRound3D(TouchDrawContext& c) {
    if (c.object->kind != kSwitch) labelAtTop(c);
    int d = c.object->depth;
    RECT& r = c.rect;
    // The body first gives up the depth at the left and bottom, then the d steps of moveLeftDown
    // use it up. A rectangle from 0,0 to 60,60 with depth 8 starts at 9,1 to 59,51 after the
    // one-pixel shrink and ends at 1,9 to 51,59, still inside the object.
    r.left += d;
    r.bottom -= d;
    {
        PenAndBrush border(c.dc, c.darkShadow, c.frame);
        Ellipse(c.dc, r.left, r.top, r.right, r.bottom);
        Selection shade(c.dc, solidBrush(c.shadow));
        Chord(c.dc, r.left, r.top, r.right, r.bottom, (r.left + r.right) / 2, r.bottom, r.right, r.top);
    }
    shrink(r, 1);
    if (c.shadowRing) {
        // The first ring goes without a highlight outline, so the border just drawn stays visible
        // around it.
        for (int i = 0; i < d / 4; ++i, moveLeftDown(r)) drawRing(c, i > 0);
        // The steps already taken are subtracted so that the total shift remains the depth: with
        // depth 8, two steps come before the rings and six after them.
        d -= d / 4;
        // Three filled ellipses, each one pixel smaller all round, leave three thin rings visible.
        for (COLORREF colour : {c.frame, c.shadow, c.darkShadow}) {
            PenAndBrush ring(c.dc, colour, colour);
            Ellipse(c.dc, r.left, r.top, r.right, r.bottom);
            shrink(r, 1);
        }
        for (int i = 0; i < d; ++i, moveLeftDown(r)) drawRing(c, true);
    } else {
        for (int i = 0; i < d; ++i, moveLeftDown(r)) drawRing(c, i > 0);
    }
    {
        PenAndBrush face(c.dc, c.frame, c.face);
        Ellipse(c.dc, r.left, r.top, r.right, r.bottom);
    }
    labelInsideOf(c, r);
}

// The checkerboard with its set bits in one colour and its clear bits in another.
void fillPattern(TouchDrawContext& c, const RECT& r, COLORREF set, COLORREF clear) {
    // For a brush made from a one-bit bitmap GDI paints set bits in the background colour and
    // clear bits in the text colour, hence the apparent swap. The brush itself is created in
    // drawEntry before the drawer is called.
    const COLORREF oldBack = SetBkColor(c.dc, set);
    const COLORREF oldText = SetTextColor(c.dc, clear);
    FillRect(c.dc, &r, c.pattern);
    SetTextColor(c.dc, oldText);
    SetBkColor(c.dc, oldBack);
}

// Layers are laid from the outside in: a dark outline without its corner pixels, two pixels of
// highlight at the left and top, and two of shadow at the right and bottom. The shadow comes last
// and so wins where the two meet.
void drawWindowsFrame(TouchDrawContext& c) {
    const int L = c.rect.left, T = c.rect.top, R = c.rect.right, B = c.rect.bottom, w = R - L, h = B - T;
    if (!c.noFaceFill) {
        const RECT face{L + 1, T + 1, L + 1 + w - 2, T + 1 + h - 2};
        if (c.coloured) fillColour(c.dc, face, c.face);
        else fillPattern(c, face, c.black, c.white);
    }
    // Tiny objects make some lengths zero or negative; such bars are skipped.
    const auto bar = [&](int x, int y, int width, int height, COLORREF colour) {
        if (width > 0 && height > 0) fillColour(c.dc, RECT{x, y, x + width, y + height}, colour);
    };
    bar(L + 1, T, w - 2, 1, c.darkShadow);
    bar(L + 1, B - 1, w - 2, 1, c.darkShadow);
    bar(L, T + 1, 1, h - 2, c.darkShadow);
    bar(R - 1, T + 1, 1, h - 2, c.darkShadow);
    bar(L + 1, T + 1, 1, h - 2, c.highlight);
    bar(L + 1, T + 1, w - 2, 1, c.highlight);
    bar(L + 2, T + 1, 1, h - 3, c.highlight);
    bar(L + 1, T + 2, w - 3, 1, c.highlight);
    bar(R - 2, T + 2, 1, h - 3, c.shadow);
    bar(L + 2, B - 2, w - 3, 1, c.shadow);
    bar(R - 3, T + 3, 1, h - 4, c.shadow);
    bar(L + 3, B - 3, w - 4, 1, c.shadow);
    // Three pixels are the outline plus the two-pixel bevel. Only the picture style needs the
    // inner area afterwards, so only then does c.rect change.
    if (c.noFaceFill) shrink(c.rect, 3);
}

void drawWindows(TouchDrawContext& c) {
    labelAtTop(c);
    drawWindowsFrame(c);
    labelInsideOf(c, c.rect);
    drawMark(c);
}

void drawWindows95(TouchDrawContext& c) {
    labelAtTop(c);
    RECT& r = c.rect;
    {
        // The rings between the frame and the face take the light colour, not
        // whatever brush the caller's DC holds, so a monochrome panel shows
        // only its two colours.
        PenAndBrush frame(c.dc, c.frame, c.light);
        Rectangle(c.dc, r.left, r.top, r.right, r.bottom);
        // Each step moves one pixel inwards and draws the right and bottom edge together with the
        // top left pixel, which gives the stepped look. The number of steps is the depth.
        for (int i = 0; i < c.object->depth; ++i) {
            shrink(r, 1);
            MoveToEx(c.dc, r.left, r.bottom, nullptr);
            LineTo(c.dc, r.right, r.bottom);
            LineTo(c.dc, r.right, r.top);
            SetPixelV(c.dc, r.left, r.top, c.frame);
        }
    }
    // The face is the checkerboard of frame and light colour on colour panels as well; c.face is
    // not used in this style.
    fillPattern(c, r, c.frame, c.light);
    labelInsideOf(c, r);
    drawMark(c);
}

// ---- 3D square bodies

RECT bodyFace(const TouchDrawContext& c, const RECT& x, int d) {
    if (c.pressed) d = 0;
    return c.border ? RECT{x.left + 1, x.top + 1 + d, x.right - 1 - d, x.bottom - 1}
                    : RECT{x.left, x.top + d, x.right - d, x.bottom};
}

void polygon(HDC dc, std::initializer_list<POINT> points) {
    const std::vector<POINT> all(points);
    Polygon(dc, all.data(), static_cast<int>(all.size()));
}

void drawBody(TouchDrawContext& c, RECT q, int d, COLORREF face) {
    // The border is drawn at the back position, towards the upper right. The front face is then
    // moved left and down by the depth, which leaves the strip between them for the top and side
    // bevels.
    q.left += d;
    q.bottom -= d;
    if (c.border) {
        PenAndBrush border(c.dc, c.darkShadow, c.darkShadow);
        Rectangle(c.dc, q.left, q.top, q.right, q.bottom);
        shrink(q, c.borderWidth);
    }
    const int move = c.pressed ? 0 : d;
    q.left -= move, q.right -= move, q.top += move, q.bottom += move;
    {
        PenAndBrush body(c.dc, c.frame, face);
        Rectangle(c.dc, q.left, q.top, q.right, q.bottom);
    }
    const int w = q.right - q.left, g = gripWidth(w);
    // A body without visible depth looks sunk instead: shadow along the top and left, and the face
    // colour over the frame at the right and bottom.
    if (d == 0 || c.pressed) {
        {
            Selection pen(c.dc, solidPen(c.shadow));
            line(c.dc, q.left, q.top, q.right, q.top);
            line(c.dc, q.left, q.top, q.left, q.bottom);
        }
        Selection pen(c.dc, solidPen(face));
        line(c.dc, q.right - 1, q.bottom - 1, q.right - 1, q.top);
        line(c.dc, q.right - 1, q.bottom - 1, q.left, q.bottom - 1);
    } else {
        {
            // With lightFlag the bevels take the face colour and are set apart by frame lines
            // only, so a lamp appears lit on all its sides.
            PenAndBrush top(c.dc, c.lightFlag ? c.frame : c.light, c.lightFlag ? face : c.light);
            polygon(c.dc, {{q.left + 1, q.top - 1}, {q.left + d, q.top - d}, {q.right + d - 1, q.top - d}, {q.right, q.top - 1}});
        }
        {
            Selection pen(c.dc, solidPen(c.frame));
            line(c.dc, q.left + 1, q.top - 1, q.left + d + 1, q.top - d - 1);
        }
        if (c.grip) {
            const int shift = (w - g) / 2;
            PenAndBrush grip(c.dc, c.darkShadow, c.darkShadow);
            // The bar runs on over the top bevel with the same offset as on the front face, so the
            // two pieces join into one grip.
            polygon(c.dc, {{q.left + 1 + shift, q.top - 1}, {q.left + d + shift, q.top - d},
                           {q.left + d + shift + g - 1, q.top - d}, {q.left + 1 + shift + g - 1, q.top - 1}});
        }
        PenAndBrush side(c.dc, c.lightFlag ? c.frame : c.shadow, c.lightFlag ? face : c.shadow);
        polygon(c.dc, {{q.right + d - 1, q.top - d}, {q.right, q.top - 1}, {q.right, q.bottom - 2},
                       {q.right + d - 1, q.bottom - d - 1}});
    }
    if (c.grip) {
        PenAndBrush bar(c.dc, c.darkShadow, c.darkShadow);
        Rectangle(c.dc, q.left + (w - g) / 2, q.top + 1, q.left + (w - g) / 2 + g, q.bottom - 1);
    }
}

void drawSquare3D(TouchDrawContext& c) {
    if (c.object->kind != kSwitch) labelAtTop(c);
    const RECT r = c.rect;
    const int D = c.object->depth;
    RECT face;
    // Draws two bodies, one in the other: a shallow outer one of depth 1 in the light colour and
    // an inner one with the remaining depth in the face colour.
    if (c.shadowRing && c.shadowInset > 0) {
        const int s = c.shadowInset;
        const auto innerOf = [&](const RECT& outer) {
            RECT f = bodyFace(c, outer, 1);
            shrink(f, s);
            // The left and bottom are extended by D - 1 because drawBody takes that much off again
            // before it places the border.
            return RECT{f.left - (D - 1), f.top, f.right, f.bottom + (D - 1)};
        };
        RECT inner = innerOf(r);
        RECT outer = r;
        // The first inner rectangle only measures how far it misses the object's left and bottom.
        // The outer one is moved by the opposite amount, so the second inner rectangle ends
        // exactly there. For 0,0 to 60,60 with D = 6, an inset of 2 and a border, inner.left is
        // -2, outer.left becomes 2, and the final inner.left is 0.
        outer.left = 2 * r.left - inner.left;
        outer.bottom = 2 * r.bottom - inner.bottom;
        drawBody(c, outer, 1, c.light);
        inner = innerOf(outer);
        drawBody(c, inner, D - 1, c.face);
        face = bodyFace(c, inner, D - 1);
    } else {
        drawBody(c, r, D, c.face);
        face = bodyFace(c, r, D);
    }
    // One pixel is kept free so that the label does not touch the edge of the face.
    shrink(face, 1);
    labelInsideOf(c, face);
}

void drawRound3DLamp(TouchDrawContext& c) {
    labelAtTop(c);
    // The lamp has a colour of its own in the record, apart from the face that adjustByKind chose;
    // the face colour serves here as the shade.
    const COLORREF lamp = panelColour(c, recordOf(c).word(tr::light::kLampColour));
    RECT& r = c.rect;
    {
        PenAndBrush border(c.dc, c.darkShadow, lamp);
        Ellipse(c.dc, r.left, r.top, r.right, r.bottom);
        Selection shade(c.dc, solidBrush(c.face));
        Chord(c.dc, r.left, r.top, r.right, r.bottom, (r.left + r.right) / 2, r.bottom, r.right, r.top);
    }
    shrink(r, 1);
    {
        PenAndBrush rings(c.dc, c.frame, lamp);
        for (int i = 0; i < 3 * c.object->depth; ++i) {
            // A ring is drawn only while its shrink takes at most half of the remaining size. From
            // a width of 58 the widths go 58, 56, 48 and 30, and the next step, which needs 64,
            // stops the loop, provided the depth allows that many rings.
            if (4 * i * i > r.right - r.left || 4 * i * i > r.bottom - r.top) break;
            Ellipse(c.dc, r.left, r.top, r.right, r.bottom);
            shrink(r, i * i);
            moveLeftDown(r);
        }
    }
    labelInsideOf(c, r);
}

void drawLight3D(TouchDrawContext& c) {
    // The flags select the variant of drawSquare3D: bevels in the face colour and a single body
    // without the outer ring.
    c.lightFlag = true;
    c.shadowRing = false;
    drawSquare3D(c);
}

// ---- Switches

// The labels of the switch positions, in the window font; answers their height.
int drawSwitchLabels(TouchDrawContext& c, const RECT& r) {
    if (inPanelFont(c)) return c.cellHeight;  // one row kept free for the panel font
    const CTouchDesc& desc = *c.object->descriptor;
    const int n = desc.GetSwitchPositions();
    std::array<CString, 4> labels;
    bool any = false;
    // Reading is limited to the four places of the array, because the position count is checked
    // only further down.
    for (int i = 0; i < std::min(n, 4); ++i) {
        labels[i] = c.project ? c.project->GetLangString(desc.GetSwitchLabel(i), c.language) : desc.GetSwitchLabel(i);
        any = any || !labels[i].IsEmpty();
    }
    const bool round = c.object->style == kSimpleRound || c.object->style == kRound3D;
    // Returning before the DC is touched means that nothing has to be put back on this path.
    if (!any || n < 2 || n > 4) return 0;
    const COLORREF oldText = SetTextColor(c.dc, c.text);
    const COLORREF oldBack = SetBkColor(c.dc, c.textBack);
    const HGDIOBJ oldFont = c.object->font ? SelectObject(c.dc, reinterpret_cast<HGDIOBJ>(c.object->font)) : nullptr;
    const bool opaque = c.object->backgroundMode == 2;
    const int oldMode = SetBkMode(c.dc, opaque ? OPAQUE : TRANSPARENT);
    TEXTMETRIC metrics{};
    GetTextMetrics(c.dc, &metrics);
    const int th = metrics.tmHeight;
    const auto put = [&](const CString& text, RECT box, UINT align) {
        // DT_NOCLIP lets a long label run over its box instead of being cut off.
        DrawText(c.dc, text, text.GetLength(), &box, align | DT_SINGLELINE | DT_TOP | DT_NOCLIP);
    };
    const auto band = [&](RECT box) {
        if (opaque) fillColour(c.dc, box, c.textBack);
    };
    int height = 0;
    const int mid = (r.left + r.right) / 2;
    if (!round) {
        band(RECT{r.left, r.top, r.right, r.top + th});
        // Square switches get equal columns, one label centred over each position.
        const int column = (r.right - r.left + 1) / n;
        for (int i = 0; i < n; ++i)
            put(labels[i], RECT{r.left + i * column, r.top, r.left + (i + 1) * column, r.top + th}, DT_CENTER);
        height = th;
    } else if (n == 2) {
        band(RECT{r.left, r.top, r.right, r.top + th});
        put(labels[0], RECT{r.left, r.top, mid, r.top + th}, DT_LEFT);
        put(labels[1], RECT{mid, r.top, r.right, r.top + th}, DT_RIGHT);
        height = th;
    } else if (n == 3) {
        // The middle position of a round switch stands above the other two, so label 1 goes in the
        // upper row and labels 0 and 2 go one row lower at the sides.
        band(RECT{r.left, r.top + th, r.right, r.top + 3 * th});
        put(labels[0], RECT{r.left, r.top + th, mid, r.top + 2 * th}, DT_LEFT);
        put(labels[2], RECT{mid, r.top + th, r.right, r.top + 2 * th}, DT_RIGHT);
        put(labels[1], RECT{r.left, r.top, r.right, r.top + th}, DT_CENTER);
        height = 2 * th;
    } else {
        // The four labels follow the curve of the knob: 1 and 2 in the upper row within the middle
        // half of the width, 0 and 3 one row lower at the outer edges.
        const RECT& o = c.rect;
        const int L = o.left, W = o.right - o.left, T = o.top;
        band(RECT{L, T, r.right, T + 2 * th});
        put(labels[1], RECT{L + W / 4, T, mid, T + th}, DT_LEFT);
        put(labels[2], RECT{mid, T, L + 3 * W / 4, T + th}, DT_RIGHT);
        put(labels[0], RECT{r.left, T + th, mid, T + 3 * th}, DT_LEFT);
        put(labels[3], RECT{mid, T + th, r.right, T + 3 * th}, DT_RIGHT);
        height = 2 * th;
    }
    SetBkMode(c.dc, oldMode);
    if (oldFont) SelectObject(c.dc, oldFont);
    SetBkColor(c.dc, oldBack);
    SetTextColor(c.dc, oldText);
    return height;
}

// The position marks of a square switch, when more than 16 pixels remain.
void drawPositionMarks(TouchDrawContext& c, RECT& r, int n, int cell, int room) {
    if (room <= 16) return;
    const int q = room / 4;
    // The same sum as in gripWidth, so each mark lines up with the grip when the moving part
    // stands in that cell.
    int m = cell / 5;
    if ((cell - m) % 2) ++m;
    {
        PenAndBrush marks(c.dc, c.darkShadow, c.darkShadow);
        for (int i = 0; i < n; ++i) {
            const int x = r.left + (cell - m) / 2 + i * cell;
            Rectangle(c.dc, x, r.top + 1, x + m, r.top + q - 2);
        }
    }
    // Only when marks were drawn does the top move down, by a quarter of the room: 40 pixels give
    // 10, with marks from 1 to 8 below the old top.
    r.top += q;
}

// Cells of the positions, the switch centred in its rectangle; false when
// the position count cannot be drawn.
bool switchCells(const TouchDrawContext& c, RECT& r, int& n, int& cell) {
    n = c.object->descriptor->GetSwitchPositions();
    // The count comes from the record and is checked before it is used as a divisor.
    if (n < 2 || n > 4) return false;
    const int width = r.right - r.left;
    cell = width / n;
    // Pixels left over by the division are shared between both sides. A width of 62 with four
    // positions gives cells of 15, a left edge moved in by 1 and a used width of 60.
    r.left += (width - n * cell) / 2;
    r.right = r.left + n * cell;
    return true;
}

RECT slotOf(const RECT& r) {
    // The slot is the middle fifth of the height: 50 pixels give an inset of 20 and a slot of 10.
    const int h = r.bottom - r.top, inset = (h - h / 5) / 2;
    return RECT{r.left, r.top + inset, r.right, r.bottom - inset};
}

void drawSquareSwitch(TouchDrawContext& c) {
    const RECT saved = c.rect;
    RECT r = c.rect;
    shrink(r, 1);
    int n = 0, cell = 0;
    if (!switchCells(c, r, n, cell)) return;
    r.top += drawSwitchLabels(c, r);
    drawPositionMarks(c, r, n, cell, r.bottom - r.top);
    // Grows back the pixel taken before the cells were worked out, so the outline runs around the
    // cells and not over them.
    shrink(r, -1);
    {
        Selection pen(c.dc, solidPen(c.darkShadow));
        // A stock brush does not belong to this code. It is selected by hand because a Selection
        // would also delete it.
        const HGDIOBJ old = SelectObject(c.dc, GetStockObject(NULL_BRUSH));
        Rectangle(c.dc, r.left, r.top, r.right, r.bottom);
        SelectObject(c.dc, old);
    }
    {
        const RECT slot = slotOf(r);
        PenAndBrush colours(c.dc, c.darkShadow, c.light);
        Rectangle(c.dc, slot.left, slot.top, slot.right, slot.bottom);
    }
    shrink(r, 1);
    const bool border = c.border;
    c.pressed = false;
    c.grip = true;
    c.border = false;
    // The moving part is drawn in the first cell. The ordinary button drawers work on c.rect, so
    // it is set to that cell for the call and put back afterwards.
    c.rect = RECT{r.left, r.top, r.left + cell, r.bottom};
    if (c.object->style == kWindows95) drawWindows95(c);
    else drawSimple(c);
    c.grip = false;
    c.border = border;
    c.rect = saved;
}

void drawSquare3DSwitch(TouchDrawContext& c) {
    const RECT saved = c.rect;
    const int D = c.object->depth;
    RECT r = c.rect;
    // Room for the bevel at the left; the matching room at the bottom is taken off once the labels
    // and marks are placed.
    r.left += D;
    shrink(r, 1);
    int n = 0, cell = 0;
    if (!switchCells(c, r, n, cell)) return;
    r.top += drawSwitchLabels(c, r);
    if (r.bottom - r.top - D > 16) drawPositionMarks(c, r, n, cell, r.bottom - r.top - D);
    shrink(r, -1);
    r.bottom -= D;
    {
        PenAndBrush body(c.dc, c.darkShadow, c.light);
        Rectangle(c.dc, r.left, r.top, r.right, r.bottom);
    }
    RECT slot = slotOf(r);
    {
        PenAndBrush colours(c.dc, c.darkShadow, c.light);
        Rectangle(c.dc, slot.left, slot.top, slot.right, slot.bottom);
    }
    // The slot ends one pixel inside the plate's outline, while its upper and lower lines are
    // moved one pixel outwards for the edges below.
    slot.left += 1, slot.right -= 1, slot.top -= 1, slot.bottom += 1;
    // The shadow and highlight lines are left out for a slot of one or two pixels, which they
    // would fill.
    if ((r.bottom - r.top) / 5 > 2) {
        {
            Selection pen(c.dc, solidPen(c.shadow));
            line(c.dc, slot.left, slot.top, slot.right, slot.top);
        }
        Selection pen(c.dc, solidPen(c.highlight));
        line(c.dc, slot.left, slot.bottom - 1, slot.right, slot.bottom - 1);
    }
    shrink(r, 1);
    // drawBody takes the depth off the bottom and adds it to the left. It is given back here and
    // in the rectangle below, so the back of the moving part stands exactly on the first cell.
    r.bottom += D;
    const bool border = c.border;
    c.bodyDepth = D;
    c.pressed = false;
    c.grip = true;
    c.border = false;
    drawBody(c, RECT{r.left - D, r.top, r.left + cell, r.bottom}, D, c.face);
    c.grip = false;
    c.border = border;
    c.rect = saved;
}

// The lever of a round 3D switch at angle a (radians).
void drawLever(TouchDrawContext& c, const RECT& k, double a) {
    const double R = (k.right - k.left) / 2.0;
    const double cx = (k.left + k.right) / 2.0, cy = (k.top + k.bottom) / 2.0;
    // Points lie at nine tenths of the radius. As y grows downwards, sign -1 gives the upper left
    // end and sign 1 the lower right end for angles from 0 to a quarter turn.
    const auto at = [&](double angle, double sign) {
        return POINT{static_cast<LONG>(cx + sign * std::cos(angle) * 0.9 * R),
                     static_cast<LONG>(cy + sign * std::sin(angle) * 0.9 * R)};
    };
    const POINT p1 = at(a + 0.09, -1), p2 = at(a - 0.09, -1), p3 = at(a + 0.09, 1), p4 = at(a - 0.09, 1);
    (void)p3;
    // The height of the lever over the knob. Small knobs use a quarter of the radius, 4 pixels for
    // a radius of 16, so that the lever does not outgrow them.
    const int e = R < 20 ? static_cast<int>(std::abs(R / 4)) : c.object->depth;
    const auto moved = [&](POINT p) { return POINT{p.x - e, p.y + e}; };
    Selection pen(c.dc, solidPen(c.text));
    {
        Selection brush(c.dc, solidBrush(c.light));
        polygon(c.dc, {p1, p2, moved(p2), moved(p1)});
        polygon(c.dc, {p1, p4, moved(p4), moved(p1)});
    }
    Selection brush(c.dc, solidBrush(c.text));
    // The top of the lever comes last because it covers parts of the two sides. The points are
    // given in order around the shape, so its edges do not cross.
    polygon(c.dc, {moved(p1), moved(p2), moved(p3), moved(p4)});
}

void drawRoundSwitch(TouchDrawContext& c) {
    const RECT saved = c.rect;
    const RECT whole = c.rect;
    RECT& r = c.rect;
    // This lowers c.rect through the reference, while `whole` keeps the full rectangle for the
    // lever angle.
    r.top += drawSwitchLabels(c, whole);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w > h) {
        const int mid = (r.left + r.right) / 2;
        // The knob is made as wide as it is high and stays centred: 100 by 60 from the left edge 0
        // becomes 20 to 80.
        r.left = mid - h / 2;
        r.right = mid + h / 2;
    } else if (h > w) {
        const int mid = (r.top + r.bottom) / 2;
        r.top = mid - w / 2;
        r.bottom = mid + w / 2;
    }
    // Kept because drawRound3D moves and shrinks c.rect while drawing.
    const RECT square = r;
    if (c.object->style == kRound3D) {
        c.shadowRing = false;
        drawRound3D(c);
    } else {
        drawSimple(c);
    }
    RECT k = square;
    shrink(k, 2);
    const int gx = ((k.right - k.left) / 10) / 2, gy = ((k.bottom - k.top) / 10) / 2;
    const HRGN clip = CreateEllipticRgn(k.left - gx, k.top - gy, k.right + gx, k.bottom + gy);
    if (c.object->style == kSimpleRound) {
        // The line goes from corner to corner of the square, and the clip region cuts it to the
        // knob, slightly widened so that its ends reach the rim.
        if (clip && SelectClipRgn(c.dc, clip) != RGN_ERROR) {
            Selection pen(c.dc, solidPen(c.text, 5));
            line(c.dc, k.left, k.top, k.right, k.bottom);
        }
        SelectClipRgn(c.dc, nullptr);
    } else {
        const int d = c.object->depth;
        // The bevel has moved the face left and down by the depth, and the lever has to follow it.
        k.left -= d, k.right -= d, k.top += d, k.bottom += d;
        const double dx = whole.right - whole.left, dy = whole.bottom - whole.top;
        // The lever lies along the diagonal of the whole object, labels included: 100 by 60 gives
        // about 0.54 radians. A width of 0 would divide by zero and counts as upright.
        drawLever(c, k, dx != 0 ? std::atan(dy / dx) : kPi / 2);
    }
    if (clip) DeleteObject(reinterpret_cast<HGDIOBJ>(clip));
    c.rect = saved;
}

// ---- Dispatch

using Drawer = void (*)(TouchDrawContext&);

// A null entry means that this kind has no such look; drawEntry then draws nothing for it.
Drawer drawerOf(int kind, int style) {
    static constexpr Drawer kButtons[8] = {drawSimple, drawRound3D, drawWindows, drawSimple,
                                           drawSquare3D, drawCustomBitmap, drawWindows95, drawCustomBitmap};
    static constexpr Drawer kSwitches[8] = {drawRoundSwitch, drawRoundSwitch, nullptr, drawSquareSwitch,
                                            drawSquare3DSwitch, drawCustomBitmap, drawSquareSwitch, nullptr};
    static constexpr Drawer kLights[8] = {drawSimple, drawRound3DLamp, nullptr, drawSimple,
                                          drawLight3D, drawCustomBitmap, nullptr, nullptr};
    switch (kind) {
    // These kinds have a single look and are chosen before the style check, so their style number
    // does not matter here.
    case kTrendWindow: return drawTrendWindow;
    case kMeter: return drawMeter;
    case kTextBox: return drawTextBox;
    case kTimeBox: return drawTimeBox;
    default: break;
    }
    // The style is checked before it is used as an index into the tables.
    if (style < 0 || style > 7) return nullptr;
    switch (kind) {
    case kFunctionKey: case kAsciiKey: case kPushButton: case kIlluminated: case kGeneric: return kButtons[style];
    case kSwitch: return kSwitches[style];
    case kLight: return kLights[style];
    default: return nullptr;
    }
}

// Records are outside input: the rectangle is worked out in 64 bits and its
// coordinates kept in GDI's 16-bit range; a bevel never runs deeper than the
// object is wide or high.
LONG coordinate(long long value) { return static_cast<LONG>(std::clamp<long long>(value, -kCoordinateLimit, kCoordinateLimit)); }

void objectRectangle(TouchDrawContext& c) {
    COOTC& o = *c.object;
    long long width = static_cast<long long>(o.columns) * c.cellWidth;
    long long height = static_cast<long long>(o.rows) * c.cellHeight;
    // Rows given to a panel font label are not part of the height of the object itself.
    if (o.placement & tr::common::kPanelFontPlacement) height -= static_cast<long long>(o.GetFixedFontLabelRows()) * c.cellHeight;
    const bool objects = c.project && c.project->AreObjectsPresent();
    long long left = 0, top = 0, right = 0, bottom = 0;
    if (objects) {
        const BlockView record = recordOf(c);
        // Positions are read as signed values, so an object may start to the left of or above the
        // picture.
        left = static_cast<LONG>(record.dword(tr::common::kLeft));
        top = static_cast<LONG>(record.dword(tr::common::kTop));
        right = left + static_cast<LONG>(record.dword(tr::common::kWidth));
        bottom = top + static_cast<LONG>(record.dword(tr::common::kHeight));
    } else {
        // Columns and rows count from 1: column 3 with cells of 8 pixels starts at 16.
        left = (static_cast<long long>(o.column) - 1) * c.cellWidth;
        top = (static_cast<long long>(o.row) - 1) * c.cellHeight;
        right = left + width;
        bottom = top + height;
    }
    c.rect = RECT{coordinate(left + c.pictureOrigin), coordinate(top + c.pictureOrigin),
                  coordinate(right + c.pictureOrigin), coordinate(bottom + c.pictureOrigin)};
    // Width and height come from the cell counts even when the rectangle was read from the record,
    // so the two may differ.
    c.width = static_cast<int>(std::clamp<long long>(width, -kCoordinateLimit, kCoordinateLimit));
    c.height = static_cast<int>(std::clamp<long long>(height, -kCoordinateLimit, kCoordinateLimit));
    // The limit is written back to the object, so each drawer that reads the depth gets the
    // limited one. A depth of 12 on an object of 40 by 8 becomes 8; an inverted rectangle gives 0.
    o.depth = static_cast<WORD>(std::min<LONG>(
        o.depth, std::max<LONG>(0, std::min(c.rect.right - c.rect.left, c.rect.bottom - c.rect.top))));
    if (objects && o.descriptor->ButtonTransparency(true)) fillColour(c.dc, c.rect, c.background);
}

// The 8 x 8 checkerboard: rows 0xAA and 0x55 (word-aligned rows).
HBITMAP checkerboard() {
    // CreateBitmap expects each row to fill whole 16-bit words, so the second byte of each pair is
    // only padding.
    static constexpr BYTE kRows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    return CreateBitmap(8, 8, 1, 1, kRows);
}

void drawEntry(TouchDrawContext& c, const RECT& given) {
    // Only an outline with the DC's current pen. This is the one use of the given rectangle; other
    // styles work theirs out from the object.
    if (c.object->style == kTransparent) {
        MoveToEx(c.dc, given.left, given.top, nullptr);
        LineTo(c.dc, given.right, given.top);
        LineTo(c.dc, given.right, given.bottom);
        LineTo(c.dc, given.left, given.bottom);
        LineTo(c.dc, given.left, given.top);
        return;
    }
    // Has to come first, as the colour lookup, the role adjustments and the patterns all depend on
    // it.
    c.coloured = c.project && c.project->IsColored(-1);
    const HBITMAP bits = checkerboard();
    c.pattern = CreatePatternBrush(bits);
    // The order is fixed: roles first, then their changes by kind, then the rectangle, which may
    // fill the background with the resulting colour and limits the depth the drawer reads.
    resolveRoles(c);
    adjustByKind(c);
    objectRectangle(c);
    if (const Drawer drawer = drawerOf(c.object->kind, c.object->style)) drawer(c);
    DeleteObject(reinterpret_cast<HGDIOBJ>(c.pattern));
    DeleteObject(reinterpret_cast<HGDIOBJ>(bits));
    c.pattern = nullptr;
}

}  // namespace

void drawCustomBitmap(TouchDrawContext& c) {
    // When no picture can be drawn, c.rect goes back to this value. The label and the frame
    // painted so far stay on the DC.
    const RECT saved = c.rect;
    labelAtTop(c);
    if (c.object->style == kWindows95Bitmap) {
        // The flag makes drawWindowsFrame leave out the face and shrink c.rect to the area inside
        // the frame, where the picture goes.
        c.noFaceFill = true;
        drawWindowsFrame(c);
        c.noFaceFill = false;
    }
    const CString name = c.object->descriptor->GetCustomBitmapName(0, c.project);
    const bmp_desc* picture = c.project && !name.IsEmpty() ? c.project->GetBitmapDescByName(name) : nullptr;
    // The picture's block, whatever kind of block the image keeps it in.
    const VADDR block = picture && picture->bitmap
                            ? static_cast<VADDR>(reinterpret_cast<std::uintptr_t>(picture->bitmap->GetSafeHandle()))
                            : 0;
    const auto bytes = block ? win32::resolve(block) : std::span<BYTE>();
    if (bytes.empty()) {
        c.rect = saved;
        return;
    }
    // The picture is drawn from a copy, so a monochrome panel's colours never reach the project's.
    if (!rpproject::stretchPackedDib(c.dc, c.rect, bytes, c.coloured, displayColour(c, 0), displayColour(c, 2))) {
        c.rect = saved;
        return;
    }
    // Drawn after the picture, which would otherwise cover it.
    labelInsideOf(c, c.rect);
    if (c.object->style == kWindows95Bitmap) drawMark(c);
}

}  // namespace touchdraw

using namespace touchdraw;

void COOTCObject::OnDraw(CPoint position, CSize size, CDC* dc, CTouchDesc* descriptor, CProject* project,
                         int language, CRPFont* panelFont, CFont** windowFonts) {
    if (dc) OnDraw(position, size, dc->GetSafeHdc(), descriptor, project, language, panelFont, windowFonts);
}

void COOTCObject::OnDraw(CPoint position, CSize size, HDC dc, CTouchDesc* descriptor, CProject* project,
                         int language, CRPFont* panelFont, CFont** windowFonts) {
    // The drawers use the descriptor and its record without checking them again, so this test must
    // stay ahead of everything else.
    if (!dc || !descriptor || !descriptor->HasRecord()) return;
    // The context holds only a plain pointer to this object, which lives until drawEntry has
    // returned.
    auto object = std::make_unique<COOTC>();
    object->LoadCommon(*descriptor, language);
    TouchDrawContext context;
    context.project = project;
    // Without a project the cells have no size and the object rectangle collapses to a point.
    context.cellWidth = project ? project->GetCharWidthA(-1) : 0;
    context.cellHeight = project ? project->GetCharHeight(-1) : 0;
    uPLCADR reference{};
    // Marks a generic button for which the descriptor reports no reference. adjustByKind and
    // drawMark treat it differently from the others.
    context.unreferencedGeneric = object->kind == 6 && descriptor->GetButtonReference(reference) == 0;
    // Four entries are read, so a caller that passes the array has to provide all four.
    if (windowFonts)
        for (int i = 0; i < 4; ++i) context.windowFonts[i] = windowFonts[i];
    context.panelFont = panelFont;
    context.dc = dc;
    context.object = object.get();
    context.backgroundMode = object->backgroundMode;
    context.language = language;
    context.pictureOrigin = project ? project->GetPictureOrigin() : 0;
    drawEntry(context, RECT{position.x, position.y, position.x + size.cx, position.y + size.cy});
}
