/*
 * Paints the faces of the palette controls and runs the popup of their entries. A click reaches
 * the control's window procedure, which creates the popup as a child of the top-level window. The
 * popup asks its owner, through virtual functions, for the number, size, names and painting of the
 * entries, and hands the chosen index back through ChoosePopupEntry. Count, columns and cell size
 * are measured once at opening, so that painting and hit testing share one geometry. The control
 * owns the popup object; closing destroys just the window.
 */
#include "mdutil/CCoolControls.h"

#include <algorithm>
#include <cstring>

#include "afxui/ResourceChain.h"

IMPLEMENT_DYNAMIC(CCoolCtrlBase, CStatic)
IMPLEMENT_DYNAMIC(CCoolCombo, CCoolCtrlBase)
IMPLEMENT_DYNAMIC(CColourPicker, CCoolCtrlBase)

namespace {

// A bitmap of the resource chain; FALSE when there is none of that number.
BOOL loadStrip(CBitmap& bitmap, UINT id) {
    // The old bitmap goes first, so a failed load leaves the caller with an empty bitmap and not
    // with the earlier one.
    bitmap.DeleteObject();
    return bitmap.LoadBitmap(id);
}

// Copies a part of a bitmap to `dc`, leaving out the pixels of the
// transparent colour (a palette-relative colour counts by its RGB value).
void drawTransparent(HDC dc, int x, int y, const CBitmap& bitmap, int fromX, int width, COLORREF transparent) {
    if (!bitmap.GetSafeHandle()) return;
    BITMAP described{};
    const_cast<CBitmap&>(bitmap).GetBitmap(&described);
    // Clips to the bitmap's right edge: 16 columns wanted from 40 in a bitmap 48 wide give 8. A
    // start beyond the edge gives a negative width, and the loop copies nothing.
    width = std::min(width, static_cast<int>(described.bmWidth) - fromX);
    const HDC from = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(from, bitmap.GetSafeHandle());
    const COLORREF skip = transparent & 0x00FFFFFF;
    for (int row = 0; row < described.bmHeight; ++row)
        for (int column = 0; column < width; ++column) {
            const COLORREF colour = ::GetPixel(from, fromX + column, row);
            if ((colour & 0x00FFFFFF) != skip) ::SetPixel(dc, x + column, y + row, colour);
        }
    ::SelectObject(from, old);
    ::DeleteDC(from);
}

int bitmapHeight(const CBitmap& bitmap) {
    if (!bitmap.GetSafeHandle()) return 0;
    BITMAP described{};
    const_cast<CBitmap&>(bitmap).GetBitmap(&described);
    return described.bmHeight;
}

void fillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    // The high byte of a COLORREF can carry a palette flag; masking it makes the brush from the
    // plain RGB value.
    const HBRUSH brush = ::CreateSolidBrush(colour & 0x00FFFFFF);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

constexpr char kPopupClass[] = "MDUtilCoolPopup";
constexpr int kPopupMargin = 4;
constexpr int kPopupLine = 16;
constexpr int kPopupDefaultHeight = 20;
constexpr int kPopupMinWidth = 100;
// Stands for "nothing under the pointer". It cannot be -1, which is the index of the default
// button.
constexpr UINT kNoEntry = 0xFFFF;

}  // namespace

// The popup of a cool control: a line with the control's title (or the name
// of the entry under the pointer), the default button when the control has
// one, and the entries as a grid of cells.
class CCoolPopup : public CWnd {
public:
    explicit CCoolPopup(CCoolCtrlBase& owner) : m_Owner(owner) {}

