/*
 * Draws a packed DIB stretched into a device context, or reports its size in pixels. Both entry
 * points turn the bytes into a temporary GDI bitmap, delete it before returning, and give false
 * when there are no bytes or no bitmap can be made. For drawing, the bytes first pass through
 * panelCopy, which on a monochrome panel swaps in the display colours.
 */
#include "PackedDib.h"

#include <cstring>
#include <vector>

namespace rpproject {

namespace {

// The copy a panel draws: on a monochrome panel its first two colour entries
// are the panel's display colours.
std::vector<BYTE> panelCopy(std::span<const BYTE> dib, bool coloured, COLORREF colour0, COLORREF colour1) {
    std::vector<BYTE> copy(dib.begin(), dib.end());
    // Two palette entries after the 40-byte header need 48 bytes; anything shorter is left
    // unpatched.
    if (coloured || copy.size() < sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD)) return copy;
    DWORD headerSize = 0;
    std::memcpy(&headerSize, copy.data(), sizeof headerSize);
    // Other header types place or size their colour entries differently, so they are left alone.
    if (headerSize != sizeof(BITMAPINFOHEADER)) return copy;
    const COLORREF colours[2] = {colour0, colour1};
    for (int i = 0; i < 2; ++i) {
        // RGBQUAD stores blue first, the reverse of COLORREF.
        RGBQUAD entry{GetBValue(colours[i]), GetGValue(colours[i]), GetRValue(colours[i]), 0};
        std::memcpy(copy.data() + headerSize + i * sizeof entry, &entry, sizeof entry);
    }
    return copy;
}

}  // namespace

bool stretchPackedDib(HDC dc, const RECT& destination, std::span<const BYTE> dib, bool coloured, COLORREF monoColour0,
                      COLORREF monoColour1) {
    if (dib.empty()) return false;
    const std::vector<BYTE> copy = panelCopy(dib, coloured, monoColour0, monoColour1);
    const HBITMAP image = win32::bitmapFromPackedDib(copy.data(), copy.size());
    if (!image) return false;
    BITMAP info{};
    GetObject(reinterpret_cast<HGDIOBJ>(image), sizeof info, &info);
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(image));
    const int oldMode = SetStretchBltMode(dc, coloured ? COLORONCOLOR : WHITEONBLACK);
    StretchBlt(dc, destination.left, destination.top, destination.right - destination.left,
               destination.bottom - destination.top, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
    // GDI does not delete a bitmap that is still selected into a device context, hence this order.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(reinterpret_cast<HGDIOBJ>(image));
    return true;
}

bool packedDibSize(std::span<const BYTE> dib, int& width, int& height) {
    const HBITMAP image = dib.empty() ? nullptr : win32::bitmapFromPackedDib(dib.data(), dib.size());
    if (!image) return false;
    BITMAP info{};
    GetObject(reinterpret_cast<HGDIOBJ>(image), sizeof info, &info);
    width = info.bmWidth;
    height = info.bmHeight;
    DeleteObject(reinterpret_cast<HGDIOBJ>(image));
    return true;
}

}  // namespace rpproject
