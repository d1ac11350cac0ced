// The image on the clipboard: a part of it copied as CF_DIB, and CF_DIB or
// CF_BITMAP pasted into it. A clipboard DIB is outside input: its header,
// table and rows are checked against the block's size.
#include <algorithm>
#include <cstring>
#include <memory>

#include "mec/CImageSettingsDlg.h"
#include "paint/CDIBSection.h"
#include "win32/memory.h"

namespace {

// Moves images between the clipboard and this section. Copying draws the wanted part into a
// temporary bitmap, reads its rows into a global block and hands that block over. Pasting has two
// paths: pasteDib turns a DIB block into a temporary CDIBSection and draws it, while pasteBitmap
// blits a GDI bitmap, also for the transparent paste. Both draw through GetMemoryDC, so a memory
// DC obtained earlier is invalid afterwards. A nested OpenedClipboard could close the clipboard
// under the outer one, so pasteBitmap is called with none open.
RECT wholeOr(const RECT* rect, int width, int height) { return rect ? *rect : RECT{0, 0, width, height}; }

// The clipboard, open for as long as this lives.
struct OpenedClipboard {
    BOOL open = OpenClipboard(nullptr);
    ~OpenedClipboard() {
        // Closes just what this object opened; after a failed open the clipboard may belong to
        // another window.
        if (open) CloseClipboard();
    }
};

// A palette record from a CF_PALETTE block, or null.
HPALETTE paletteFromBlock(HGLOBAL block) {
    const SIZE_T size = block ? GlobalSize(block) : 0;
    const auto* record = static_cast<const LOGPALETTE*>(block ? GlobalLock(block) : nullptr);
    HPALETTE palette = nullptr;
    // The first 4 bytes must exist before the entry count can be read, and then the entries must
    // fit too: 256 of them need 4 + 1024 = 1028 bytes. The caller owns the palette returned.
    if (record && size >= 4 && record->palNumEntries >= 1 && record->palNumEntries <= 256 &&
        4 + std::size_t(record->palNumEntries) * sizeof(PALETTEENTRY) <= size)
        palette = CreatePalette(record);
    if (record) GlobalUnlock(block);
    return palette;
}

}  // namespace

BOOL CDIBSection::CopyToClipboard(const RECT* rect) {
    if (!IsValid()) return FALSE;
    const RECT part = wholeOr(rect, GetWidth(), GetHeight());
    const int width = part.right - part.left, height = part.bottom - part.top;
    if (width < 1 || height < 1) return FALSE;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP copy = CreateCompatibleBitmap(dc, width, height);
    const HGDIOBJ displaced = copy ? SelectObject(dc, reinterpret_cast<HGDIOBJ>(copy)) : nullptr;
    // Checks that the bitmap really is the current one; without it nothing is drawn and no block
    // is allocated.
    const bool selected = copy && GetCurrentObject(dc, OBJ_BITMAP) == reinterpret_cast<HGDIOBJ>(copy);
    HPALETTE oldPalette = nullptr;
    if (selected) {
        selectPaletteInto(dc, &oldPalette);
        const POINT origin{part.left, part.top};
        const SIZE size{width, height};
        Draw(dc, POINT{0, 0}, &origin, &size);
    }
    const int bits = GetBitCount();
    // A 16-bit image needs room for three colour masks instead of a table. For 10 by 10 pixels of
    // 4 bits the block is 40 bytes of header, 16 * 4 = 64 of table and 10 rows of 8, together 184.
    const std::size_t tableBytes = bits <= 8 ? (std::size_t(1) << bits) * sizeof(RGBQUAD) : (bits == 16 ? 3 * sizeof(DWORD) : 0);
    const std::size_t rowsBytes = static_cast<std::size_t>(BytesPerLine(width, bits)) * static_cast<std::size_t>(height);
    HGLOBAL block = selected ? GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + tableBytes + rowsBytes) : 0;
    if (block) {
        auto* info = static_cast<BITMAPINFO*>(GlobalLock(block));
        info->bmiHeader = BITMAPINFOHEADER{40, width, height, 1, static_cast<WORD>(bits),
                                           static_cast<DWORD>(bits == 16 ? BI_BITFIELDS : BI_RGB), 0, 0, 0, 0, 0};
        auto* tail = reinterpret_cast<BYTE*>(info) + sizeof(BITMAPINFOHEADER);
        if (bits <= 8) {
            std::memcpy(tail, m_Info.colors, tableBytes);
        } else if (bits == 16) {
            // Five bits of red, six of green and five of blue, the layout in which GetDIBits is
            // asked to deliver the rows.
            const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
            std::memcpy(tail, masks, sizeof masks);
        }
        ::GetDIBits(dc, copy, 0, static_cast<UINT>(height), tail + tableBytes, info, DIB_RGB_COLORS);
        info->bmiHeader.biSizeImage = 0;
        GlobalUnlock(block);
    }
    // The palette and bitmap come out of the context before it and the copy are deleted, since GDI
    // does not delete a selected bitmap.
    if (oldPalette) SelectPalette(dc, oldPalette, TRUE);
    if (displaced) SelectObject(dc, displaced);
    DeleteDC(dc);
    if (copy) ::DeleteObject(reinterpret_cast<HGDIOBJ>(copy));
    if (!block) return FALSE;
    OpenedClipboard clipboard;
    // Once SetClipboardData succeeds the system owns the block, so it is freed here just on the
    // failing paths.
    if (!clipboard.open || !EmptyClipboard() || !SetClipboardData(CF_DIB, block)) {
        GlobalFree(block);
        return FALSE;
    }
    return TRUE;
}

