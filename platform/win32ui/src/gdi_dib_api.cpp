// GetDIBits and SetDIBits between any bitmap and rows in the DIB layout, and
// logical palettes (made, selected and read; the screen maps none of them).
#include <algorithm>
#include <cstring>

#include "device_context.h"
#include "dib_section.h"

using namespace win32::ui;

namespace {

// Copies pixels between bitmaps and caller-owned rows in the DIB layout, and keeps logical
// palettes as GDI objects. GetDIBits and SetDIBits check the header with supportedRows, build a
// DibFormat from it and walk scan lines that count from the bottom, while bitmaps count from the
// top. Sections are read and written through their own bits, other bitmaps through their QImage. A
// palette selected into a DC comes into play when GetDIBits needs a colour table, which tableFor
// picks.
std::size_t tableEntriesOf(const BITMAPINFOHEADER& h) {
    if (h.biBitCount > 8) return 0;
    const std::size_t full = std::size_t(1) << h.biBitCount;
    // A biClrUsed of 0 means a full table, and a larger value is cut to it: at 8 bits 16 stays 16,
    // while 0 and 300 both give 256.
    return h.biClrUsed && h.biClrUsed < full ? h.biClrUsed : full;
}

// The colours GetDIBits gives a bitmap that has no table of that depth:
// black and white; the sixteen standard colours; a 6 x 6 x 6 cube and greys.
std::vector<RGBQUAD> standardTable(int bitCount) {
    std::vector<RGBQUAD> table;
    // RGBQUAD stores blue first, so the arguments are turned round here.
    auto add = [&](int r, int g, int b) { table.push_back(RGBQUAD{BYTE(b), BYTE(g), BYTE(r), 0}); };
    if (bitCount == 1) {
        add(0, 0, 0);
        add(255, 255, 255);
    } else if (bitCount == 4) {
        static constexpr BYTE vga[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                            {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                            {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                            {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (const auto& c : vga) add(c[0], c[1], c[2]);
    } else {
        // Red runs fastest, so a cube colour's index is r + 6g + 36b, and steps of 51 reach 255 at
        // 5. The 216 cube colours and the 40 greys fill the 256 entries.
        for (int b = 0; b < 6; ++b)
            for (int g = 0; g < 6; ++g)
                for (int r = 0; r < 6; ++r) add(r * 51, g * 51, b * 51);
        for (int i = 0; i < 40; ++i) add(i * 255 / 39, i * 255 / 39, i * 255 / 39);
    }
    return table;
}

// The table GetDIBits uses at a palette depth: a section's own at its depth,
// else the palette selected into the DC, else the standard colours.
std::vector<RGBQUAD> tableFor(const GdiObject& bitmap, const DeviceContext* context, int bitCount) {
    if (bitmap.dib && bitmap.dib->header.biBitCount == bitCount) return bitmap.dib->colors;
    const GdiObject* palette = context ? findGdiObject(reinterpret_cast<HGDIOBJ>(context->palette), OBJ_PAL) : nullptr;
    const std::size_t full = std::size_t(1) << bitCount;
    if (palette && !palette->palette.empty()) {
        std::vector<RGBQUAD> table;
        for (std::size_t i = 0; i < full && i < palette->palette.size(); ++i) {
            const PALETTEENTRY& e = palette->palette[i];
            table.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
        }
        // A palette shorter than the depth is padded with black; the loop has already cut a longer
        // one.
        table.resize(full, RGBQUAD{0, 0, 0, 0});
        return table;
    }
    return standardTable(bitCount);
}

// Sizes below one are refused, which also turns away top-down rows with their negative height. Bit
// masks are accepted at 16 and 32 bits alone.
bool supportedRows(const BITMAPINFOHEADER& h) {
    if (h.biWidth < 1 || h.biHeight < 1) return false;
    switch (h.biBitCount) {
    case 1: case 4: case 8: case 24: return h.biCompression == BI_RGB;
    case 16: case 32: return h.biCompression == BI_RGB || h.biCompression == BI_BITFIELDS;
    default: return false;
    }
}

// Fills in the header for a caller that asked with biBitCount 0. A section reports its own depth
// and compression; another bitmap reports 1 bit when monochrome, else 32.
void describeBitmap(const GdiObject& bitmap, BITMAPINFOHEADER& h) {
    const QImage& image = *bitmap.image;
    h.biWidth = image.width();
    h.biHeight = image.height();
    h.biPlanes = 1;
    h.biBitCount = bitmap.dib ? bitmap.dib->header.biBitCount : (bitmap.monochrome ? 1 : 32);
    h.biCompression = bitmap.dib ? bitmap.dib->header.biCompression : BI_RGB;
    h.biSizeImage = static_cast<DWORD>(DibFormat::stride(h.biWidth, h.biBitCount) * static_cast<std::size_t>(h.biHeight));
}

// y counts from the top for both kinds of bitmap.
QRgb pixelOf(GdiObject& bitmap, int x, int y) {
    if (bitmap.dib) return bitmap.dib->format().read(bitmap.dib->row(y), x);
    return bitmap.image->pixel(x, y);
}

}  // namespace

// Works in three ways: biBitCount 0 asks for the bitmap's description, null bits ask for the
// completed header and colour table, and otherwise the rows are copied as well. The DC matters for
// its palette alone and may be unknown. The caller's info needs room behind the header, because
// masks or the table are written there.
extern "C" int GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
    GdiObject* bitmap = findGdiObject(reinterpret_cast<HGDIOBJ>(handle), OBJ_BITMAP);
    const DeviceContext* context = findDC(dc);
    if (!bitmap || !info || usage != DIB_RGB_COLORS || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // Done before any row is read, since pixelOf takes a section's pixels from its bits and not
    // from its image.
    if (bitmap->dib) bitmap->dib->flushBits();
    if (h.biBitCount == 0) {
        describeBitmap(*bitmap, h);
        return 1;
    }
    if (h.biHeight < 0) return 0;  // top-down rows are not offered
    const int width = bitmap->image->width(), height = bitmap->image->height();
    if (!h.biWidth) h.biWidth = width;
    if (!h.biHeight) h.biHeight = height;
    if (!supportedRows(h)) return 0;
    auto* tail = reinterpret_cast<BYTE*>(info) + h.biSize;
    if (h.biCompression == BI_BITFIELDS) {
        DWORD masks[3];
        std::memcpy(masks, tail, sizeof masks);
        // If one mask is zero all three are replaced: 5-6-5 at 16 bits, 8-8-8 at 32. A complete
        // set is kept.
        if (!masks[0] || !masks[1] || !masks[2]) {
            const DWORD defaults[2][3] = {{0xF800, 0x07E0, 0x001F}, {0xFF0000, 0xFF00, 0xFF}};
            std::memcpy(tail, defaults[h.biBitCount == 16 ? 0 : 1], sizeof masks);
        }
    } else if (h.biBitCount <= 8) {
        const std::vector<RGBQUAD> table = tableFor(*bitmap, context, h.biBitCount);
        // The smaller count wins, so memcpy stays inside the table and inside the room that
        // biClrUsed implies.
        const std::size_t entries = std::min(tableEntriesOf(h), table.size());
        std::memcpy(tail, table.data(), entries * sizeof(RGBQUAD));
    }
    const std::size_t stride = DibFormat::stride(h.biWidth, h.biBitCount);
    if (!h.biSizeImage) h.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(h.biHeight));
    if (!bits) return static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(height)));
    DibFormat format;
    if (!DibFormat::fromHeader(*info, tableEntriesOf(h), format)) return 0;
    std::unordered_map<QRgb, BYTE> cache;
    const int columns = std::min<int>(h.biWidth, width);
    int copied = 0;
    for (UINT line = start; line < start + lines && line < static_cast<UINT>(std::min<LONG>(h.biHeight, height)); ++line, ++copied) {
        BYTE* row = static_cast<BYTE*>(bits) + static_cast<std::size_t>(line - start) * stride;
        const int y = height - 1 - static_cast<int>(line);
        for (int x = 0; x < columns; ++x) format.write(row, x, pixelOf(*bitmap, x, y), &cache);
    }
    return copied;
}

// The counterpart of GetDIBits, without use of the DC. The header must be complete, as nothing is
// filled in for the caller. Rows wider or taller than the bitmap are cut to the part that fits.
extern "C" int SetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    GdiObject* bitmap = findGdiObject(reinterpret_cast<HGDIOBJ>(handle), OBJ_BITMAP);
    if (!bitmap || !bits || !info || usage != DIB_RGB_COLORS || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) ||
        !supportedRows(info->bmiHeader))
        return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    DibFormat source;
    if (!DibFormat::fromHeader(*info, tableEntriesOf(h), source)) return 0;
    const std::size_t stride = DibFormat::stride(h.biWidth, h.biBitCount);
    const int width = bitmap->image->width(), height = bitmap->image->height();
    const int columns = std::min<int>(h.biWidth, width);
    DibSection* dib = bitmap->dib.get();
    if (dib) dib->flushBits();
    int copied = 0;
    for (UINT line = start; line < start + lines && line < static_cast<UINT>(std::min<LONG>(h.biHeight, height)); ++line, ++copied) {
        const BYTE* row = static_cast<const BYTE*>(bits) + static_cast<std::size_t>(line - start) * stride;
        const int y = height - 1 - static_cast<int>(line);
        if (dib) {
            const DibFormat target = dib->format();
            for (int x = 0; x < columns; ++x) target.write(dib->row(y), x, source.read(row, x), &dib->nearestCache);
        } else {
            for (int x = 0; x < columns; ++x) bitmap->image->setPixel(x, y, source.read(row, x));
        }
    }
    // The bits are now newer than the section's image, so the image is marked stale.
    if (dib) dib->imageCurrent = false;
    return copied;
}

