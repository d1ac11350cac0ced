/*
 * Draws the rows of an owner-drawn list box as a tree, with connector lines, an icon from a bitmap
 * strip and text, and keeps the list of opened items. All state lives in the caller's sHIERDRAW.
 * HierDraw_DrawInit loads the strip into a memory context from which HierDraw_OnDrawItem copies
 * single icons; the text height can be set before or after, as both steps recompute the line
 * height. HierDraw_DrawTerm releases the drawing objects, HierDraw_DrawCloseAll the opened items,
 * so a finished record needs both.
 */
#include "HierDraw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "win32/resources.h"
#include "win32ui/window.h"

namespace {

constexpr std::size_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);

template <class Handle>
HGDIOBJ gdiObject(Handle handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}

// The strip's bytes, copied: the module's resource is never written.
std::vector<BYTE> bitmapResource(HINSTANCE instance, int id) {
    const HRSRC found = FindResource(instance, MAKEINTRESOURCE(id), RT_BITMAP);
    if (!found) return {};
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
    const DWORD size = SizeofResource(instance, found);
    // Anything shorter than an info header is refused, because the functions below copy a whole
    // header from the front unchecked.
    if (!data || size < kInfoHeaderSize) return {};
    return {data, data + size};
}

// The colour-table entry of the first pixel (the bottom-left one) becomes the
// window colour, so the icons' background blends with the list.
void blendBackground(std::vector<BYTE>& dib) {
    BITMAPINFOHEADER header{};
    std::memcpy(&header, dib.data(), kInfoHeaderSize);
    if (header.biSize < kInfoHeaderSize || header.biSize > dib.size()) return;
    if (header.biBitCount != 4 && header.biBitCount != 8) return;
    const std::size_t full = std::size_t{1} << header.biBitCount;
    // A colour count of 0 stands for the full table, 16 entries at 4 bits and 256 at 8 bits; a
    // count too large is cut to the same size.
    const std::size_t colors = header.biClrUsed == 0 || header.biClrUsed > full ? full : header.biClrUsed;
    const std::size_t pixels = header.biSize + colors * sizeof(RGBQUAD);
    if (pixels >= dib.size()) return;
    // At 4 bits the high half of a byte is the left pixel, so a first byte of 0x7F selects entry
    // 7.
    const std::size_t index = header.biBitCount == 4 ? dib[pixels] >> 4 : dib[pixels];
    if (index >= colors) return;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // RGBQUAD stores blue first, the reverse of COLORREF.
    const RGBQUAD blended{GetBValue(window), GetGValue(window), GetRValue(window), 0};
    std::memcpy(dib.data() + header.biSize + index * sizeof(RGBQUAD), &blended, sizeof blended);
}

HBITMAP bitmapOf(const std::vector<BYTE>& dib, HDC screen) {
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    BITMAPINFOHEADER header{};
    std::memcpy(&header, dib.data(), kInfoHeaderSize);
    // Above 8 bits per pixel no colour table is counted, whatever biClrUsed says.
    const std::size_t full = header.biBitCount <= 8 ? std::size_t{1} << header.biBitCount : 0;
    const std::size_t colors = header.biClrUsed == 0 || header.biClrUsed > full ? full : header.biClrUsed;
    const std::size_t pixels = header.biSize + colors * sizeof(RGBQUAD);
    // Rows are padded to 4 bytes: 17 pixels at 4 bits are 68 bits, which take 12 bytes.
    const std::size_t rowBytes = ((std::size_t(std::max<LONG>(header.biWidth, 0)) * header.biBitCount + 31) / 32) * 4;
    // The height is negative for a top-down bitmap, hence the absolute value. The check keeps
    // CreateDIBitmap from reading past the end of the copied resource.
    if (header.biHeight == 0 || pixels + rowBytes * std::size_t(std::abs(header.biHeight)) > dib.size()) return nullptr;
    return CreateDIBitmap(screen, &header, CBM_INIT, dib.data() + pixels, info, DIB_RGB_COLORS);
}

}  // namespace

