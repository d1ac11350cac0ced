/*
 * Keeps a bitmap as a header with its colour table in one heap block and the pixel rows in a
 * vector, and converts between that and device contexts, bitmaps and global memory. The Init forms
 * check their source, build new data and hand it to adopt, which replaces the old picture only
 * when nothing can fail any more. The helpers for table size and row length are shared by reading,
 * writing and drawing, so these agree on the layout. Drawing copies the rows into a temporary
 * section and leaves the object unchanged.
 */
#include "mdutil/CDib.h"

#include <cstdlib>
#include <cstring>

#include "win32/memory.h"
#include "win32ui/gdi_dib.h"

namespace {

// Always the full table for the depth: 2, 16 or 256 entries, and none above 8 bits.
int tableEntries(int bitCount) { return bitCount <= 8 ? 1 << bitCount : 0; }

// Bytes per row, rounded up to a multiple of 4 as DIB rows require: 10 pixels of 24 bits are 240
// bits, so 271 / 32 = 8 units or 32 bytes.
std::size_t strideOf(int width, int bitCount) {
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
}

bool supportedDepth(int bitCount) {
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: return true;
    default: return false;
    }
}

// A BITMAPINFO with room for the largest colour table.
struct FullInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

}  // namespace

CDib::~CDib() { Empty(); }

void CDib::Empty() {
    // The block comes from calloc in adopt, hence free and not delete.
    std::free(m_pBMI);
    m_pBMI = nullptr;
    m_Bits.clear();
}

int CDib::GetHeight() const {
    if (!m_pBMI) return 0;
    return std::abs(static_cast<int>(m_pBMI->bmiHeader.biHeight));
}

// Takes over `bits` and copies the header and table. The new block is complete before Empty frees
// the old one, so a failed allocation leaves the picture as it was. `table` must hold `tableSize`
// entries and is not read when that is 0.
BOOL CDib::adopt(const BITMAPINFOHEADER& header, const RGBQUAD* table, int tableSize, std::vector<BYTE>&& bits) {
    const std::size_t size = sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * static_cast<std::size_t>(tableSize);
    auto* info = static_cast<BITMAPINFO*>(std::calloc(1, size));
    if (!info) return FALSE;
    info->bmiHeader = header;
    // Only the basic header is kept, whatever the source's size said, so the table starts right
    // behind it. A biClrUsed of 0 means a full table for the depth.
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biClrUsed = 0;
    if (tableSize > 0) std::memcpy(info->bmiColors, table, sizeof(RGBQUAD) * static_cast<std::size_t>(tableSize));
    Empty();
    m_pBMI = info;
    m_Bits = std::move(bits);
    return TRUE;
}

BOOL CDib::Init(CDC* dc, CBitmap* bitmap, int bitsPerPixel, int mask, BOOL topDown) {
    if (!bitmap || !bitmap->GetSafeHandle()) return FALSE;
    BITMAP described{};
    if (!bitmap->GetBitmap(&described) || described.bmWidth < 1 || described.bmHeight < 1) return FALSE;
    // A mask overrides the wanted depth; a depth of 0 takes the bitmap's own, bits per pixel times
    // planes.
    int depth = mask ? 1 : bitsPerPixel;
    if (depth == 0) depth = described.bmBitsPixel * described.bmPlanes;
    if (!supportedDepth(depth)) return FALSE;

    FullInfo info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = described.bmWidth;
    info.header.biHeight = described.bmHeight;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(depth);
    info.header.biCompression = BI_RGB;
    const std::size_t stride = strideOf(described.bmWidth, depth);
    info.header.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(described.bmHeight));
    std::vector<BYTE> bits(info.header.biSizeImage);
    const HDC context = dc ? dc->GetSafeHdc() : nullptr;
    // The positive height in the header asks for the rows bottom first. For depths up to 8 the
    // call also fills info.colors, which adopt copies below.
    const int lines = ::GetDIBits(context, *bitmap, 0, static_cast<UINT>(described.bmHeight), bits.data(),
                                  reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    // A partial read counts as failure, before anything of this object has changed.
    if (lines != described.bmHeight) return FALSE;
    if (topDown) {
        std::vector<BYTE> flipped(bits.size());
        // Reverses the row order: of 3 rows, row 0 comes from row 2 and row 1 stays. The negative
        // height set afterwards records the new order.
        for (int row = 0; row < described.bmHeight; ++row)
            std::memcpy(flipped.data() + stride * static_cast<std::size_t>(row),
                        bits.data() + stride * static_cast<std::size_t>(described.bmHeight - 1 - row), stride);
        bits.swap(flipped);
        info.header.biHeight = -described.bmHeight;
    }
    return adopt(info.header, info.colors, tableEntries(depth), std::move(bits));
}

