/*
 * Holds a device-independent bitmap in one global memory block, made up of header, colour table
 * and pixel rows, and reads, changes and draws it. CImageImpl manages the block, and CImageBMP
 * fills it from a bitmap handle and adds a palette. After that the table holds palette indices, so
 * drawing and colour lookups go through drawingInfo(), which puts the colours back in a copy. The
 * free functions place a picture in a box and convert between bitmap handles and memory blocks;
 * DibFits compares a block's header with its size before BitmapFromDib reads the pixels.
 */
#include "reportlayout/ImageBMP.h"

#include <cstring>
#include <limits>
#include <vector>

#include "win32/memory.h"
#include "win32ui/gdi_dib.h"

namespace {

// The 16 standard colours, repeated through 4- and 8-bit colour tables.
constexpr DWORD kStandardColours[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                        0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                        0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr std::size_t kHeaderSize = sizeof(BITMAPINFOHEADER);
// Room for 256 colours of four bytes.
constexpr std::size_t kMaxTableBytes = 1024;

bool knownDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, 30 bytes, stored as 32. The
// 64-bit width keeps the product from overflowing an int.
std::size_t rowBytes(std::int64_t width, int bits) { return static_cast<std::size_t>((width * bits + 31) / 32 * 4); }

// Colours of a header: the count it uses, or all that its depth indexes.
std::size_t colourCount(const BITMAPINFOHEADER& header) {
    if (header.biClrUsed) return header.biClrUsed;
    // With no count given, 8 bits index 256 colours; depths above 8 have no table.
    return header.biBitCount <= 8 ? std::size_t{1} << header.biBitCount : 0;
}

}  // namespace

CImageImpl::~CImageImpl() { release(); }

// Leaves an empty image, so a second call does no harm and Create can start with it. The palette
// belongs to the image and goes with it.
void CImageImpl::release() {
    if (m_hDib) {
        GlobalUnlock(m_hDib);
        GlobalFree(m_hDib);
    }
    m_hDib = 0;
    m_pDib = m_pBits = nullptr;
    delete m_pPalette;
    m_pPalette = nullptr;
    m_nWidth = m_nHeight = m_nBitsPerPixel = m_nRowSize = m_nColours = 0;
}

BOOL CImageImpl::IsInside(int x, int y) const { return x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight; }

// The old image is released first, so after a failure the object is empty, not unchanged.
BOOL CImageImpl::Create(int width, int height, int bitsPerPixel, int paletteFlags) {
    release();
    if (width <= 0 || height <= 0 || !knownDepth(bitsPerPixel)) return FALSE;
    const std::size_t row = rowBytes(width, bitsPerPixel);
    // Tested by division, as the product itself might overflow. The image size has to fit the
    // DWORD in the header.
    if (row > std::numeric_limits<DWORD>::max() / static_cast<std::size_t>(height)) return FALSE;
    const std::size_t image = row * static_cast<std::size_t>(height);
    const DWORD used = bitsPerPixel == 4 ? 16 : bitsPerPixel == 8 ? 256 : 0;
    std::size_t entries = used;
    // One bit per pixel gets two table entries, while the header's count stays 0, which stands for
    // as many as the depth indexes.
    if (!entries && bitsPerPixel <= 8) entries = std::size_t{1} << bitsPerPixel;
    const std::size_t table = std::min(entries * sizeof(RGBQUAD), kMaxTableBytes);
    if (image > std::numeric_limits<DWORD>::max() - kHeaderSize - table) return FALSE;
    // GHND clears the memory, so pixels start at zero, and so does the table of a 1-bit image.
    const HGLOBAL block = GlobalAlloc(GHND, kHeaderSize + table + image);
    if (!block) return FALSE;
    m_hDib = block;
    // The block stays locked until release(), which keeps m_pDib and m_pBits valid.
    m_pDib = static_cast<BYTE*>(GlobalLock(block));
    BITMAPINFOHEADER header{};
    header.biSize = kHeaderSize;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(image);
    header.biClrUsed = used;
    std::memcpy(m_pDib, &header, sizeof header);
    if (bitsPerPixel == 4 || bitsPerPixel == 8) {
        for (std::size_t i = 0; i < entries; ++i) {
            const DWORD rgb = kStandardColours[i % 16];
            // The constants have red in the high byte, the table wants blue first: 0x800000
            // becomes blue 0, green 0, red 0x80.
            const RGBQUAD quad{static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb >> 16), 0};
            std::memcpy(m_pDib + kHeaderSize + i * sizeof quad, &quad, sizeof quad);
        }
    }
    m_pBits = m_pDib + kHeaderSize + table;
    m_nWidth = width;
    m_nHeight = height;
    m_nBitsPerPixel = bitsPerPixel;
    m_nRowSize = static_cast<int>(row);
    m_nColours = static_cast<int>(table / sizeof(RGBQUAD));
    // A flag of -1 asks for a default by depth. The value 3, which CImageBMP sets, marks a table
    // of palette indices.
    m_nPaletteFlags = paletteFlags != -1 ? paletteFlags : (bitsPerPixel < 9 ? 0 : 2);
    return TRUE;
}

