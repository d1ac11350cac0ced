// The picture of one panel page: the page's character cells decoded from the
// image's run-length strings, drawn with the panel font, its pictures, data
// field placeholders, attribute inversion and touch objects, in a frame with
// a ruler of row and column numbers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "LibraryResources.h"
#include "PackedDib.h"
#include "ProjectRecordOffsets.h"
#include "TouchRecordReaderForm.h"
#include "rpproject/resource.h"
#include "rpproject/CIniFile.h"
#include "rpproject/COOTCObject.h"
#include "rpproject/CProject.h"
#include "rpproject/CRPFont.h"
#include "rpproject/KeptTextPictures.h"
#include "win32/file_stamp.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32/path.h"
#include "win32ui/gdi.h"
#include "win32ui/logfont_numbers.h"

using rpproject::BlockView;
using namespace projectrecord;

namespace {

constexpr std::size_t kPageRecordSize = 76;
constexpr std::size_t kPageText = 45, kPageGlyphs = 56, kPageColours = 62;
constexpr std::size_t kOverlayFirstRow = 10, kOverlayText = 26, kOverlayGlyphs = 30, kOverlayColours = 34;
constexpr std::size_t kOverlayTextFirstRow = 0, kOverlayTextText = 12, kOverlayTextGlyphs = 16;
constexpr std::size_t kLanguagePageTexts = 3, kLanguagePageTextSize = 20;
constexpr std::size_t kRecordHeader = 20;  // sOVLTEXT and language page texts

constexpr COLORREF kPagePalette[16] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128), RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

COLORREF inverted(COLORREF c) { return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); }

void fillRect(HDC dc, const RECT& rect, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

void line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// The four edges top, right, bottom, left, with the current pen.
void outline(HDC dc, const RECT& r) {
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right, r.top);
    LineTo(dc, r.right, r.bottom);
    LineTo(dc, r.left, r.bottom);
    LineTo(dc, r.left, r.top);
}

HFONT rulerFont(int height) {
    LOGFONT font{};
    font.lfHeight = -height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_DEVICE_PRECIS;
    font.lfQuality = NONANTIALIASED_QUALITY;
    font.lfPitchAndFamily = FF_ROMAN;
    std::strcpy(font.lfFaceName, "Helvetica");
    return CreateFontIndirect(&font);
}

// The rectangle and font size of a field character's size code.
struct FieldScale {
    // The index into cells_ for the cell rectangle of this size.
    int shift;
    CRPFont::eSIZE size;
};
FieldScale fieldScale(int sizeCode) {
    // Just the two low bits count, and the codes do not rise with the size: 1 is fourfold, 2
    // eightfold, 3 double.
    switch (sizeCode & 3) {
        case 3: return {1, CRPFont::eDOUBLE};
        case 1: return {2, CRPFont::eFOURFOLD};
        case 2: return {3, CRPFont::eEIGHTFOLD};
        default: return {0, CRPFont::eNORMAL};
    }
}

}  // namespace

// ---- the page cells

// Only the cells written since the last erase: the others are still blank,
// and a page picture erases once per page.
void CProject::ErasePageObjectsArray() {
    for (std::size_t i = 0; i < editBufferWritten_; ++i) {
        MirakPageObject& cell = editBuffer_[i];
        // The attribute 0x20 makes DrawCharacter see part 2 and return, so a cell that neither a
        // text nor a glyph string reached is not painted. Decoding text clears those bits.
        cell.character = 0x20;
        cell.attribute = 0x20;
        cell.reserved = 0;
        cell.colour = 0;
    }
    editBufferWritten_ = 0;
}

// Raises the mark up to which the next erase has to clean. Whatever writes cells must call it, or
// leftovers of one page show up on the next. Values outside 0 to kEditBufferCells are clamped.
void CProject::noteCellsWritten(long long cells) {
    editBufferWritten_ = std::max(editBufferWritten_, static_cast<std::size_t>(std::clamp<long long>(cells, 0, kEditBufferCells)));
}

