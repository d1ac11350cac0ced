/*
 * Draws and runs a bar of stacked folder buttons, one of them open with its items shown as icons.
 * Layout follows from m_nSelFolder, m_nFirstItem and the icon size, and painting and HitTest share
 * the same rectangle methods. A button press stores its hit in m_pressed and captures the mouse,
 * moves update the feedback or a drag marker, and onButtonUp carries out the action. Results go
 * through notify to m_owner or else the parent. HitTest relies on the arrow state that
 * updateArrows last computed.
 */
#include "controls/CGfxOutBarCtrl.h"

#include <algorithm>
#include <utility>

#include "win32/module.h"
#include "win32ui/gdi.h"
#include "win32ui/menus.h"
#include "win32ui/messages.h"
#include "win32ui/styles.h"
#include "win32ui/window.h"

namespace {

constexpr const char* kBarClass = "PavOutBar";
// Layout metrics of the large icons.
constexpr int kLabelGap = 3;
constexpr int kItemSpacing = 8;
constexpr int kItemLeft = 5;
constexpr int kItemTop = 5;
constexpr int kArrowInset = 5;
constexpr int kScrollOnRelease = 4;
// The program's cursors for the bar.
constexpr UINT kDragCursor = 622;
constexpr UINT kFolderCursor = 623;
constexpr UINT kNoDropCursor = 624;
constexpr WPARAM kDeleteKey = 0x2E;
constexpr WPARAM kEscapeKey = 0x1B;

// Registers the window class on the first call; later calls find it through GetClassInfo and just
// return its name.
const char* BarClass() {
    WNDCLASS windowClass{};
    if (!GetClassInfo(nullptr, kBarClass, &windowClass)) {
        windowClass.lpfnWndProc = &DefWindowProc;
        windowClass.lpszClassName = kBarClass;
        // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK.
        windowClass.style = CS_DBLCLKS | CS_GLOBALCLASS;
        RegisterClass(&windowClass);
    }
    return kBarClass;
}

// The casts to short keep the sign. While the mouse is captured, a point left of the window can
// arrive as 0xFFFF, which must become -1 and not 65535.
POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

// Tries the program's own cursor first and falls back to the system's standard one, so a missing
// resource still gives a usable cursor.
HCURSOR ProgramCursor(UINT id, LPCSTR standard) {
    const HCURSOR own = LoadCursor(win32::moduleOfAddress(&kDragCursor), MAKEINTRESOURCE(id));
    return own ? own : LoadCursor(nullptr, standard);
}

void Fill(HDC dc, const CRect& rect, int colour) {
    HBRUSH brush = CreateSolidBrush(GetSysColor(colour));
    FillRect(dc, &rect, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

// Draws a one-pixel border inside the rectangle. Swapping the two colours turns a raised look into
// a sunken one.
void Frame(HDC dc, const CRect& rect, int topLeft, int bottomRight) {
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(topLeft));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(bottomRight));
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(light));
    // The path runs from bottom left up and across to top right. The second pen continues from
    // there, down and back, because LineTo starts at the current position.
    MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
    LineTo(dc, rect.left, rect.top);
    LineTo(dc, rect.right - 1, rect.top);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(dark));
    LineTo(dc, rect.right - 1, rect.bottom - 1);
    LineTo(dc, rect.left, rect.bottom - 1);
    // The old pen must be selected again before the two pens are deleted, as a selected object
    // cannot be freed properly.
    SelectObject(dc, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(light));
    DeleteObject(reinterpret_cast<HGDIOBJ>(dark));
}

}  // namespace

// LoadCursor returns shared cursors, so they need no clean-up in the destructor.
CGfxOutBarCtrl::CGfxOutBarCtrl()
    : m_folderCursor(ProgramCursor(kFolderCursor, IDC_HAND)),
      m_dragCursor(ProgramCursor(kDragCursor, IDC_SIZEALL)),
      m_noDropCursor(ProgramCursor(kNoDropCursor, IDC_NO)) {}

CGfxOutBarCtrl::~CGfxOutBarCtrl() = default;

