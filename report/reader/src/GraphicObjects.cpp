// Page objects of page-object projects drawing themselves into a page
// picture: bitmaps, colour boxes, shapes, texts and data-field placeholders
// (letters, sample bars, hatching), never live values.
#include <algorithm>
#include <string>

#include "rpproject/resource.h"
#include "LibraryResources.h"
#include "rpproject/CProject.h"
#include "rpproject/CRPFont.h"
#include "sOBHDR.h"
#include "win32ui/gdi.h"

using rpproject::BlockView;

namespace {

constexpr COLORREF kObjectPalette[16] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128), RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
// A high byte of 2 makes GDI treat the colour as palette-relative, matching it to the nearest
// entry of the logical palette on palette devices.
constexpr COLORREF kPaletteRelative = 0x02000000;
constexpr COLORREF kFieldBlue = RGB(0, 0, 255);

// A pen and a brush selected for one step, deselected and deleted after it.
class Tools {
public:
    // Takes ownership of both handles, so callers pass freshly created ones and never a stock or
    // shared object.
    Tools(HDC dc, HPEN pen, HBRUSH brush) : dc_(dc), pen_(pen), brush_(brush) {
        oldPen_ = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
        oldBrush_ = SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
    }
    ~Tools() {
        // The old objects go back first, because GDI objects must not be deleted while they are
        // selected into a device context.
        SelectObject(dc_, oldBrush_);
        SelectObject(dc_, oldPen_);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush_));
        DeleteObject(reinterpret_cast<HGDIOBJ>(pen_));
    }
    // A copy would delete the same pen and brush a second time.
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;

private:
    HDC dc_;
    HPEN pen_;
    HBRUSH brush_;
    HGDIOBJ oldPen_, oldBrush_;
};

// Top, right, bottom, left; the right and bottom edges lie on right and bottom.
void outline(HDC dc, const RECT& r) {
    // LineTo leaves out its end point, but the next side starts there, and the last side ends
    // where the first began, so the corners are closed. No brush is involved, which leaves the
    // inside untouched.
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right, r.top);
    LineTo(dc, r.right, r.bottom);
    LineTo(dc, r.left, r.bottom);
    LineTo(dc, r.left, r.top);
}

// Fills nothing. It returns a newly created handle, so that Tools can delete it like any other
// brush.
HBRUSH hollowBrush() {
    LOGBRUSH hollow{BS_NULL, 0, 0};
    return CreateBrushIndirect(&hollow);
}

// The page's variable list for the length of one drawing.
class PageVariables {
public:
    // The destructor frees the list on every way out of a Draw, including the early return for an
    // unknown date layout. A null project is allowed and makes both ends do nothing.
    PageVariables(CProject* project, int page) : project_(project) {
        if (project_) project_->PreparePageVariablesList(page, false);
    }
    ~PageVariables() {
        if (project_) project_->FreeVariablesList();
    }
    PageVariables(const PageVariables&) = delete;
    PageVariables& operator=(const PageVariables&) = delete;

private:
    CProject* project_;
};

}  // namespace

// The record holds width and height as signed 32-bit values at offsets 18 and 22. The sums are
// formed in 64 bits so that they cannot overflow, then limited: x 100 with width 50000 gives
// 50100, which becomes 32767. Left and top are passed through unchanged.
RECT CGraphicObject::objectRect(int x, int y) const {
    const BlockView r(Record());
    const long long right = static_cast<long long>(x) + static_cast<int>(r.dword(18));
    const long long bottom = static_cast<long long>(y) + static_cast<int>(r.dword(22));
    return RECT{x, y, static_cast<LONG>(std::clamp<long long>(right, -32767, 32767)),
                static_cast<LONG>(std::clamp<long long>(bottom, -32767, 32767))};
}

// On a project without colour, number 0 is the display's text colour and any other number its
// background. Otherwise the low four bits choose the palette entry, so 17 gives entry 1 and no
// number can leave the table. Without a project the palette is used.
COLORREF CGraphicObject::objectColour(int number) const {
    if (project && !project->IsColored(-1))
        return project->GetDisplayColor(number == 0 ? ScreenTextColor : ScreenBgrColor, -1);
    return kObjectPalette[number & 0x0F] | kPaletteRelative;
}

// The fallback for objects without drawing of their own: a rectangle in whatever pen and brush the
// context currently holds.
void CGraphicObject::Draw(CDC* dc, int x, int y) {
    if (!dc) return;
    const RECT r = objectRect(x, y);
    Rectangle(dc->GetSafeHdc(), r.left, r.top, r.right, r.bottom);
}

