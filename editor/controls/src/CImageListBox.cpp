/*
 * Runs an owner-drawn list box whose items pair a caption with a DIB picture, and lets the list
 * act as a drop target. Measure and draw requests arrive in OnChildNotify; MeasureItem and
 * DrawItem both judge the picture by the same size check. The picture handle travels as item data,
 * with m_pendingData standing in for it while an item is being inserted. Measuring sets
 * m_nCaptionHeight and drawing lays the item out by it, so an item has to be measured before it is
 * drawn. During a drag a timer scrolls the list near its edges, and the selection itself serves as
 * the drop highlight.
 */
#include "controls/CImageListBox.h"

#include <algorithm>

#include "controls/PictureFitting.h"
#include "draw/DibDrawing.h"
#include "draw/PanelPalettes.h"
#include "model/chunks/ChunkUtils.h"
#include "model/pages/DibLayout.h"
#include "win32/memory.h"
#include "win32ui/gdi_dib.h"
#include "win32ui/shellapi.h"

#ifndef EDGE_BUMP
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#endif

namespace {

// The picture's size when its block holds a whole DIB; nothing else is
// measured or drawn as a picture.
bool PictureSize(HGLOBAL picture, SIZE& size) {
    if (!picture) return false;
    const auto bytes = win32::resolve(picture, GlobalSize(picture));
    const auto layout = model::ReadDibLayout(bytes);
    // The total size is held against the block's real size, so a truncated DIB is never drawn past
    // its end. A width or height of zero or less is refused too, which lets MeasureItem divide by
    // the width. On failure size stays as the caller set it.
    if (!layout || layout->TotalSize() > bytes.size() || layout->width <= 0 || layout->height <= 0) return false;
    size = SIZE{layout->width, layout->height};
    return true;
}

HBRUSH HalftoneBrush() {
    // Scan lines of a CreateBitmap bitmap are word aligned, so each 8-pixel row takes a whole
    // WORD.
    const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, rows);
    // The brush keeps its own copy of the pattern, so the bitmap can go at once. The caller owns
    // the brush.
    HBRUSH brush = ::CreatePatternBrush(pattern);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(pattern));
    return brush;
}

}  // namespace

CImageListBox::CImageListBox() : m_halftoneBrush(HalftoneBrush()) {}

// Frees the brush only; the pictures that the items refer to are left alone.
CImageListBox::~CImageListBox() {
    if (m_halftoneBrush) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_halftoneBrush));
}

// Needs an existing window. WS_EX_ACCEPTFILES acts as the switch for drops: the shell's own file
// drops are turned off and an OLE drop target is registered in their place.
BOOL CImageListBox::InitImageListBox() {
    if (GetExStyle() & WS_EX_ACCEPTFILES) {
        ::DragAcceptFiles(m_hWnd, FALSE);
        m_dropTarget.Register(this);
        ModifyStyle(0, LBS_HASSTRINGS);
    }
    m_bModified = FALSE;
    return TRUE;
}

BOOL CImageListBox::SubclassImageListBox(UINT id, CWnd* parent) {
    return SubclassDlgItem(id, parent) && InitImageListBox();
}

void CImageListBox::SetDisplayInfo(SIZE size, int colourCount, SIZE secondSize, HGDIOBJ handle) {
    m_displaySize = size;
    m_nColourCount = colourCount;
    m_secondDisplaySize = secondSize;
    m_displayHandle = handle;
}

// A list with variable item heights asks for the new item's height while LB_INSERTSTRING is still
// running, before any item data can be set. The handle is therefore parked in m_pendingData, and
// m_bPending tells MeasureItem to take it from there.
int CImageListBox::InsertItem(int index, LPCSTR caption, HGLOBAL picture) {
    m_pendingData = static_cast<DWORD_PTR>(picture);
    m_bPending = TRUE;
    const int at = static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index),
                                                reinterpret_cast<LPARAM>(caption ? caption : "")));
    // A negative result is a list box error: there is no item to attach the handle to, and the
    // caller gets the error code.
    if (at >= 0) SetItemData(at, static_cast<DWORD_PTR>(picture));
    m_bPending = FALSE;
    m_bModified = TRUE;
    return at;
}