BOOL CGfxOutBarCtrl::SubclassOutBar(int controlId, CWnd* parent) {
    CWnd* placeholder = parent ? parent->GetDlgItem(controlId) : nullptr;
    if (!placeholder) return FALSE;
    CRect rect;
    placeholder->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    // The rectangle has to be read before this call. The new window then takes over the control
    // id, so GetDlgItem on the parent finds the bar.
    placeholder->DestroyWindow();
    m_nControlId = controlId;
    return CreateEx(WS_EX_CLIENTEDGE, BarClass(), "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent,
                    static_cast<UINT>(controlId));
}

// Returns the previous list of that kind, so the caller can dispose of it. A kind other than 1 or
// 2 changes nothing and returns null.
HIMAGELIST CGfxOutBarCtrl::SetImageList(HIMAGELIST images, int kind) {
    if (kind == 2) return std::exchange(m_large, images);
    if (kind == 1) return std::exchange(m_small, images);
    return nullptr;
}

// ---- folders and items ---------------------------------------------------------

int CGfxOutBarCtrl::AddFolder(const std::string& name, DWORD data) {
    auto folder = std::make_unique<Folder>();
    folder->name = name;
    folder->data = data;
    m_folders.push_back(std::move(folder));
    if (m_hWnd) Invalidate();
    return GetFolderCount() - 1;
}

// The text argument is not used and the label stays empty. Returns the position taken, or -1 for a
// folder that does not exist.
int CGfxOutBarCtrl::InsertItem(int folder, int index, const std::string&, int image, DWORD data, DWORD second) {
    if (folder < 0 || folder >= GetFolderCount()) return -1;
    auto& items = m_folders[static_cast<std::size_t>(folder)]->items;
    // An index outside the list appends: with 3 items, both -1 and 7 become 3.
    if (index < 0 || index > static_cast<int>(items.size())) index = static_cast<int>(items.size());
    items.insert(items.begin() + index, Item{image, std::string(), data, second});
    if (m_hWnd) Invalidate();
    return index;
}

// Null if no folder is open. GetItemCount turns that into 0, so callers that check an index
// against the count need no null check of their own.
const std::vector<CGfxOutBarCtrl::Item>* CGfxOutBarCtrl::selectedItems() const {
    if (m_nSelFolder < 0 || m_nSelFolder >= GetFolderCount()) return nullptr;
    return &m_folders[static_cast<std::size_t>(m_nSelFolder)]->items;
}

int CGfxOutBarCtrl::GetItemCount() const {
    const auto* items = selectedItems();
    return items ? static_cast<int>(items->size()) : 0;
}

// Works on the open folder only, like the other calls that take just an item index.
BOOL CGfxOutBarCtrl::RemoveItem(int index) {
    if (index < 0 || index >= GetItemCount()) return FALSE;
    auto& items = m_folders[static_cast<std::size_t>(m_nSelFolder)]->items;
    items.erase(items.begin() + index);
    if (m_nSelItem >= GetItemCount()) m_nSelItem = -1;
    if (m_hWnd) Invalidate();
    return TRUE;
}

void CGfxOutBarCtrl::RemoveFolder(int index) {
    if (index < 0 || index >= GetFolderCount()) return;
    m_folders.erase(m_folders.begin() + index);
    // With folder 2 open, removing folder 1 opens folder 0. Removing folder 0 gives -1, which the
    // next line turns into 0.
    if (m_nSelFolder >= index) m_nSelFolder = index - 1;
    if (m_nSelFolder < 0 || m_nSelFolder >= GetFolderCount()) m_nSelFolder = 0;
    if (m_hWnd) Invalidate();
}

void CGfxOutBarCtrl::RemoveAllFolders() {
    // Runs from the last folder down, so the remaining indexes stay valid during the removal.
    for (int i = GetFolderCount() - 1; i >= 0; --i) RemoveFolder(i);
    m_nSelItem = m_nLastClicked = -1;
    m_nFirstItem = 0;
}

std::string CGfxOutBarCtrl::GetItemText(int index) const {
    if (index < 0 || index >= GetItemCount()) return {};
    return (*selectedItems())[static_cast<std::size_t>(index)].label;
}