// No lengths are passed, so the caller must provide a full colour table behind the header and all
// rows at `bits`. Compressed pictures are refused.
BOOL CDib::Init(const BITMAPINFO* info, const void* bits) {
    if (!info || !bits) return FALSE;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth < 1 || header.biHeight == 0 ||
        header.biPlanes != 1 || !supportedDepth(header.biBitCount) || header.biCompression != BI_RGB)
        return FALSE;
    const std::size_t rows = static_cast<std::size_t>(std::abs(static_cast<long>(header.biHeight)));
    const std::size_t size = strideOf(header.biWidth, header.biBitCount) * rows;
    const auto* from = static_cast<const BYTE*>(bits);
    BITMAPINFOHEADER copy = header;
    copy.biSizeImage = static_cast<DWORD>(size);
    // The table is found by the header's own size, which is larger than the basic one for the
    // later header versions.
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + header.biSize);
    return adopt(copy, table, tableEntries(header.biBitCount), std::vector<BYTE>(from, from + size));
}

BOOL CDib::Init(HGLOBAL packed) {
    const std::size_t size = packed != 0 ? ::GlobalSize(packed) : 0;
    if (size < sizeof(BITMAPINFOHEADER)) return FALSE;
    const auto* block = static_cast<const BYTE*>(::GlobalLock(packed));
    if (block == nullptr) return FALSE;
    BITMAPINFOHEADER header;
    std::memcpy(&header, block, sizeof header);
    // The outcome is gathered here instead of returned at once, so that both a refused and an
    // accepted block reach GlobalUnlock.
    BOOL taken = FALSE;
    // Header, colour table and rows must all lie inside the block.
    if (header.biSize >= sizeof(BITMAPINFOHEADER) && header.biSize <= size && header.biWidth > 0 &&
        header.biWidth <= 0x8000 && header.biHeight != 0 && std::abs(static_cast<long>(header.biHeight)) <= 0x8000 &&
        supportedDepth(header.biBitCount)) {
        const std::size_t table = sizeof(RGBQUAD) * static_cast<std::size_t>(tableEntries(header.biBitCount));
        const std::size_t rows = strideOf(header.biWidth, header.biBitCount) *
                                 static_cast<std::size_t>(std::abs(static_cast<long>(header.biHeight)));
        // A 16 by 16 picture of 8 bits needs 40 + 1024 + 256 = 1320 bytes. A longer block passes,
        // since GlobalSize may report more than was asked for.
        if (header.biSize + table + rows <= size) {
            std::vector<BYTE> info(header.biSize + table);
            std::memcpy(info.data(), block, info.size());
            taken = Init(reinterpret_cast<const BITMAPINFO*>(info.data()), block + info.size());
        }
    }
    ::GlobalUnlock(packed);
    return taken;
}