void CGraphicObject::drawObjectText(HDC dc, int x, int y, CString text, bool multiLanguage, int size, int cellWidth,
                                    int cellHeight) {
    // Translation comes before measuring, since the alignment below depends on the length of the
    // text actually shown.
    if (multiLanguage && project) text = project->GetLangString(text, language);
    if (text.IsEmpty() || !panelFont) return;
    const BlockView r(Record());
    const RECT box = objectRect(x, y);
    const int n = text.GetLength() % 256;
    int left = box.left;
    // Byte 31 is the alignment: 3 right, 2 centred, anything else left. Five characters of 8 in a
    // box 100 wide take 40, so they start 60 from the left edge when right-aligned and 30 when
    // centred. Text wider than the box then starts to the left of it.
    switch (r.byte(31)) {
        case 3: left = box.right - n * cellWidth; break;
        case 2: left = box.left + (box.right - box.left - n * cellWidth) / 2; break;
        default: break;
    }
    // Cells are cut to the height of the box but not to its width.
    const int height = std::min(cellHeight, static_cast<int>(box.bottom - box.top));
    const COLORREF colour = objectColour(r.byte(38));
    for (int i = 0; i < n; ++i, left += cellWidth) {
        const RECT cell{left, box.top, left + cellWidth, box.top + height};
        // The cast keeps character codes above 127 from arriving as negative numbers where char is
        // signed.
        panelFont->DrawCharacter(dc, cell, static_cast<unsigned char>(text[i]), colour, size);
    }
}

void CAreaBasedFieldObject::Draw(CDC* context, int x, int y) {
    if (!context) return;
    const HDC dc = context->GetSafeHdc();
    const BlockView r(Record());
    const RECT box = objectRect(x, y);
    // Prepared before the variable is looked up and kept until the drawing ends, because the
    // descriptor is used throughout the switch.
    PageVariables variables(project, page);
    const CVariableDesc* variable =
        project ? project->getVariableAssociatedWithObject(reinterpret_cast<const sOBHDR*>(Record().data())) : nullptr;
    // Called after the picture or hatching has been drawn, so that the dotted frame lies on top.
    auto blueOutline = [&] {
        Tools tools(dc, CreatePen(PS_DOT, 0, kFieldBlue), hollowBrush());
        outline(dc, box);
    };
    switch (r.byte(0)) {
        case 13: {
            bmp_desc picture;
            // A negative result or a missing handle means there is no picture, and the object then
            // draws nothing.
            if (project && project->GetBitmapDescriptor(r.word(44), picture) >= 0 && picture.pictureHandle)
                project->PutBitmap(dc, CPoint(x, y), CSize(box.right - box.left, box.bottom - box.top),
                                   static_cast<HGLOBAL>(picture.pictureHandle));
            break;
        }
        case 25:
            // The first message names the sample bitmap. A variable can only come from a project,
            // so project needs no test of its own here. The frame below is drawn even when no
            // bitmap is found.
            if (variable && variable->messageList && variable->messageList->GetSize() > 0)
                if (const bmp_desc* picture = project->GetBitmapDescByName(variable->messageList->GetAt(0)))
                    project->PutBitmap(dc, CPoint(x, y), CSize(box.right - box.left, box.bottom - box.top),
                                       static_cast<HGLOBAL>(picture->pictureHandle));
            blueOutline();
            break;
        case 26:
            // Colours the pixels whose coordinates add up to an odd number, a checkerboard that
            // lets the background show through. It goes by picture coordinates, so the patterns of
            // adjoining fields line up.
            for (int py = box.top; py < box.bottom; ++py)
                for (int px = box.left; px < box.right; ++px)
                    if ((px + py) & 1) SetPixelV(dc, px, py, RGB(180, 246, 148));
            blueOutline();
            break;
        case 27: {
            {
                // The inner block ends before the bar is drawn, so the background's pen and brush
                // are put back and deleted before the next pair is selected.
                Tools tools(dc, CreatePen(PS_DOT, 1, RGB(210, 210, 210)), CreateSolidBrush(objectColour(r.byte(37))));
                if (r.byte(32) == 1) outline(dc, box);
                else Rectangle(dc, box.left, box.top, box.right, box.bottom);
            }
            // Without a variable the bar is horizontal.
            const bool horizontal = !variable || variable->format == 3;
            RECT bar = box;
            // The sample bar fills three quarters of the box. A horizontal bar in a box 200 wide
            // loses 50 on the right; a vertical one has its top lowered by a quarter and stands on
            // the bottom edge.
            if (horizontal) bar.right -= (box.right - box.left) / 4;
            else bar.top += (box.bottom - box.top) / 4;
            Tools tools(dc, CreatePen(PS_SOLID, 1, RGB(210, 210, 210)), CreateSolidBrush(objectColour(r.byte(38))));
            Rectangle(dc, bar.left, bar.top, bar.right, bar.bottom);
            break;
        }
        case 28: {
            const COLORREF colour = objectColour(r.byte(37));
            // Rectangle also draws a border with the pen, so the pen takes the fill colour to
            // leave no visible edge.
            Tools tools(dc, CreatePen(PS_SOLID, 1, colour), CreateSolidBrush(colour));
            Rectangle(dc, box.left, box.top, box.right, box.bottom);
            break;
        }
        case 31: {
            Tools tools(dc, CreatePen(PS_DOT, 0, kFieldBlue), CreateSolidBrush(objectColour(r.byte(37))));
            Rectangle(dc, box.left, box.top, box.right, box.bottom);
            break;
        }
        default: break;
    }
}