// Windows offers CF_BITMAP for a clipboard that holds a DIB as well, so one query covers both.
BOOL CDIBSection::IsDataAvailable() { return IsClipboardFormatAvailable(CF_BITMAP); }

BOOL CDIBSection::GetClipboardImageInfo(BITMAP& info) {
    OpenedClipboard clipboard;
    const HBITMAP bitmap = clipboard.open ? GetClipboardBitmap() : nullptr;
    if (!bitmap) return FALSE;
    const BOOL read = ::GetObject(reinterpret_cast<HGDIOBJ>(bitmap), sizeof info, &info) != 0;
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return read;
}

// Gives 0 by 0 when the clipboard cannot be opened or has no bitmap.
CSize CDIBSection::ClipboardImageSize() {
    BITMAP info{};
    if (!GetClipboardImageInfo(info)) return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

BOOL CDIBSection::GetClipDitheredData(const RECT* rect) {
    if (!IsValid()) return FALSE;
    // A DIB is preferred to a bitmap. Its block belongs to the clipboard and is valid while that
    // is open, so the clipboard stays open during pasteDib, including its dialog, and the block is
    // not freed.
    if (IsClipboardFormatAvailable(CF_DIB)) {
        OpenedClipboard clipboard;
        const HGLOBAL block = clipboard.open ? ::GetClipboardData(CF_DIB) : 0;
        return block ? pasteDib(block, rect) : FALSE;
    }
    if (IsClipboardFormatAvailable(CF_BITMAP)) return pasteBitmap(rect, FALSE);
    return FALSE;
}

// A deeper picture, or one of more than 2 bits, is first converted to this
// image's format in the image-settings dialog; Cancel ends the paste.
BOOL CDIBSection::pasteDib(HGLOBAL dib, const RECT* rect) {
    const SIZE_T blockSize = GlobalSize(dib);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    if (!header || blockSize < sizeof(BITMAPINFOHEADER)) {
        if (header) GlobalUnlock(dib);
        return FALSE;
    }
    const int pastedBits = header->biBitCount;
    GlobalUnlock(dib);
    HGLOBAL source = dib;
    HGLOBAL converted = 0;
    // A 1-bit picture goes straight in, while a 4-bit one passes through the dialog even when this
    // image has 24 bits.
    if (pastedBits > GetBitCount() || pastedBits > 2) {
        std::unique_ptr<COLORREF[]> table(CreateColorRefTbl());
        // The dialog receives pointers into this table, so the table has to live until the dialog
        // is done.
        CImageSettingsDlg dialog(dib, GetBitCount(), GetBitCount() == 4 ? table.get() : nullptr,
                                 GetBitCount() == 8 ? table.get() : nullptr, m_pColorNames);
        if (dialog.DoModal() != IDOK) return FALSE;
        // The converted block is this method's to free, unlike the clipboard's own, which is why
        // the two are kept in separate variables.
        converted = dialog.GetDIB();
        if (!converted) return FALSE;
        source = converted;
    }
    const SIZE_T size = GlobalSize(source);
    const auto* info = static_cast<const BITMAPINFO*>(GlobalLock(source));
    BOOL pasted = FALSE;
    // The checks start afresh, because the source may now be the converted block, and the size in
    // the header has not been tested before.
    if (info && size >= sizeof(BITMAPINFOHEADER) && info->bmiHeader.biSize >= sizeof(BITMAPINFOHEADER) &&
        info->bmiHeader.biSize <= size) {
        const BITMAPINFOHEADER& h = info->bmiHeader;
        std::size_t tableBytes = 0;
        // A colour count of 0 means the full table. An 8-bit picture using 16 colours has its rows
        // at 40 + 16 * 4 = 104. The cap at 256 keeps a huge count from overflowing the product;
        // adoptPackedDib later refuses counts too large for the depth.
        if (h.biBitCount <= 8) tableBytes = (h.biClrUsed ? std::min<std::size_t>(h.biClrUsed, 256) : (std::size_t(1) << h.biBitCount)) * sizeof(RGBQUAD);
        else if (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER)) tableBytes = 3 * sizeof(DWORD);
        const std::size_t offset = h.biSize + tableBytes;
        CDIBSection pastedImage;
        // The offset is tested first because the sizes are unsigned: size - offset would wrap to a
        // huge number if the table ran past the block.
        if (offset <= size &&
            pastedImage.adoptPackedDib(info, reinterpret_cast<const BYTE*>(info) + offset, size - offset)) {
            const HDC target = GetMemoryDC(nullptr, TRUE);
            if (target) {
                const RECT limit = wholeOr(rect, pastedImage.GetWidth(), pastedImage.GetHeight());
                // The picture is cut to the rectangle, not scaled: 100 by 80 pixels pasted into 50
                // by 100 give a part of 50 by 80. Without a rectangle the limit is the pasted
                // picture's own size.
                const SIZE part{std::min(limit.right - limit.left, static_cast<LONG>(pastedImage.GetWidth())),
                                std::min(limit.bottom - limit.top, static_cast<LONG>(pastedImage.GetHeight()))};
                // The pasted image draws through its own memory DC.
                GdiFlush();
                pasted = pastedImage.Draw(target, POINT{limit.left, limit.top}, nullptr, &part);
                ReleaseMemoryDC();
            }
        }
    }
    if (info) GlobalUnlock(source);
    if (converted) GlobalFree(converted);
    return pasted;
}