    // Measures before creating, since the position depends on the popup's size. FALSE when the
    // control has no window above it to hold the popup, or when creation fails.
    BOOL Open() {
        const HWND control = m_Owner.GetSafeHwnd();
        HWND root = control;
        while ((::GetWindowLong(root, GWL_STYLE) & WS_CHILD) && ::GetParent(root)) root = ::GetParent(root);
        if (root == control) return FALSE;
        RegisterClassOnce();
        Measure(root);
        // Below the control, kept inside the top-level window's client area.
        RECT at{};
        ::GetWindowRect(control, &at);
        POINT below{at.left, at.bottom}, above{at.left, at.top};
        ::ScreenToClient(root, &below);
        ::ScreenToClient(root, &above);
        RECT client{};
        ::GetClientRect(root, &client);
        // Shifts the popup left when it would pass the right edge: with a client 300 wide, a popup
        // 120 wide and a control at 250, x becomes 180. A popup wider than the client starts at 0.
        int x = std::max(0, std::min(below.x, static_cast<int>(client.right) - m_Size.cx));
        int y = below.y;
        // Goes above only when it fits there whole. With a client 400 high, a control from 360 to
        // 380 and a popup of 100, 480 passes the bottom, so y becomes 260. If neither side has
        // room, the next line clamps y and the popup may cover the control.
        if (y + m_Size.cy > client.bottom && above.y - m_Size.cy >= 0) y = above.y - m_Size.cy;
        y = std::max(0, std::min(y, static_cast<int>(client.bottom) - m_Size.cy));
        const CRect rect(x, y, x + m_Size.cx, y + m_Size.cy);
        // Created hidden, then raised above its siblings and shown. It needs the focus both to
        // receive Escape and Enter and to learn, by losing it, that it should close.
        if (!CreateEx(0, kPopupClass, "", WS_CHILD | WS_CLIPSIBLINGS, rect, CWnd::FromHandle(root), 0)) return FALSE;
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        ::SetFocus(m_hWnd);
        return TRUE;
    }

    // Cells are numbered row by row. With 8 columns of 18 by 18 cells, index 10 is column 2 of row
    // 1, so it lies 36 right of and 18 below the grid's corner.
    BOOL EntryRect(int index, RECT& rect) const {
        if (index == -1) {
            if (m_rcDefault.IsRectEmpty()) return FALSE;
            rect = m_rcDefault;
            return TRUE;
        }
        if (index < 0 || index >= m_nCount) return FALSE;
        const int left = m_rcCells.left + (index % m_nColumns) * m_sizeCell.cx;
        const int top = m_rcCells.top + (index / m_nColumns) * m_sizeCell.cy;
        rect = RECT{left, top, left + m_sizeCell.cx, top + m_sizeCell.cy};
        return TRUE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            const HDC dc = ::BeginPaint(m_hWnd, &paint);
            Paint(dc);
            ::EndPaint(m_hWnd, &paint);
            return 0;
        }
        // Reports the background as erased, because Paint fills the whole client area itself;
        // erasing first would only add flicker.
        case WM_ERASEBKGND: return 1;
        // Keeps a dialog's keyboard handling from taking Enter and Escape before they arrive here
        // as WM_KEYDOWN.
        case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
        case WM_MOUSEMOVE: {
            const int hot = EntryAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            // Repaints only when the pointer moves to another entry, not on every mouse message.
            if (hot != m_nHot) {
                m_nHot = hot;
                Invalidate();
            }
            return 0;
        }
        case WM_LBUTTONDOWN: return 0;
        // The choice is made on release, by the release position. A release on the title line, the
        // margins or an unused cell leaves the popup open.
        case WM_LBUTTONUP: {
            const int chosen = EntryAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (chosen != static_cast<int>(kNoEntry)) Choose(chosen);
            return 0;
        }
        // Enter takes the entry last under the pointer, the default button (-1) included. The
        // arrow keys do not move it.
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) m_Owner.ClosePopup();
            else if (wParam == VK_RETURN && m_nHot != static_cast<int>(kNoEntry)) Choose(m_nHot);
            return 0;
        case WM_KILLFOCUS:
            // Closed once the focus change is over, not from inside it.
            ::PostMessage(m_hWnd, WM_CLOSE, 0, 0);
            return 0;
        case WM_CLOSE: m_Owner.ClosePopup(); return 0;
        default: return CWnd::WindowProc(message, wParam, lParam);
        }
    }

