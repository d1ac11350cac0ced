/*
 * Shows a device-independent bitmap held in a global memory block inside a static control.
 * CheckDib validates the block and yields a CheckedDib, whose pointers and sizes the painting code
 * uses instead of the raw header. SetDib stores the handle and invalidates the window; the
 * following WM_PAINT fits the picture into the client area, unless a display rectangle is set, and
 * draws it with PaintDib. The control frees the block only when it was told that it owns it, and
 * owns its background brush.
 */
#include "controls/CStaticDib.h"

#include <cstdlib>
#include <vector>

#include "controls/PictureFitting.h"
#include "win32/memory.h"
#include "win32ui/gdi_dib.h"

namespace {

// A packed DIB checked against its block: a 40-byte info header, the table
// or masks the header asks for and every pixel row inside the block.
struct CheckedDib {
    // Both pointers lead into the caller's block and own nothing, so they are good only while that
    // block lives.
    const BITMAPINFO* info = nullptr;
    const BYTE* bits = nullptr;
    int width = 0, height = 0, bitsPerPixel = 0;
    std::size_t tableEntries = 0;
};

// Colour-table entries before the bits: below 16 bits the used-colour count
// (all colours of the depth when 0); 16-bit bit fields: the three masks.
std::size_t TableEntriesOf(const BITMAPINFOHEADER& header, int bitsPerPixel) {
    // An 8-bit picture with a count of 0 has 256 entries, which take 1024 bytes and put the bits
    // at offset 1064.
    if (bitsPerPixel < 16) return header.biClrUsed != 0 ? header.biClrUsed : std::size_t{1} << bitsPerPixel;
    return bitsPerPixel == 16 && header.biCompression == BI_BITFIELDS ? 3 : 0;
}

bool CheckDib(HGLOBAL dib, CheckedDib& checked) {
    if (!dib) return false;
    const auto bytes = win32::resolve(dib, GlobalSize(dib));
    if (bytes.size() < sizeof(BITMAPINFOHEADER)) return false;
    const auto& header = *reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data());
    if (header.biSize != sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight == 0) return false;
    if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) return false;
    const int bitsPerPixel = header.biPlanes * header.biBitCount;
    if (bitsPerPixel <= 0 || bitsPerPixel > 32) return false;
    const std::size_t entries = TableEntriesOf(header, bitsPerPixel);
    // Caps the table at what the depth can address, which also bounds the palette built from it.
    if (bitsPerPixel < 16 && entries > (std::size_t{1} << bitsPerPixel)) return false;
    // A negative height marks a top-down picture; it is widened before the sign is dropped, as the
    // lowest 32-bit value has no positive counterpart.
    const std::size_t height = static_cast<std::size_t>(std::abs(static_cast<long long>(header.biHeight)));
    // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, so (240 + 31) / 32 * 4 gives
    // 32 bytes.
    const std::size_t row = (static_cast<std::size_t>(header.biWidth) * bitsPerPixel + 31) / 32 * 4;
    const std::size_t offset = sizeof(BITMAPINFOHEADER) + entries * sizeof(RGBQUAD);
    // The offset is compared first so that the subtraction can't wrap, and dividing by the row
    // size avoids a product that could overflow. The row is never 0, since width and depth are
    // positive.
    if (offset > bytes.size() || height > (bytes.size() - offset) / row) return false;
    checked = CheckedDib{reinterpret_cast<const BITMAPINFO*>(bytes.data()), bytes.data() + offset,
                         static_cast<int>(header.biWidth), static_cast<int>(height), bitsPerPixel, entries};
    return true;
}

// A logical palette of the DIB's colour table, for pictures below 16 bits.
HPALETTE PaletteOf(const CheckedDib& dib) {
    // LOGPALETTE already contains one entry, so the buffer has one to spare.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + dib.tableEntries * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(dib.tableEntries);
    for (std::size_t i = 0; i < dib.tableEntries; ++i) {
        const RGBQUAD& quad = dib.info->bmiColors[i];
        // The two structures order their colours differently, blue first in the table and red
        // first in the palette, so each channel is copied by name.
        palette->palPalEntry[i] = PALETTEENTRY{quad.rgbRed, quad.rgbGreen, quad.rgbBlue, 0};
    }
    return ::CreatePalette(palette);
}