extern "C" BOOL HierDraw_DrawInit(HINSTANCE instance, int bitmapId, int rows, int columns, BOOL lines,
                                  sHIERDRAW* draw, BOOL initialise) {
    if (!draw || rows <= 0 || columns <= 0) return FALSE;
    // Only the opened list and the line flag are reset here. The handles and the text height are
    // read further down, so the caller must have zeroed them before the first call. The old
    // openItems pointer is dropped without being freed, so a record with opened items goes through
    // HierDraw_DrawCloseAll first.
    if (initialise) {
        draw->openCount = 0;
        draw->openItems = nullptr;
        draw->lines = lines;
    }
    if (!draw->memoryDc) {
        draw->memoryDc = CreateCompatibleDC(nullptr);
        if (!draw->memoryDc) return FALSE;
        draw->previousBitmap = nullptr;
    }
    std::vector<BYTE> dib = bitmapResource(instance, bitmapId);
    // On this and later failures the memory context stays in the record, to be reused by the next
    // call or released by HierDraw_DrawTerm.
    if (dib.empty()) return FALSE;
    blendBackground(dib);
    const HBITMAP bitmap = bitmapOf(dib, draw->memoryDc);
    if (!bitmap) return FALSE;
    BITMAP size{};
    GetObject(gdiObject(bitmap), sizeof size, &size);
    // A 64 by 32 strip with 2 rows and 4 columns gives icons of 16 by 16.
    draw->iconHeight = size.bmHeight / rows;
    draw->iconWidth = size.bmWidth / columns;
    draw->lineHeight = std::max(draw->textHeight, draw->iconHeight);
    const HGDIOBJ previous = SelectObject(draw->memoryDc, gdiObject(bitmap));
    // A strip loaded again replaces the one before; the context's own bitmap
    // is kept to be put back at the end.
    if (draw->iconBitmap && previous == gdiObject(draw->iconBitmap))
        DeleteObject(gdiObject(draw->iconBitmap));
    else
        draw->previousBitmap = reinterpret_cast<HBITMAP>(previous);
    draw->iconBitmap = bitmap;
    return GetCurrentObject(draw->memoryDc, OBJ_BITMAP) == gdiObject(bitmap) ? TRUE : FALSE;
}

extern "C" void HierDraw_DrawSetTextHeight(HWND list, HFONT font, sHIERDRAW* draw) {
    if (!draw) return;
    const HDC dc = GetDC(list);
    if (!dc) return;
    // Without a font the context's default font is measured.
    const HGDIOBJ previous = font ? SelectObject(dc, gdiObject(font)) : nullptr;
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    if (previous) SelectObject(dc, previous);
    ReleaseDC(list, dc);
    draw->textHeight = metrics.tmHeight;
    draw->lineHeight = std::max(draw->textHeight, draw->iconHeight);
    SendMessage(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(draw->lineHeight, 0));
}

extern "C" void HierDraw_OnMeasureItem(HWND, MEASUREITEMSTRUCT* measure, sHIERDRAW* draw) {
    if (measure && draw) measure->itemHeight = static_cast<UINT>(std::max(draw->iconHeight, draw->textHeight));
}

namespace {

// Bit i of connect draws a line through the whole row in column i. With 16-pixel icons and level
// 2, bit 0 gives a line at x 10 and the item's own branch stands at x 26, with a stub to x 34,
// where the icon starts if the row begins at 0. Bit level + 1, here bit 3, says whether the branch
// runs on to the bottom of the row or stops at its middle.
void drawConnectors(HDC dc, const RECT& item, int level, DWORD connect, const sHIERDRAW& draw) {
    const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    const HGDIOBJ previous = SelectObject(dc, gdiObject(pen));
    const int half = draw.iconWidth / 2;
    // The bound of 32 keeps the shift within the width of a DWORD.
    for (int i = 0; i < level && i < 32; ++i) {
        if (!(connect & (DWORD{1} << i))) continue;
        const int x = i * draw.iconWidth + half + 2;
        MoveToEx(dc, x, item.top, nullptr);
        LineTo(dc, x, item.bottom);
    }
    const int x = (level - 1) * draw.iconWidth + half + 2;
    const bool continues = level + 1 < 32 && (connect & (DWORD{1} << (level + 1)));
    const int y = continues ? item.bottom : item.bottom - draw.lineHeight / 2;
    MoveToEx(dc, x, item.top, nullptr);
    LineTo(dc, x, y);
    MoveToEx(dc, x, item.bottom - draw.lineHeight / 2, nullptr);
    LineTo(dc, x + half, item.bottom - draw.lineHeight / 2);
    // The pen has to be out of the context before it can be deleted.
    SelectObject(dc, previous);
    DeleteObject(gdiObject(pen));
}

}  // namespace