// Decodes one run-length string into one property of the cells: kind 0 sets the attribute, 1 the
// character, any other the colour. The string starts with a 4-byte length; the cells start at
// column 0 of firstRow and run on across row ends. False means there was no room for even the
// length.
bool CProject::decodeRle(const BlockView& string, int kind, int firstRow) {
    if (!string.holds(0, 4)) return false;
    const RPSize display = GetDisplaySize();
    // Decoding never passes the cell buffer nor the display's last cell.
    const long long last = std::min<long long>(kEditBufferCells, static_cast<long long>(display.first) * display.second);
    noteCellsWritten(last);
    long long cell = static_cast<long long>(firstRow) * display.second;
    // The stored length is capped by the bytes that really follow it, so too large a length cannot
    // lead past the block.
    const std::size_t count = std::min<std::size_t>(string.dword(0), string.size() - 4);
    auto apply = [&](BYTE value) {
        // A position before the first cell is counted but not written, so what follows still lands
        // in its right cell.
        if (cell < 0 || cell >= last) {
            ++cell;
            return;
        }
        MirakPageObject& target = editBuffer_[cell++];
        switch (kind) {
            case 0:
                target.attribute = value;
                if (value & 0x70) target.kind = 4;
                break;
            case 1:
                target.character = value;
                // Clears the size bits, so the glyph string has to be decoded after the text; the
                // other way round the text would wipe the double-size marks.
                target.attribute &= static_cast<BYTE>(~0x70u);
                break;
            default: target.colour = value;
        }
    };
    for (std::size_t i = 0; i < count && cell < last; ++i) {
        const BYTE value = string.byte(4 + i);
        // 0xFF opens a run of three bytes: marker, count, value. The bytes 41 FF 05 20 give one
        // 0x41 and five 0x20, and a literal 0xFF has to be stored as a run.
        if (value != 0xFF) {
            apply(value);
            continue;
        }
        if (i + 2 >= count) break;  // a run cut short by the string's end
        const BYTE run = string.byte(4 + i + 1), runValue = string.byte(4 + i + 2);
        for (int n = 0; n < run && cell < last; ++n) apply(runValue);
        i += 2;
    }
    return true;
}

int CProject::ExplodeRLEString(const BlockView& string, int kind, int firstRow) {
    return decodeRle(string, kind, firstRow) ? 1 : 0;
}

namespace {

// Where a page's three strings and their first rows are.
struct PageStrings {
    BlockView text, glyphs, colours;
    // Text and glyphs share one first row, which GetTextImage and GetGlyphsMask both use; the
    // colour string has its own.
    int textRow = 0, colourRow = 0;
};

PageStrings pageStrings(const rpproject::ImageView& image, CProject& project, int page, int language) {
    PageStrings s;
    const bool multi = project.IsMultilanguage();
    if (page & 0x8000) {
        const int number = page & 0x7FFF;
        if (!project.GetOverlayRecord(page)) return s;
        // The pointers to the special pages start at offset 10, four bytes each: page 0x8003 is
        // number 3 and its pointer is read at 18.
        const BlockView record = image.follow(kSpecialPages).follow(10 + 4 * static_cast<std::size_t>(number - 1));
        s.colours = record.follow(kOverlayColours);
        s.colourRow = static_cast<int>(std::min<DWORD>(record.dword(kOverlayFirstRow), 0x7FFF));
        s.textRow = s.colourRow;
        s.text = record.follow(kOverlayText);
        s.glyphs = record.follow(kOverlayGlyphs);
        // In a multilanguage project the text and glyphs come from the language's own table, while
        // the colours stay those of the page. A negative language falls back to the first one.
        if (multi) {
            const BlockView entry = image.follow(kLanguages)
                                        .record(static_cast<std::size_t>(std::max(language, 0)), kLanguageEntrySize)
                                        .follow(7)
                                        .record(static_cast<std::size_t>(number - 1), kRecordHeader);
            s.text = entry.follow(kOverlayTextText);
            s.glyphs = entry.follow(kOverlayTextGlyphs);
            s.textRow = entry.word(kOverlayTextFirstRow);
        }
        return s;
    }
    if (page < 0) return s;
    const BlockView record = image.tableEntry(kPageCount, true, kPages, static_cast<std::size_t>(page), kPageRecordSize);
    s.colours = record.follow(kPageColours);
    s.text = record.follow(kPageText);
    s.glyphs = record.follow(kPageGlyphs);
    if (multi) {
        // The language's page entry has its text and glyph pointers at the same offsets as an
        // overlay's, hence the shared constants. textRow stays 0, so the text of an ordinary page
        // starts at the top.
        const BlockView languageEntry =
            image.follow(kLanguages).record(static_cast<std::size_t>(std::max(language, 0)), kLanguageEntrySize);
        const BlockView entry =
            languageEntry.follow(kLanguagePageTexts).record(static_cast<std::size_t>(page), kLanguagePageTextSize);
        s.text = entry.follow(kOverlayTextText);
        s.glyphs = entry.follow(kOverlayTextGlyphs);
    }
    return s;
}

}  // namespace

int CProject::GetTextImage(int page, int language) {
    if (!loaded_) return 0;
    const PageStrings s = pageStrings(image_, *this, page, language);
    // The result of decoding is not passed on: the 1 below says that a project is loaded, even
    // when the page has no text.
    decodeRle(s.text, 1, s.textRow);
    return 1;
}

int CProject::GetColorImage(int page, int language) {
    if (!loaded_) return 0;
    const PageStrings s = pageStrings(image_, *this, page, language);
    decodeRle(s.colours, 2, s.colourRow);
    return 1;
}