// Returns the low 16 bits, with 0xFFFF standing for no value: 0x00050012 gives 0x12, while a zero
// word or a bad index gives 0xFFFF.
DWORD CGfxOutBarCtrl::GetItemData(int index) const {
    if (index < 0 || index >= GetItemCount()) return 0xFFFF;
    const DWORD word = (*selectedItems())[static_cast<std::size_t>(index)].data & 0xFFFF;
    return word == 0 ? 0xFFFF : word;
}

void CGfxOutBarCtrl::SetSelFolder(int index) {
    if (index < 0 || index >= GetFolderCount()) index = 0;
    m_nSelFolder = index;
    // The scroll position and the selection are item indexes of the folder open before, so they
    // must not carry over to the new one.
    m_nFirstItem = 0;
    m_nSelItem = -1;
    notify(OUTBAR_FOLDER_SELECTED, index);
    if (m_hWnd) Invalidate();
}

LRESULT CGfxOutBarCtrl::notify(int code, int index, int folder, int item) {
    // The structure lives on the stack. SendMessage returns after the handler has run, so a
    // handler must not keep the pointer.
    OUTBAR_INFO info{index, nullptr, folder, item, m_nControlId};
    CWnd* target = m_owner ? m_owner : GetParent();
    // With nobody to ask, the result is 0, which onButtonUp treats as a refused move.
    if (!target) return 0;
    return target->SendMessage(WM_OUTBAR_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(&info));
}

// ---- layout --------------------------------------------------------------------

CRect CGfxOutBarCtrl::GetFolderRect(int index) const {
    CRect client;
    GetClientRect(&client);
    const int count = GetFolderCount();
    // Folders up to the open one stack from the top, the rest from the bottom. With 4 folders and
    // folder 1 open, 0 and 1 are at the top, 2 starts two heights above the bottom and 3 starts
    // one above it.
    if (index <= m_nSelFolder)
        return CRect(client.left, client.top + kFolderHeight * index - 1, client.right,
                     client.top + kFolderHeight * (index + 1) - 1);
    return CRect(client.left, client.bottom - kFolderHeight * (count - index), client.right,
                 client.bottom - kFolderHeight * (count - index - 1));
}

CRect CGfxOutBarCtrl::GetInsideRect() const {
    CRect inside;
    GetClientRect(&inside);
    const int count = GetFolderCount();
    if (count > 0) {
        // Leaves the space between the two stacks. With 4 folders and folder 1 open, two heights
        // less one pixel go at the top and two heights at the bottom.
        inside.top += kFolderHeight * (m_nSelFolder + 1) - 1;
        inside.bottom -= kFolderHeight * (count - m_nSelFolder - 1);
    }
    return inside;
}

SIZE CGfxOutBarCtrl::iconSize() const {
    // The default of 32 by 32 keeps the layout working before an image list is set.
    int cx = 32, cy = 32;
    if (m_large) ImageList_GetIconSize(m_large, &cx, &cy);
    return SIZE{cx, cy};
}

// Labels are empty: an item is its icon, the gap and the spacing below.
int CGfxOutBarCtrl::itemHeight() const { return iconSize().cy + kLabelGap + kItemSpacing; }

CRect CGfxOutBarCtrl::GetItemRect(int index) const {
    const CRect inside = GetInsideRect();
    // The spacing counts twice, in the item's height and again between items. A 32-pixel icon
    // gives 32 + 3 + 8 = 43 and a step of 51.
    const int step = itemHeight() + kItemSpacing;
    // Items scrolled past get a top above the area: with m_nFirstItem at 2, item 3 lies one step
    // down and item 1 one step up.
    const int top = inside.top + kItemTop + (index - m_nFirstItem) * step;
    return CRect(inside.left, top, inside.right, top + itemHeight());
}

CRect CGfxOutBarCtrl::GetIconRect(int index) const {
    const CRect item = GetItemRect(index);
    const SIZE icon = iconSize();
    const int left = item.left + (item.Width() - icon.cx) / 2;
    return CRect(left, item.top, left + icon.cx, item.top + icon.cy + 1);
}