extern "C" COLORREF SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

extern "C" int GetStretchBltMode(HDC dc) {
    const DeviceContext* context = findDC(dc);
    return context ? context->stretchMode : 0;
}

// An empty palette is refused. The entries are copied, so the caller may free the LOGPALETTE
// afterwards.
extern "C" HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0) return nullptr;
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_PAL;
    object->palette.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return reinterpret_cast<HPALETTE>(addGdiObject(object));
}

extern "C" HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    DeviceContext* context = findDC(dc);
    if (!context || !findGdiObject(reinterpret_cast<HGDIOBJ>(palette), OBJ_PAL)) return nullptr;
    // The first selection has no earlier palette to return, so it reports the stock default one;
    // null is kept for failure.
    HPALETTE previous = context->palette ? context->palette : reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    context->palette = palette;
    return previous;
}

// 0 says that no entries were mapped to the device; 0xFFFFFFFF is GDI's error value, given for an
// unknown DC.
extern "C" UINT RealizePalette(HDC dc) { return findDC(dc) ? 0 : 0xFFFFFFFFu; }

extern "C" UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    const GdiObject* object = findGdiObject(reinterpret_cast<HGDIOBJ>(palette), OBJ_PAL);
    if (!object) return 0;
    const UINT size = static_cast<UINT>(object->palette.size());
    if (!entries) return size;
    if (start >= size) return 0;
    // start is below size here, so the subtraction cannot wrap: 16 entries, start 10 and count 20
    // give 6.
    const UINT copied = std::min(count, size - start);
    std::copy_n(object->palette.begin() + start, copied, entries);
    return copied;
}

// Picks the entry with the smallest sum of squared channel differences. For (200, 0, 0) black
// scores 40000 and pure red 55 x 55 = 3025, so red wins.
extern "C" UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    const GdiObject* object = findGdiObject(reinterpret_cast<HGDIOBJ>(palette), OBJ_PAL);
    if (!object || object->palette.empty()) return CLR_INVALID;
    UINT best = 0;
    long bestDistance = -1;
    for (UINT i = 0; i < object->palette.size(); ++i) {
        const PALETTEENTRY& e = object->palette[i];
        const long dr = GetRValue(color) - e.peRed, dg = GetGValue(color) - e.peGreen, db = GetBValue(color) - e.peBlue;
        const long distance = dr * dr + dg * dg + db * db;
        // -1 marks that nothing has been measured yet, as 0 is a perfect match. The strict
        // comparison keeps the lower index on a tie.
        if (bestDistance < 0 || distance < bestDistance) bestDistance = distance, best = i;
    }
    return best;
}