int CProject::GetGlyphsMask(int page, int language) {
    if (!loaded_) return 0;
    const PageStrings s = pageStrings(image_, *this, page, language);
    // Uses the text's first row, so that the glyph attributes fall on the characters they belong
    // to.
    decodeRle(s.glyphs, 0, s.textRow);
    return 1;
}

// ---- drawing cells

COLORREF CProject::paletteColour(int index) const { return kPagePalette[index & 0x0F]; }

void CProject::DrawCharacter(CPoint at, const MirakPageObject& cell, HDC dc, bool fieldColour, const char* character) {
    // Bits 4 to 6 of the attribute, used also as the index into cells_: 0 gives the normal cell
    // rectangle, 1 the double one.
    const int part = (cell.attribute >> 4) & 7;
    if (part > 1) return;  // drawn from the top-left cell of its double-size character
    const Cell& scaled = cells_[part];
    RECT rect{at.x, at.y, at.x + scaled.right, at.y + scaled.bottom};
    COLORREF background, foreground;
    // The colour byte holds two palette indexes: 0x1F gives background 15, white, and foreground
    // 1, dark red. A monochrome panel has one background for the page and two foregrounds, for
    // text and for data fields.
    if (IsColored(-1)) {
        background = paletteColour(cell.colour & 0x0F);
        foreground = paletteColour(cell.colour >> 4);
    } else {
        background = GetDisplayColor(ScreenBgrColor, -1);
        foreground = GetDisplayColor(fieldColour ? ScreenDataColor : ScreenTextColor, -1);
    }
    // Only the top-left corner of the cell is tested, with right and bottom edges excluded. The
    // break makes overlapping areas invert a cell once, not back again.
    for (const RECT& area : attributeAreas_)
        if (rect.left >= area.left && rect.left < area.right && rect.top >= area.top && rect.top < area.bottom) {
            background = inverted(background);
            foreground = inverted(foreground);
            break;
        }
    fillRect(dc, rect, background);
    if (currentFont_)
        currentFont_->DrawCharacter(dc, rect, static_cast<unsigned char>(character ? *character : cell.character),
                                    foreground, part == 1 ? CRPFont::eDOUBLE : CRPFont::eNORMAL);
}

void CProject::DrawCharacter(CPoint at, const MirakPageObject& cell, HDC dc, char character, int index, int sizeCode,
                             bool) {
    const FieldScale scale = fieldScale(sizeCode);
    const Cell& scaled = cells_[scale.shift];
    // at is the corner of the field's first character; later characters move right by the width of
    // the scaled cell, not of a page cell.
    const int left = at.x + index * scaled.right;
    RECT rect{left, at.y, left + scaled.right, at.y + scaled.bottom};
    COLORREF background, foreground;
    if (IsColored(-1)) {
        background = paletteColour(cell.colour & 0x0F);
        foreground = paletteColour(cell.colour >> 4);
    } else {
        background = GetDisplayColor(ScreenBgrColor, -1);
        foreground = GetDisplayColor(ScreenDataColor, -1);
    }
    for (const RECT& area : attributeAreas_)
        if (rect.left >= area.left && rect.left < area.right && rect.top >= area.top && rect.top < area.bottom) {
            background = inverted(background);
            foreground = inverted(foreground);
            break;
        }
    fillRect(dc, rect, background);
    if (currentFont_) currentFont_->DrawCharacter(dc, rect, static_cast<unsigned char>(character), foreground, scale.size);
}

// CreatePage calls this twice with the pictures drawn in between: blank cells lie under the
// pictures, characters on top of them.
void CProject::drawTextPass(HDC dc, bool spaces) {
    const RPSize display = GetDisplaySize();
    // The loop stores translated characters back into the cells, so the whole display counts as
    // written for the next erase.
    noteCellsWritten(static_cast<long long>(display.first) * display.second);
    const int O = pictureOrigin_;
    for (int r = 0; r < display.first; ++r)
        for (int c = 0; c < display.second; ++c) {
            const long long index = static_cast<long long>(r) * display.second + c;
            if (index >= static_cast<long long>(kEditBufferCells)) return;
            MirakPageObject& cell = editBuffer_[index];
            if ((cell.character == 0x20) != spaces) continue;
            cell.character = static_cast<BYTE>(displays_->XlatChar(static_cast<char>(cell.character)));
            DrawCharacter(CPoint(O + c * cellWidth_, O + r * cellHeight_), cell, dc, false, nullptr);
        }
}

// ---- pictures

bool CProject::PutBitmap(HDC dc, CPoint at, CSize size, HGLOBAL dib) {
    const auto bytes = win32::resolve(static_cast<VADDR>(dib));
    const bool coloured = IsColored(-1);
    // On a monochrome panel the picture's colour 0 becomes the text colour and colour 1 the
    // background.
    return rpproject::stretchPackedDib(dc, RECT{at.x, at.y, at.x + size.cx, at.y + size.cy}, bytes, coloured,
                                       GetDisplayColor(ScreenTextColor, -1), GetDisplayColor(ScreenBgrColor, -1));
}