BYTE* CImageImpl::pixelByte(int x, int y) const {
    if (!m_pBits || !IsInside(x, y)) return nullptr;
    // Rows are stored bottom-up.
    const std::size_t row = static_cast<std::size_t>(m_nHeight - 1 - y) * static_cast<std::size_t>(m_nRowSize);
    // For pixels smaller than a byte this is the byte they share: x = 5 at 4 bits lies at 20 / 8,
    // byte 2.
    return m_pBits + row + static_cast<std::size_t>(x) * static_cast<std::size_t>(m_nBitsPerPixel) / 8;
}

int CImageImpl::GetPixelIndex(int x, int y) const {
    // An empty image has depth 0 and passes this test, but pixelByte returns null for it, so the
    // division by the depth is not reached.
    const BYTE* byte = m_nBitsPerPixel <= 8 ? pixelByte(x, y) : nullptr;
    if (!byte) return -1;
    // Smaller pixels share the byte, the first in its high bits.
    const int perByte = 8 / m_nBitsPerPixel;
    // At 4 bits, x = 4 gives shift 4, the high half of its byte, and x = 5 gives shift 0.
    const int shift = (perByte - 1 - x % perByte) * m_nBitsPerPixel;
    return (*byte >> shift) & ((1 << m_nBitsPerPixel) - 1);
}

BOOL CImageImpl::SetPixelIndex(int x, int y, int index) {
    BYTE* byte = m_nBitsPerPixel <= 8 ? pixelByte(x, y) : nullptr;
    // An index too large for the depth would spill into the neighbouring pixel.
    if (!byte || index < 0 || index >= (1 << m_nBitsPerPixel)) return FALSE;
    const int perByte = 8 / m_nBitsPerPixel;
    const int shift = (perByte - 1 - x % perByte) * m_nBitsPerPixel;
    // Covers this pixel's bits alone, so the others in the byte survive: x = 4 at 4 bits gives
    // 0xF0.
    const int mask = ((1 << m_nBitsPerPixel) - 1) << shift;
    *byte = static_cast<BYTE>((*byte & ~mask) | (index << shift));
    return TRUE;
}

COLORREF CImageImpl::GetPixelColor(int x, int y) const {
    if (m_nBitsPerPixel <= 8) {
        // The stored table may hold indices, so the colour comes from the resolved copy. That copy
        // is built anew on each call, which counts when reading many pixels.
        const std::vector<BYTE> info = drawingInfo();
        const int index = GetPixelIndex(x, y);
        if (index < 0 || static_cast<std::size_t>(index) * 4 + kHeaderSize + 4 > info.size()) return CLR_INVALID;
        const BYTE* quad = info.data() + kHeaderSize + static_cast<std::size_t>(index) * 4;
        return RGB(quad[2], quad[1], quad[0]);
    }
    // Images of 16 bits have no colour access: reading gives CLR_INVALID, and SetPixelColor
    // returns FALSE.
    const BYTE* byte = m_nBitsPerPixel >= 24 ? pixelByte(x, y) : nullptr;
    return byte ? RGB(byte[2], byte[1], byte[0]) : CLR_INVALID;
}

