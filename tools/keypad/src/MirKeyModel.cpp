/*
 * Holds the keypad as a diagram model with numbered properties, an optional background bitmap and
 * a palette, and turns it into archive data, drawings and image records. Panel geometry runs from
 * the symbols' bounding rectangle to the keypad rectangle, which may add a border, and both the
 * drawing and the image records work from that pair. The background bitmap is kept as the complete
 * bytes of a bitmap file, checked before it is stored, so the drawing code can skip a fixed header
 * and decode the rest.
 */
#include "keypad/MirKeyModel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "afx/CArchive.h"
#include "afx/CFile.h"
#include "imaging/Dib.h"
#include "keypad/KeypadImage.h"
#include "keypad/MirButton.h"
#include "keypad/SymValue.h"

namespace keypad {

using diagram::ODColor;
using diagram::RoundHalfAway;

CMirKeyModel::CMirKeyModel() {
    InitializeProperties();
}

CMirKeyModel::~CMirKeyModel() = default;

// Gives a new keypad its default properties. The constructor uses it, and so does the document
// when its contents are deleted, so both start from the same state.
void CMirKeyModel::InitializeProperties() {
    Initialize();
    diagram::CODPropertyContainer& p = Properties();
    p.Set(NumColors, int32_t{16});
    p.Set(PanelWidth, int32_t{640});
    p.Set(PanelHeight, int32_t{400});
    p.Set(GridWidth, int32_t{8});
    p.Set(GridHeight, int32_t{16});
    p.Set(AvoidField, int32_t{1});
    p.Set(TransparentColor, ODColor{0});
    for (int id = 65544; id <= 65547; ++id) p.Set(id, int32_t{0});
    p.Set(HorzFrom, int32_t{0});
    p.Set(VertFrom, int32_t{0});
    p.Set(HorzAlignment, int32_t{0});
    p.Set(VertAlignment, int32_t{0});
    p.Set(AssociatedFields, int32_t{1});
    p.Set(KeyboardName, std::string("Keyboard"));
    p.Set(AbsoluteCoordinates, int32_t{0});
    for (int id = 65555; id <= 65557; ++id) p.Set(id, int32_t{0});
    p.Set(KeyboardCaption, std::string("Keyboard Caption"));
    p.Set(65559, int32_t{0xFFFFFF});
    p.Set(65560, int32_t{0});
    p.Set(65561, int32_t{0});
    p.Set(KeyboardStatusBar, std::string("Keyboard Status Bar"));
    p.Set(BackgroundBitmap, std::string());
    p.Set(Border, int32_t{0});
    p.Set(BorderFaceColor, ODColor{0xC0C0C0});
    p.Set(BorderShadowColor, ODColor{0x505050});
    p.Set(BorderLineColor, ODColor{0});
    p.Set(BackColor, ODColor{0xFFFFFF});
    // The palette has to agree with the NumColors default of 16 set above; change one and the
    // other must follow.
    SetColorCount(16);
    // Cleared last, so that filling in the defaults does not count as an edit.
    SetModified(false);
}

namespace {

constexpr size_t kBitmapFileHeaderSize = 14;

// Reads the file size that a bitmap header keeps at offset 2, right behind the letters BM. That
// offset is not aligned for a 32-bit value, hence the copy. The caller must have made sure that
// the span holds the whole 14-byte header.
uint32_t bitmapFileSize(std::span<const uint8_t> header) {
    uint32_t size = 0;
    std::memcpy(&size, header.data() + 2, sizeof size);
    return size;
}

// The length is tested before the size field is read. Demanding a declared size above 14 also
// means that code which later subtracts the header size cannot wrap below zero.
bool isBitmapFileHeader(std::span<const uint8_t> header) {
    return header.size() >= kBitmapFileHeaderSize && header[0] == 'B' && header[1] == 'M' &&
           bitmapFileSize(header) > kBitmapFileHeaderSize;
}

}  // namespace

// Accepts only a whole file: the declared size must equal the number of bytes given, so a
// truncated file and one with trailing bytes both fail, and the part behind the header must decode
// as a picture.
bool CMirKeyModel::IsBitmapFile(std::span<const uint8_t> bytes) {
    if (!isBitmapFileHeader(bytes) || bitmapFileSize(bytes) != bytes.size()) return false;
    return !imaging::fromPackedDib(bytes.data() + kBitmapFileHeaderSize, bytes.size() - kBitmapFileHeaderSize)
                .isNull();
}

bool CMirKeyModel::LoadBackgroundImage(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // The limit is 268435456 bytes, which itself still passes. It bounds the allocation below and
    // keeps the length within the UINT that Read takes.
    if (error || size > 256u * 1024 * 1024) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    CFile file;
    if (!file.Open(path.string().c_str(), CFile::modeRead | CFile::shareDenyWrite)) return false;
    try {
        if (file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size()) return false;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    if (!IsBitmapFile(bytes)) return false;
    // Replaced only after every check has passed, so a failed load keeps the former background.
    m_background = std::move(bytes);
    return true;
}

void CMirKeyModel::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CODModel::Serialize(ar);
        // The flag tells the reader whether raw bitmap bytes follow the model's own data.
        ar << LONG{m_background ? 1 : 0};
        if (m_background) {
            // The bitmap goes to the file as the image class writes its own files.
            ar.Flush();
            // This write goes around the archive's buffer. Without the flush before it, the flag
            // and model data still buffered would land behind the bitmap.
            ar.GetFile()->Write(m_background->data(), static_cast<UINT>(m_background->size()));
        }
        return;
    }
    // Naming the component classes links them (and their registration by
    // name) into every program that reads keypad files.
    static const CRuntimeClass* const kComponentClasses[] = {RUNTIME_CLASS(CODMirSymbol), RUNTIME_CLASS(CMirButton),
                                                            RUNTIME_CLASS(CSymValue)};
    (void)kComponentClasses;
    // A file without a bitmap must not keep the background of the keypad that was loaded before.
    m_background.reset();
    // Minus one marks that no schema has been recorded yet. If it is still there after the base
    // class has read its part, the schema is taken from the archive instead.
    LastLoadedSchema() = static_cast<UINT>(-1);
    CODModel::Serialize(ar);
    UINT schema = LastLoadedSchema();
    if (schema == static_cast<UINT>(-1)) schema = ar.GetObjectSchema();
    // Only these schemas carry the background flag; for others nothing more is read, as the next
    // bytes would not be a flag.
    if (schema == 3 || schema == 5 || schema == 6) {
        LONG flag = 0;
        ar >> flag;
        if (flag != 0) {
            // On a loading archive the flush gives back what was read ahead, so the file position
            // lands on the first bitmap byte before the direct reads.
            ar.Flush();
            CFile* file = ar.GetFile();
            std::vector<uint8_t> bytes(kBitmapFileHeaderSize);
            if (file->Read(bytes.data(), kBitmapFileHeaderSize) != kBitmapFileHeaderSize || !isBitmapFileHeader(bytes))
                AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
            const uint32_t size = bitmapFileSize(bytes);
            const DWORD left = file->GetLength() - file->GetPosition();
            // Tested before the buffer grows, so a wrong size field cannot cause a huge
            // allocation. A declared size of 1014 needs 1000 more bytes; with 900 left in the file
            // it ends here.
            if (size - kBitmapFileHeaderSize > left)
                AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
            bytes.resize(size);
            const UINT rest = static_cast<UINT>(size - kBitmapFileHeaderSize);
            if (file->Read(bytes.data() + kBitmapFileHeaderSize, rest) != rest || !IsBitmapFile(bytes))
                AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
            m_background = std::move(bytes);
        }
    }
    SetModified(false);
}

