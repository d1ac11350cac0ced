/*
 * Implements the push-button symbol of the keypad: its defaults, property sheet, storage, drawing
 * and the image records that describe it. DrawFace paints whichever state m_state holds, and
 * GetImageRecords sets that state before it builds each bitmap record. The optional icon lives in
 * m_icon, with m_pictureCache naming the picture it belongs to; Serialize and DrawFace keep the
 * two in step, so a held icon is reused until the picture name changes. Drawing and export need
 * the key model and do nothing without it.
 */
#include "keypad/MirButton.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "afx/CArchive.h"
#include "imaging/Dib.h"
#include "keypad/MirKeyModel.h"
#include "keypad/PropSheets.h"

namespace keypad {

namespace {

#pragma pack(push, 1)
// The byte layout is fixed: 25 bytes of common fields, 2 of key code and two ids of 4 bytes give
// 35. Without the packing the compiler would move releasedFaceId from offset 27 to an aligned one,
// which the asserts below catch.
struct KeyRecord {
    KeypadRecordCommon common;
    uint16_t keyCode;
    int32_t releasedFaceId;
    int32_t pressedFaceId;
};
#pragma pack(pop)
static_assert(sizeof(KeyRecord) == 35);
static_assert(offsetof(KeyRecord, keyCode) == 25 && offsetof(KeyRecord, releasedFaceId) == 27 &&
              offsetof(KeyRecord, pressedFaceId) == 31);

constexpr uint8_t kKeyRecordType = 17;
constexpr COLORREF kWhite = 0xFFFFFF;

}  // namespace

LOGFONT CMirButton::MakeLogFont(const diagram::ODFont& font) {
    LOGFONT lf{};
    // A negative height asks GDI for the character height rather than the cell height. The point
    // size goes in unconverted, so it counts in the DC's units.
    lf.lfHeight = -font.pointSize;
    lf.lfWeight = font.weight;
    lf.lfItalic = font.italic;
    lf.lfUnderline = font.underline;
    lf.lfStrikeOut = font.strikeOut;
    // The structure was zeroed and the copy stops one byte short, so a long face name is cut but
    // still terminated.
    std::strncpy(lf.lfFaceName, font.faceName.c_str(), sizeof lf.lfFaceName - 1);
    return lf;
}

bool CMirButton::ShowProperties(const std::vector<diagram::CODComponent*>& selection,
                                const diagram::CODViewport& viewport) {
    CMirButtonPropSheet sheet(selection, viewport);
    // The dialog's result is not looked at; the method returns true after a cancel as well.
    sheet.DoModal();
    return true;
}

namespace {

// Reads `count` bytes of the archive onto `into`, a piece at a time, so a
// size that the file does not back ends in the archive's error before
// anything that large is allocated.
void readInto(CArchive& ar, std::vector<uint8_t>& into, uint64_t count) {
    // A count of 150000 is read as 65536, 65536 and 18928 bytes. Each piece is appended, so what
    // the vector already held stays in front.
    constexpr uint64_t kPiece = 64 * 1024;
    while (count > 0) {
        const auto piece = static_cast<size_t>(std::min(count, kPiece));
        const size_t at = into.size();
        into.resize(at + piece);
        if (ar.Read(into.data() + at, static_cast<UINT>(piece)) != piece)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        count -= piece;
    }
}

// Copies the bytes because the offset need not be aligned for a 32-bit read. The caller must make
// sure that four bytes exist at that place.
uint32_t u32At(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The icon block as the file holds it: the header with the first entry,
// then every entry with its data, each entry giving its data's size.
std::vector<uint8_t> readIconBlock(CArchive& ar) {
    std::vector<uint8_t> block;
    readInto(ar, block, IconResource::kHeaderSize + IconResource::kEntrySize);
    const uint32_t count = u32At(block, 524);
    for (uint32_t i = 0; i < count; ++i) {
        // The entry's start is kept as an index, not a pointer, since the reads below grow the
        // vector and may move its storage.
        const size_t entry = block.size();
        readInto(ar, block, IconResource::kEntrySize);
        // The size field sits 16 bytes into the entry just read, so the entry has to be in the
        // block before its data can be fetched.
        readInto(ar, block, u32At(block, entry + 16));
    }
    return block;
}

}  // namespace

// The versionable flag lets archives of an older schema reach Serialize, which then decides by
// loadedSchema what the file contains.
IMPLEMENT_SERIAL(CMirButton, CODMirSymbol, VERSIONABLE_SCHEMA | kKeypadSchema)

void CMirButton::Serialize(CArchive& ar) {
    CODMirSymbol::Serialize(ar);
    if (ar.IsStoring()) {
        // A flag of 0 or 1 goes ahead of the icon block, so that loading knows whether a block
        // follows.
        if (!m_icon) {
            ar << LONG{0};
            return;
        }
        ar << LONG{1};
        const std::vector<uint8_t> block = StoreIconBlock(*m_icon);
        ar.Write(block.data(), static_cast<UINT>(block.size()));
        return;
    }
    // An icon held from before must not survive a load that brings none.
    m_icon.reset();
    const UINT schema = loadedSchema();
    // Just these schemas carry the flag. For others nothing is read here, and DrawFace fetches the
    // icon from the file if a picture is named.
    if (schema >= 3 && schema <= 6) {
        LONG flag = 0;
        ar >> flag;
        if (flag != 0) {
            const std::vector<uint8_t> block = readIconBlock(ar);
            size_t offset = 0;
            m_icon = LoadIconBlock(block, offset);
        }
    }
    // The icon read with the key is the picture's: no need to read the file again.
    m_pictureCache = Properties().GetText(Picture);
}

std::unique_ptr<diagram::CODComponent> CMirButton::Clone() const {
    return std::unique_ptr<diagram::CODComponent>(new CMirButton(*this));
}

// Sets the defaults of a new button once the base class has accepted the size; if it refuses, no
// default is set. An alignment of 1 centres in both directions, and the label's size follows the
// height: 20 gives a font of 10.
bool CMirButton::InitSymbol(int width, int height) {
    if (!CODMirSymbol::InitSymbol(width, height)) return false;
    diagram::CODPropertyContainer& p = Properties();
    p.Set(HorzAlign, int32_t{1});
    p.Set(VertAlign, int32_t{1});
    p.Set(KeyCode, int32_t{65});
    p.Set(Picture, std::string());
    p.Set(Always1a, int32_t{1});
    p.Set(Always1b, int32_t{1});
    p.Set(FaceColor, diagram::ODColor{0xC0C0C0});
    p.Set(ShadowColor, diagram::ODColor{0x505050});
    p.Set(LineColor, diagram::ODColor{0});
    p.Set(Label, std::string("MirButton"));
    diagram::ODFont font;
    font.faceName = "MS Sans Serif";
    font.pointSize = height / 2;
    p.Set(LabelFont, font);
    return true;
}

void CMirButton::DrawFace(HDC dc, const RECT& rect) {
    const CMirKeyModel* model = GetKeyModel();
    if (!model) return;
    const CPanelPalette& palette = model->GetPalette();
    const diagram::CODPropertyContainer& p = Properties();
    // Four brushes are made for each draw and deleted before the label is drawn. CreateBrush may
    // return null, which the fill helper and the clean-up loop both allow for.
    HBRUSH face = palette.CreateBrush(static_cast<COLORREF>(p.GetInt(FaceColor)));
    HBRUSH shadow = palette.CreateBrush(static_cast<COLORREF>(p.GetInt(ShadowColor)));
    HBRUSH line = palette.CreateBrush(static_cast<COLORREF>(p.GetInt(LineColor)));
    HBRUSH white = palette.CreateBrush(kWhite);
    auto fill = [dc](RECT r, HBRUSH brush) {
        if (brush) FillRect(dc, &r, brush);
    };
    const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    fill(rect, face);
    const bool pressed = m_state == Pressed;
    // Raised: light top-left, dark bottom-right; pressed swaps them.
    HBRUSH outerTopLeft = pressed ? line : face;
    HBRUSH innerTopLeft = pressed ? shadow : white;
    HBRUSH outerBottomRight = pressed ? face : line;
    HBRUSH innerBottomRight = pressed ? white : shadow;
    // The edges go over the face, and the bottom-right strips come last, so they own the two
    // corners that they share with the top-left strips.
    fill({l, t, l + 1, b}, outerTopLeft);
    fill({l, t, r, t + 1}, outerTopLeft);
    fill({l + 1, t + 1, l + 2, b - 1}, innerTopLeft);
    fill({l + 1, t + 1, r - 1, t + 2}, innerTopLeft);
    fill({l, b - 1, r, b}, outerBottomRight);
    fill({r - 1, t, r, b}, outerBottomRight);
    fill({l + 1, b - 2, r - 1, b - 1}, innerBottomRight);
    fill({r - 2, t + 1, r - 1, b - 1}, innerBottomRight);
    for (HBRUSH brush : {face, shadow, line, white})
        if (brush) DeleteObject(reinterpret_cast<HGDIOBJ>(brush));

    // A pressed face shifts the top left of the text area by two pixels while the far edges stay:
    // for a 60 by 20 face it runs from (4, 4) to (58, 18) instead of from (2, 2).
    RECT text = pressed ? RECT{l + 4, t + 4, r - 2, b - 2} : RECT{l + 2, t + 2, r - 2, b - 2};
    const diagram::ODFont font = p.GetFont(LabelFont).value_or(diagram::ODFont{});
    DrawLabel(dc, p.GetText(Label), text, MakeLogFont(font), font.color.value, p.GetInt(HorzAlign), p.GetInt(VertAlign));

    // The icon file is read again only when the picture names another one,
    // or when none is held.
    const std::string picture = p.GetText(Picture);
    // An emptied name drops the icon. While a named picture has no icon, each draw tries the file
    // again.
    if (picture != m_pictureCache || (!m_icon && !picture.empty()))
        m_icon = picture.empty() ? std::nullopt : ReadIconFile(picture);
    m_pictureCache = picture;
    if (m_icon && !m_icon->images.empty()) drawIcon(dc, m_icon->images.front(), text);
}

// Places the icon from the label's alignment and paints it pixel by pixel inside the text area.
// With the label centred horizontally the vertical side is swapped, so a label at the top (0)
// sends the icon to the bottom (2); otherwise the icon takes the opposite side at the label's own
// height.
void CMirButton::drawIcon(HDC dc, const IconImage& icon, const RECT& text) const {
    const auto w = static_cast<LONG>(icon.width);
    const auto h = static_cast<LONG>(icon.height);
    // The icon goes to the side away from the label.
    int vertical = Properties().GetInt(VertAlign);
    LONG x = 0;
    switch (Properties().GetInt(HorzAlign)) {
    case 2:
        x = text.left;
        break;
    case 1:
        x = text.left + (text.right - w - text.left) / 2;
        vertical = vertical == 0 ? 2 : vertical == 2 ? 0 : vertical;
        break;
    default:
        x = text.right - w;
        break;
    }
    const LONG y = vertical == 1 ? text.top + (text.bottom - h - text.top) / 2 : vertical == 2 ? text.bottom - h : text.top;

    // The colour bits as a bitmap of the icon's own height; the mask marks
    // the transparent pixels.
    std::vector<uint8_t> dib = icon.data;
    int32_t half = static_cast<int32_t>(icon.height);
    // Byte 8 of the bitmap header is its height, which in an icon counts the colour and the mask
    // rows together. The copy gets the single height, and icon.data stays as it was for the mask
    // lookup.
    std::memcpy(dib.data() + 8, &half, sizeof half);
    const imaging::Picture colours = imaging::fromPackedDib(dib.data(), dib.size());
    // The loops below index by the icon's stated size, so a picture of another size is not drawn.
    if (colours.isNull() || colours.width() != w || colours.height() != h) return;
    const size_t maskOffset = IconMaskOffset(icon.data);
    // Mask rows hold one bit per pixel and are padded to 32 bits: a width of 48 takes 8 bytes.
    const size_t maskRow = ((static_cast<size_t>(w) + 31) / 32) * 4;
    for (LONG row = 0; row < h; ++row) {
        for (LONG column = 0; column < w; ++column) {
            const LONG px = x + column;
            const LONG py = y + row;
            if (px < text.left || px >= text.right || py < text.top || py >= text.bottom) continue;
            // Mask rows are stored bottom-up: with a height of 32, row 0 is mask row 31. Column 10
            // is bit 5 of byte 1. A position past the end of the data counts as opaque.
            const size_t maskAt = maskOffset + static_cast<size_t>(h - 1 - row) * maskRow + static_cast<size_t>(column) / 8;
            if (maskAt < icon.data.size() && (icon.data[maskAt] >> (7 - column % 8) & 1) != 0) continue;
            const QRgb rgb = colours.image.pixel(column, row);
            SetPixel(dc, px, py, RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)));
        }
    }
}