extern "C" void HierDraw_OnDrawItem(HWND, const DRAWITEMSTRUCT* item, int level, DWORD connect, LPCSTR text,
                                    int row, int column, sHIERDRAW* draw) {
    // An itemID of -1 comes from an empty list box that has the focus.
    if (!item || !draw || item->itemID == UINT(-1) || !item->hDC) return;
    const HDC dc = item->hDC;
    const RECT& area = item->rcItem;
    const int itemHeight = area.bottom - area.top;
    const int iconX = area.left + level * draw->iconWidth + 2;
    const int iconY = area.top + itemHeight / 2 - draw->iconHeight / 2;
    RECT textRect{iconX + draw->iconWidth, area.top, area.right, area.bottom};
    // DrawFocusRect inverts, so the same call shows the frame and removes it again.
    if (item->itemAction == ODA_FOCUS) {
        DrawFocusRect(dc, &textRect);
        return;
    }
    // A change of selection alters only the text area, so lines and icon are not drawn again.
    if (item->itemAction != ODA_SELECT) {
        if (draw->lines && level > 0) drawConnectors(dc, area, level, connect, *draw);
        if (draw->memoryDc)
            BitBlt(dc, iconX, iconY, draw->iconWidth, draw->iconHeight, draw->memoryDc, column * draw->iconWidth,
                   row * draw->iconHeight, SRCCOPY);
    }
    const bool selected = item->itemState & ODS_SELECTED;
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const char* shown = text ? text : "";
    ExtTextOut(dc, textRect.left + 1, textRect.top + (itemHeight - draw->textHeight) / 2, ETO_OPAQUE | ETO_CLIPPED,
               &textRect, shown, static_cast<UINT>(std::strlen(shown)), nullptr);
    // The opaque text fill has just covered the rectangle, so the frame must come last.
    if ((item->itemState & ODS_FOCUS) && item->itemAction != ODA_SELECT) DrawFocusRect(dc, &textRect);
}

extern "C" BOOL HierDraw_IsOpened(const sHIERDRAW* draw, DWORD value) {
    if (!draw || !draw->openItems) return FALSE;
    const DWORD* end = draw->openItems + std::max<LONG>(draw->openCount, 0);
    return std::find(static_cast<const DWORD*>(draw->openItems), end, value) != end ? TRUE : FALSE;
}

// Appends without looking for duplicates: a value opened twice must be closed twice before
// HierDraw_IsOpened answers FALSE. If memory runs out, the old list and count stay valid. The
// array belongs to the C allocator, as it is resized and freed with realloc and free.
extern "C" void HierDraw_OpenItem(sHIERDRAW* draw, DWORD value) {
    if (!draw) return;
    const LONG count = std::max<LONG>(draw->openCount, 0) + 1;
    auto* grown = static_cast<DWORD*>(std::realloc(draw->openItems, count * sizeof(DWORD)));
    if (!grown) return;
    grown[count - 1] = value;
    draw->openItems = grown;
    draw->openCount = count;
}

extern "C" void HierDraw_CloseItem(sHIERDRAW* draw, DWORD value) {
    if (!draw || !draw->openItems || draw->openCount <= 0) return;
    DWORD* end = draw->openItems + draw->openCount;
    DWORD* found = std::find(draw->openItems, end, value);
    if (found == end) return;
    // Closing 7 in {5, 7, 9} moves 9 down and leaves {5, 9}; only the first match goes.
    std::copy(found + 1, end, found);
    if (--draw->openCount == 0) {
        std::free(draw->openItems);
        draw->openItems = nullptr;
        return;
    }
    // If shrinking fails, the larger block is still valid and stays in use.
    if (auto* shrunk = static_cast<DWORD*>(std::realloc(draw->openItems, draw->openCount * sizeof(DWORD))))
        draw->openItems = shrunk;
}

extern "C" void HierDraw_ShowKids(const sHIERDRAW* draw, HWND list, int line, int children) {
    if (!draw || draw->lineHeight <= 0) return;
    RECT client{};
    GetClientRect(list, &client);
    const int visible = (client.bottom - client.top + 1) / draw->lineHeight;
    const int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
    if (children >= visible - line + top)
        SendMessage(list, LB_SETTOPINDEX, std::min(line, line + children + 1 - visible), 0);
}

extern "C" void HierDraw_DrawCloseAll(sHIERDRAW* draw) {
    if (!draw) return;
    std::free(draw->openItems);
    draw->openItems = nullptr;
    draw->openCount = 0;
}

extern "C" void HierDraw_DrawTerm(sHIERDRAW* draw) {
    if (!draw) return;
    if (draw->memoryDc) {
        // Putting the context's own bitmap back frees the strip from the context, so that it can
        // be deleted below.
        if (draw->previousBitmap) SelectObject(draw->memoryDc, gdiObject(draw->previousBitmap));
        DeleteDC(draw->memoryDc);
    }
    if (draw->iconBitmap) DeleteObject(gdiObject(draw->iconBitmap));
    // Cleared handles make a second call harmless and let HierDraw_DrawInit create a new context.
    draw->memoryDc = nullptr;
    draw->iconBitmap = nullptr;
    draw->previousBitmap = nullptr;
}
