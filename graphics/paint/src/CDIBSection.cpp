// The image's life: creation, adoption of another's pixels, copying,
// cropping or extending, palettes and the memory device context.
#include "paint/CDIBSection.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Keeps an image as a GDI DIB section with its header, a logical palette and at most one memory
// DC. CreateBitmap makes a new image and adoptPackedDib copies in an existing DIB; SetBitmap and
// Copy go through the latter, and Resize draws into a second image and copies that back. Colours
// live in three places: SetLogPalette writes m_Info.colors and m_Palette, SetColorTable writes the
// section's own table, and CreatePalette rebuilds m_Palette from that table. DeleteObject empties
// the image before another is built, releasing the memory DC first.
IMPLEMENT_DYNCREATE(CDIBSection, CObject)

namespace {

// Colour levels of the standard colour cube.
constexpr BYTE kCubeLevels[6] = {0, 44, 86, 135, 192, 255};
constexpr BYTE kGreys[23] = {17, 24, 30, 37, 44, 52, 60, 68, 77, 86, 95, 105, 114, 125, 146, 157, 168, 180, 204, 216, 229, 242, 255};

// Fills exactly 256 entries: 10 fixed colours, 213 from the cube, 23 greys and 10 more fixed
// colours. The cube has 6 * 6 * 6 = 216 colours, and the three skipped ones make the sum fit.
// Adding or removing a colour anywhere must be balanced elsewhere, or the table overruns or ends
// short.
struct StdColorsInit {
    explicit StdColorsInit(PALETTEENTRY* table) {
        static constexpr BYTE first[10][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
                                              {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
        static constexpr BYTE last[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
                                             {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
        int n = 0;
        for (const auto& c : first) table[n++] = PALETTEENTRY{c[0], c[1], c[2], 0};
        for (BYTE b : kCubeLevels)
            for (BYTE g : kCubeLevels)
                for (BYTE r : kCubeLevels) {
                    const bool taken = (r == 0 && g == 0 && b == 0) || (r == 192 && g == 192 && b == 192) ||
                                       (r == 0 && g == 255 && b == 255);
                    if (!taken) table[n++] = PALETTEENTRY{r, g, b, 0};
                }
        for (BYTE grey : kGreys) table[n++] = PALETTEENTRY{grey, grey, grey, 0};
        for (const auto& c : last) table[n++] = PALETTEENTRY{c[0], c[1], c[2], 0};
    }
};

// A LOGPALETTE with room for 256 entries.
struct PaletteBuffer {
    // The members must keep this order and these types, since get() passes the object off as a
    // LOGPALETTE: version, count, then the entries. 0x300 is the version GDI expects there.
    WORD version = 0x300;
    WORD count = 0;
    PALETTEENTRY entries[256]{};
    LOGPALETTE* get() { return reinterpret_cast<LOGPALETTE*>(this); }
};

// Rounds a colour count to a palette size that can be built: 8 becomes 16, while 0 and 17 both
// become 256.
int halftoneSize(int colours) {
    if (colours == 1 || colours == 2) return 2;
    if (colours >= 3 && colours <= 16) return 16;
    return 256;
}

}  // namespace

PALETTEENTRY CDIBSection::ms_StdColors[256];
static const StdColorsInit stdColorsInit(CDIBSection::ms_StdColors);

CDIBSection::CDIBSection() = default;

CDIBSection::~CDIBSection() {
    ReleaseMemoryDC(TRUE);
    DeleteObject();
}

// Depth 3 stands for an 8-colour image, which is stored with 4 bits per pixel. A result of 0 means
// that the pixels hold colours directly, or that the depth, such as 2, is not supported.
int CDIBSection::NumColorEntries(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1: return 2;
    case 3: return 8;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

int CDIBSection::BytesPerLine(int width, int bitsPerPixel) {
    // DIB rows end on a 4-byte boundary. Ten pixels of 4 bits are 40 bits, rounded up to 64, so 8
    // bytes. The product is taken in 64 bits so that a wide image does not overflow it.
    return static_cast<int>(((static_cast<long long>(width) * bitsPerPixel + 31) & ~31LL) / 8);
}

BOOL CDIBSection::CreateHalftonePalette(CPalette& palette, int colours) {
    palette.DeleteObject();
    PaletteBuffer buffer;
    const int size = halftoneSize(colours);
    buffer.count = static_cast<WORD>(size);
    if (size == 2) {
        buffer.entries[0] = ms_StdColors[0];
        buffer.entries[1] = ms_StdColors[255];
    } else if (size == 16) {
        // The first eight standard colours are black, the dark colours and light grey; the last
        // eight, from index 248, are mid grey, the bright colours and white.
        std::copy_n(ms_StdColors, 8, buffer.entries);
        std::copy_n(ms_StdColors + 248, 8, buffer.entries + 8);
    } else {
        std::copy_n(ms_StdColors, 256, buffer.entries);
    }
    return palette.CreatePalette(buffer.get());
}

void CDIBSection::DeleteObject() {
    // GDI does not delete a bitmap that is still selected into a device context, so the memory DC
    // has to go first.
    ReleaseMemoryDC(TRUE);
    if (m_hBitmap) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_hBitmap));
    m_hBitmap = nullptr;
    m_pBits = nullptr;
    m_Palette.DeleteObject();
    m_Info = Info{};
    m_bDither = FALSE;
    m_nColorUsage = DIB_RGB_COLORS;
    m_nColorTableSize = 0;
}

BOOL CDIBSection::CreateBitmap(int width, int height, int planes, int bitsPerPixel, const void* bits,
                               const LOGPALETTE* palette, const CStringArray* colorNames) {
    DeleteObject();
    const int depth = planes * bitsPerPixel;
    if (width < 1 || height < 1 || planes != 1 ||
        (depth != 1 && depth != 3 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32))
        return FALSE;
    m_nColorTableSize = NumColorEntries(depth);
    m_pColorNames = colorNames;
    const WORD bitCount = static_cast<WORD>(depth == 3 ? 4 : depth);
    if (static_cast<long long>(BytesPerLine(width, bitCount)) * height > 0x7FFFFFFF) return FALSE;
    BITMAPINFOHEADER& h = m_Info.header;
    // The positive height makes the rows run bottom-up. Eight used colours in a 4-bit header mark
    // a depth-3 image, and adoptPackedDib recognises it by that pair.
    h = BITMAPINFOHEADER{40, width, height, 1, bitCount, BI_RGB, 0, 0, 0, depth == 3 ? 8u : 0u, 0};
    h.biSizeImage = static_cast<DWORD>(BytesPerLine(width, bitCount)) * static_cast<DWORD>(height);
    auto choosePalette = [&] {
        if (palette) return SetLogPalette(palette);
        CPalette halftone;
        CreateHalftonePalette(halftone, m_nColorTableSize ? m_nColorTableSize : 256);
        return SetPalette(&halftone);
    };
    // This has to precede CreateDIBSection, which takes the section's initial colour table from
    // m_Info.colors, where the palette's colours are put.
    choosePalette();
    const HDC screen = CreateCompatibleDC(nullptr);
    m_hBitmap = CreateDIBSection(screen, GetBitmapInfo(), DIB_RGB_COLORS, &m_pBits, nullptr, 0);
    DeleteDC(screen);
    if (!m_hBitmap) {
        DeleteObject();
        return FALSE;
    }
    choosePalette();
    Clear(RGB(255, 255, 255));
    if (bits) {
        const HDC dc = CreateCompatibleDC(nullptr);
        // The rows are read with this image's own header, so the caller's bits must have the same
        // depth, the same row padding and bottom-up order, and must cover the full height.
        SetDIBits(dc, m_hBitmap, 0, static_cast<UINT>(height), bits, GetBitmapInfo(), DIB_RGB_COLORS);
        DeleteDC(dc);
    }
    return TRUE;
}

// The colour table follows the header's colours-used value (all 2^bits
// entries when it is 0), 16- and 32-bit BI_BITFIELDS headers carry their
// masks, and no more than the section's own bytes are copied: `available`
// bytes of bits must hold every row.
BOOL CDIBSection::adoptPackedDib(const BITMAPINFO* info, const void* bits, std::size_t available) {
    // The old image is gone even if the new one is then refused. The info and bits must not belong
    // to this object, since they are read after this call.
    DeleteObject();
    if (!info || !bits) return FALSE;
    const BITMAPINFOHEADER& given = info->bmiHeader;
    // Top-down DIBs, whose height is negative, are refused here along with empty ones.
    if (given.biSize < sizeof(BITMAPINFOHEADER) || given.biWidth < 1 || given.biHeight < 1 || given.biPlanes != 1) return FALSE;
    const int depth = given.biBitCount;
    const bool bitfields = given.biCompression == BI_BITFIELDS && (depth == 16 || depth == 32);
    if (NumColorEntries(depth) == 0 && depth != 16 && depth != 24 && depth != 32) return FALSE;
    if (given.biCompression != BI_RGB && !bitfields) return FALSE;
    const std::size_t full = depth <= 8 ? std::size_t(1) << depth : 0;
    // A larger count would copy more colours than the depth can address. A 4-bit image may name up
    // to 16, and 0 stands for the full 16.
    if (given.biClrUsed > full && depth <= 8) return FALSE;
    const std::size_t entries = depth <= 8 ? (given.biClrUsed ? given.biClrUsed : full) : 0;
    const long long size = static_cast<long long>(BytesPerLine(given.biWidth, depth)) * given.biHeight;
    if (size > 0x7FFFFFFF || static_cast<std::size_t>(size) > available) return FALSE;
    // Keeps an 8-colour image an 8-colour image when it is copied, although its pixels take 4
    // bits.
    m_nColorTableSize = (depth == 4 && given.biClrUsed == 8) ? 8 : NumColorEntries(depth);
    m_Info.header = given;
    // Just the first 40 bytes of a longer header are kept, so the size must say so: GDI looks for
    // the colours directly behind the header.
    m_Info.header.biSize = sizeof(BITMAPINFOHEADER);
    m_Info.header.biSizeImage = static_cast<DWORD>(size);
    // Masks follow a 40-byte header and sit at the same place inside longer
    // ones; a colour table follows the header, however long it is.
    const auto* start = reinterpret_cast<const BYTE*>(info);
    // The count in `available` covers the rows but not the table or masks. A caller with outside
    // data must check those bytes beforehand, as pasteDib does with its offset.
    if (bitfields) std::memcpy(m_Info.colors, start + sizeof(BITMAPINFOHEADER), 3 * sizeof(DWORD));
    else std::memcpy(m_Info.colors, start + given.biSize, entries * sizeof(RGBQUAD));
    const HDC screen = CreateCompatibleDC(nullptr);
    m_hBitmap = CreateDIBSection(screen, GetBitmapInfo(), DIB_RGB_COLORS, &m_pBits, nullptr, 0);
    DeleteDC(screen);
    if (!m_hBitmap) {
        DeleteObject();
        return FALSE;
    }
    // Drawing calls may be batched, so GDI has to finish before the section's memory is touched
    // directly.
    GdiFlush();
    std::memcpy(m_pBits, bits, static_cast<std::size_t>(size));
    if (!CreatePalette()) {
        DeleteObject();
        return FALSE;
    }
    return TRUE;
}

BOOL CDIBSection::SetBitmap(const BITMAPINFO* info, const void* bits) {
    if (!info) return FALSE;
    // The caller vouches for the rows the header describes.
    const long long size = static_cast<long long>(BytesPerLine(info->bmiHeader.biWidth, info->bmiHeader.biBitCount)) *
                           std::max<LONG>(info->bmiHeader.biHeight, 0);
    // A negative height makes the size 0 here, and adoptPackedDib then refuses the header itself.
    return adoptPackedDib(info, bits, static_cast<std::size_t>(std::clamp(size, 0LL, 0x7FFFFFFFLL)));
}

// An invalid source leaves this image empty instead of keeping the old one. The source must be a
// different object, because adoption deletes this image before it reads.
BOOL CDIBSection::Copy(CDIBSection& other) {
    if (!other.IsValid()) {
        DeleteObject();
        return FALSE;
    }
    GdiFlush();
    if (!adoptPackedDib(other.GetBitmapInfo(), other.GetDIBits(), other.GetImageSize())) return FALSE;
    if (other.GetColorTableSize()) SetColorTable(static_cast<UINT>(other.GetColorTableSize()), other.GetColorTable());
    // Adoption built the palette before SetColorTable ran, so it is built again from the table now
    // in the section.
    CreatePalette();
    m_bDither = other.GetDither();
    return TRUE;
}

// Draws the old image into a new one of the requested size and depth, then takes that over. The
// early returns come before DeleteObject, so a failure in them leaves the old image as it was.
BOOL CDIBSection::Resize(int width, int height, int planes, int bitsPerPixel, const POINT* sourceOrigin) {
    if (!IsValid()) return FALSE;
    PaletteBuffer buffer;
    const LOGPALETTE* palette = nullptr;
    const int depth = planes * bitsPerPixel;
    if (depth == 1) {
        buffer.count = 2;
        buffer.entries[0] = ms_StdColors[0];
        buffer.entries[1] = ms_StdColors[255];
        palette = buffer.get();
    } else if (depth == 4) {
        buffer.count = 16;
        std::copy_n(ms_StdColors, 8, buffer.entries);
        std::copy_n(ms_StdColors + 248, 8, buffer.entries + 8);
        palette = buffer.get();
    } else if (depth == 8) {
        if (m_Palette.GetSafeHandle()) {
            buffer.count = 256;
            // The standard colours go in first because GetPaletteEntries overwrites just the
            // entries that exist. A 16-colour image raised to 8 bits thus keeps its own colours at
            // 0 to 15 and gets standard ones from 16 on.
            std::copy_n(ms_StdColors, 256, buffer.entries);
            m_Palette.GetPaletteEntries(0, 256, buffer.entries);
            palette = buffer.get();
        }
    } else if (m_Palette.GetSafeHandle()) {
        const UINT count = std::min<UINT>(static_cast<UINT>(m_Palette.GetEntryCount()), 256);
        buffer.count = static_cast<WORD>(count);
        m_Palette.GetPaletteEntries(0, count, buffer.entries);
        palette = count ? buffer.get() : nullptr;
    }
    CDIBSection resized;
    if (!resized.CreateBitmap(width, height, planes, bitsPerPixel, nullptr, palette, m_pColorNames)) return FALSE;
    resized.Clear(PALETTERGB(255, 255, 255));
    const HDC target = resized.GetMemoryDC(nullptr, TRUE);
    if (!target) return FALSE;
    HPALETTE displaced = nullptr;
    selectPaletteInto(target, &displaced);
    Draw(target, POINT{0, 0}, sourceOrigin);
    // The palette must be out of the context before DeleteObject below deletes it.
    if (displaced) SelectPalette(target, displaced, TRUE);
    resized.ReleaseMemoryDC();
    const CStringArray* names = m_pColorNames;
    DeleteObject();
    m_pColorNames = names;
    return Copy(resized);
}

// Hands back the palette it replaced, or null if this image has none; callers use that to decide
// whether there is something to restore.
void CDIBSection::selectPaletteInto(HDC dc, HPALETTE* displaced) {
    *displaced = nullptr;
    if (!m_Palette.GetSafeHandle()) return;
    *displaced = SelectPalette(dc, m_Palette, FALSE);
    RealizePalette(dc);
}

BOOL CDIBSection::CreatePalette() {
    m_Palette.DeleteObject();
    PaletteBuffer buffer;
    UINT read = 0;
    if (m_nColorTableSize && m_hBitmap) {
        RGBQUAD table[256]{};
        const HDC dc = CreateCompatibleDC(nullptr);
        // GetDIBColorTable reads from the bitmap selected into the context, hence the temporary
        // one.
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(m_hBitmap));
        read = GetDIBColorTable(dc, 0, static_cast<UINT>(m_nColorTableSize), table);
        SelectObject(dc, old);
        DeleteDC(dc);
        for (UINT i = 0; i < read; ++i) buffer.entries[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    }
    // Images with direct colours have no table and get the 256 standard colours as their palette.
    if (!m_nColorTableSize || read == 0) return CreateHalftonePalette(m_Palette, 256);
    // The palette has the full table size even if fewer colours were read; the remaining entries
    // stay black.
    buffer.count = static_cast<WORD>(m_nColorTableSize);
    return m_Palette.CreatePalette(buffer.get());
}

BOOL CDIBSection::SetPalette(CPalette* palette) {
    // The entries are read first: the palette given may be this image's own.
    PaletteBuffer buffer;
    const int count = palette && palette->GetSafeHandle() ? palette->GetEntryCount() : 0;
    if (count >= 1 && count <= 256) palette->GetPaletteEntries(0, static_cast<UINT>(count), buffer.entries);
    // A palette with no entries or more than 256 leaves the image without one. GetMemoryDC builds
    // a new one when it needs to select it.
    m_Palette.DeleteObject();
    if (count < 1 || count > 256) return FALSE;
    buffer.count = static_cast<WORD>(count);
    return SetLogPalette(buffer.get());
}

BOOL CDIBSection::SetLogPalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries < 1 || palette->palNumEntries > 256) {
        // With an unusable palette the image falls back to the colours of its own table, and the
        // caller still gets FALSE.
        CreatePalette();
        return FALSE;
    }
    m_Palette.DeleteObject();
    if (!m_Palette.CreatePalette(palette)) return FALSE;
    if (m_nColorTableSize) {
        const BITMAPINFOHEADER& h = m_Info.header;
        const UINT room = h.biClrUsed ? h.biClrUsed : (1u << std::min(h.biBitCount * h.biPlanes, 8));
        // The table takes no more than it has room for. A new 8-colour image without a given
        // palette gets the 16-entry standard one, but its room is 8, so the first eight entries
        // are stored. This updates the header's copy; an existing section keeps its table until
        // SetColorTable.
        const UINT count = std::min<UINT>({room, palette->palNumEntries, 256});
        for (UINT i = 0; i < count; ++i) {
            const PALETTEENTRY& e = palette->palPalEntry[i];
            m_Info.colors[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
        }
    }
    return TRUE;
}

// Changes the table inside the section alone. Copy follows it with CreatePalette to bring
// m_Palette into step.
BOOL CDIBSection::SetColorTable(UINT count, const RGBQUAD* table) {
    if (!m_hBitmap || !table || count < 1 || count > 256 || !m_nColorTableSize) return FALSE;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(m_hBitmap));
    const UINT set = SetDIBColorTable(dc, 0, count, table);
    SelectObject(dc, old);
    DeleteDC(dc);
    return set > 0;
}

LOGPALETTE* CDIBSection::GetLogPalette() {
    // One buffer serves all images: the next call overwrites the result, and the caller must not
    // delete it.
    static PaletteBuffer shared;
    if (!m_Palette.GetSafeHandle()) return nullptr;
    shared.version = 0x300;
    shared.count = static_cast<WORD>(std::min(m_Palette.GetEntryCount(), 256));
    m_Palette.GetPaletteEntries(0, shared.count, shared.entries);
    return shared.get();
}

COLORREF* CDIBSection::CreateColorRefTbl() const {
    if (!m_nColorTableSize) return nullptr;
    // The caller owns the array and frees it with delete[]; pasteDib keeps it in a unique_ptr.
    auto* table = new COLORREF[static_cast<std::size_t>(m_nColorTableSize)];
    for (int i = 0; i < m_nColorTableSize; ++i)
        table[i] = RGB(m_Info.colors[i].rgbRed, m_Info.colors[i].rgbGreen, m_Info.colors[i].rgbBlue);
    return table;
}

// Returns the former setting, so that a caller can put it back.
BOOL CDIBSection::SetDither(BOOL dither) {
    const BOOL previous = m_bDither;
    m_bDither = dither;
    return previous;
}

HDC CDIBSection::GetMemoryDC(HDC dc, BOOL selectPalette) {
    // There is one memory DC at a time, so a handle from an earlier call is invalid from here on.
    ReleaseMemoryDC(TRUE);
    if (!m_hBitmap) return nullptr;
    m_hMemDC = CreateCompatibleDC(dc);
    if (!m_hMemDC) return nullptr;
    m_hOldBitmap = SelectObject(m_hMemDC, reinterpret_cast<HGDIOBJ>(m_hBitmap));
    const bool paletteDevice = UsesPalette(dc ? dc : m_hMemDC);
    if (selectPalette && paletteDevice) {
        if (!m_Palette.GetSafeHandle()) CreatePalette();
        m_hOldPalette = SelectPalette(m_hMemDC, m_Palette, FALSE);
        RealizePalette(m_hMemDC);
    }
    return m_hMemDC;
}

BOOL CDIBSection::ReleaseMemoryDC(BOOL) {
    if (!m_hMemDC) return TRUE;
    GdiFlush();
    // The original objects go back in before the context is deleted, which frees the bitmap and
    // palette for a later DeleteObject or another context.
    if (m_hOldBitmap) SelectObject(m_hMemDC, m_hOldBitmap);
    if (m_hOldPalette) SelectPalette(m_hMemDC, m_hOldPalette, FALSE);
    DeleteDC(m_hMemDC);
    m_hMemDC = nullptr;
    m_hOldBitmap = nullptr;
    m_hOldPalette = nullptr;
    return TRUE;
}