HGLOBAL CDib::MakeCFDIBHandle() const {
    if (m_pBMI == nullptr) return 0;
    const std::size_t table = sizeof(RGBQUAD) * static_cast<std::size_t>(tableEntries(GetBitCount()));
    const std::size_t size = sizeof(BITMAPINFOHEADER) + table + m_Bits.size();
    // GHND gives a movable block, the kind the clipboard takes.
    const HGLOBAL packed = ::GlobalAlloc(GHND, size);
    auto* block = static_cast<BYTE*>(packed != 0 ? ::GlobalLock(packed) : nullptr);
    if (block == nullptr) {
        if (packed != 0) ::GlobalFree(packed);
        return 0;
    }
    // The height keeps its sign, so a picture stored top row first stays so in the copy.
    std::memcpy(block, &m_pBMI->bmiHeader, sizeof(BITMAPINFOHEADER));
    if (table > 0) std::memcpy(block + sizeof(BITMAPINFOHEADER), m_pBMI->bmiColors, table);
    if (!m_Bits.empty()) std::memcpy(block + sizeof(BITMAPINFOHEADER) + table, m_Bits.data(), m_Bits.size());
    ::GlobalUnlock(packed);
    return packed;
}

void CDib::SetMonoColors(COLORREF index0, COLORREF index1) {
    if (m_pBMI == nullptr || GetBitCount() != 1) return;
    // A COLORREF holds red in its lowest byte while an RGBQUAD starts with blue, so each colour is
    // taken apart and reordered.
    const COLORREF colours[2] = {index0, index1};
    for (int i = 0; i < 2; ++i)
        m_pBMI->bmiColors[i] = RGBQUAD{GetBValue(colours[i]), GetGValue(colours[i]), GetRValue(colours[i]), 0};
}

BOOL CDib::Display(CDC* dc, CPoint at) { return draw(dc, at, GetSize()); }

BOOL CDib::Stretch(CDC* dc, CPoint at, CSize size) { return draw(dc, at, size); }

BOOL CDib::draw(CDC* dc, CPoint at, CSize size) {
    if (!dc || !dc->GetSafeHdc() || !m_pBMI || m_Bits.empty()) return FALSE;
    // Drawn through a bottom-up section holding the same rows.
    FullInfo info{};
    info.header = m_pBMI->bmiHeader;
    // A positive height makes the section bottom-up, whichever way this picture is stored.
    info.header.biHeight = GetHeight();
    const int entries = tableEntries(GetBitCount());
    if (entries) std::memcpy(info.colors, m_pBMI->bmiColors, sizeof(RGBQUAD) * static_cast<std::size_t>(entries));
    void* sectionBits = nullptr;
    const HBITMAP section = ::CreateDIBSection(dc->GetSafeHdc(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                               &sectionBits, nullptr, 0);
    if (!section || !sectionBits) return FALSE;
    const std::size_t stride = strideOf(GetWidth(), GetBitCount());
    for (int row = 0; row < GetHeight(); ++row) {
        // For a top-down picture the rows are read from the end: of 3 rows, section row 0 takes
        // stored row 2.
        const int source = IsTopDown() ? GetHeight() - 1 - row : row;
        std::memcpy(static_cast<BYTE*>(sectionBits) + stride * static_cast<std::size_t>(row),
                    m_Bits.data() + stride * static_cast<std::size_t>(source), stride);
    }
    const HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
    // The section must be deselected again before it is deleted; the pixel memory belongs to it
    // and goes with it.
    const HGDIOBJ old = ::SelectObject(memory, reinterpret_cast<HGDIOBJ>(section));
    // Equal sizes are copied pixel for pixel; only a different size goes through scaling.
    const BOOL drawn = size.cx == GetWidth() && size.cy == GetHeight() ? ::BitBlt(dc->GetSafeHdc(), at.x, at.y, GetWidth(), GetHeight(), memory, 0, 0, SRCCOPY)
                                         : ::StretchBlt(dc->GetSafeHdc(), at.x, at.y, size.cx, size.cy, memory, 0, 0,
                                                        GetWidth(), GetHeight(), SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(section));
    return drawn;
}