bool CProject::GetBitmapSize(HGLOBAL dib, int& width, int& height) const {
    const auto bytes = win32::resolve(static_cast<VADDR>(dib));
    return rpproject::packedDibSize(bytes, width, height);
}

void CProject::drawPagePictures(HDC dc, int page) {
    PreparePagePicturesList(page, 0xFFFF, false, true);
    const int O = pictureOrigin_;
    auto rectOf = [&](const bmp_desc& d) {
        return RECT{static_cast<LONG>(O + static_cast<long long>(d.x) * cellWidth_),
                    static_cast<LONG>(O + static_cast<long long>(d.y) * cellHeight_),
                    static_cast<LONG>(O + (static_cast<long long>(d.x) + d.width) * cellWidth_),
                    static_cast<LONG>(O + (static_cast<long long>(d.y) + d.height) * cellHeight_)};
    };
    auto put = [&](const bmp_desc& d) {
        const RECT r = rectOf(d);
        PutBitmap(dc, CPoint(r.left, r.top), CSize(r.right - r.left, r.bottom - r.top),
                  static_cast<HGLOBAL>(d.pictureHandle));
    };
    for (std::size_t i = 0; i < bitmaps_.size(); ++i) {
        if (!bitmaps_[i]->pictureHandle) continue;
        put(*bitmaps_[i]);
        const RECT outer = rectOf(*bitmaps_[i]);
        // Smaller pictures placed on this one stay visible.
        for (std::size_t k = 0; k < i; ++k) {
            if (!bitmaps_[k]->pictureHandle) continue;
            const RECT inner = rectOf(*bitmaps_[k]);
            // An earlier picture is repeated only when it lies wholly inside the one just drawn,
            // equal edges included. One in columns 2 to 4 returns on top of one in columns 0 to 9;
            // partly overlapping pictures keep list order.
            if (inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
                inner.bottom <= outer.bottom)
                put(*bitmaps_[k]);
        }
    }
    FreeBitmapsList();
}

// ---- data fields

void CProject::collectAttributeAreas(int page) {
    // Leaves the variable list in place for drawFields, which draws it later and frees it.
    const int count = PreparePageVariablesList(page, false);
    const int O = pictureOrigin_;
    for (int i = 0; i < count; ++i) {
        const CVariableDesc& v = *variables_[static_cast<std::size_t>(i)];
        // Fields of kind 3 show nothing themselves; they invert the colours of the cells whose
        // corner lies in their rectangle.
        if (v.fieldKind != 3) continue;
        attributeAreas_.push_back(RECT{static_cast<LONG>(O + static_cast<long long>(v.column) * cellWidth_),
                                       static_cast<LONG>(O + static_cast<long long>(v.row) * cellHeight_),
                                       static_cast<LONG>(O + static_cast<long long>(v.column + v.width) * cellWidth_),
                                       static_cast<LONG>(O + static_cast<long long>(v.row + v.height) * cellHeight_)});
    }
}

namespace {

// The placeholder text of a data field; empty where none is defined.
CString placeholderOf(const CVariableDesc& v, const CString& dateText) {
    const int w = static_cast<int>(std::min<DWORD>(v.width, 255));
    const BlockView field(std::span<const BYTE>(reinterpret_cast<const BYTE*>(&v.field), sizeof v.field));
    if (v.fieldKind == 0) return dateText.Left(w);
    if (v.fieldKind == 1) return CString("24:00:00").Left(w);
    if (v.fieldKind != 2 || v.format > 2) return CString();
    char fill = 'M';
    if (v.format != 1) {
        // Format 1 keeps its M. For the others, storage kinds 1 and 2 win over the format and give
        // C and R; otherwise format 0 gives 9 and format 2 gives A.
        fill = v.storageKind == 1 ? 'C' : v.storageKind == 2 ? 'R' : v.format == 0 ? '9' : 'A';
    }
    std::string text(static_cast<std::size_t>(w), fill);
    if (v.format == 0 && v.floatingPoint) {
        // Width 6 with 2 decimals puts the point at index 3, giving 999.99. With as many decimals
        // as characters the index is negative and no point is set.
        const int at = w - 1 - static_cast<int>(std::min<DWORD>(v.decimals, 255));
        if (at >= 0 && at < w) text[static_cast<std::size_t>(at)] = '.';  // only inside the field
    }
    if (field.byte(96) & 1) text.assign(static_cast<std::size_t>(w), 'I');
    if (v.scalingFromVariables || v.limitsFromVariables) text.assign(static_cast<std::size_t>(w), 'P');
    return CString(text.c_str());
}

}  // namespace