private:
    // A class that is already registered is kept, so later popups return early here. The class has
    // no background brush; Paint supplies the background.
    static void RegisterClassOnce() {
        WNDCLASS windowClass{};
        if (::GetClassInfo(nullptr, kPopupClass, &windowClass)) return;
        windowClass.lpfnWndProc = &::DefWindowProc;
        windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kPopupClass;
        ::RegisterClass(&windowClass);
    }

    // Lays out the popup from top to bottom: title line, optional default button, grid. With a
    // default button, 20 entries in 8 columns of 18 by 18 put the button at y 22 to 42 and the
    // cells at 44 to 98, for a popup 152 by 102 when the title is no wider than the grid.
    void Measure(HWND root) {
        m_nCount = std::max(0, m_Owner.PopupEntryCount());
        // No more columns than entries, so 3 entries make a grid 3 wide. At least 1 remains even
        // without entries, since the row count and EntryRect divide by it.
        m_nColumns = std::max(1, std::min(m_Owner.PopupColumns(), std::max(1, m_nCount)));
        m_sizeCell = m_Owner.PopupCellSize();
        const int rows = (m_nCount + m_nColumns - 1) / m_nColumns;
        int width = std::max(kPopupMinWidth, m_nColumns * static_cast<int>(m_sizeCell.cx));
        // The popup has no window yet, so the text is measured in the top-level window's context,
        // with the same font that Paint selects.
        const HDC dc = ::GetDC(root);
        const HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        SIZE title{};
        const CString text = m_Owner.m_strTitle;
        ::GetTextExtentPoint32(dc, text.GetString(), text.GetLength(), &title);
        ::SelectObject(dc, old);
        ::ReleaseDC(root, dc);
        // The title line is drawn 2 pixels in from the margin; the 4 covers that and leaves 2 to
        // spare.
        width = std::max(width, static_cast<int>(title.cx) + 4);
        int y = kPopupMargin + kPopupLine;
        // An empty rectangle means "no default button" to EntryRect, EntryAt and Paint.
        m_rcDefault.SetRectEmpty();
        if (!m_Owner.PopupDefaultText().IsEmpty()) {
            m_rcDefault = CRect(kPopupMargin, y + 2, kPopupMargin + width, y + 2 + kPopupDefaultHeight);
            y = m_rcDefault.bottom + 2;
        }
        // Centres a grid narrower than the popup: 3 columns of 18 in a width of 100 start at 4 +
        // 46 / 2 = 27.
        const int left = kPopupMargin + (width - m_nColumns * m_sizeCell.cx) / 2;
        m_rcCells = CRect(left, y, left + m_nColumns * m_sizeCell.cx, y + rows * m_sizeCell.cy);
        m_Size = CSize(width + 2 * kPopupMargin, m_rcCells.bottom + kPopupMargin);
    }

    // The inverse of EntryRect. Testing the grid's rectangle first keeps the offsets from being
    // negative, and a cell size of zero never reaches the division because an empty rectangle
    // contains no point. The last row may be partly unused: with 20 entries in 8 columns, column 5
    // of row 2 gives 21, which is no entry.
    int EntryAt(POINT point) const {
        if (m_rcDefault.PtInRect(point)) return -1;
        if (!m_rcCells.PtInRect(point)) return static_cast<int>(kNoEntry);
        const int index = (point.y - m_rcCells.top) / m_sizeCell.cy * m_nColumns + (point.x - m_rcCells.left) / m_sizeCell.cx;
        return index < m_nCount ? index : static_cast<int>(kNoEntry);
    }

    void Choose(int index) {
        // The popup goes first, so that what the choice changes is painted
        // without it; the control outlives its popup.
        CCoolCtrlBase& owner = m_Owner;
        // Closing destroys the window but keeps this object. The choice then notifies the parent,
        // which may open a new popup and so replace this object; read no member after it.
        owner.ClosePopup();
        owner.ChoosePopupEntry(index);
    }

    void Paint(HDC dc) {
        CRect client;
        GetClientRect(&client);
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
        ::DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
        const HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        CString line = m_Owner.m_strTitle;
        // Both special values fall back to the title: -1 fails the first test and kNoEntry the
        // second, as long as there are fewer than 65536 entries.
        if (m_nHot >= 0 && m_nHot < m_nCount && !m_Owner.PopupEntryName(m_nHot).IsEmpty())
            line = m_Owner.PopupEntryName(m_nHot);
        RECT lineRect{kPopupMargin + 2, kPopupMargin, client.right - kPopupMargin, kPopupMargin + kPopupLine};
        ::DrawText(dc, line.GetString(), line.GetLength(), &lineRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (!m_rcDefault.IsRectEmpty()) {
            RECT button = m_rcDefault;
            ::DrawEdge(dc, &button, m_nHot == -1 ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
            const CString text = m_Owner.PopupDefaultText();
            ::DrawText(dc, text.GetString(), text.GetLength(), &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        // The highlight frame is drawn last, so that it stays visible on an entry that is also
        // marked as current.
        for (int i = 0; i < m_nCount; ++i) {
            RECT cell{};
            EntryRect(i, cell);
            m_Owner.PaintPopupEntry(dc, i, cell);
            if (m_Owner.PopupEntryMarked(i)) ::DrawEdge(dc, &cell, BDR_SUNKENOUTER, BF_RECT);
            if (i == m_nHot) ::FrameRect(dc, &cell, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        ::SelectObject(dc, oldFont);
    }

    // Not owned: the control holds this popup and closes it in its destructor.
    CCoolCtrlBase& m_Owner;
    int m_nCount = 0;
    int m_nColumns = 1;
    SIZE m_sizeCell{18, 18};
    CRect m_rcCells;
    CRect m_rcDefault;
    CSize m_Size;
    // The index under the pointer, -1 for the default button or kNoEntry. It changes only on mouse
    // moves inside the popup, so it keeps its value when the pointer leaves.
    int m_nHot = static_cast<int>(kNoEntry);
};

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// CCoolPopup, which the header only declares.
CCoolCtrlBase::CCoolCtrlBase() = default;

CCoolCtrlBase::~CCoolCtrlBase() { ClosePopup(); }

// The new popup is stored only once it has opened; until then IsPopupOpen is FALSE. Storing it
// frees the previous object, whose window the first line has closed.
BOOL CCoolCtrlBase::OpenPopup() {
    ClosePopup();
    if (!m_hWnd || !IsWindowEnabled()) return FALSE;
    auto popup = std::make_unique<CCoolPopup>(*this);
    if (!popup->Open()) return FALSE;
    m_pPopup = std::move(popup);
    return TRUE;
}

void CCoolCtrlBase::ClosePopup() {
    if (!m_pPopup) return;
    // The object stays until the next popup or the control's end, since this
    // may run inside one of the popup's own messages.
    if (m_pPopup->GetSafeHwnd()) m_pPopup->DestroyWindow();
}

// Judged by the window, not the object, since a closed popup's object lives on.
BOOL CCoolCtrlBase::IsPopupOpen() const { return m_pPopup && m_pPopup->GetSafeHwnd() != nullptr; }

HWND CCoolCtrlBase::GetPopupWindow() const { return IsPopupOpen() ? m_pPopup->GetSafeHwnd() : nullptr; }

BOOL CCoolCtrlBase::GetPopupEntryRect(int index, RECT* rect) const {
    return rect && IsPopupOpen() && m_pPopup->EntryRect(index, *rect);
}

// SS_NOTIFY is essential: without it a static control lets mouse clicks pass through to its
// parent, and the popup would never open.
BOOL CCoolCtrlBase::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, "STATIC", text, style | SS_NOTIFY, rect, parent, id);
}

// Every check comes before m_Face is touched, so a FALSE return leaves the old face in place.
BOOL CCoolCtrlBase::SetImageFromBitmap(UINT bitmapId, int cellWidth, int index, COLORREF transparent) {
    CBitmap strip;
    if (cellWidth < 1 || index < 0 || !loadStrip(strip, bitmapId)) return FALSE;
    BITMAP described{};
    strip.GetBitmap(&described);
    // The whole cell must lie in the strip: index 2 with cells 16 wide needs 48 columns.
    if ((index + 1) * cellWidth > described.bmWidth) return FALSE;
    // The face is the one image cut out of the strip.
    const HDC from = ::CreateCompatibleDC(nullptr), to = ::CreateCompatibleDC(nullptr);
    const HBITMAP face = ::CreateBitmap(cellWidth, described.bmHeight, 1, 32, nullptr);
    const HGDIOBJ oldFrom = ::SelectObject(from, strip.GetSafeHandle());
    const HGDIOBJ oldTo = ::SelectObject(to, reinterpret_cast<HGDIOBJ>(face));
    ::BitBlt(to, 0, 0, cellWidth, described.bmHeight, from, index * cellWidth, 0, SRCCOPY);
    ::SelectObject(to, oldTo);
    ::SelectObject(from, oldFrom);
    ::DeleteDC(to);
    ::DeleteDC(from);
    // The new bitmap was taken out of its device context above, so it can be selected again for
    // painting. The old face is freed before Attach, and m_Face owns the new one from then on.
    m_Face.DeleteObject();
    m_Face.Attach(reinterpret_cast<HGDIOBJ>(face));
    m_crFaceTransparent = transparent;
    if (m_hWnd) Invalidate();
    return TRUE;
}

// Sent, not posted: the parent has handled the choice when this returns. The structure lives on
// this stack frame, so a parent must copy what it wants to keep. Without a window or parent
// nothing is sent.
void CCoolCtrlBase::Notify(UINT code, DWORD value) {
    const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (!parent) return;
    NMCOOLSELECT info{};
    info.hdr = NMHDR{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), code};
    info.dwValue = value;
    ::SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
}

void CCoolCtrlBase::OnPaintFace(HDC dc, const RECT& client) {
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    if (!m_bFlat) {
        RECT edge = client;
        ::DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    }
    // Without an image the drop-down mark is left out as well.
    if (!m_Face.GetSafeHandle()) return;
    BITMAP described{};
    m_Face.GetBitmap(&described);
    // Centres the image vertically: 16 rows in a client 22 high start at 3.
    const int top = (client.bottom - client.top - described.bmHeight) / 2;
    drawTransparent(dc, client.left + 3, client.top + top, m_Face, 0, described.bmWidth, m_crFaceTransparent);
    // The drop-down mark: the face opens a popup.
    const int x = client.right - 9, y = (client.top + client.bottom) / 2 - 1;
    // Rows of 5, 3 and 1 pixels make a triangle pointing down.
    for (int row = 0; row < 3; ++row)
        for (int column = row; column < 5 - row; ++column) ::SetPixel(dc, x + column, y + row, RGB(0, 0, 0));
}

// A click toggles the popup and goes no further. Disabling the control closes the popup, and the
// message still goes on to the base class.
LRESULT CCoolCtrlBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
        if (IsPopupOpen()) ClosePopup();
        else OpenPopup();
        return 0;
    }
    if (message == WM_ENABLE && !wParam) ClosePopup();
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        const HDC dc = ::BeginPaint(m_hWnd, &paint);
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        OnPaintFace(dc, client);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

// Sets only the images; the number offered is m_nCells, which the caller sets itself. After a
// failed load the strip is empty and PopupEntryCount gives 0.
BOOL CCoolCombo::SetCellImages(UINT bitmapId, int cellWidth, COLORREF transparent) {
    if (cellWidth < 1 || !loadStrip(m_Cells, bitmapId)) return FALSE;
    m_nCellWidth = cellWidth;
    m_crCellTransparent = transparent;
    return TRUE;
}

// With m_nCells at 40 and a strip 512 wide in cells of 16, 32 are offered. No strip or no cell
// width gives 0.
int CCoolCombo::PopupEntryCount() const {
    BITMAP described{};
    if (m_Cells.GetSafeHandle()) const_cast<CBitmap&>(m_Cells).GetBitmap(&described);
    // No more cells than the strip holds.
    const int held = m_nCellWidth > 0 ? described.bmWidth / m_nCellWidth : 0;
    return std::max(0, std::min(m_nCells, held));
}

// Leaves 6 pixels on either side of the image, matching the offset in PaintPopupEntry, and 3 above
// and below: a 16 by 15 image gets a cell of 28 by 21.
SIZE CCoolCombo::PopupCellSize() const { return SIZE{m_nCellWidth + 12, std::max(12, bitmapHeight(m_Cells) + 6)}; }

void CCoolCombo::PaintPopupEntry(HDC dc, int index, const RECT& cell) {
    const int height = bitmapHeight(m_Cells);
    drawTransparent(dc, cell.left + 6, (cell.top + cell.bottom - height) / 2, m_Cells, index * m_nCellWidth, m_nCellWidth,
                    m_crCellTransparent);
}

// Leaves m_nSelection alone; the mark in the popup moves only when SetSelection is called.
BOOL CCoolCombo::ChooseCell(int index) {
    if (index < 0 || index >= m_nCells) return FALSE;
    Notify(CPN_SELECTED, static_cast<DWORD>(index));
    return TRUE;
}

// Copies the table, so the caller's may go away. A null table or a count below 1 empties the list.
// The extra colours are cleared too, which is why SetExtColorTable calls this before it fills
// them.
void CColourPicker::SetColours(const ColourTableEntry* table, int count) {
    m_Colours.assign(table && count > 0 ? table : nullptr, table && count > 0 ? table + count : nullptr);
    m_ExtraColours.clear();
}

void CColourPicker::SetExtColorTable(const ColourTableEntry* table, int count, const ColourTableEntry* extra,
                                     int extraCount) {
    SetColours(table, count);
    if (extra && extraCount > 0) m_ExtraColours.assign(extra, extra + extraCount);
}

// One index runs through both tables, the extra colours after the main ones: with 20 main colours,
// index 25 is extra colour 5. The pointer holds only until the tables are next set.
const ColourTableEntry* CColourPicker::EntryAt(int index) const {
    const int count = static_cast<int>(m_Colours.size());
    const int extras = static_cast<int>(m_ExtraColours.size());
    if (index < 0 || index >= count + extras) return nullptr;
    return index < count ? &m_Colours[static_cast<std::size_t>(index)]
                         : &m_ExtraColours[static_cast<std::size_t>(index - count)];
}

BOOL CColourPicker::ChooseColour(int index) {
    const ColourTableEntry* entry = EntryAt(index);
    if (!entry) return FALSE;
    // Stored before the parent is told, so that GetColour already gives the new colour inside its
    // handler.
    m_crColour = entry->crColour;
    Notify(CPN_SELECTED, entry->crColour);
    return TRUE;
}

void CColourPicker::OnPaintFace(HDC dc, const RECT& client) {
    CCoolCtrlBase::OnPaintFace(dc, client);
    // The current colour as a bar under the face image; none for "no colour".
    if (m_crColour == 0xFFFFFFFF) return;
    // The right inset of 12 keeps the bar clear of the drop-down mark, which starts 9 from the
    // edge.
    const RECT bar{client.left + 3, client.bottom - 6, client.right - 12, client.bottom - 3};
    fillSolid(dc, bar, m_crColour);
}

int CColourPicker::PopupEntryCount() const { return static_cast<int>(m_Colours.size() + m_ExtraColours.size()); }

// Large tables (the 256 extra colours) in small cells, sixteen to a row.
SIZE CColourPicker::PopupCellSize() const { return PopupEntryCount() > 32 ? SIZE{12, 12} : SIZE{18, 18}; }

// Must switch at the same count as PopupCellSize. 276 entries make 16 columns and 18 rows of
// 12-pixel cells, 192 by 216; 32 entries still make 8 columns of 18.
int CColourPicker::PopupColumns() const { return PopupEntryCount() > 32 ? 16 : 8; }

// For extra colours a name in m_ExtraNames wins; past the end of that list the table's own name
// serves. The length is bounded because a name may fill all 64 characters without a terminator.
CString CColourPicker::PopupEntryName(int index) const {
    const int count = static_cast<int>(m_Colours.size());
    if (index >= count && index - count < m_ExtraNames.GetSize()) return m_ExtraNames.GetAt(index - count);
    const ColourTableEntry* entry = EntryAt(index);
    return entry ? CString(entry->szName, static_cast<int>(strnlen(entry->szName, sizeof entry->szName))) : CString();
}

BOOL CColourPicker::PopupEntryMarked(int index) const {
    const ColourTableEntry* entry = EntryAt(index);
    return entry && (entry->crColour & 0x00FFFFFF) == (m_crColour & 0x00FFFFFF);
}

void CColourPicker::PaintPopupEntry(HDC dc, int index, const RECT& cell) {
    const ColourTableEntry* entry = EntryAt(index);
    if (!entry) return;
    // The 2-pixel inset leaves the cell's border free for the mark and the highlight frame.
    RECT swatch{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
    fillSolid(dc, swatch, entry->crColour);
    ::FrameRect(dc, &swatch, reinterpret_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

// The text that decides whether the popup has a default button also decides whether the choice
// counts. The stored colour stays as it is, and the parent gets the value 0.
BOOL CColourPicker::ChooseDefault() {
    if (m_strDefaultText.IsEmpty()) return FALSE;
    Notify(CPN_SELECTDEFAULT, 0);
    return TRUE;
}