// Collects the children that answer to the symbol interface, in child order. That query is what
// makes the static cast valid, and the pointers stay owned by the model.
std::vector<CODMirSymbol*> CMirKeyModel::GetSymbols() const {
    std::vector<CODMirSymbol*> symbols;
    for (std::size_t i = 0; i < ChildCount(); ++i) {
        diagram::CODComponent* child = GetChild(i);
        if (child->QueryGuid(IID_IODMirSymbol)) symbols.push_back(static_cast<CODMirSymbol*>(child));
    }
    return symbols;
}

PanelRect CMirKeyModel::GetSymbolsRect(const diagram::CODViewport& viewport) const {
    // The start values are inverted so that the first symbol replaces all four. With no symbols
    // they come back unchanged, giving a right edge of -1 and a negative width, which callers have
    // to expect.
    PanelRect rect{1000000, 1000000, -1, -1};
    for (CODMirSymbol* symbol : GetSymbols()) {
        const int32_t x = symbol->GetPanelX(viewport);
        const int32_t y = symbol->GetPanelY(viewport);
        rect.left = std::min(rect.left, x);
        rect.top = std::min(rect.top, y);
        rect.right = std::max(rect.right, x + symbol->GetPanelWidth(viewport));
        rect.bottom = std::max(rect.bottom, y + symbol->GetPanelHeight(viewport));
    }
    return rect;
}