// Removes the item but does not free its picture handle. Returns the number of items left, or
// LB_ERR for a bad index.
int CImageListBox::DeleteItem(int index) {
    m_bModified = TRUE;
    return static_cast<int>(SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index)));
}

// The result is TRUE even for an index out of range, which gives an empty text, so callers have to
// look at the text itself.
BOOL CImageListBox::GetItemText(int index, CString& text) {
    const LRESULT length = SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0) {
        text.Empty();
        return TRUE;
    }
    // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes: a caption of 5 characters
    // needs 6 bytes.
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    text = buffer.c_str();
    return TRUE;
}

BOOL CImageListBox::OnDropItem(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

DROPEFFECT CImageListBox::OnDragOverItem(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

// The timer stops before the drop is handled, so no tick can scroll the list or move the highlight
// while the handler runs.
BOOL CImageListBox::DropItem(COleDataObject* data, DROPEFFECT effect, CPoint point) {
    StopScrollTimer();
    return OnDropItem(data, effect, point);
}

DROPEFFECT CImageListBox::DragEnterItem(COleDataObject* data, DWORD keyState, CPoint point) {
    m_scrollTimer = ::SetTimer(m_hWnd, kScrollTimerId, kScrollInterval, nullptr);
    return OnDragOverItem(data, keyState, point);
}

// May be called with no timer running: a zero id skips the kill, and clearing the id makes a
// second call do nothing.
void CImageListBox::StopScrollTimer() {
    if (m_scrollTimer && m_hWnd) ::KillTimer(m_hWnd, m_scrollTimer);
    m_scrollTimer = 0;
}

// The first call of a drag saves the current selection; -1 ends the highlight and restores it.
// With item 2 selected, calls with 5, 6 and -1 select 5, then 6, then 2 again. If nothing was
// selected, -1 was saved and the selection is cleared.
void CImageListBox::HighlightDropItem(int index) {
    if (!m_bSelectionSaved) {
        m_nSavedSelection = GetCurSel();
        m_bSelectionSaved = TRUE;
    }
    if (index == -1) {
        SetCurSel(m_nSavedSelection);
        m_bSelectionSaved = FALSE;
        m_nSavedSelection = -1;
        return;
    }
    if (GetCurSel() != index) SetCurSel(index);
}

// Measuring runs inside the list's own painting, so the font is measured on
// a memory context of its own rather than on the window's.
void CImageListBox::MeasureCaption() {
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(dc, ::GetStockObject(ANSI_VAR_FONT));
    TEXTMETRIC metrics{};
    ::GetTextMetrics(dc, &metrics);
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    m_nCaptionHeight = metrics.tmHeight + metrics.tmExternalLeading + 4;
}

// A picture wider than the list is measured at the list's width; a missing
// or damaged one as 26 pixels. An item is never higher than 255.
void CImageListBox::MeasureItem(MEASUREITEMSTRUCT* measure) {
    MeasureCaption();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Room for a vertical scroll bar is taken off whether or not one is showing.
    const int available = client.right - ::GetSystemMetrics(SM_CXVSCROLL) - 4;
    const HGLOBAL picture = static_cast<HGLOBAL>(m_bPending ? m_pendingData : measure->itemData);
    SIZE size{};
    int height = kMissingPictureHeight;
    if (PictureSize(picture, size))
        height = size.cx > available ? ::MulDiv(size.cy, std::max(available, 0), size.cx) : size.cy;
    // With 100 pixels available, a picture 400 by 200 is scaled to 50 high; a caption height of 17
    // then makes the item 50 + 17 + 14 = 81 high.
    measure->itemHeight = static_cast<UINT>(std::min(height + m_nCaptionHeight + 14, kMaxItemHeight));
}

// Lays the item out from the bottom up. For an item from 0 to 81 with a caption height of 17, the
// caption spans 60 to 77 and the picture 3 to 57. The 14 pixels added in MeasureItem pay for these
// gaps, so the two have to change together.
CImageListBox::ItemParts CImageListBox::PartsOf(const RECT& item) const {
    ItemParts parts{};
    parts.caption = RECT{item.left, item.bottom - 4 - m_nCaptionHeight, item.right, item.bottom - 4};
    parts.picture = RECT{item.left + 3, item.top + 3, item.right - 3, parts.caption.top - 3};
    parts.focus = RECT{item.left + 1, item.top + 1, item.right - 1, item.bottom - 1 - 2};
    return parts;
}

void CImageListBox::DrawCaption(HDC dc, int index, const RECT& strip, BOOL selected) {
    CString text;
    GetItemText(index, text);
    COLORREF foreground = ::GetSysColor(COLOR_WINDOWTEXT), background = RGB(255, 255, 255);
    // The highlight colours show only while the list has the focus; a selected item without it
    // gets the button face behind normal text.
    if (selected && ::GetFocus() == m_hWnd) {
        foreground = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        background = ::GetSysColor(COLOR_HIGHLIGHT);
    } else if (selected) {
        background = ::GetSysColor(COLOR_BTNFACE);
    }
    const HGDIOBJ previousFont = ::SelectObject(dc, ::GetStockObject(ANSI_VAR_FONT));
    SIZE extent{};
    ::GetTextExtentPoint32(dc, text, text.GetLength(), &extent);
    RECT cell = strip;
    const int width = strip.right - strip.left;
    // A short caption gets a cell 4 pixels wider than its text on either side: in a strip of 100,
    // a text of 40 fills 26 to 74. A longer one keeps the whole strip.
    if (extent.cx < width) {
        cell.left = strip.left + (width - extent.cx) / 2 - 4;
        cell.right = cell.left + extent.cx + 8;
    }
    const COLORREF previousText = ::SetTextColor(dc, foreground), previousBack = ::SetBkColor(dc, background);
    const int previousMode = ::SetBkMode(dc, OPAQUE);
    ::ExtTextOut(dc, 0, 0, ETO_OPAQUE, &cell, nullptr, 0, nullptr);
    ::DrawText(dc, text, text.GetLength(), &cell, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOCLIP);
    ::SetBkMode(dc, previousMode);
    ::SetBkColor(dc, previousBack);
    ::SetTextColor(dc, previousText);
    ::SelectObject(dc, previousFont);
}

// Colour panels draw colour on colour in the panel palette; a monochrome
// panel draws in its two display colours.
void CImageListBox::DrawPicture(HDC dc, HGLOBAL picture, const RECT& area) {
    ::FillRect(dc, &area, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    SIZE size{};
    // The area is already white, so a missing or damaged picture leaves it blank.
    if (!PictureSize(picture, size)) return;
    const RECT placed = controls::FitPicture(size, area);
    // The clamp turns a colour count of 0 or less into 1. Without a palette the picture is still
    // drawn.
    HPALETTE palette = draw::CreatePanelPalette(std::clamp(m_nColourCount, 1, 8));
    HPALETTE previous = palette ? ::SelectPalette(dc, palette, TRUE) : HPALETTE{};
    if (palette) ::RealizePalette(dc);
    const bool colour = m_nColourCount > 1;
    if (colour) {
        draw::DrawDib(dc, placed, picture, nullptr, COLORONCOLOR, false);
    } else if (const HGLOBAL copy = model::CopyDibHandle(picture)) {
        // Drawing in the panel's two colours rewrites the first two table
        // entries; the list shows pictures it does not own (the project's),
        // so it draws a copy.
        draw::DrawDib(dc, placed, copy, nullptr, WHITEONBLACK, true);
        GlobalFree(copy);
    }
    // The old palette goes back first, as a palette must not be deleted while a device context
    // holds it.
    if (palette) {
        ::SelectPalette(dc, previous, TRUE);
        ::DeleteObject(reinterpret_cast<HGDIOBJ>(palette));
    }
}

void CImageListBox::DrawPictureArea(HDC dc, const DRAWITEMSTRUCT& item, const RECT& area) {
    DrawPicture(dc, static_cast<HGLOBAL>(item.itemData), area);
}

void CImageListBox::DrawItem(DRAWITEMSTRUCT* item) {
    // An item id of -1 comes from an empty list that has the focus: there is nothing to draw.
    if (static_cast<int>(item->itemID) == -1) return;
    const int index = static_cast<int>(item->itemID);
    const ItemParts parts = PartsOf(item->rcItem);
    const BOOL selected = item->itemState == ODS_SELECTED || (item->itemState & ~ODS_FOCUS) == ODS_SELECTED;
    // DrawFocusRect inverts pixels, so the same call shows the rectangle on gaining the focus and
    // erases it on losing it. Focus and selection changes redraw the caption but not the picture.
    if (item->itemAction & ODA_FOCUS) {
        ::DrawFocusRect(item->hDC, &parts.focus);
        DrawCaption(item->hDC, index, parts.caption, TRUE);
        return;
    }
    if (item->itemAction & ODA_SELECT) {
        DrawCaption(item->hDC, index, parts.caption, item->itemState == ODS_SELECTED);
        return;
    }
    ::FrameRect(item->hDC, &parts.focus, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    DrawCaption(item->hDC, index, parts.caption, selected);
    DrawPictureArea(item->hDC, *item, parts.picture);
    RECT edge = item->rcItem;
    ::DrawEdge(item->hDC, &edge, EDGE_BUMP, BF_BOTTOM);
}

int CImageListBox::ItemFromClientPoint(POINT point) const {
    const int count = GetCount();
    for (int index = 0; index < count; ++index) {
        RECT rect{};
        if (SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)) == LB_ERR) continue;
        if (::PtInRect(&rect, point)) return index;
    }
    return -1;
}

// Every fifth tick a drag held within 10 pixels of the top or the bottom
// edge scrolls one line; the item under the cursor is then highlighted.
void CImageListBox::OnScrollTimer() {
    ++m_nScrollTicks;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Ticks are counted outside the client area as well, but scroll nothing there.
    if (!::PtInRect(&client, cursor) || m_nScrollTicks % kScrollEveryTicks != 0) return;
    int step = 0;
    if (cursor.y < client.top + kScrollMargin) step = -1;
    else if (cursor.y >= client.bottom - kScrollMargin) step = 1;
    if (step == 0) return;
    const int top = static_cast<int>(SendMessage(LB_GETTOPINDEX));
    const int next = std::clamp(top + step, 0, std::max(GetCount() - 1, 0));
    if (next != top) SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(next));
    // Looked up after the scroll, since the rows have moved under a cursor that may be standing
    // still.
    const int under = ItemFromClientPoint(cursor);
    if (under >= 0) HighlightDropItem(under);
}

BOOL CImageListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        if (result) *result = TRUE;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        if (result) *result = TRUE;
        return TRUE;
    }
    return CListBox::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CImageListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == kScrollTimerId) {
            OnScrollTimer();
            return 0;
        }
        break;
    case WM_KEYDOWN:
        // The index is -1 when nothing is selected, so the handler has to expect that. The key
        // still goes on to the list box.
        if (wParam == VK_DELETE) OnDeleteKey(GetCurSel());
        break;
    case WM_LBUTTONUP: StopScrollTimer(); break;
    // Stopped here while the window handle is still valid for KillTimer.
    case WM_DESTROY: StopScrollTimer(); break;
    default: break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}