void CProject::drawField(HDC dc, const CVariableDesc& v) {
    const int O = pictureOrigin_;
    const RPSize display = GetDisplaySize();
    const RECT box{static_cast<LONG>(O + static_cast<long long>(v.column) * cellWidth_),
                   static_cast<LONG>(O + static_cast<long long>(v.row) * cellHeight_),
                   static_cast<LONG>(O + static_cast<long long>(v.column + v.width) * cellWidth_),
                   static_cast<LONG>(O + static_cast<long long>(v.row + v.height) * cellHeight_)};
    auto cellAt = [&](long long r, long long c) -> const MirakPageObject* {
        const long long index = r * display.second + c;
        return (index >= 0 && index < static_cast<long long>(kEditBufferCells)) ? &editBuffer_[index] : nullptr;
    };
    // The cell beneath each character supplies just its colours; the character comes from the
    // placeholder and the size from the field's two flag bits.
    const CString text = placeholderOf(v, rpproject::resourceText(IDS_DATE_DAY_FIRST));
    for (int i = 0; i < text.GetLength(); ++i)
        if (const MirakPageObject* cell = cellAt(v.row, static_cast<long long>(v.column) + i))
            DrawCharacter(CPoint(box.left, box.top), *cell, dc, text[i], i, static_cast<int>(v.flag7bits67), true);

    const bool bar = v.fieldKind == 2 && (v.format == 3 || v.format == 4);
    if (bar || v.fieldKind == 6) {
        // The box is filled with the text colour of its first cell, the upper half of the colour
        // byte, or palette entry 0 when the cell lies outside the buffer.
        const MirakPageObject* first = cellAt(v.row, v.column);
        const HBRUSH brush = CreateSolidBrush(paletteColour(first ? first->colour >> 4 : 0));
        const HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
        const HGDIOBJ oldBrush = SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
        const HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    } else if (v.fieldKind == 2 && v.format == 5) {
        // Looks the first name up in the picture list, so the list of the whole project has to be
        // prepared before the fields are drawn. Without a match just the dotted outline appears.
        if (v.messageList && v.messageList->GetSize() > 0)
            if (const bmp_desc* picture = GetBitmapDescByName(v.messageList->GetAt(0)))
                PutBitmap(dc, CPoint(box.left, box.top), CSize(box.right - box.left, box.bottom - box.top),
                          static_cast<HGLOBAL>(picture->pictureHandle));
        const HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 255));
        const HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
        outline(dc, box);
        SelectObject(dc, oldPen);
        DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
    }
}

// Draws the page's variable list that collectAttributeAreas prepared: the
// drawing in between leaves it as it was, and building it again for the same
// page would give the same list.
void CProject::drawFields(HDC dc) {
    for (const auto& variable : variables_) drawField(dc, *variable);
    FreeVariablesList();
}

// ---- touch objects

void CProject::GetOldTouchFont(LOGFONT* out) const {
    if (!out) return;
    const CString ini = CIniFile::getPavimoIni();
    char face[256] = {};
    char data[256] = {};
    GetPrivateProfileString("Touch Font", "FaceName", "", face, sizeof face, ini);
    GetPrivateProfileString("Touch Font", "LFData", "", data, sizeof data, ini);
    LOGFONT font{};
    long v[kLogFontNumberCount] = {};
    // Both entries must be there and all thirteen numbers must parse; otherwise the built-in font
    // is taken as a whole, not mixed with the settings.
    if (face[0] && data[0] &&
        std::sscanf(data, "%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld", &v[0], &v[1], &v[2], &v[3], &v[4],
                    &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12]) == kLogFontNumberCount) {
        SetLogFontNumbers(font, v);
        std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    } else {
        font.lfHeight = -16;
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = ANSI_CHARSET;
        font.lfOutPrecision = OUT_DEVICE_PRECIS;
        font.lfPitchAndFamily = FF_ROMAN;
        std::strcpy(font.lfFaceName, "Helvetica");
    }
    *out = font;
}

namespace {

template <typename T>
void put(std::vector<BYTE>& record, std::size_t at, T value) {
    // memcpy allows the odd offsets in these records, such as 175. There is no bounds check: the
    // caller must keep at plus the size of T within the record.
    std::memcpy(record.data() + at, &value, sizeof value);
}

}  // namespace