void CObjectShape::Draw(CDC* context, int x, int y) {
    if (!context) return;
    const HDC dc = context->GetSafeHdc();
    const BlockView r(Record());
    const RECT box = objectRect(x, y);
    const int w = r.byte(30), half = w / 2;
    LOGBRUSH penBrush{BS_SOLID, objectColour(r.byte(36)), 0};
    // Flat caps end the line exactly at its end points, whereas the default round caps would reach
    // half the pen width further. The width is in logical units because the pen is geometric.
    const HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID, static_cast<DWORD>(w), &penBrush, 0, nullptr);
    const bool transparent = r.byte(32) == 1;
    // Tools owns the pen as well as the brush, so both are released for any shape code, including
    // one that draws nothing.
    Tools tools(dc, pen, transparent ? hollowBrush() : CreateSolidBrush(objectColour(r.byte(40))));
    switch (r.byte(1)) {
        case 2:
            if (transparent) outline(dc, box);
            else Rectangle(dc, box.left, box.top, box.right, box.bottom);
            break;
        case 3:
            // Equal start and end points make Arc draw the complete ellipse. Unlike Ellipse it
            // does not fill.
            if (transparent) Arc(dc, box.left, box.top, box.right, box.bottom, box.left, box.top, box.left, box.top);
            else Ellipse(dc, box.left, box.top, box.right, box.bottom);
            break;
        case 4: {
            const BYTE direction = r.byte(31);
            // The end points are moved inwards to keep a thick line within the box sides. With
            // width 5, half is 2, so the line runs from left + 2 to right - 3.
            const int leftX = box.left + half, rightX = box.right + half - w;
            const int topY = box.top + half, bottomY = box.bottom + half - w;
            // Bit 0 of the direction starts the line at the left, bit 1 at the top. Direction 3
            // runs from top left to bottom right and 1 from bottom left to top right; 0 and 2 are
            // the same two diagonals drawn backwards.
            const int x0 = (direction & 1) ? leftX : rightX, x1 = (direction & 1) ? rightX : leftX;
            const int y0 = (direction & 2) ? topY : bottomY, y1 = (direction & 2) ? bottomY : topY;
            MoveToEx(dc, x0, y0, nullptr);
            LineTo(dc, x1, y1);
            break;
        }
        default: break;
    }
}

namespace {

// The parts of a time box, joined as the panel shows them.
std::string timePart(WORD show) {
    std::string text;
    auto add = [&](bool shown, const char* part) {
        if (!shown) return;
        // A separator is added only once something precedes it, so hidden parts leave no stray
        // colon: show 5 gives "hh:ss".
        if (!text.empty()) text += ':';
        text += part;
    };
    add(show & 4, "hh");
    add(show & 2, "mm");
    add(show & 1, "ss");
    // The suffix needs at least one time part; 0x40 alone gives an empty text, which the caller
    // takes as no time.
    if (!text.empty() && (show & 0x40)) text += " AM";
    return text;
}

std::string datePart(WORD show) {
    std::string text;
    auto add = [&](bool shown, const char* part) {
        if (!shown) return;
        if (!text.empty()) text += '/';
        text += part;
    };
    // The bits follow those of the time parts in the same word: 8 and 32 together give "dd/yy".
    add(show & 8, "dd");
    add(show & 16, "mm");
    add(show & 32, "yy");
    return text;
}

std::string joined(const std::string& a, const std::string& b) {
    // With one side empty the other is returned as it is, without a leading or trailing space.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + " " + b;
}

// The placeholder letter of a numeric or message field.
char fieldLetter(const CVariableDesc& v) {
    // Later tests override earlier ones: 'P' for scaling or limits from variables wins over 'I',
    // which wins over the letter of the storage kind. Formats other than 0, 1 and 2 keep '9'.
    if (v.format == 1) return 'M';
    const BlockView field(std::span<const BYTE>(reinterpret_cast<const BYTE*>(&v.field), sizeof v.field));
    char letter = '9';
    if (v.format == 0 || v.format == 2) {
        letter = v.storageKind == 2 ? 'R' : v.storageKind == 1 ? 'C' : v.format == 0 ? '9' : 'A';
        if (field.byte(96) & 1) letter = 'I';
        if (v.scalingFromVariables || v.limitsFromVariables) letter = 'P';
    }
    return letter;
}

}  // namespace