// Yields the key record followed by its released and pressed faces, or nothing without a model.
// The ids are drawn first because the key record refers to both faces before they are built.
std::vector<std::unique_ptr<KeypadImageRecord>> CMirButton::GetImageRecords(const diagram::CODViewport& viewport) {
    std::vector<std::unique_ptr<KeypadImageRecord>> records;
    CMirKeyModel* model = GetKeyModel();
    if (!model) return records;
    // The keypad rectangle also refreshes every symbol's face size.
    const PanelRect keypad = model->GetKeypadRect(viewport);
    diagram::CODIdGenerator& ids = model->GetIdGenerator();
    const auto keyId = static_cast<int32_t>(ids.NextId());
    const auto releasedId = static_cast<int32_t>(ids.NextId());
    const auto pressedId = static_cast<int32_t>(ids.NextId());

    KeyRecord key{};
    key.common = {kKeyRecordType, 0, 0, keyId, {},
                  static_cast<int16_t>(GetPanelX(viewport) - keypad.left),
                  static_cast<int16_t>(GetPanelY(viewport) - keypad.top),
                  static_cast<int16_t>(GetPanelWidth(viewport)), static_cast<int16_t>(GetPanelHeight(viewport))};
    key.keyCode = static_cast<uint16_t>(Properties().GetInt(KeyCode) & 0xFFFF);
    key.releasedFaceId = releasedId;
    key.pressedFaceId = pressedId;
    records.push_back(MakeRecord(kKeyRecordType, 0, keyId, key));

    // The state is switched for each face, and the key is left released whatever it showed before.
    m_state = Released;
    records.push_back(BuildBitmapRecord(releasedId, viewport));
    m_state = Pressed;
    records.push_back(BuildBitmapRecord(pressedId, viewport));
    m_state = Released;
    return records;
}

}  // namespace keypad