// Adds one grid cell on each side for the border, but only if the grown rectangle fits the panel
// on all four sides. With a grid of 8 by 16, symbols at {16, 32, 200, 100} give {8, 16, 208, 116};
// a left edge of 4 would become -4, so the symbols' rectangle is returned and no border is drawn.
PanelRect CMirKeyModel::GetKeypadRect(const diagram::CODViewport& viewport) const {
    PanelRect rect = GetSymbolsRect(viewport);
    if (!GetIntProperty(Border)) return rect;
    const int gw = GetIntProperty(GridWidth);
    const int gh = GetIntProperty(GridHeight);
    const PanelRect grown{rect.left - gw, rect.top - gh, rect.right + gw, rect.bottom + gh};
    if (grown.left >= 0 && grown.top >= 0 && grown.right <= GetIntProperty(PanelWidth) &&
        grown.bottom <= GetIntProperty(PanelHeight))
        return grown;
    return rect;
}

void CMirKeyModel::StoreSymbolGeometry(const diagram::CODViewport& viewport) const {
    for (CODMirSymbol* symbol : GetSymbols()) symbol->StorePanelGeometry(viewport);
}

// Brings each symbol back to its stored panel rectangle. The symbol is moved first, then its
// bounds are read again, because the new size is laid out from the corner it has after the move.
void CMirKeyModel::RestoreSymbolGeometry(const diagram::CODViewport& viewport) const {
    for (CODMirSymbol* symbol : GetSymbols()) {
        symbol->RestorePanelGeometry(viewport);
        const PanelRect stored = symbol->GetGeometryCache();
        const diagram::ODRect current = symbol->GetBounds();
        const int32_t x = RoundHalfAway(viewport.PixelToLogicalX(stored.left));
        const int32_t y = RoundHalfAway(viewport.PixelToLogicalY(stored.top));
        symbol->MoveBy(x - current.left, y - current.top);
        const diagram::ODRect moved = symbol->GetBounds();
        symbol->PutBounds({moved.left, moved.top,
                           moved.left + RoundHalfAway(viewport.PixelToLogicalX(stored.right - stored.left)),
                           moved.top + RoundHalfAway(viewport.PixelToLogicalY(stored.bottom - stored.top))});
    }
}