void CTextBasedFieldObject::Draw(CDC* context, int x, int y) {
    if (!context) return;
    const HDC dc = context->GetSafeHdc();
    const BlockView r(Record());
    // The codes do not rise with the size: 4 means double, 2 fourfold and 3 eightfold. Any other
    // value is drawn at normal size.
    switch (r.byte(30)) {
        case 2: textSize = CRPFont::eFOURFOLD; scale = 4; break;
        case 3: textSize = CRPFont::eEIGHTFOLD; scale = 8; break;
        case 4: textSize = CRPFont::eDOUBLE; scale = 2; break;
        default: textSize = CRPFont::eNORMAL; scale = 1; break;
    }
    unsigned char fontWidth = 0, fontHeight = 0;
    // Without a font the sizes stay 0, which the checks on ch and cw below rely on.
    if (panelFont) panelFont->GetCharSize(&fontWidth, &fontHeight, 0);
    scaledWidth = static_cast<BYTE>(fontWidth * scale);
    scaledHeight = static_cast<BYTE>(fontHeight * scale);
    // Drawing goes by these ints, not by the byte members: a height of 32 at scale 8 is 256, more
    // than a byte can hold.
    const int cw = fontWidth * scale, ch = fontHeight * scale;
    const RECT box = objectRect(x, y);
    PageVariables variables(project, page);
    // The background is painted before any text, unless byte 32 is 1, which marks the object as
    // transparent.
    if (r.byte(32) != 1) {
        const COLORREF colour = objectColour(r.byte(37));
        Tools tools(dc, CreatePen(PS_SOLID, 1, colour), CreateSolidBrush(colour));
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
    }
    auto text = [&](int at, const CString& line, bool multi) { drawObjectText(dc, x, at, line, multi, textSize, cw, ch); };
    switch (r.byte(0)) {
        case 10: {
            int offset = 0;
            // Up to 48 text references of 4 bytes follow one another from offset 177. The offset
            // grows for empty lines too, so they keep their row. A character height of 0 would
            // never move down, hence the test.
            for (int i = 0; i < 48 && ch > 0 && offset <= box.bottom - box.top; ++i, offset += ch) {
                CString line = TextAt(177 + 4 * static_cast<std::size_t>(i));
                // Characters are converted before drawObjectText looks up the translation, so the
                // lookup sees the converted line.
                if (project && project->GetDisplayInfo())
                    for (int k = 0; k < line.GetLength(); ++k)
                        line.SetAt(k, project->GetDisplayInfo()->XlatChar(line[k]));
                if (!line.IsEmpty()) text(y + offset, line, true);
            }
            break;
        }
        case 11: {
            const WORD show = r.word(181);
            const std::string time = timePart(show), date = datePart(show);
            if (time.empty() && date.empty()) break;
            std::string first, second;
            // Layouts 0 and 1 put both parts on one line, 2 and 3 on two. When the part meant for
            // the top line is hidden, the other moves up, so the first line is never blank.
            switch (r.dword(177)) {
                case 0: first = joined(date, time); break;
                case 1: first = joined(time, date); break;
                case 2: first = date.empty() ? time : date; second = date.empty() ? "" : time; break;
                case 3: first = time.empty() ? date : time; second = time.empty() ? "" : date; break;
                default: return;
            }
            text(y, first.c_str(), true);
            if (!second.empty()) text(y + ch, second.c_str(), true);
            break;
        }
        case 23: text(y, rpproject::resourceText(IDS_DATE_DAY_FIRST), true); break;
        case 24: text(y, "24:00:00", true); break;
        case 29:
        case 30: {
            const CVariableDesc* v =
                project ? project->getVariableAssociatedWithObject(reinterpret_cast<const sOBHDR*>(Record().data()))
                        : nullptr;
            // The width test also prevents a division by zero when there is no font.
            if (!v || cw <= 0) break;
            // As many whole characters as fit the box: 100 wide with cells of 16 gives 6.
            const int count = std::max(0, static_cast<int>(box.right - box.left) / cw);
            std::string placeholder(static_cast<std::size_t>(count), fieldLetter(*v));
            if (v->floatingPoint) {
                // The point replaces a letter, so the length stays the same: 6 characters with 2
                // decimals put it at index 3, giving "999.99". With too many decimals for the
                // width the index is negative and no point is drawn.
                const long long at = count - 1 - static_cast<long long>(v->decimals);
                if (at >= 0 && at < count) placeholder[static_cast<std::size_t>(at)] = '.';
            }
            // The placeholder is not project text, so it bypasses the language lookup.
            text(y, placeholder.c_str(), false);
            break;
        }
        default: break;
    }
}