BOOL CDIBSection::GetClipboardData(const RECT* rect, BOOL usePalette) { return pasteBitmap(rect, usePalette); }

// Blits the clipboard's bitmap to the top left of the rectangle, cut to its size. Without a
// rectangle the limit is this image, where pasteDib uses the pasted one.
BOOL CDIBSection::pasteBitmap(const RECT* rect, BOOL usePalette) {
    if (!IsValid()) return FALSE;
    OpenedClipboard clipboard;
    const HBITMAP bitmap = clipboard.open ? GetClipboardBitmap() : nullptr;
    if (!bitmap) return FALSE;
    BITMAP properties{};
    ::GetObject(reinterpret_cast<HGDIOBJ>(bitmap), sizeof properties, &properties);
    const HDC source = CreateCompatibleDC(nullptr);
    const HGDIOBJ displaced = SelectObject(source, reinterpret_cast<HGDIOBJ>(bitmap));
    const bool selected = GetCurrentObject(source, OBJ_BITMAP) == reinterpret_cast<HGDIOBJ>(bitmap);
    CPalette palette;
    HPALETTE oldPalette = nullptr;
    if (IsClipboardFormatAvailable(CF_PALETTE) && palette.Attach(reinterpret_cast<HGDIOBJ>(paletteFromBlock(::GetClipboardData(CF_PALETTE))))) {
        oldPalette = SelectPalette(source, palette, FALSE);
        RealizePalette(source);
        // This comes before GetMemoryDC below, so that the new palette is the one selected for
        // drawing.
        if (usePalette) SetPalette(&palette);
    }
    const RECT limit = wholeOr(rect, GetWidth(), GetHeight());
    const HDC target = GetMemoryDC(nullptr, TRUE);
    BOOL done = FALSE;
    if (target && selected) {
        const int width = std::min<LONG>(properties.bmWidth, limit.right - limit.left);
        const int height = std::min<LONG>(properties.bmHeight, limit.bottom - limit.top);
        done = BitBlt(target, limit.left, limit.top, width, height, source, 0, 0, SRCCOPY);
    }
    ReleaseMemoryDC();
    // The clipboard's palette has to leave the context before the local CPalette that holds it is
    // destroyed.
    if (oldPalette) SelectPalette(source, oldPalette, TRUE);
    if (displaced) SelectObject(source, displaced);
    DeleteDC(source);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return done;
}

// Pastes first into a scratch image the size of the rectangle, then draws that over this image,
// leaving out the pixels of the transparent colour.
BOOL CDIBSection::GetTransparentClipboardData(const RECT* rect, COLORREF transparent, BOOL usePalette) {
    if (!IsValid()) return FALSE;
    const RECT limit = wholeOr(rect, GetWidth(), GetHeight());
    const int width = limit.right - limit.left, height = limit.bottom - limit.top;
    CDIBSection pasted;
    // An 8-colour image is stored with 4 bits, so depth 3 has to be asked for to get another with
    // eight colours.
    if (!pasted.CreateBitmap(width, height, GetPlanes(), m_nColorTableSize == 8 ? 3 : GetBitCount(), nullptr,
                             GetLogPalette(), m_pColorNames))
        return FALSE;
    // Gives the scratch image the same colour table, so that an index means the same colour in
    // both.
    if (m_nColorTableSize) pasted.SetColorTable(static_cast<UINT>(m_nColorTableSize), m_Info.colors);
    // What the clipboard picture does not cover keeps this colour and is left out later: with 20
    // by 20 pixels in a 32 by 32 rectangle, the remaining strips leave this image unchanged.
    pasted.Clear(transparent);
    const RECT whole{0, 0, width, height};
    if (!pasted.pasteBitmap(&whole, usePalette)) return FALSE;
    if (usePalette && pasted.GetColorTableSize()) {
        // The clipboard's colours were taken into the scratch image, so they are carried over to
        // this one before it is drawn on, and its palette is rebuilt from them.
        SetColorTable(static_cast<UINT>(pasted.GetColorTableSize()), pasted.GetColorTable());
        CreatePalette();
    }
    const HDC target = GetMemoryDC(nullptr, TRUE);
    if (!target) return FALSE;
    const BOOL done = pasted.DrawTransparent(target, POINT{limit.left, limit.top}, transparent);
    ReleaseMemoryDC();
    return done;
}