SIZE DibSize(HGLOBAL dib) {
    CheckedDib checked;
    return CheckDib(dib, checked) ? SIZE{checked.width, checked.height} : SIZE{0, 0};
}

}  // namespace

CStaticDib::~CStaticDib() {
    freeOwnedDib();
    if (m_background) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_background));
}

BOOL CStaticDib::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("STATIC", "", style, rect, parent, id);
}

void CStaticDib::freeOwnedDib() {
    // A borrowed block is only forgotten, and clearing the handle keeps a second call from freeing
    // it again.
    if (m_bOwnsDib && m_hDib) GlobalFree(m_hDib);
    m_hDib = 0;
}

void CStaticDib::SetDib(HGLOBAL dib, BOOL owns) {
    // Setting the same handle again must not free it, as it is about to be shown; only the
    // ownership flag changes then.
    if (dib != m_hDib) freeOwnedDib();
    m_hDib = dib;
    m_bOwnsDib = owns;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CStaticDib::SetBkColor(COLORREF colour) {
    if (m_background) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_background));
    m_background = ::CreateSolidBrush(colour);
}

// An empty or null rectangle means the picture's own size at the origin. A block that fails the
// check paints the given rectangle white, or nothing without one, and returns FALSE.
BOOL CStaticDib::PaintDib(HDC dc, HGLOBAL dib, const RECT* rect) {
    CheckedDib checked;
    RECT target = rect && !::IsRectEmpty(rect) ? *rect : RECT{0, 0, 0, 0};
    if (!CheckDib(dib, checked)) {
        if (!::IsRectEmpty(&target)) ::FillRect(dc, &target, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        return FALSE;
    }
    if (::IsRectEmpty(&target)) target = RECT{0, 0, checked.width, checked.height};
    // In a shrunk two-colour picture BLACKONWHITE keeps thin black lines that COLORONCOLOR would
    // drop along with their rows.
    const int previousMode = ::SetStretchBltMode(dc, checked.bitsPerPixel > 1 ? COLORONCOLOR : BLACKONWHITE);
    HPALETTE palette = checked.bitsPerPixel < 16 ? PaletteOf(checked) : HPALETTE{};
    // The previous palette is kept to be selected back before ours is deleted, because a palette
    // still selected into a device context must not be deleted.
    HPALETTE previousPalette = palette ? ::SelectPalette(dc, palette, TRUE) : HPALETTE{};
    if (palette) ::RealizePalette(dc);
    ::StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0, 0,
                    checked.width, checked.height, checked.bits, checked.info, DIB_RGB_COLORS, SRCCOPY);
    if (palette) {
        ::SelectPalette(dc, previousPalette, TRUE);
        ::DeleteObject(reinterpret_cast<HGDIOBJ>(palette));
    }
    ::SetStretchBltMode(dc, previousMode);
    return TRUE;
}

void CStaticDib::eraseBackground(HDC dc) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The stock brush stands in until a colour is set and, unlike our own, needs no deleting.
    const HBRUSH brush = m_background ? m_background : reinterpret_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
    ::FillRect(dc, &client, brush);
}

void CStaticDib::paint() {
    PAINTSTRUCT ps{};
    // BeginPaint sends WM_ERASEBKGND first if an erase is due, so the background is already there
    // around the fitted picture.
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (m_hDib) {
        RECT target = m_displayRect;
        if (::IsRectEmpty(&target)) target = controls::FitPicture(DibSize(m_hDib), client);
        PaintDib(dc, m_hDib, &target);
    } else {
        ::FillRect(dc, &client, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CStaticDib::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: paint(); return 0;
    // Returning 1 tells Windows the background is done, so it isn't erased again.
    case WM_ERASEBKGND: eraseBackground(reinterpret_cast<HDC>(wParam)); return 1;
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}
