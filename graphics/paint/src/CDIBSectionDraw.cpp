// Drawing the image onto other device contexts: one to one, stretched, and
// leaving out one colour or the pixels a mask marks.
#include <algorithm>

#include "paint/CDIBSection.h"

namespace {

// A memory DC with its own bitmap, undone in reverse order.
struct ScratchDC {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ displaced = nullptr;
    // Takes ownership of `made`, so the bitmap is deleted even when the DC could not be created.
    // Either handle may be null, which valid() reports.
    ScratchDC(HDC like, HBITMAP made) : dc(CreateCompatibleDC(like)), bitmap(made) {
        if (dc && bitmap) displaced = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
    }
    ~ScratchDC() {
        // GDI will not delete a bitmap that is still selected into a DC, so the displaced one goes
        // back first.
        if (dc && displaced) SelectObject(dc, displaced);
        if (dc) DeleteDC(dc);
        if (bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    }
    ScratchDC(const ScratchDC&) = delete;
    ScratchDC& operator=(const ScratchDC&) = delete;
    // Asks the DC what it holds, because a refused selection leaves the DC's initial bitmap in
    // place.
    bool valid() const { return dc && bitmap && GetCurrentObject(dc, OBJ_BITMAP) == reinterpret_cast<HGDIOBJ>(bitmap); }
};

// Colours of a DC put back when the drawing is done.
struct SavedColours {
    HDC dc;
    COLORREF text, back;
    explicit SavedColours(HDC d) : dc(d), text(GetTextColor(d)), back(GetBkColor(d)) {}
    ~SavedColours() {
        SetTextColor(dc, text);
        SetBkColor(dc, back);
    }
};

}  // namespace

BOOL CDIBSection::Draw(HDC dc, POINT at, const POINT* sourceOrigin, const SIZE* size) {
    if (!IsValid() || !dc) return FALSE;
    const POINT origin = sourceOrigin ? *sourceOrigin : POINT{0, 0};
    SIZE part = size ? *size : SIZE{GetWidth(), GetHeight()};
    // Cut to end at the image's right and bottom edges.
    part.cx = std::min<LONG>(part.cx, GetWidth() - origin.x);
    part.cy = std::min<LONG>(part.cy, GetHeight() - origin.y);
    // An image 100 wide drawn from x = 80 with a width of 50 is cut to 20. An origin at or past
    // the right or bottom edge leaves nothing, which counts as success.
    if (part.cx <= 0 || part.cy <= 0) return TRUE;
    // Dithering would only matter on a palette display; the screen here is
    // true colour, so dithered drawing is the same blit.
    const HDC source = GetMemoryDC(dc, FALSE);
    if (!source) return FALSE;
    HPALETTE displaced = nullptr;
    // The image's palette has to be realised in the destination before the blit; afterwards the
    // displaced one returns as a background palette.
    if (UsesPalette(dc) && m_Palette.GetSafeHandle()) {
        displaced = SelectPalette(dc, m_Palette, FALSE);
        RealizePalette(dc);
    }
    const BOOL done = BitBlt(dc, at.x, at.y, part.cx, part.cy, source, origin.x, origin.y, SRCCOPY);
    if (displaced) SelectPalette(dc, displaced, TRUE);
    ReleaseMemoryDC();
    return done;
}

BOOL CDIBSection::Stretch(HDC dc, POINT at, SIZE size) {
    if (!IsValid() || !dc) return FALSE;
    const HDC source = GetMemoryDC(dc, FALSE);
    if (!source) return FALSE;
    HPALETTE displaced = nullptr;
    if (UsesPalette(dc) && m_Palette.GetSafeHandle()) {
        displaced = SelectPalette(dc, m_Palette, FALSE);
        RealizePalette(dc);
    }
    // COLORONCOLOR drops surplus rows and columns when shrinking; the default mode would AND them
    // into their neighbours and darken the picture.
    SetStretchBltMode(dc, COLORONCOLOR);
    const BOOL done = StretchBlt(dc, at.x, at.y, size.cx, size.cy, source, 0, 0, GetWidth(), GetHeight(), SRCCOPY);
    if (displaced) SelectPalette(dc, displaced, TRUE);
    ReleaseMemoryDC();
    return done;
}

BOOL CDIBSection::DrawTransparent(HDC dc, POINT at, COLORREF transparent, const POINT* sourceOrigin, const SIZE* size) {
    if (transparent == CLR_NONE) return Draw(dc, at, sourceOrigin, size);
    if (!IsValid() || !dc) return FALSE;
    const POINT origin = sourceOrigin ? *sourceOrigin : POINT{0, 0};
    SIZE part = size ? *size : SIZE{GetWidth(), GetHeight()};
    part.cx = std::min<LONG>(part.cx, GetWidth() - origin.x);
    part.cy = std::min<LONG>(part.cy, GetHeight() - origin.y);
    if (part.cx <= 0 || part.cy <= 0) return TRUE;
    // The work bitmap is made to match `dc`, not a new memory DC: that holds a monochrome bitmap,
    // and a match for it would lose the colours.
    ScratchDC work(dc, CreateCompatibleBitmap(dc, part.cx, part.cy));
    ScratchDC mask(dc, ::CreateBitmap(part.cx, part.cy, 1, 1, nullptr));
    const HDC image = GetMemoryDC(dc, TRUE);
    if (!work.valid() || !mask.valid() || !image) {
        ReleaseMemoryDC();
        return FALSE;
    }
    BitBlt(work.dc, 0, 0, part.cx, part.cy, image, origin.x, origin.y, SRCCOPY);
    // The mask is 1 exactly where the pixel has the transparent colour.
    SetBkColor(work.dc, transparent);
    // A blit from colour to monochrome gives 1 where the pixel equals the source DC's background
    // colour, so that colour must be set on work.dc first.
    BitBlt(mask.dc, 0, 0, part.cx, part.cy, work.dc, 0, 0, SRCCOPY);
    // Transparent pixels of the work copy become black ...
    SetBkColor(work.dc, PALETTERGB(0, 0, 0));
    SetTextColor(work.dc, PALETTERGB(255, 255, 255));
    // From monochrome to colour, 1 bits take the receiving DC's background colour and 0 bits its
    // text colour. Here 1 ANDs with black and clears, 0 ANDs with white and keeps.
    BitBlt(work.dc, 0, 0, part.cx, part.cy, mask.dc, 0, 0, SRCAND);
    // ... the destination's covered pixels too, and the copy is ORed in.
    SavedColours saved(dc);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    // With magenta left out, a magenta pixel has mask 1 and work 0: the destination is ANDed with
    // white, ORed with 0 and stays. A blue pixel has mask 0: the destination goes black and the OR
    // puts blue there.
    BitBlt(dc, at.x, at.y, part.cx, part.cy, mask.dc, 0, 0, SRCAND);
    BitBlt(dc, at.x, at.y, part.cx, part.cy, work.dc, 0, 0, SRCPAINT);
    ReleaseMemoryDC();
    return TRUE;
}

BOOL CDIBSection::StretchTransparent(HDC dc, POINT at, SIZE size, COLORREF transparent) {
    if (transparent == CLR_NONE) return Stretch(dc, at, size);
    if (!IsValid() || !dc) return FALSE;
    const int w = GetWidth(), h = GetHeight();
    ScratchDC work(dc, CreateCompatibleBitmap(dc, w, h));
    ScratchDC mask(dc, ::CreateBitmap(w, h, 1, 1, nullptr));
    const HDC image = GetMemoryDC(dc, TRUE);
    if (!work.valid() || !mask.valid() || !image) {
        ReleaseMemoryDC();
        return FALSE;
    }
    BitBlt(work.dc, 0, 0, w, h, image, 0, 0, SRCCOPY);
    SetBkColor(work.dc, transparent);
    BitBlt(mask.dc, 0, 0, w, h, work.dc, 0, 0, SRCCOPY);
    SetBkColor(work.dc, PALETTERGB(0, 0, 0));
    SetTextColor(work.dc, PALETTERGB(255, 255, 255));
    BitBlt(work.dc, 0, 0, w, h, mask.dc, 0, 0, SRCAND);
    SavedColours saved(dc);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    // Mask and copy are stretched with the same geometry and mode, so they drop or repeat the same
    // pixels and stay aligned; an averaging mode would blend colours along the edges.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, at.x, at.y, size.cx, size.cy, mask.dc, 0, 0, w, h, SRCAND);
    StretchBlt(dc, at.x, at.y, size.cx, size.cy, work.dc, 0, 0, w, h, SRCPAINT);
    ReleaseMemoryDC();
    return TRUE;
}

namespace {

// The mask's 1 bits are left out: the covered pixels are whitened
// (MERGEPAINT), a work copy gets white where the mask is 1, and the copy is
// ANDed in. `blit` draws a source of the part's size into the destination.
template <class Blit>
BOOL drawThroughMask(HDC dc, HDC image, POINT origin, SIZE part, HBITMAP maskBitmap, const Blit& blit) {
    ScratchDC work(dc, CreateCompatibleBitmap(dc, part.cx, part.cy));
    const HDC maskDC = CreateCompatibleDC(dc);
    // The mask stays the caller's: it is selected here, taken out at the end and not deleted. A
    // bitmap can be in one DC at a time, so a mask selected elsewhere fails the check below.
    const HGDIOBJ displaced = maskDC ? SelectObject(maskDC, reinterpret_cast<HGDIOBJ>(maskBitmap)) : nullptr;
    if (!work.valid() || !maskDC || GetCurrentObject(maskDC, OBJ_BITMAP) != reinterpret_cast<HGDIOBJ>(maskBitmap)) {
        if (maskDC) DeleteDC(maskDC);
        return FALSE;
    }
    SavedColours saved(dc);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    // MERGEPAINT ORs in the inverted source. A mask bit of 1 reads as white, inverts to black and
    // leaves the destination; 0 reads as black, inverts to white and whitens it.
    blit(maskDC, MERGEPAINT);
    BitBlt(work.dc, 0, 0, part.cx, part.cy, image, origin.x, origin.y, SRCCOPY);
    SetBkColor(work.dc, RGB(255, 255, 255));
    SetTextColor(work.dc, RGB(0, 0, 0));
    BitBlt(work.dc, 0, 0, part.cx, part.cy, maskDC, 0, 0, SRCPAINT);
    // White in the copy keeps the destination under AND, while the image's pixels meet the white
    // laid down above and come through unchanged.
    blit(work.dc, SRCAND);
    SelectObject(maskDC, displaced);
    DeleteDC(maskDC);
    return TRUE;
}

}  // namespace

BOOL CDIBSection::DrawTransparent(HDC dc, POINT at, HBITMAP mask, const POINT* sourceOrigin, const SIZE* size) {
    if (!mask) return Draw(dc, at, sourceOrigin, size);
    if (!IsValid() || !dc) return FALSE;
    const POINT origin = sourceOrigin ? *sourceOrigin : POINT{0, 0};
    SIZE part = size ? *size : SIZE{GetWidth(), GetHeight()};
    part.cx = std::min<LONG>(part.cx, GetWidth() - origin.x);
    part.cy = std::min<LONG>(part.cy, GetHeight() - origin.y);
    if (part.cx <= 0 || part.cy <= 0) return TRUE;
    const HDC image = GetMemoryDC(dc, TRUE);
    if (!image) return FALSE;
    // The mask is read from its own 0,0 whatever the source origin is, so its top left corner
    // belongs to the part drawn, not to the image.
    const BOOL done = drawThroughMask(dc, image, origin, part, mask, [&](HDC source, DWORD rop) {
        BitBlt(dc, at.x, at.y, part.cx, part.cy, source, 0, 0, rop);
    });
    ReleaseMemoryDC();
    return done;
}

BOOL CDIBSection::StretchTransparent(HDC dc, POINT at, SIZE size, HBITMAP mask) {
    if (!mask) return Stretch(dc, at, size);
    if (!IsValid() || !dc) return FALSE;
    const SIZE part{GetWidth(), GetHeight()};
    const HDC image = GetMemoryDC(dc, TRUE);
    if (!image) return FALSE;
    SetStretchBltMode(dc, COLORONCOLOR);
    const BOOL done = drawThroughMask(dc, image, POINT{0, 0}, part, mask, [&](HDC source, DWORD rop) {
        StretchBlt(dc, at.x, at.y, size.cx, size.cy, source, 0, 0, part.cx, part.cy, rop);
    });
    ReleaseMemoryDC();
    return done;
}