void CMirKeyModel::RescaleSymbols(const diagram::CODViewport& viewport, int oldGridWidth, int newGridWidth,
                                  int oldGridHeight, int newGridHeight) {
    // The old sizes are divisors below, so a grid under 1 leaves the model as it is.
    if (oldGridWidth < 1 || newGridWidth < 1 || oldGridHeight < 1 || newGridHeight < 1) return;
    // The geometry is the one stored before the grid changed: read again now,
    // it would be snapped to the new grid (a key at 52 on a grid of 4 reads as
    // 56 on a grid of 8) and the key would come back a cell off.
    for (CODMirSymbol* symbol : GetSymbols()) {
        const PanelRect stored = symbol->GetGeometryCache();
        // Keeps the symbol on the same cell number. A key at 52 on a grid of 4 sits on cell 13,
        // which starts at 104 on a grid of 8, so the shift is 4 * 52 / 4 = 52.
        const int32_t dx = RoundHalfAway(double(newGridWidth - oldGridWidth) * stored.left / oldGridWidth);
        const int32_t dy = RoundHalfAway(double(newGridHeight - oldGridHeight) * stored.top / oldGridHeight);
        symbol->MoveBy(RoundHalfAway(viewport.PixelToLogicalX(dx)), RoundHalfAway(viewport.PixelToLogicalY(dy)));
    }
    const double sx = double(newGridWidth) / oldGridWidth;
    const double sy = double(newGridHeight) / oldGridHeight;
    // The scaling covers all children, whereas the shift above moved the symbols alone.
    for (std::size_t i = 0; i < ChildCount(); ++i) GetChild(i)->Scale(sx, sy);
}

}  // namespace keypad

namespace keypad {

int32_t CMirKeyModel::GetImageDataSize(int32_t width, int32_t height) const {
    return keypad::GetImageDataSize(width, height, m_palette.GetBitsPerPixel());
}

bool CMirKeyModel::PackImageData(HDC dc, int32_t width, int32_t height, int32_t size, std::vector<uint8_t>& out) const {
    // Reads the pixels back from the device context one by one, so the finished drawing must still
    // be selected into it.
    return PackPixels(m_palette, width, height, [dc](int32_t x, int32_t y) { return GetPixel(dc, x, y); }, size, out);
}

// Stretches the background over the target without keeping its proportions. It may be called only
// while a background is set, and the data passed on starts behind the file header, where the
// packed bitmap begins.
void CMirKeyModel::drawBackgroundImage(HDC dc, const RECT& target) const {
    const imaging::Picture picture =
        imaging::fromPackedDib(m_background->data() + kBitmapFileHeaderSize, m_background->size() - kBitmapFileHeaderSize);
    if (picture.isNull()) return;
    HBITMAP bitmap = win32::bitmapFromImage(picture.image);
    if (bitmap == nullptr) return;
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, reinterpret_cast<HGDIOBJ>(bitmap));
    StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, source, 0, 0,
               picture.width(), picture.height(), SRCCOPY);
    // The bitmap has to leave the context before it can be deleted.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
}

