/*
 * Draws packed DIBs, global memory blocks with header, colour table and rows in one piece, and
 * builds such blocks from bitmaps. Each function first turns a handle into a checked view of the
 * block and gives up when that fails. The drawing functions then hand pointers into the block
 * straight to GDI, while the conversion creates a block at the panel's colour depth and fills its
 * rows and table in place. The pointers hold only as long as the global block does.
 */
#include "draw/DibDrawing.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "DibFunctions.h"
#include "MemoryBitmap.h"
#include "drawcore/PanelColours.h"
#include "model/pages/DibLayout.h"
#include "win32/memory.h"

namespace draw {
namespace {

// A DIB whose block holds its header, table and rows.
struct DibView {
    // Borrowed memory: the view neither owns nor frees the block, so writes through Table() change
    // the caller's DIB.
    std::span<BYTE> bytes;
    model::DibLayout layout;
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
    const BYTE* Bits() const { return bytes.data() + layout.headerSize + layout.paletteSize; }
    RGBQUAD* Table() { return reinterpret_cast<RGBQUAD*>(bytes.data() + layout.headerSize); }
    // Zero above 8 bits per pixel, where pixels hold colours instead of indices; a 64-byte table
    // gives 64 / 4 = 16 entries.
    std::size_t TableEntries() const { return layout.bitCount <= 8 ? layout.paletteSize / sizeof(RGBQUAD) : 0; }
};

// Accepts only a block with the plain info header and enough bytes for everything the layout
// announces. The casts in Info() and Table() and the unchecked row pointers of the callers rely on
// these two tests.
std::optional<DibView> ViewOf(HGLOBAL dib) {
    if (!dib) return std::nullopt;
    const auto bytes = win32::resolve(dib, GlobalSize(dib));
    const auto layout = model::ReadDibLayout(bytes);
    if (!layout || layout->headerSize != DIB_INFO_HEADER_SIZE || bytes.size() < layout->TotalSize()) return std::nullopt;
    return DibView{bytes, *layout};
}

// Turns a COLORREF, red in the low byte, into the blue-green-red order of a DIB table: 0x0000FF,
// pure red, becomes {0, 0, 255, 0}.
RGBQUAD Quad(DWORD colour) {
    return RGBQUAD{static_cast<BYTE>(colour >> 16), static_cast<BYTE>(colour >> 8), static_cast<BYTE>(colour), 0};
}

}  // namespace

// Stretches the DIB, or the part named by source, into the destination. An empty or inverted
// source rectangle counts as none, so the whole picture is drawn.
bool DrawDib(HDC dc, const RECT& destination, HGLOBAL dib, const RECT* source, int stretchMode, bool panelColours) {
    auto view = ViewOf(dib);
    if (!view) return false;
    RECT from{0, 0, view->layout.width, view->layout.height};
    if (source && source->right > source->left && source->bottom > source->top) from = *source;
    const bool twoColourMode = stretchMode == BLACKONWHITE || stretchMode == WHITEONBLACK;
    // Only the two-colour stretch modes replace table entries, and only if the table has room for
    // both.
    const bool setsTable = twoColourMode && view->TableEntries() >= 2;
    if (setsTable) {
        DWORD dark = 0, bright = 0xFFFFFF;
        if (panelColours) {
            dark = IsBrightDisplay() ? DisplayColour(4) : DisplayColour(0);
            bright = IsBrightDisplay() ? DisplayColour(0) : DisplayColour(4);
        }
        // Written into the caller's block itself, since StretchDIBits takes its colours from
        // there; the entries must be in place before that call.
        view->Table()[0] = Quad(dark);
        view->Table()[1] = Quad(bright);
    }
    const int previousMode = SetStretchBltMode(dc, stretchMode);
    // The source rectangle counts its rows from the top; DIB rows from the bottom.
    const int fromBottom = view->layout.height - from.bottom;
    // For a height of 100 and source rows 10 to 30, fromBottom is 70 and 20 rows are taken.
    const int drawn = StretchDIBits(dc, destination.left, destination.top, destination.right - destination.left,
                                    destination.bottom - destination.top, from.left, fromBottom,
                                    from.right - from.left, from.bottom - from.top, view->Bits(), view->Info(),
                                    DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, previousMode);
    if (setsTable) {
        // The first two entries end as black and white, so the display colours do not stay behind
        // in the DIB.
        view->Table()[0] = Quad(0);
        view->Table()[1] = Quad(0xFFFFFF);
    }
    return drawn != 0;
}

// Draws the whole DIB with one colour left out, using a mask: AND cuts a black hole into the
// target, then OR puts the picture into it.
bool DrawDibTransparent(HDC dc, HGLOBAL dib, int left, int top, int right, int bottom, COLORREF transparent) {
    const auto view = ViewOf(dib);
    if (!view) return false;
    const int width = view->layout.width, height = view->layout.height;
    MemoryBitmap picture(dc, CreateDIBitmap(dc, &view->Info()->bmiHeader, CBM_INIT, view->Bits(), view->Info(),
                                            DIB_RGB_COLORS));
    MemoryBitmap mask(dc, CreateBitmap(width, height, 1, 1, nullptr));
    if (!picture.Valid() || !mask.Valid()) return false;
    // The mask: white where the picture is transparent, black elsewhere.
    SetBkColor(picture.Dc(), transparent & 0xFFFFFF);
    // Copying colour to monochrome turns pixels equal to the source's background colour white and
    // the rest black, so the background colour must be set before this copy.
    BitBlt(mask.Dc(), 0, 0, width, height, picture.Dc(), 0, 0, SRCCOPY);
    // The transparent pixels of the picture cleared to black.
    SetBkColor(picture.Dc(), RGB(0, 0, 0));
    // Going from monochrome to colour, black bits take the text colour and white bits the
    // background colour. Here the mask therefore arrives inverted: white keeps a picture pixel,
    // black clears it.
    SetTextColor(picture.Dc(), RGB(255, 255, 255));
    BitBlt(picture.Dc(), 0, 0, width, height, mask.Dc(), 0, 0, SRCAND);
    const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
    // These colours let the mask arrive unchanged: white leaves the target as it is, black clears
    // it for the picture. A transparent pixel ends as (target AND white) OR black, which is the
    // target.
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    StretchBlt(dc, left, top, right - left, bottom - top, mask.Dc(), 0, 0, width, height, SRCAND);
    StretchBlt(dc, left, top, right - left, bottom - top, picture.Dc(), 0, 0, width, height, SRCPAINT);
    SetStretchBltMode(dc, previousMode);
    return true;
}

// Returns a new DIB at the panel's depth that the caller must free, or 0. With a palette of up to
// 8 bits the pixels are matched to its entries here; otherwise GetDIBits does the conversion.
HGLOBAL BitmapToDIB(HDC dc, HBITMAP bitmap, HPALETTE palette) {
    if (!bitmap) return 0;
    BITMAP described{};
    if (GetObject(reinterpret_cast<HGDIOBJ>(bitmap), sizeof described, &described) == 0) return 0;
    if (described.bmWidth <= 0 || described.bmHeight <= 0) return 0;
    const int bits = PanelHasColour() ? PanelColourBits() : kMonochromeBits;
    const HGLOBAL dib = CreateDIB(static_cast<DWORD>(described.bmWidth), static_cast<DWORD>(described.bmHeight),
                                  static_cast<WORD>(bits));
    auto view = ViewOf(dib);
    if (!view) {
        if (dib) GlobalFree(dib);
        return 0;
    }
    // Without a DC from the caller the screen's is borrowed, and only that one is released at the
    // end.
    const HDC screen = dc ? nullptr : GetDC(nullptr);
    const HDC use = dc ? dc : screen;
    HPALETTE previousPalette = nullptr;
    if (palette) {
        previousPalette = SelectPalette(use, palette, FALSE);
        RealizePalette(use);
    }
    // The rows are read as RGB; with a palette each pixel then becomes the
    // index of its nearest palette entry.
    BYTE* bits32 = nullptr;
    std::vector<DWORD> wide;
    int read = 0;
    std::vector<PALETTEENTRY> entries;
    if (palette && bits <= 8) {
        entries.resize(std::size_t(1) << bits);
        // Shrinks the list to the entries the palette really has; if there are none, the direct
        // read below is used.
        entries.resize(GetPaletteEntries(palette, 0, static_cast<UINT>(entries.size()), entries.data()));
    }
    if (!entries.empty()) {
        BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), described.bmWidth, described.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        // Rows of 32-bit pixels need no padding, so width times height values hold the picture
        // exactly.
        wide.resize(static_cast<std::size_t>(described.bmWidth) * described.bmHeight);
        bits32 = reinterpret_cast<BYTE*>(wide.data());
        read = GetDIBits(use, bitmap, 0, static_cast<UINT>(described.bmHeight), bits32,
                         reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
        if (read > 0) {
            ColourTable colours;
            for (const PALETTEENTRY& e : entries) colours.push_back(RGB(e.peRed, e.peGreen, e.peBlue));
            RGBQUAD* table = view->Table();
            for (std::size_t i = 0; i < colours.size() && i < view->TableEntries(); ++i) table[i] = Quad(colours[i]);
            BYTE* rows = view->bytes.data() + view->layout.headerSize + view->layout.paletteSize;
            // The pixel loop only ORs bits in, so the rows must start at zero.
            std::memset(rows, 0, view->layout.imageSize);
            // Both buffers hold their rows in the same order, so row y goes to row y; only the
            // target has padded rows, hence rowSize.
            for (LONG y = 0; y < described.bmHeight; ++y)
                for (LONG x = 0; x < described.bmWidth; ++x) {
                    const DWORD pixel = wide[static_cast<std::size_t>(y) * described.bmWidth + x];
                    // Swaps red and blue, from the DIB's 0xRRGGBB to COLORREF order: 0x112233
                    // becomes 0x332211.
                    const DWORD colour = (pixel >> 16 & 0xFF) | (pixel & 0xFF00) | (pixel & 0xFF) << 16;
                    // A negative search result falls back to entry 0, as it would otherwise spoil
                    // the neighbouring bits.
                    const int index = std::max(0, FindNearestColorIndex(colour, colours));
                    const std::size_t bit = static_cast<std::size_t>(x) * bits;
                    BYTE& byte = rows[static_cast<std::size_t>(y) * view->layout.rowSize + bit / 8];
                    // The leftmost pixel sits in the highest bits. At 4 bits, pixel 2 starts at
                    // bit 8 and is shifted by 4, pixel 3 at bit 12 and by 0; both share byte 1.
                    byte = static_cast<BYTE>(byte | index << (8 - bits - bit % 8));
                }
        }
    } else {
        read = GetDIBits(use, bitmap, 0, static_cast<UINT>(described.bmHeight),
                         view->bytes.data() + view->layout.headerSize + view->layout.paletteSize,
                         reinterpret_cast<BITMAPINFO*>(view->bytes.data()), DIB_RGB_COLORS);
    }
    if (palette) {
        // The old palette goes back before the DC is released or returned to the caller.
        SelectPalette(use, previousPalette, FALSE);
        if (read > 0 && bits <= 8) {
            const ColourTable& panel = PanelOrder16Colours();
            // Replaces the colours but not the indices already stored in the rows, so this must
            // follow the reading, which uses or fills the same table.
            for (std::size_t i = 0; i < 16 && i < view->TableEntries(); ++i) view->Table()[i] = Quad(panel[i]);
        }
    }
    if (screen) ReleaseDC(nullptr, screen);
    if (read <= 0) {
        GlobalFree(dib);
        return 0;
    }
    return dib;
}

}  // namespace draw