CRect CGfxOutBarCtrl::GetLabelRect(int index) const {
    const CRect icon = GetIconRect(index);
    const int centre = (icon.left + icon.right) / 2;
    // Left and right are equal, so PtInRect never matches here and an item can be hit on its icon
    // only.
    return CRect(centre, icon.bottom + kLabelGap - 3, centre, icon.bottom + kLabelGap);
}

// Must run again after a scroll, a resize or a change of items, because both flags depend on the
// current item positions.
void CGfxOutBarCtrl::updateArrows() {
    const CRect inside = GetInsideRect();
    const int size = GetSystemMetrics(SM_CXVSCROLL);
    m_upArrow = CRect(inside.right - kArrowInset - size, inside.top + kArrowInset, inside.right - kArrowInset,
                      inside.top + kArrowInset + size);
    m_downArrow = CRect(inside.right - kArrowInset - size, inside.bottom - kArrowInset - size,
                        inside.right - kArrowInset, inside.bottom - kArrowInset);
    m_bUpArrow = m_nFirstItem > 0;
    const int count = GetItemCount();
    // The down arrow is needed while the last item ends below the area. The count check keeps
    // GetItemRect from being asked for item -1.
    m_bDownArrow = count > 0 && GetItemRect(count - 1).bottom > inside.bottom;
}

// The arrows lie over the items, so they are tested first and win where the two overlap.
CGfxOutBarCtrl::Hit CGfxOutBarCtrl::HitTest(POINT point) const {
    if (m_bUpArrow && m_upArrow.PtInRect(point)) return {kHitArrowUp, -1};
    if (m_bDownArrow && m_downArrow.PtInRect(point)) return {kHitArrowDown, -1};
    for (int i = 0; i < GetFolderCount(); ++i)
        if (GetFolderRect(i).PtInRect(point)) return {kHitFolder, i};
    const CRect inside = GetInsideRect();
    for (int i = m_nFirstItem; i < GetItemCount(); ++i) {
        // Tops grow with the index, so no later item can be visible either.
        if (GetItemRect(i).top > inside.bottom) break;
        if (GetIconRect(i).PtInRect(point) || GetLabelRect(i).PtInRect(point)) return {kHitItem, i};
    }
    return {};
}

// ---- painting ------------------------------------------------------------------