BOOL CImageImpl::SetPixelColor(int x, int y, COLORREF colour) {
    if (m_nBitsPerPixel <= 8) {
        // The nearest colour of the table.
        const std::vector<BYTE> info = drawingInfo();
        int best = -1;
        long bestDistance = 0;
        for (int i = 0; i < m_nColours; ++i) {
            const BYTE* quad = info.data() + kHeaderSize + static_cast<std::size_t>(i) * 4;
            const long dr = quad[2] - GetRValue(colour), dg = quad[1] - GetGValue(colour), db = quad[0] - GetBValue(colour);
            // Squared distance in red, green and blue; on a tie the earlier entry stays.
            const long distance = dr * dr + dg * dg + db * db;
            if (best < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        // An empty table leaves best at -1, and nothing is written.
        return best >= 0 && SetPixelIndex(x, y, best);
    }
    BYTE* byte = m_nBitsPerPixel >= 24 ? pixelByte(x, y) : nullptr;
    if (!byte) return FALSE;
    byte[0] = GetBValue(colour);
    byte[1] = GetGValue(colour);
    byte[2] = GetRValue(colour);
    return TRUE;
}

// Returns a copy of header and table with real colours, as DIB_RGB_COLORS needs them. The stored
// block is left alone.
std::vector<BYTE> CImageImpl::drawingInfo() const {
    if (!m_pDib) return {};
    const std::size_t table = static_cast<std::size_t>(m_nColours) * sizeof(RGBQUAD);
    std::vector<BYTE> info(m_pDib, m_pDib + kHeaderSize + table);
    if (m_nPaletteFlags == 3 && m_pPalette) {
        // The table holds palette indices; drawing takes the palette's colours.
        std::vector<PALETTEENTRY> entries(static_cast<std::size_t>(m_pPalette->GetEntryCount()));
        if (!entries.empty()) m_pPalette->GetPaletteEntries(0, static_cast<UINT>(entries.size()), entries.data());
        for (std::size_t i = 0; i < static_cast<std::size_t>(m_nColours); ++i) {
            WORD index = 0;
            // Indices are two bytes wide and lie closer together than the four-byte colours
            // written to the copy, so source and target offsets differ.
            std::memcpy(&index, m_pDib + kHeaderSize + i * sizeof index, sizeof index);
            // An index beyond the palette gives black.
            const PALETTEENTRY entry = index < entries.size() ? entries[index] : PALETTEENTRY{};
            const RGBQUAD quad{entry.peBlue, entry.peGreen, entry.peRed, 0};
            std::memcpy(info.data() + kHeaderSize + i * sizeof quad, &quad, sizeof quad);
        }
    }
    return info;
}

void CImageImpl::DrawAt(HDC dc, int x, int y, int width, int height, int sx, int sy) const {
    if (!m_pBits) return;
    RealizePalette(dc);
    const std::vector<BYTE> info = drawingInfo();
    // A width or height of -1 stands for that of the whole image.
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width == -1 ? m_nWidth : width),
                      static_cast<DWORD>(height == -1 ? m_nHeight : height), sx, sy, 0,
                      static_cast<UINT>(m_nHeight), m_pBits, reinterpret_cast<const BITMAPINFO*>(info.data()),
                      DIB_RGB_COLORS);
}