// The generic command button an old touch cell is drawn as.
static void convertOldTouchCell(CProject& project, CTouchDesc& desc, bool modelKnown) {
    namespace c = touchreader::common;
    std::vector<BYTE> record(touchreader::kRecordLengths[6], 0);
    static_assert(touchreader::kRecordLengths[6] == 358);
    record[c::kKind] = 6;
    record[c::kStyle] = 7;
    put<WORD>(record, 52, 1);
    // With a cell size of 1 by 1 the pixel functions return cells; the record counts columns and
    // rows from 1, hence the + 1.
    const CPoint at = desc.GetPosition(1, 1);
    const CSize size = desc.GetSize(1, 1);
    put<DWORD>(record, c::kColumn, static_cast<DWORD>(at.x + 1));
    put<DWORD>(record, c::kRow, static_cast<DWORD>(at.y + 1));
    put<DWORD>(record, c::kColumns, static_cast<DWORD>(size.cx));
    put<DWORD>(record, c::kRows, static_cast<DWORD>(size.cy));
    if (modelKnown) {
        const WORD colours[4] = {0, 7, 7, 0};
        for (int i = 0; i < 4; ++i) put<WORD>(record, c::kColours + 2 * i, colours[i]);
    }
    LOGFONT font{};
    project.GetOldTouchFont(&font);
    std::memcpy(record.data() + c::kFont, &font, sizeof font);
    put<WORD>(record, 146, 2);
    put<WORD>(record, 148, 2);
    put<WORD>(record, 150, 3);
    put<WORD>(record, 152, 1);
    // The upper byte of the key code selects the value at 175 and the lower byte goes to 177:
    // 0x0105 stores 1 and 5, 0x0005 stores 2 and 5, 0x0205 stores 3 and 5.
    const BYTE high = desc.keyCode >> 8;
    put<WORD>(record, 175, high == 0 ? 2 : high == 1 ? 1 : 3);
    put<WORD>(record, 177, static_cast<WORD>(desc.keyCode & 0xFF));
    // Gives the descriptor the record that drawTouchObjects tests for, so it is not converted
    // again while the list lives.
    desc.SetRecord(record.data(), record.size());
    desc.touchKind = 6;
}

void CProject::drawTouchObjects(HDC dc, int page, int language) {
    const bool objects = AreObjectsPresent();
    const bool ootc = IsOOTC();
    const bool modelKnown = modelOf(-1) != nullptr;
    // There are three ways of drawing: a version 4 object draws itself, other records go through
    // COOTCObject, and old cells are first turned into a record.
    for (auto& entry : touches_) {
        CTouchDesc& desc = *entry;
        const CSize size = desc.GetSize(cellWidth_, cellHeight_);
        CPoint at = desc.GetPosition(cellWidth_, cellHeight_);
        at.x += pictureOrigin_;
        at.y += pictureOrigin_;
        COOTCObject drawer;
        if (objects && desc.IsNewVersion4Object()) {
            if (auto* object = dynamic_cast<CGraphicObject*>(&desc)) {
                // The object's Draw is passed just the context and position, so language, project,
                // font and page are set on it beforehand.
                object->language = language;
                object->project = this;
                object->panelFont = currentFont_;
                object->page = page;
                CDC* context = CDC::FromHandle(dc);
                object->Draw(context, at.x, at.y);
            }
            drawObjectFrame(dc, at, size);
        } else if (ootc || objects) {
            drawer.OnDraw(at, size, dc, &desc, this, language, currentFont_, nullptr);
            if (objects) drawObjectFrame(dc, at, size);
            else drawTouchFrame(dc, at, size);
        } else {
            if (!desc.HasRecord()) convertOldTouchCell(*this, desc, modelKnown);
            drawer.OnDraw(at, size, dc, &desc, this, language, nullptr, nullptr);
        }
    }
}

void CProject::drawTouchFrameMark(HDC dc, int x, int y, int size) { Rectangle(dc, x, y, x + size, y + size); }

namespace {

// The raised button of 64 x 64 pixels: a light grey face, a 4-pixel white
// bevel along the top and left edges and a dark grey one along the right and
// bottom, meeting diagonally in the top-right and bottom-left corners.
const std::vector<BYTE>& touchPicture() {
    // Built once, on the first call; the reference stays valid for later calls without copying the
    // bytes.
    static const std::vector<BYTE> dib = [] {
        // DIB rows must fill whole 4-byte units; 64 * 3 = 192 does, so no padding is needed.
        constexpr int kSide = 64, kBevel = 4, kStride = kSide * 3;
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = kSide;
        header.biHeight = -kSide;  // top-down
        header.biPlanes = 1;
        header.biBitCount = 24;
        std::vector<BYTE> bytes(sizeof header + kStride * kSide);
        std::memcpy(bytes.data(), &header, sizeof header);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool light = x < kBevel || y < kBevel, dark = x >= kSide - kBevel || y >= kSide - kBevel;
                BYTE value = 192;
                // Pixel (61, 1) has the sum 62 and turns white, (62, 1) has 63 and turns dark.
                if (light && dark) value = x + y < kSide - 1 ? 255 : 128;  // the corners split on the diagonal
                else if (light) value = 255;
                else if (dark) value = 128;
                std::memset(bytes.data() + sizeof header + y * kStride + x * 3, value, 3);
            }
        return bytes;
    }();
    return dib;
}

}  // namespace