// Draws into a context whose origin is the keypad's top left corner. The first rectangle is that
// of the symbols and the second that of the keypad, both in panel pixels, so subtracting the
// keypad's corner gives drawing coordinates.
void CMirKeyModel::DrawBackground(HDC dc, const PanelRect& s, const PanelRect& k) const {
    auto fill = [dc](COLORREF colour, const CPanelPalette& palette, RECT r) {
        if (HBRUSH brush = palette.CreateBrush(colour)) {
            FillRect(dc, &r, brush);
            DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
        }
    };
    if (m_background) {
        drawBackgroundImage(dc, RECT{s.left - k.left, s.top - k.top, s.right - k.left, s.bottom - k.top});
    } else {
        fill(static_cast<COLORREF>(GetIntProperty(BackColor)), m_palette, RECT{0, 0, k.right, k.bottom});
    }
    // GetKeypadRect returns the symbols' rectangle unchanged when there is no border, so equality
    // means that nothing is left to draw.
    if (s == k) return;

    // A colour that an older file lacks counts as white.
    auto colour = [this](int id) {
        return Properties().Has(id) ? static_cast<COLORREF>(GetIntProperty(id)) : COLORREF(0xFFFFFF);
    };
    const COLORREF white = 0xFFFFFF;
    const COLORREF face = colour(BorderFaceColor);
    const COLORREF shadow = colour(BorderShadowColor);
    const COLORREF line = colour(BorderLineColor);
    const LONG w = k.right - k.left;
    const LONG h = k.bottom - k.top;
    const LONG l = s.left - k.left;
    const LONG t = s.top - k.top;
    const LONG r = s.right - k.left;
    const LONG b = s.bottom - k.top;
    // Strips of the border in painting order: the face comes first, and the thin white, line and
    // shadow strips go over it. Right and bottom edges are exclusive, so {1, 1, 2, h - 2} is a
    // column one pixel wide at x = 1.
    const struct {
        COLORREF colour;
        RECT rect;
    } steps[] = {
        {face, {0, 0, l, h - 1}},          {face, {r, 0, w - 1, h - 1}},
        {face, {0, 0, w - 1, t}},          {face, {0, b, r, h - 1}},
        {white, {1, 1, 2, h - 2}},         {white, {1, 1, w - 2, 2}},
        {white, {l - 1, b + 1, r + 1, b + 2}}, {white, {r + 1, t, r + 2, b + 2}},
        {line, {l, t, l + 1, b}},          {line, {l, t, r, t + 1}},
        {shadow, {1, h - 1, w - 2, h}},    {shadow, {w - 1, 2, w, h - 2}},
        {shadow, {l - 1, t - 1, l, b + 1}}, {shadow, {l - 1, t - 1, r + 1, t}},
    };
    for (const auto& step : steps) fill(step.colour, m_palette, step.rect);
}

std::vector<std::unique_ptr<KeypadImageRecord>> CMirKeyModel::BuildImageRecords(const diagram::CODViewport& viewport) {
    std::vector<std::unique_ptr<KeypadImageRecord>> records;
    const PanelRect s = GetSymbolsRect(viewport);
    const PanelRect k = GetKeypadRect(viewport);
    // A keypad without symbols has an inverted rectangle. It is clamped to zero here, which skips
    // the drawing, yet both records are still made, with no pixels in the first.
    const int32_t width = std::max(0, k.right - k.left);
    const int32_t height = std::max(0, k.bottom - k.top);

    std::vector<uint8_t> pixels;
    const int32_t size = GetImageDataSize(width, height);
    if (width > 0 && height > 0) {
        HDC dc = CreateCompatibleDC(nullptr);
        // A two-colour palette is drawn on a one-bit bitmap, larger ones at 32 bits, and the
        // palette reduces the pixels when they are packed.
        const UINT bits = m_palette.GetColorCount() == 2 ? 1 : 32;
        HBITMAP bitmap = CreateBitmap(width, height, 1, bits, nullptr);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        DrawBackground(dc, s, k);
        PackImageData(dc, width, height, size, pixels);
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(dc);
    }
    const auto bitmapId = static_cast<int32_t>(GetIdGenerator().NextId());
    records.push_back(MakeBitmapRecord(bitmapId, 0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height),
                                       static_cast<uint8_t>(m_palette.GetBitsPerPixel()), pixels));

#pragma pack(push, 1)
    struct BackgroundObjectRecord {
        KeypadRecordCommon common;
        int16_t reserved1;
        int16_t reserved2;
        int32_t bitmapId;
    };
#pragma pack(pop)
    // Pins the packed layout: the fields behind the common part take 8 bytes, which leaves 25 for
    // the common part.
    static_assert(sizeof(BackgroundObjectRecord) == 33);
    BackgroundObjectRecord object{};
    const auto objectId = static_cast<int32_t>(GetIdGenerator().NextId());
    object.common = {21, 2, 0x82, objectId, {}, 0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
    object.bitmapId = bitmapId;
    // The image keeps the object under the identifier of the bitmap it shows.
    records.push_back(MakeRecord(21, 2, bitmapId, object));
    return records;
}

}  // namespace keypad