void CImageImpl::DrawStretched(HDC dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh) const {
    if (!m_pBits) return;
    RealizePalette(dc);
    const int targetWidth = width == -1 ? m_nWidth : width, targetHeight = height == -1 ? m_nHeight : height;
    // Without a source size, the rest from the offset on is used: a width of 100 with sx at 30
    // leaves 70.
    const int sourceWidth = sw == -1 ? m_nWidth - sx : sw, sourceHeight = sh == -1 ? m_nHeight - sy : sh;
    // Colour-on-colour shrinking drops whole pixel rows and columns, and with
    // them the one-pixel lines of a panel page's picture (a shape's edge, the
    // frame, the ruler's ticks); a shrunk picture is averaged instead.
    const bool shrunk = targetWidth < sourceWidth || targetHeight < sourceHeight;
    SetStretchBltMode(dc, shrunk ? HALFTONE : COLORONCOLOR);
    const std::vector<BYTE> info = drawingInfo();
    StretchDIBits(dc, x, y, targetWidth, targetHeight, sx, sy, sourceWidth, sourceHeight, m_pBits,
                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
}

CImageBMP::CImageBMP(const CBitmap* bitmap) : CImageBMP(bitmap ? static_cast<HBITMAP>(*bitmap) : nullptr) {}

// An early return leaves the image empty, with GetBits() null; CTableCell tests for that before
// drawing.
CImageBMP::CImageBMP(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObject(reinterpret_cast<HGDIOBJ>(bitmap), sizeof info, &info)) return;
    if (!Create(info.bmWidth, info.bmHeight, info.bmBitsPixel)) return;
    const HDC screen = GetDC(nullptr);
    // The header Create wrote tells GDI which depth to deliver, and the pixels go straight into
    // the block.
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(m_nHeight), m_pBits, reinterpret_cast<BITMAPINFO*>(m_pDib),
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // GetDIBits may rewrite the header; the table keeps the size Create gave it.
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(m_pDib);
    std::size_t colours = colourCount(*header);
    if (m_nBitsPerPixel > 8 && header->biClrUsed == 0) colours = 0;
    // Held to the size of the table, since the loops below read and write that many entries.
    colours = std::min<std::size_t>(colours, static_cast<std::size_t>(m_nColours));
    // Deeper images normally stop here, complete but without a palette.
    if (!colours) return;
    std::vector<BYTE> logical(sizeof(LOGPALETTE) + colours * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(logical.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(colours);
    for (std::size_t i = 0; i < colours; ++i) {
        const BYTE* quad = m_pDib + kHeaderSize + i * sizeof(RGBQUAD);
        // The colours must be copied to the palette before the loop below overwrites the table
        // with indices.
        palette->palPalEntry[i] = PALETTEENTRY{quad[2], quad[1], quad[0], 0};
    }
    m_pPalette = new CImagePalette;
    // If this fails, the table still holds real colours and the flag is not 3, so the image can be
    // drawn without a palette.
    if (!m_pPalette->CreatePalette(palette)) {
        delete m_pPalette;
        m_pPalette = nullptr;
        return;
    }
    m_nPaletteFlags = 3;
    // Palette-relative colours: the table becomes the indices 0, 1, 2 ...
    for (std::size_t i = 0; i < colours; ++i) {
        const WORD index = static_cast<WORD>(i);
        std::memcpy(m_pDib + kHeaderSize + i * sizeof index, &index, sizeof index);
    }
}

CRect PlacePicture(const CRect& box, int imageWidth, int imageHeight, bool stretch, bool keepProportions, UINT format) {
    int width = imageWidth, height = imageHeight;
    if (stretch) {
        width = box.Width();
        height = box.Height();
        // A height of zero would make the ratio a division by zero.
        if (keepProportions && imageHeight > 0) {
            const float ratio = static_cast<float>(imageWidth) / static_cast<float>(imageHeight);
            // The box's height is tried first, then its width. A 300 x 100 picture in a 200 x 100
            // box has ratio 3, wants width 300, and so becomes 200 x 66.
            width = static_cast<int>(static_cast<float>(height) * ratio);
            if (width > box.Width()) {
                width = box.Width();
                height = static_cast<int>(static_cast<float>(width) / ratio);
            }
        }
    }
    int x = box.left, y = box.top;
    // With no flag set the picture sits at the top left. A picture larger than its box gets a
    // negative shift: 140 wide in 100, centred, starts 20 to the left.
    if (format & DT_RIGHT) x += box.Width() - width;
    if (format & DT_BOTTOM) y += box.Height() - height;
    if (format & DT_CENTER) x += (box.Width() - width) / 2;
    if (format & DT_VCENTER) y += (box.Height() - height) / 2;
    return CRect(x, y, x + width, y + height);
}

// Asks GDI twice: first for the header without pixels, to learn the image size, then for the
// pixels into the enlarged block. Returns 0 on failure; otherwise the block passes to the caller,
// who frees it.
HGLOBAL DibFromBitmap(HBITMAP bitmap, DWORD compression, HPALETTE palette) {
    if (compression == BI_BITFIELDS || !bitmap) return 0;
    BITMAP info{};
    if (!GetObject(reinterpret_cast<HGDIOBJ>(bitmap), sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return 0;
    BITMAPINFOHEADER header{};
    header.biSize = kHeaderSize;
    header.biWidth = info.bmWidth;
    header.biHeight = info.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(info.bmBitsPixel * info.bmPlanes);
    header.biCompression = compression;
    if (!knownDepth(header.biBitCount)) return 0;
    const std::size_t colours = header.biBitCount <= 8 ? std::size_t{1} << header.biBitCount : 0;
    const HDC screen = GetDC(nullptr);
    const HPALETTE chosen = palette ? palette : reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    // The palette has to be selected and realized before GetDIBits, which takes its colours from
    // the device context. The previous one goes back at the end.
    const HPALETTE previous = SelectPalette(screen, chosen, FALSE);
    RealizePalette(screen);
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, kHeaderSize + colours * sizeof(RGBQUAD));
    bool ok = block != 0;
    if (ok) {
        auto* bytes = static_cast<BYTE*>(GlobalLock(block));
        std::memcpy(bytes, &header, sizeof header);
        ok = GetDIBits(screen, bitmap, 0, static_cast<UINT>(header.biHeight), nullptr,
                       reinterpret_cast<BITMAPINFO*>(bytes), DIB_RGB_COLORS) != 0;
        // GDI has filled in the header, and the copy carries it over the resizing of the block.
        std::memcpy(&header, bytes, sizeof header);
        GlobalUnlock(block);
    }
    if (ok && header.biSizeImage == 0) {
        // The same padding as in rowBytes: 10 pixels of 24 bits come to 32 bytes.
        const std::size_t image = ((static_cast<std::size_t>(header.biBitCount) * static_cast<std::size_t>(header.biWidth) + 31) & ~std::size_t{31}) / 8 *
                                  static_cast<std::size_t>(header.biHeight);
        // The size of compressed data is not known here, so half as much again is reserved.
        header.biSizeImage = static_cast<DWORD>(compression != BI_RGB ? image * 3 / 2 : image);
    }
    if (ok) {
        // On failure the old block remains valid, and keeping its handle lets the cleanup below
        // free it.
        const HGLOBAL grown = GlobalReAlloc(block, kHeaderSize + colours * sizeof(RGBQUAD) + header.biSizeImage, GMEM_MOVEABLE);
        ok = grown != 0;
        if (ok) block = grown;
    }
    if (ok) {
        // Locked afresh, as the resized block may lie at another address.
        auto* bytes = static_cast<BYTE*>(GlobalLock(block));
        std::memcpy(bytes, &header, sizeof header);
        ok = GetDIBits(screen, bitmap, 0, static_cast<UINT>(header.biHeight),
                       bytes + kHeaderSize + colours * sizeof(RGBQUAD), reinterpret_cast<BITMAPINFO*>(bytes),
                       DIB_RGB_COLORS) != 0;
        GlobalUnlock(block);
    }
    SelectPalette(screen, previous, FALSE);
    ReleaseDC(nullptr, screen);
    if (!ok && block) {
        GlobalFree(block);
        block = 0;
    }
    return block;
}

// Tells whether a block of this size can hold the header, colour table and pixels its header
// describes. Nothing past the header is read.
bool DibFits(const void* block, std::size_t size) {
    if (!block || size < kHeaderSize) return false;
    BITMAPINFOHEADER header;
    // Copied out, because the block need not be aligned for the structure.
    std::memcpy(&header, block, sizeof header);
    const std::size_t colours = colourCount(header);
    const bool fields = header.biCompression == BI_BITFIELDS && (header.biBitCount == 16 || header.biBitCount == 32);
    // The limit of 256 colours also keeps a huge count in the header from inflating the table
    // size. A negative height, rows stored top-down, is accepted.
    const bool valid = header.biSize == kHeaderSize && knownDepth(header.biBitCount) && colours <= 256 &&
                       header.biWidth > 0 && header.biHeight != 0 && (header.biCompression == BI_RGB || fields);
    if (!valid) return false;
    // Bit-field images carry three four-byte colour masks after the header, 12 bytes.
    const std::size_t table = colours * sizeof(RGBQUAD) + (fields ? 12 : 0);
    // Widened before the sign change, as the lowest 32-bit value has no positive counterpart.
    const std::int64_t rows = header.biHeight < 0 ? -static_cast<std::int64_t>(header.biHeight) : header.biHeight;
    const std::size_t image = rowBytes(header.biWidth, header.biBitCount) * static_cast<std::size_t>(rows);
    // The first test must come before the second, whose subtraction would wrap around if header
    // and table were larger than the block.
    return kHeaderSize + table <= size && image <= size - kHeaderSize - table;
}

// Returns null when there is no handle, the lock fails or the block does not fit its header. The
// new bitmap belongs to the caller, and the memory block stays with its owner.
HBITMAP BitmapFromDib(HDC dc, HGLOBAL dib) {
    if (!dib) return nullptr;
    const std::size_t size = GlobalSize(dib);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    if (!bytes) return nullptr;
    HBITMAP result = nullptr;
    if (DibFits(bytes, size)) {
        BITMAPINFOHEADER header;
        std::memcpy(&header, bytes, sizeof header);
        const bool fields = header.biCompression == BI_BITFIELDS;
        // DibFits has accepted bit fields for 16 and 32 bits alone, so the depth needs no second
        // test. The pixels start right after the table and masks.
        const std::size_t table = colourCount(header) * sizeof(RGBQUAD) + (fields ? 12 : 0);
        const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
        result = CreateDIBitmap(dc, &header, CBM_INIT, bytes + kHeaderSize + table,
                                reinterpret_cast<const BITMAPINFO*>(bytes), DIB_RGB_COLORS);
        SetStretchBltMode(dc, oldMode);
    }
    // Reached whether or not a bitmap was made, so the lock is given back in both cases.
    GlobalUnlock(dib);
    return result;
}