void CProject::DrawTouch(HDC dc, CSize size, CPoint at) {
    const int x = at.x + pictureOrigin_, y = at.y + pictureOrigin_;
    // Passing true for coloured keeps the greys on monochrome panels too and leaves the two zero
    // colours unused.
    rpproject::stretchPackedDib(dc, RECT{x, y, x + size.cx, y + size.cy}, touchPicture(), true, 0, 0);
}

// ---- frame

CString CProject::panelFontFile() const {
    char font[9] = {};
    if (loaded_)
        for (int i = 0; i < 8; ++i) font[i] = static_cast<char>(image_.byte(kPanelFontName + static_cast<std::size_t>(i)));
    // A font named by the project wins over the model's; with neither the result is empty.
    if (font[0] != '\0') return CString(font) + ".FON";
    const CDisplayParam* model = modelOf(-1);
    return model ? model->fontFile : CString();
}

CRPFont& CProject::panelFont(const CString& path) {
    std::string file = win32::resolvePath(static_cast<const char*>(path));
    // Taken before the file is read: a change while it is read is seen next time.
    std::optional<win32::FileStamp> stamp = win32::fileStampOf(file);
    // The font is read again when the path or the file's stamp differs. A reload destroys the old
    // object, so a reference from an earlier call is then invalid.
    if (!panelFont_ || file != panelFontPath_ || stamp != panelFontStamp_) {
        panelFont_ = std::make_unique<CRPFont>(path);
        panelFontPath_ = std::move(file);
        panelFontStamp_ = stamp;
    }
    return *panelFont_;
}

CString CProject::getDisplayFontName() {
    const CString file = panelFontFile();
    // Loads the character translation that belongs to this font; drawTextPass uses it through
    // XlatChar, so CreatePage calls this before any text is drawn.
    displays_->LoadKbdXlat(file);
    return displayFontFolder + file;
}

void CProject::DrawFrame(HDC dc) {
    const RPSize display = GetDisplaySize();
    const int O = pictureOrigin_, W = cellWidth_, H = cellHeight_;
    const int left = O - frameGap_, top = O - frameGap_;
    const int right = left + display.second * W + 2 * frameGap_, bottom = top + display.first * H + 2 * frameGap_;
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    const HFONT font = rulerFont(13);
    const HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
    const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
    const int oldMode = SetBkMode(dc, OPAQUE);
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0)), oldBack = SetBkColor(dc, RGB(255, 255, 255));
    outline(dc, RECT{left, top, right, bottom});
    // The bounds are inclusive, so 40 columns get 41 ticks, one at the far edge too; each fifth is
    // 5 pixels long, the rest 3.
    for (int i = 0; i <= display.second; ++i) line(dc, O + i * W, top, O + i * W, top - (i % 5 == 0 ? 5 : 3));
    for (int i = 0; i <= display.first; ++i) line(dc, left, O + i * H, left - (i % 5 == 0 ? 5 : 3), O + i * H);
    // Every picture of a panel draws the same numbers: their pictures are kept.
    char number[16];
    for (int i = 4; i < display.second; i += 5) {
        std::snprintf(number, sizeof number, "%d", i + 1);
        // The box is two cells wide and starts half a cell to the left, so its middle is the
        // middle of column i.
        RECT box{O + i * W - W / 2, top - 20, O + i * W - W / 2 + 2 * W, top - 20 + 14};
        rpproject::drawKeptText(dc, number, box, DT_CENTER | DT_VCENTER);
    }
    for (int i = 4; i < display.first; i += 5) {
        std::snprintf(number, sizeof number, "%d", i + 1);
        RECT box{left - 20, O + i * H, left - 20 + 2 * W, O + i * H + 14};
        rpproject::drawKeptText(dc, number, box, DT_CENTER | DT_VCENTER);
    }
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    DeleteObject(reinterpret_cast<HGDIOBJ>(font));
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}

CString CProject::noticeText(bool fontFound) const {
    char text[1024];
    // A found font means that the model is what is missing; when both are missing the message is
    // about the font.
    if (fontFound) {
        std::snprintf(text, sizeof text, rpproject::resourceText(IDS_NO_PANEL_MODEL), GPIDisplayType(),
                      static_cast<const char*>(CIniFile::getDisplaysIni()));
    } else {
        // The file that was looked for, the model's when the project names
        // none; the text adds the extension.
        std::string font = panelFontFile().GetString();
        if (font.size() >= 4 && win32::equalsIgnoringCase(font.substr(font.size() - 4), ".FON")) font.resize(font.size() - 4);
        std::snprintf(text, sizeof text, rpproject::resourceText(IDS_NO_FONT_FILE), font.c_str());
    }
    return CString(text);
}