void CGfxOutBarCtrl::drawFolder(HDC dc, int index, bool pressed) const {
    CRect rect = GetFolderRect(index);
    Fill(dc, rect, COLOR_BTNFACE);
    if (pressed) {
        Frame(dc, rect, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT);
        rect.DeflateRect(1, 1);
        Frame(dc, rect, COLOR_3DDKSHADOW, COLOR_BTNFACE);
    } else {
        Frame(dc, rect, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    }
    const std::string& name = m_folders[static_cast<std::size_t>(index)]->name;
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    // Taken anew because a pressed button has shrunk rect by its inner frame; the text keeps its
    // place.
    CRect text = GetFolderRect(index);
    DrawText(dc, name.c_str(), static_cast<int>(name.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
}

void CGfxOutBarCtrl::drawArrow(HDC dc, const CRect& rect, bool up, bool pressed) const {
    Fill(dc, rect, COLOR_BTNFACE);
    if (pressed) Frame(dc, rect, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT);
    else Frame(dc, rect, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    // A small solid triangle pointing the way the items move.
    const int cx = (rect.left + rect.right) / 2 + (pressed ? 1 : 0);
    const int cy = (rect.top + rect.bottom) / 2 + (pressed ? 1 : 0);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
    for (int row = 0; row < 4; ++row) {
        // Rows widen from 1 to 7 pixels, as row r runs from cx - r to cx + r. The up arrow has its
        // tip at cy - 2, the down arrow at cy + 2.
        const int y = up ? cy - 2 + row : cy + 2 - row;
        MoveToEx(dc, cx - row, y, nullptr);
        LineTo(dc, cx + row + 1, y);
    }
    SelectObject(dc, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}

void CGfxOutBarCtrl::drawItems(HDC dc) const {
    const CRect inside = GetInsideRect();
    const auto* items = selectedItems();
    if (!items) return;
    // Clipping keeps an item that is only partly in view from being drawn over the folder buttons.
    HRGN clip = CreateRectRgn(inside.left, inside.top, inside.right, inside.bottom);
    SelectClipRgn(dc, clip);
    for (int i = m_nFirstItem; i < static_cast<int>(items->size()); ++i) {
        if (GetItemRect(i).top > inside.bottom) break;
        const CRect icon = GetIconRect(i);
        if (m_large) ImageList_Draw(m_large, (*items)[static_cast<std::size_t>(i)].image, dc, icon.left, icon.top, ILD_NORMAL);
        CRect frame = icon;
        frame.InflateRect(1, 1);
        // The sunken frame of the selected item takes precedence over the raised one for hovering
        // or pressing.
        if (i == m_nSelItem) Frame(dc, frame, COLOR_3DDKSHADOW, COLOR_BTNFACE);
        else if (i == m_nHoverItem || (m_pressed.kind == kHitItem && m_pressed.index == i && m_bPressedShown))
            Frame(dc, frame, COLOR_BTNFACE, COLOR_3DDKSHADOW);
    }
    // The region is removed again so that later drawing on this device context is not clipped.
    SelectClipRgn(dc, nullptr);
    DeleteObject(reinterpret_cast<HGDIOBJ>(clip));
}

// A black line across the item area with small wedges at both ends.
void CGfxOutBarCtrl::drawMarker(HDC dc) const {
    if (m_nMarker < 0) return;
    const CRect inside = GetInsideRect();
    const int count = GetItemCount();
    int y = 0;
    bool rowsBelow = true, rowsAbove = true;
    // A marker equal to the count means after the last item: the line goes below it, with wedges
    // only on the upper side.
    if (m_nMarker >= count) {
        y = GetItemRect(count - 1).bottom + 6;
        rowsBelow = false;
    } else if (m_nMarker == 0) {
        y = GetItemRect(0).top - 2;
        rowsAbove = false;
    } else {
        // With 32-pixel icons the tops lie 51 apart, so the line falls 38 below the previous top,
        // in the gap under its icon.
        y = GetItemRect(m_nMarker).top - 13;
    }
    const int left = inside.left + 2, right = inside.right - 2;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
    MoveToEx(dc, left, y, nullptr);
    LineTo(dc, right, y);
    // Row lengths going away from the line, which makes each wedge taper; the right one has three
    // rows, not four.
    const int leftRows[] = {7, 5, 3, 1};
    const int rightRows[] = {6, 4, 2};
    for (int side : {1, -1}) {
        if ((side == 1 && !rowsBelow) || (side == -1 && !rowsAbove)) continue;
        for (int k = 0; k < 4; ++k) {
            MoveToEx(dc, left, y + side * (k + 1), nullptr);
            LineTo(dc, left + leftRows[k], y + side * (k + 1));
        }
        for (int k = 0; k < 3; ++k) {
            MoveToEx(dc, right - rightRows[k], y + side * (k + 1), nullptr);
            LineTo(dc, right, y + side * (k + 1));
        }
    }
    SelectObject(dc, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}

void CGfxOutBarCtrl::paint() {
    PAINTSTRUCT ps;
    HDC target = BeginPaint(m_hWnd, &ps);
    if (!target) return;
    CRect client;
    GetClientRect(&client);
    // Done before drawing, so the arrows painted and those HitTest finds afterwards agree.
    updateArrows();
    // Drawn off screen, then copied at once.
    HDC dc = CreateCompatibleDC(target);
    // The client area can be empty, and the bitmap still needs at least one pixel each way.
    HBITMAP bitmap = CreateCompatibleBitmap(target, std::max(1, client.Width()), std::max(1, client.Height()));
    HGDIOBJ oldBitmap = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
    Fill(dc, client, COLOR_BTNFACE);
    Fill(dc, GetInsideRect(), COLOR_BTNSHADOW);
    // The order sets what lies on top: folders, then items, then the arrows over the items and the
    // marker last.
    for (int i = 0; i < GetFolderCount(); ++i)
        drawFolder(dc, i, m_pressed.kind == kHitFolder && m_pressed.index == i && m_bPressedShown);
    drawItems(dc);
    if (m_bUpArrow) drawArrow(dc, m_upArrow, true, m_bUpPressed);
    if (m_bDownArrow) drawArrow(dc, m_downArrow, false, m_bDownPressed);
    drawMarker(dc);
    BitBlt(target, 0, 0, client.Width(), client.Height(), dc, 0, 0, SRCCOPY);
    // The bitmap has to leave the device context before it can be deleted.
    SelectObject(dc, oldBitmap);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    DeleteDC(dc);
    EndPaint(m_hWnd, &ps);
}

// ---- the mouse and keys --------------------------------------------------------

void CGfxOutBarCtrl::onButtonDown(POINT point) {
    ::SetFocus(m_hWnd);
    const Hit hit = HitTest(point);
    // Remembered apart from the selection, because the Delete key acts on the item last pressed.
    if (hit.kind == kHitItem) m_nLastClicked = hit.index;
    if (hit.kind == kHitNothing) return;
    m_pressed = hit;
    m_bPressedShown = true;
    m_bDragging = false;
    m_nMarker = -1;
    ::SetCapture(m_hWnd);
    if (hit.kind == kHitArrowUp) m_bUpPressed = true;
    if (hit.kind == kHitArrowDown) m_bDownPressed = true;
    // While an arrow is held, the timer scrolls one item per tick.
    if (hit.kind == kHitArrowUp || hit.kind == kHitArrowDown) ::SetTimer(m_hWnd, kArrowTimer, kArrowDelay, nullptr);
    Invalidate();
}

// Returns the index of the item to drop before, the item count for the space below the last item,
// or -1 where no drop is possible, such as the gap between two icons.
int CGfxOutBarCtrl::markerFor(POINT point) const {
    const Hit hit = HitTest(point);
    if (hit.kind == kHitItem) return hit.index;
    const int count = GetItemCount();
    const CRect inside = GetInsideRect();
    if (count > 0 && point.y > GetItemRect(count - 1).bottom && point.y < inside.bottom && point.x >= inside.left &&
        point.x < inside.right)
        return count;
    return -1;
}

void CGfxOutBarCtrl::onMouseMove(POINT point) {
    if (m_pressed.kind == kHitNothing) {
        // Hover highlights while nothing is pressed.
        const Hit hit = HitTest(point);
        const int folder = hit.kind == kHitFolder ? hit.index : -1;
        // The selected item has a frame of its own, so it does not count as hovered.
        const int item = hit.kind == kHitItem && hit.index != m_nSelItem ? hit.index : -1;
        if (folder != m_nHoverFolder || item != m_nHoverItem) {
            m_nHoverFolder = folder;
            m_nHoverItem = item;
            Invalidate();
        }
        if (folder >= 0) ::SetCursor(m_folderCursor);
        // Without capture no move messages arrive from outside the window, so a timer has to
        // notice that the pointer has left.
        if (folder >= 0 || item >= 0) ::SetTimer(m_hWnd, kHoverTimer, kHoverDelay, nullptr);
        return;
    }
    const Hit hit = HitTest(point);
    const bool over = hit.kind == m_pressed.kind && hit.index == m_pressed.index;
    // A drag starts once the pointer is over something other than an item; until then the press
    // can still end as a click.
    if (m_pressed.kind == kHitItem && !m_bDragging && hit.kind != kHitItem) m_bDragging = true;
    if (m_bDragging) {
        const int marker = markerFor(point);
        ::SetCursor(marker >= 0 ? m_dragCursor : m_noDropCursor);
        if (marker != m_nMarker) {
            m_nMarker = marker;
            Invalidate();
        }
        return;
    }
    // Shows the pressed look only while the pointer is on the part first pressed, and repaints
    // only when that changes.
    if (over != m_bPressedShown) {
        m_bPressedShown = over;
        if (m_pressed.kind == kHitArrowUp) m_bUpPressed = over;
        if (m_pressed.kind == kHitArrowDown) m_bDownPressed = over;
        Invalidate();
    }
}

void CGfxOutBarCtrl::endTracking() {
    ::KillTimer(m_hWnd, kArrowTimer);
    // Must be cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; the handler
    // would otherwise see a press and call this method again.
    m_pressed = {};
    m_bPressedShown = m_bDragging = m_bUpPressed = m_bDownPressed = false;
    m_nMarker = -1;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    Invalidate();
}

void CGfxOutBarCtrl::onButtonUp(POINT point) {
    // The press, the drag flag and the marker are saved first, because endTracking resets them.
    const Hit pressed = m_pressed;
    const bool dragging = m_bDragging;
    const Hit hit = HitTest(point);
    const int marker = dragging ? markerFor(point) : -1;
    endTracking();
    switch (pressed.kind) {
    case kHitFolder:
        if (hit.kind == kHitFolder && hit.index != m_nSelFolder) SetSelFolder(hit.index);
        break;
    case kHitItem:
        if (dragging) {
            // No valid target, or a drop just before the item itself, changes nothing.
            if (marker < 0 || marker == pressed.index) break;
            // The receiver decides: a result of 0 refuses the move and the list stays as it was.
            if (!notify(OUTBAR_ITEM_MOVED, 0, m_nSelFolder, pressed.index)) break;
            auto& items = m_folders[static_cast<std::size_t>(m_nSelFolder)]->items;
            const Item moved = items[static_cast<std::size_t>(pressed.index)];
            items.erase(items.begin() + pressed.index);
            // Erasing shifts later items down by one. Moving A before D in A B C D has marker 3,
            // which becomes 2 in B C D and gives B C A D.
            const int to = marker > pressed.index ? marker - 1 : marker;
            items.insert(items.begin() + std::min(to, static_cast<int>(items.size())), moved);
        } else if (hit.kind == kHitItem && hit.index == pressed.index) {
            m_nSelItem = hit.index;
            notify(OUTBAR_ITEM_CLICKED, hit.index);
        }
        break;
    case kHitArrowUp:
        // Letting go on the arrow scrolls four items, in addition to the timer's single steps.
        if (hit.kind == kHitArrowUp) scrollBy(-kScrollOnRelease);
        break;
    case kHitArrowDown:
        if (hit.kind == kHitArrowDown) scrollBy(kScrollOnRelease);
        break;
    default: break;
    }
    Invalidate();
}

void CGfxOutBarCtrl::scrollBy(int step) {
    // m_bDownArrow may be out of date, and it decides below whether scrolling down is allowed.
    updateArrows();
    // Stops at the ends: from item 2, a step of -4 gives 0; with 10 items, a step of 4 from item 7
    // gives 9.
    if (step < 0) m_nFirstItem = std::max(0, m_nFirstItem + step);
    else if (m_bDownArrow) m_nFirstItem = std::min(GetItemCount() - 1, m_nFirstItem + step);
    updateArrows();
    Invalidate();
}

void CGfxOutBarCtrl::onArrowTimer() {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    updateArrows();
    // The timer runs for the whole press, so the pointer is checked on each tick; moving off the
    // arrow pauses the scrolling.
    if (m_pressed.kind == kHitArrowUp && m_upArrow.PtInRect(cursor) && m_nFirstItem > 0) scrollBy(-1);
    if (m_pressed.kind == kHitArrowDown && m_downArrow.PtInRect(cursor) && m_bDownArrow) scrollBy(1);
}

void CGfxOutBarCtrl::onHoverTimer() {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    CRect client;
    GetClientRect(&client);
    // While the pointer is inside, the timer keeps running and checks again on its next tick.
    if (client.PtInRect(cursor)) return;
    m_nHoverFolder = m_nHoverItem = -1;
    ::KillTimer(m_hWnd, kHoverTimer);
    Invalidate();
}

void CGfxOutBarCtrl::onRightButton(POINT point) {
    const Hit hit = HitTest(point);
    if (hit.kind != kHitItem) return;
    m_nRightClicked = hit.index;
    HMENU bar = LoadMenu(win32::moduleOfAddress(&kDragCursor), MAKEINTRESOURCE(IDR_OUTBAR_MENU));
    HMENU popup = bar ? GetSubMenu(bar, 0) : nullptr;
    if (popup) {
        EnableMenuItem(popup, ID_OUTBAR_ADD_KEY, MF_BYCOMMAND | (m_nKeyMode == OUTBAR_KEYS_TO_ADD ? MF_ENABLED : MF_GRAYED));
        EnableMenuItem(popup, ID_OUTBAR_DELETE_KEY,
                       MF_BYCOMMAND | (m_nKeyMode == OUTBAR_KEYS_TO_DELETE ? MF_ENABLED : MF_GRAYED));
        POINT screen = point;
        ::ClientToScreen(m_hWnd, &screen);
        // TPM_RETURNCMD makes the call return the chosen command instead of sending WM_COMMAND;
        // closing the menu without a choice gives 0.
        const UINT chosen = static_cast<UINT>(
            TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0, m_hWnd, nullptr));
        if (chosen == ID_OUTBAR_ADD_KEY) notify(OUTBAR_ADD_KEY, m_nRightClicked);
        if (chosen == ID_OUTBAR_DELETE_KEY) notify(OUTBAR_DELETE_KEY, m_nRightClicked);
    }
    // The popup is part of this menu and is destroyed with it.
    if (bar) DestroyMenu(bar);
    m_nRightClicked = -1;
    // A handler called above may have destroyed the window, so the handle is checked again.
    if (m_hWnd) Invalidate();
}

void CGfxOutBarCtrl::onDoubleClick(POINT point) {
    const Hit hit = HitTest(point);
    if (hit.kind != kHitItem) return;
    // In add mode a double click asks for the key at once; in delete mode it just marks the item
    // for the Delete key.
    if (m_nKeyMode == OUTBAR_KEYS_TO_ADD) notify(OUTBAR_ADD_KEY, hit.index);
    else if (m_nKeyMode == OUTBAR_KEYS_TO_DELETE) m_nLastClicked = hit.index;
}

void CGfxOutBarCtrl::onKeyDown(WPARAM key) {
    // Escape during a press or drag drops it without a notification.
    if (key == kEscapeKey && m_pressed.kind != kHitNothing) {
        endTracking();
        return;
    }
    if (key != kDeleteKey || m_nKeyMode != OUTBAR_KEYS_TO_DELETE || m_nLastClicked < 0) return;
    // Cleared before the notification, so a second Delete does nothing until another item is
    // clicked.
    const int item = std::exchange(m_nLastClicked, -1);
    notify(OUTBAR_DELETE_KEY, item);
}

LRESULT CGfxOutBarCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: paint(); return 0;
    // Says the background is done; paint covers the whole client area, and erasing first would
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: onButtonDown(PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: onMouseMove(PointOf(lParam)); return 0;
    case WM_LBUTTONUP:
        // The press may already have ended through Escape or lost capture, or may have begun on an
        // empty spot.
        if (m_pressed.kind != kHitNothing) onButtonUp(PointOf(lParam));
        return 0;
    case WM_RBUTTONDOWN: onRightButton(PointOf(lParam)); return 0;
    case WM_LBUTTONDBLCLK: onDoubleClick(PointOf(lParam)); return 0;
    case WM_KEYDOWN: onKeyDown(wParam); return 0;
    // Asks a dialog to pass arrow keys and characters to the bar rather than use them for
    // navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_TIMER:
        if (wParam == kHoverTimer) onHoverTimer();
        if (wParam == kArrowTimer) onArrowTimer();
        return 0;
    case WM_CAPTURECHANGED:
        // Another window has taken the capture, so the release may never arrive here and the press
        // is dropped.
        if (m_pressed.kind != kHitNothing && reinterpret_cast<HWND>(lParam) != m_hWnd) endTracking();
        break;
    case WM_SIZE:
        // The arrow rectangles no longer fit the new size; with the flags off, HitTest ignores
        // them until updateArrows runs again.
        m_bUpArrow = m_bDownArrow = false;
        break;
    case WM_DESTROY:
        ::KillTimer(m_hWnd, kHoverTimer);
        ::KillTimer(m_hWnd, kArrowTimer);
        break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