void CProject::DrawEmptyFrame(HDC dc) {
    const RPSize display = GetDisplaySize();
    const int left = pictureOrigin_ - frameGap_, top = pictureOrigin_ - frameGap_;
    // The same rectangle as DrawFrame's, used here also to centre the message.
    RECT frame{left, top, left + display.second * cellWidth_ + 2 * frameGap_,
               top + display.first * cellHeight_ + 2 * frameGap_};
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    const HFONT font = rulerFont(18);
    const HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
    const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    outline(dc, frame);
    const CString text = noticeText(currentFont_ && currentFont_->IsFound());
    DrawText(dc, text, -1, &frame, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetTextColor(dc, oldText);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    DeleteObject(reinterpret_cast<HGDIOBJ>(font));
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}

// ---- the picture

int CProject::CreatePage(int page, CBitmap* target, CDC* reference, int language, int, bool withRuler) {
    return CreatePage(page, target, reference ? reference->GetSafeHdc() : nullptr, language, withRuler);
}

int CProject::CreatePage(int page, CBitmap* target, HDC reference, int language, bool withRuler) {
    // A return of 0 leaves target untouched; the 1 at the end also covers a picture with just a
    // frame and a message.
    if (!loaded_ || !target) return 0;
    const CDisplayParam* model = modelOf(-1);
    const bool ruler = withRuler && model;
    // The margin is one more than origin plus gap: 40 columns of 8 pixels with a ruler are 351
    // wide, and the frame's right edge falls on 27 + 320 + 3 = 350, the last pixel column.
    pictureMargin_ = ruler ? 31 : 7;
    pictureOrigin_ = ruler ? 27 : 3;
    frameGap_ = 3;
    const bool special = (page & 0x8000) != 0;

    // Old cells must be gone first, since decoding touches only those its strings cover. Glyphs
    // come after text for the reason given in decodeRle.
    ErasePageObjectsArray();
    GetTextImage(page, language);
    GetColorImage(page, language);
    GetGlyphsMask(page, language);
    RemoveTcTitleFromEditbuffer(page);
    cellWidth_ = model ? model->charWidth : 8;
    cellHeight_ = model ? model->charHeight : 16;
    setCharSize(cellWidth_, cellHeight_);

    const RPSize display = GetDisplaySize();
    const int width = display.second * cellWidth_ + pictureMargin_, height = display.first * cellHeight_ + pictureMargin_;
    // The caller's old bitmap is destroyed, and target takes over the new one.
    target->DeleteObject();
    target->Attach(reinterpret_cast<HGDIOBJ>(CreateCompatibleBitmap(reference, width, height)));
    const HDC dc = CreateCompatibleDC(reference);
    const HGDIOBJ oldBitmap = SelectObject(dc, target->GetSafeHandle());
    fillRect(dc, RECT{0, 0, width, height}, RGB(255, 255, 255));
    // The panel background starts at the frame's corner; the strip above and to the left of it
    // stays white for the ruler.
    if (model)
        fillRect(dc, RECT{pictureOrigin_ - 3, pictureOrigin_ - 3, width, height}, GetDisplayColor(ScreenBgrColor, -1));

    CRPFont& font = panelFont(getDisplayFontName());
    // Borrowed from panelFont_ for this picture. DrawCharacter and the touch objects read it, and
    // it is reset at the end so that no pointer to the cached font stays behind.
    currentFont_ = &font;
    attributeAreas_.clear();
    if (!model || !font.IsFound()) {
        DrawEmptyFrame(dc);
    } else {
        const bool characterBased = !AreObjectsPresent();
        // Has to precede the text, because DrawCharacter consults the areas. It also prepares the
        // list for drawFields, which is called under the same condition.
        if (characterBased && !special) collectAttributeAreas(page);
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        if (characterBased) {
            drawTextPass(dc, true);
            drawPagePictures(dc, page);
            drawTextPass(dc, false);
        }
        // drawPagePictures works on the same list and has emptied it. The fields look pictures up
        // by name, so the list now covers all pages.
        PreparePagePicturesList(0xFFFF, 0xFFFF, false, true);
        PreparePageTouchesList(page, true);
        if (characterBased && !special) drawFields(dc);
        FreeBitmapsList();
        // Rebuilt with the pictures' own names for version 3 and with the variants' names
        // otherwise, since lookups by name depend on that choice.
        PreparePagePicturesList(0xFFFF, 0xFFFF, false, !IsOOTC());
        if (AreObjectsPresent()) sortGraphicObjects();
        drawTouchObjects(dc, page, language);
        FreeBitmapsList();
        SetBkMode(dc, oldMode);
        DrawFrame(dc);
    }
    currentFont_ = nullptr;
    // A bitmap can be selected into just one device context at a time, so target is released
    // before the DC goes and the caller can select it.
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    return 1;
}
