/*
 * Shows the character codes of the panel font in a modeless dialog and hands the picked one to an
 * insert target. The picker at the end creates the dialog on demand, the dialog fills and sizes
 * the grid from the current panel description, and the grid reports selections and double clicks
 * back to the dialog. Insert and double click send the current code unchanged, while holding the
 * button on a cell drags the character as text under a magnified view. Rows and columns count from
 * 1. The dialog observes the document to follow font changes and to close when the project
 * unloads.
 */
#include "projecttext/SpecialCharacters.h"

#include "projecttext/resource.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "afxui/COleDataSource.h"
#include "afxui/ResourceChain.h"
#include "controls/CDropEdit.h"
#include "draw/PanelTextDrawing.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelTextHost.h"
#include "pageview/commands/NotificationCmds.h"
#include "pageview/commands/PageCmds.h"
#include "pageview/commands/PageEditHost.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"
#include "win32ui/controls.h"
#include "win32ui/gdi.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace {

constexpr int kHelpButton = 57670;
// The magnifier's size and the shadow's offset.
constexpr int kMagnifierWidth = 30;
constexpr int kMagnifierHeight = 50;
constexpr int kShadowOffset = 5;
// The grid window's frame: the size beyond the cells on each side.
constexpr int kGridFrame = 6;
constexpr int kScrollBarSize = 16;

constexpr UINT kLineFeed = 10;
constexpr UINT kCarriageReturn = 13;

// The class of the grid, the magnifier and its shadow: white, with double
// clicks.
constexpr const char* kPickerClass = "PavCharGrid";

// Registers the class on first use; later calls find it through GetClassInfo and skip that step.
// The class procedure is plain DefWindowProc, so the behaviour comes from the WindowProc overrides
// of the window objects.
const char* PickerClass() {
    WNDCLASS windowClass{};
    if (!GetClassInfo(nullptr, kPickerClass, &windowClass)) {
        windowClass.lpfnWndProc = &DefWindowProc;
        windowClass.lpszClassName = kPickerClass;
        windowClass.style = CS_DBLCLKS | CS_GLOBALCLASS;
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClass(&windowClass);
    }
    return kPickerClass;
}

// The casts to short keep the sign: a position left of the window arrives as 0xFFFF in the low
// word and must become -1, not 65535, or the range test in CellAt would judge the wrong point.
POINT PointOf(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// FillRect leaves out the right and bottom edges, so a rectangle from 0 to 8 fills pixels 0 to 7.
// The cell painting counts on this to leave the grid lines intact.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

// Draws with the pen selected into the context; LineTo leaves out the end point itself.
void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

}  // namespace

// ---- the magnifier -------------------------------------------------------------

BOOL CCharWnd::CreatePopup(const RECT& screenRect, CWnd* owner) {
    // A popup is placed in screen coordinates, so the caller converts its rectangle before the
    // call.
    return CreateEx(0, PickerClass(), "", WS_POPUP | WS_VISIBLE, screenRect, owner, 0);
}

LRESULT CCharWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        paint();
        return 0;
    }
    // Reports the background as erased, because paint fills the whole client area itself; erasing
    // first would only add flicker.
    if (message == WM_ERASEBKGND) return 1;
    return CWnd::WindowProc(message, wParam, lParam);
}

void CCharWnd::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    if (!dc) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    FillSolid(dc, client, RGB(255, 255, 255));
    FrameRect(dc, &client, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The character's cell scaled to the height less 4, the aspect kept.
    const int height = std::max<int>(1, client.bottom - client.top - 4);
    // With a cell of 8 x 16 and a client area of 30 x 50, height is 46, width is 46 * 8 / 16 = 23
    // and left is (30 - 23) / 2 = 3. The lower bounds of 1 keep the division defined for an empty
    // cell size.
    const int width = std::max<int>(1, height * std::max<LONG>(1, m_cell.cx) / std::max<LONG>(1, m_cell.cy));
    const int left = (client.right - client.left - width) / 2;
    // The character is drawn once at its natural size into a memory bitmap and then stretched, so
    // the magnifier enlarges the font's own pixels.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, m_cell.cx, m_cell.cy);
    HGDIOBJ oldBitmap = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
    const RECT cell{0, 0, m_cell.cx, m_cell.cy};
    FillSolid(memory, cell, RGB(255, 255, 255));
    HGDIOBJ oldFont = m_hFont ? SelectObject(memory, reinterpret_cast<HGDIOBJ>(m_hFont)) : nullptr;
    SetTextColor(memory, RGB(0, 0, 0));
    SetBkMode(memory, TRANSPARENT);
    const char character = static_cast<char>(m_nValue & 0xFF);
    ExtTextOut(memory, 0, 0, ETO_CLIPPED, &cell, &character, 1, nullptr);
    StretchBlt(dc, left, 2, width, height, memory, 0, 0, m_cell.cx, m_cell.cy, SRCCOPY);
    // The old objects go back before the bitmap and context are deleted, since a bitmap still
    // selected into a context can't be deleted. The font is used but not owned here, so it is not
    // deleted.
    if (oldFont) SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    DeleteDC(memory);
    EndPaint(m_hWnd, &ps);
}

// ---- the grid ------------------------------------------------------------------

CDrawGrid::~CDrawGrid() { closeMagnifier(); }

// Creates the grid window first, because the two scroll bars are its children. Returns FALSE
// without making the bars if that window fails.
BOOL CDrawGrid::CreateGrid(const RECT& rect, CWnd* parent, UINT id) {
    if (!CreateEx(WS_EX_CLIENTEDGE, PickerClass(), "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id))
        return FALSE;
    // The bars start hidden and with a dummy length of 10; placeScrollBars later gives them their
    // place, range and visibility.
    m_vbar = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | SBS_VERT, 0, 0, kScrollBarSize, 10, m_hWnd, nullptr,
                            nullptr, nullptr);
    m_hbar = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | SBS_HORZ, 0, 0, 10, kScrollBarSize, m_hWnd, nullptr,
                            nullptr, nullptr);
    resizeClient();
    return TRUE;
}

// Resets the grid completely: values, enabled flags, selection and scroll position. Values have to
// be disabled after this call, as LayOut does, because SetGridSize enables every cell again. It
// also works before the window exists.
void CDrawGrid::Init(int rows, int columns, int rowHeight, int columnWidth, CSpecialCharacters* owner, HFONT font,
                     SIZE fontCell) {
    m_pOwner = owner;
    m_hFont = font;
    m_fontCell = SIZE{std::max<LONG>(1, fontCell.cx), std::max<LONG>(1, fontCell.cy)};
    m_nRowHeight = std::max(1, rowHeight);
    m_nColumnWidth = std::max(1, columnWidth);
    SetGridSize(rows, columns);
    m_nCurRow = m_nCurColumn = 1;
    // Runs after the owner, the values and the selection are set, since it reads the current cell
    // and passes its value to the owner.
    showCode();
    updateScrollBars(true);
    if (m_hWnd) Invalidate();
}

// Numbers the cells from 0 in storage order and enables them, which discards earlier SetValue and
// DisableValue calls. Negative sizes count as 0 and give an empty grid.
void CDrawGrid::SetGridSize(int rows, int columns) {
    m_nRows = std::max(0, rows);
    m_nColumns = std::max(0, columns);
    const std::size_t count = static_cast<std::size_t>(m_nRows) * static_cast<std::size_t>(m_nColumns);
    m_values.resize(count);
    for (std::size_t i = 0; i < count; ++i) m_values[i] = static_cast<UINT>(i);
    m_enabled.assign(count, 1);
}

// A position outside the grid gives 0, which is also an ordinary cell value, so callers that must
// tell the two apart have to check the position themselves.
UINT CDrawGrid::ValueAt(int row, int column) const {
    if (row < 1 || row > m_nRows || column < 1 || column > m_nColumns) return 0;
    return m_values[static_cast<std::size_t>(CellIndex(row, column))];
}

// Changes the number alone: the enabled flag belongs to the cell and stays, and neither the
// display nor the shown code is refreshed.
void CDrawGrid::SetValue(int row, int column, UINT value) {
    if (row < 1 || row > m_nRows || column < 1 || column > m_nColumns) return;
    m_values[static_cast<std::size_t>(CellIndex(row, column))] = value;
}

// Disables each cell that holds the value. The selection stays if its cell can still be picked;
// otherwise it has to move, as a disabled cell must not be inserted.
void CDrawGrid::DisableValue(UINT value) {
    for (std::size_t i = 0; i < m_values.size(); ++i)
        if (m_values[i] == value) m_enabled[i] = 0;
    if (m_values.empty() || IsCellPickable(m_nCurRow, m_nCurColumn)) return;
    // The selection moves on to the next pickable cell, wrapping around.
    const int count = static_cast<int>(m_values.size());
    const int start = CellIndex(m_nCurRow, m_nCurColumn);
    // Starting at index 0, the first step tests index 1, and the last step comes back to the
    // start. If no cell can be picked, the loop ends and the selection stays where it was. The
    // column count can't be 0 here, as an empty grid has already returned.
    for (int step = 1; step <= count; ++step) {
        const int index = (start + step) % count;
        const int row = index / m_nColumns + 1, column = index % m_nColumns + 1;
        if (IsCellPickable(row, column)) {
            SetCurrentCell(row, column);
            return;
        }
    }
}

// Leaves the selection alone, unlike DisableValue, because enabling can't make the current cell
// unpickable.
void CDrawGrid::EnableValue(UINT value) {
    for (std::size_t i = 0; i < m_values.size(); ++i)
        if (m_values[i] == value) m_enabled[i] = 1;
}

// The first cell holding the value decides; a value that isn't in the grid counts as disabled.
bool CDrawGrid::IsValueEnabled(UINT value) const {
    for (std::size_t i = 0; i < m_values.size(); ++i)
        if (m_values[i] == value) return m_enabled[i] != 0;
    return false;
}

// The common test for clicks, double clicks, insertion and moving the selection. A cell is refused
// if it lies outside the grid, is disabled, or holds code 10 or 13 while these are marked.
bool CDrawGrid::IsCellPickable(int row, int column) const {
    if (row < 1 || row > m_nRows || column < 1 || column > m_nColumns) return false;
    const std::size_t index = static_cast<std::size_t>(CellIndex(row, column));
    if (!m_enabled[index]) return false;
    const UINT value = m_values[index];
    return !(m_bMarkLineFeeds && (value == kLineFeed || value == kCarriageReturn));
}

// Checks the range but not whether the cell can be picked; callers test that first. The old cell
// is invalidated before the position changes so that its focus frame disappears.
void CDrawGrid::SetCurrentCell(int row, int column) {
    if (row < 1 || row > m_nRows || column < 1 || column > m_nColumns) return;
    invalidateCell(m_nCurRow, m_nCurColumn);
    m_nCurRow = row;
    m_nCurColumn = column;
    invalidateCell(row, column);
    showCode();
}

// Keeps values and selection and passes false, so the first visible cell stays as well, unless the
// new size forces it back into range.
void CDrawGrid::SetCellSize(int columnWidth, int rowHeight) {
    m_nColumnWidth = std::max(1, columnWidth);
    m_nRowHeight = std::max(1, rowHeight);
    updateScrollBars(false);
    if (m_hWnd) Invalidate();
}

// Counts one grid line per cell: 16 columns of width 12 with lines of width 1 make 16 * 13 = 208.
SIZE CDrawGrid::GetTotalSize() const {
    return SIZE{m_nColumns * (m_nColumnWidth + m_nLineWidth), m_nRows * (m_nRowHeight + m_nLineWidth)};
}

// Counts whole rows: a height of 100 with rows of 20 gives 100 / 21 = 4. The painting adds one
// more for the row that is cut off.
int CDrawGrid::VisibleRows() const { return m_nClientHeight / (m_nRowHeight + 1); }
int CDrawGrid::VisibleColumns() const { return m_nClientWidth / (m_nColumnWidth + 1); }

// Returns the column in x and the row in y, or 0, 0 where there is no cell; callers test x for 0.
// With row 3 on top and rows of 20, y = 45 gives 3 + 45 / 21 = row 5.
POINT CDrawGrid::CellAt(POINT client) const {
    if (client.x < 0 || client.y < 0 || client.x >= m_nClientWidth || client.y >= m_nClientHeight) return POINT{0, 0};
    const int row = m_nFirstRow + client.y / (m_nRowHeight + 1);
    const int column = m_nFirstColumn + client.x / (m_nColumnWidth + 1);
    if (row > m_nRows || column > m_nColumns) return POINT{0, 0};
    return POINT{column, row};
}

// Relative to the first visible cell, so cells scrolled off to the left or top get negative
// coordinates. The grid line lies just outside the rectangle, at its right and bottom edge.
RECT CDrawGrid::cellRect(int row, int column) const {
    const int x = (column - m_nFirstColumn) * (m_nColumnWidth + m_nLineWidth);
    const int y = (row - m_nFirstRow) * (m_nRowHeight + m_nLineWidth);
    return RECT{x, y, x + m_nColumnWidth, y + m_nRowHeight};
}

void CDrawGrid::invalidateCell(int row, int column) {
    if (!m_hWnd) return;
    const RECT rect = cellRect(row, column);
    ::InvalidateRect(m_hWnd, &rect, FALSE);
}

// An empty grid has no current value to read, so nothing is reported then.
void CDrawGrid::showCode() {
    if (m_pOwner && !m_values.empty()) m_pOwner->ShowCode(GetCurrentValue());
}

// ---- scrolling -----------------------------------------------------------------

int CDrawGrid::clampFirst(int first, int count, int visible) const {
    // The last allowed start still fills the view: 16 rows with 10 visible allow at most 16 - 10 +
    // 1 = 7. When everything fits, the result is 1.
    return std::max(1, std::min(first, std::max(1, count - visible + 1)));
}

// Works on the row or the column position through one reference, so both directions share the same
// limits. Codes not listed, such as the end of scrolling, leave without a repaint.
void CDrawGrid::Scroll(int bar, int code, int position) {
    const bool vertical = bar == SB_VERT;
    int& first = vertical ? m_nFirstRow : m_nFirstColumn;
    const int count = vertical ? m_nRows : m_nColumns;
    const int visible = std::max(1, vertical ? VisibleRows() : VisibleColumns());
    switch (code) {
    case SB_LINEUP:
        if (first > 1) --first;
        break;
    case SB_LINEDOWN:
        // Stops once the last row or column is fully in view: with 16 rows and 10 visible, a start
        // of 7 is not raised.
        if (first + visible - 1 < count) ++first;
        break;
    case SB_PAGEUP: first = clampFirst(first - kPageStep, count, visible); break;
    case SB_PAGEDOWN: first = clampFirst(first + kPageStep, count, visible); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: first = clampFirst(position, count, visible); break;
    default: return;
    }
    if (HWND scrollBar = vertical ? m_vbar : m_hbar) ::SendMessage(scrollBar, SBM_SETPOS, first, TRUE);
    if (m_hWnd) Invalidate();
}

// The client size kept here excludes the strips of the bars flagged as shown, so the flags must be
// up to date before the call.
void CDrawGrid::resizeClient() {
    if (!m_hWnd) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    m_nClientWidth = client.right - client.left - (m_bVerticalBar ? kScrollBarSize : 0);
    m_nClientHeight = client.bottom - client.top - (m_bHorizontalBar ? kScrollBarSize : 0);
}

void CDrawGrid::updateScrollBars(bool resetPositions) {
    if (resetPositions) m_nFirstRow = m_nFirstColumn = 1;
    // Twice: a bar shown in one direction takes room from the other.
    for (int pass = 0; pass < 2; ++pass) {
        m_bVerticalBar = m_bHorizontalBar = false;
        resizeClient();
        const SIZE total = GetTotalSize();
        m_bVerticalBar = total.cy > m_nClientHeight;
        m_bHorizontalBar = total.cx > m_nClientWidth;
        // Example: cells of 95 x 120 in a window of 100 x 100. Without bars just the height is too
        // large; the vertical bar then leaves 84 in width, so 95 no longer fits and the horizontal
        // bar is needed too.
        resizeClient();
        m_bVerticalBar = total.cy > m_nClientHeight;
        m_bHorizontalBar = total.cx > m_nClientWidth;
    }
    resizeClient();
    // The clamping follows the last resizeClient, because the number of visible cells depends on
    // the final client size.
    m_nFirstRow = clampFirst(m_nFirstRow, m_nRows, std::max(1, VisibleRows()));
    m_nFirstColumn = clampFirst(m_nFirstColumn, m_nColumns, std::max(1, VisibleColumns()));
    placeScrollBars();
}

// Uses the client size that resizeClient worked out, so that has to run first. The range is 1 to
// the number of rows or columns, which makes a bar's position the first visible cell itself.
void CDrawGrid::placeScrollBars() {
    if (!m_hWnd) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The bars are created after the grid window, so a WM_SIZE sent during its creation may find
    // none yet.
    if (m_vbar) {
        ::MoveWindow(m_vbar, client.right - kScrollBarSize, 0, kScrollBarSize, m_nClientHeight, TRUE);
        ::SendMessage(m_vbar, SBM_SETRANGE, 1, std::max(1, m_nRows));
        ::SendMessage(m_vbar, SBM_SETPOS, m_nFirstRow, TRUE);
        ::ShowWindow(m_vbar, m_bVerticalBar ? SW_SHOW : SW_HIDE);
    }
    if (m_hbar) {
        ::MoveWindow(m_hbar, 0, client.bottom - kScrollBarSize, m_nClientWidth, kScrollBarSize, TRUE);
        ::SendMessage(m_hbar, SBM_SETRANGE, 1, std::max(1, m_nColumns));
        ::SendMessage(m_hbar, SBM_SETPOS, m_nFirstColumn, TRUE);
        ::ShowWindow(m_hbar, m_bHorizontalBar ? SW_SHOW : SW_HIDE);
    }
}

// ---- painting ------------------------------------------------------------------

void CDrawGrid::DrawCharacter(HDC dc, UINT value, bool enabled, const RECT& target) const {
    // Draws at the font's own cell size in a memory bitmap and stretches the result into the
    // target, so zooming enlarges the pixels and needs no second font.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, m_fontCell.cx, m_fontCell.cy);
    HGDIOBJ oldBitmap = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
    const RECT cell{0, 0, m_fontCell.cx, m_fontCell.cy};
    FillSolid(memory, cell, RGB(255, 255, 255));
    HGDIOBJ oldFont = m_hFont ? SelectObject(memory, reinterpret_cast<HGDIOBJ>(m_hFont)) : nullptr;
    SetTextColor(memory, enabled ? m_enabledText : m_disabledText);
    SetBkColor(memory, RGB(255, 255, 255));
    SetBkMode(memory, OPAQUE);
    const char character = static_cast<char>(value & 0xFF);
    ExtTextOut(memory, 0, 0, ETO_CLIPPED | ETO_OPAQUE, &cell, &character, 1, nullptr);
    StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, memory, 0, 0,
               m_fontCell.cx, m_fontCell.cy, SRCCOPY);
    if (oldFont) SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    DeleteDC(memory);
}

// The layers build on each other: background, character, then the line feed mark that covers the
// character, and last the focus frame, which would otherwise be painted over.
void CDrawGrid::paintCell(HDC dc, int row, int column, const RECT& rect) const {
    FillSolid(dc, rect, m_background);
    const std::size_t index = static_cast<std::size_t>(CellIndex(row, column));
    const UINT value = m_values[index];
    // The inset of 2 on each side matches the 4 that LayOut adds to the character size: a
    // character 8 wide gets a cell of 12 and an inner width of 8, so it appears unscaled at the
    // first zoom step.
    const RECT inner{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
    if (inner.right > inner.left && inner.bottom > inner.top) DrawCharacter(dc, value, m_enabled[index] != 0, inner);
    if (m_bMarkLineFeeds && (value == kLineFeed || value == kCarriageReturn)) {
        FillSolid(dc, rect, m_lineFeed);
        Line(dc, rect.left, rect.top, rect.right, rect.bottom);
        Line(dc, rect.right, rect.top, rect.left, rect.bottom);
    }
    if (row == m_nCurRow && column == m_nCurColumn) {
        const RECT focus{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        // DrawFocusRect inverts pixels, and a second call on the same spot would remove the frame.
        // Filling the cell first gives it a fresh background.
        DrawFocusRect(dc, &focus);
    }
}

void CDrawGrid::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    if (!dc) return;
    const RECT area{0, 0, m_nClientWidth, m_nClientHeight};
    FillSolid(dc, area, RGB(255, 255, 255));
    // One row beyond the whole ones is included so that a partly visible row gets painted: from
    // row 1 with 4 whole rows, the last is 5, limited to the rows that exist.
    const int lastRow = std::min(m_nRows, m_nFirstRow + VisibleRows());
    const int lastColumn = std::min(m_nColumns, m_nFirstColumn + VisibleColumns());
    // Ends the lines at the last cell when the grid is smaller than the window.
    const int right = std::min<int>(m_nClientWidth, (lastColumn - m_nFirstColumn + 1) * (m_nColumnWidth + 1));
    const int bottom = std::min<int>(m_nClientHeight, (lastRow - m_nFirstRow + 1) * (m_nRowHeight + 1));
    if (m_bGridLines) {
        HPEN pen = CreatePen(PS_SOLID, m_nLineWidth, m_gridLine);
        HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
        for (int column = m_nFirstColumn; column <= lastColumn; ++column) {
            const int x = cellRect(1, column).right;
            Line(dc, x, 0, x, bottom);
        }
        for (int row = m_nFirstRow; row <= lastRow; ++row) {
            const int y = cellRect(row, 1).bottom;
            Line(dc, 0, y, right, y);
        }
        SelectObject(dc, oldPen);
        DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
    }
    for (int row = m_nFirstRow; row <= lastRow; ++row)
        for (int column = m_nFirstColumn; column <= lastColumn; ++column) {
            const RECT rect = cellRect(row, column);
            RECT overlap{};
            // Skips cells outside the invalid area, so a change of selection redraws little more
            // than the two cells it touches.
            if (IntersectRect(&overlap, &rect, &ps.rcPaint)) paintCell(dc, row, column, rect);
        }
    EndPaint(m_hWnd, &ps);
}

// ---- the mouse -----------------------------------------------------------------

void CDrawGrid::onButtonDown(POINT point) {
    // Selects the cell and starts the delay for the magnifier. A click outside the cells or on one
    // that can't be picked changes neither selection nor focus.
    const POINT cell = CellAt(point);
    if (cell.x == 0 || !IsCellPickable(cell.y, cell.x)) return;
    ::SetFocus(m_hWnd);
    SetCurrentCell(cell.y, cell.x);
    ::SetTimer(m_hWnd, kMagnifierTimer, kMagnifierDelay, nullptr);
    m_bButtonHeld = true;
}

// The first click of the pair has already selected the cell through onButtonDown; here the point
// is converted to the dialog's coordinates and passed on.
void CDrawGrid::onDoubleClick(POINT point) {
    const POINT cell = CellAt(point);
    if (cell.x == 0 || !IsCellPickable(cell.y, cell.x) || !m_pOwner) return;
    POINT dialogPoint = point;
    ::ClientToScreen(m_hWnd, &dialogPoint);
    ::ScreenToClient(m_pOwner->GetSafeHwnd(), &dialogPoint);
    m_pOwner->OnGridDoubleClick(dialogPoint);
}

void CDrawGrid::onMagnifierTimer() {
    ::KillTimer(m_hWnd, kMagnifierTimer);
    // If the button was released during the delay, it was a plain click and no drag begins.
    if (!m_bButtonHeld) return;
    closeMagnifier();
    const RECT cell = cellRect(m_nCurRow, m_nCurColumn);
    POINT centre{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    ::ClientToScreen(m_hWnd, &centre);
    // A cell centre at 200, 100 gives a popup from 185, 75 to 215, 125 and a shadow from 190, 80
    // to 220, 130.
    const RECT popup{centre.x - kMagnifierWidth / 2, centre.y - kMagnifierHeight / 2,
                     centre.x + kMagnifierWidth / 2, centre.y + kMagnifierHeight / 2};
    const RECT shadow{popup.left + kShadowOffset, popup.top + kShadowOffset, popup.right + kShadowOffset,
                      popup.bottom + kShadowOffset};
    // The shadow is created first so that the magnifier, created after it, lies on top.
    m_pShadow = std::make_unique<CWnd>();
    m_pShadow->CreateEx(0, PickerClass(), "", WS_POPUP | WS_VISIBLE | WS_BORDER, shadow, this, 0);
    m_pMagnifier = std::make_unique<CCharWnd>(m_hFont, GetCurrentValue(), m_fontCell);
    m_pMagnifier->CreatePopup(popup, this);
    // Returns when the drag has ended, so the magnifier stays on screen for the whole drag and is
    // closed afterwards.
    dragCurrentCharacter();
    closeMagnifier();
}

void CDrawGrid::dragCurrentCharacter() {
    // Dragged text is typed text: the keyboard translation applies to it.
    std::string text(1, static_cast<char>(GetCurrentValue() & 0xFF));
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    if (host.KeyboardTranslationOn()) {
        const std::string translated = host.TranslateKbdText(0, text);
        // A translation of another length is dropped, because the block below has room for one
        // character and its terminator.
        if (translated.size() == 1) text = translated;
    }
    // Zero-initialised, so the second byte is already the terminator that CF_TEXT requires.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2);
    if (!block) return;
    if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
        bytes[0] = text[0];
        GlobalUnlock(block);
    }
    COleDataSource source;
    // The data source takes over the block here, which is why it isn't freed afterwards.
    source.CacheGlobalData(CF_TEXT, block);
    source.DoDragDrop(DROPEFFECT_COPY);
    // The drag loop consumes the release of the button, so WM_LBUTTONUP can't be relied on to
    // clear the flag.
    m_bButtonHeld = false;
}

// Can be called with nothing open; the timer, the destructor and WM_DESTROY all use it. Each
// window is destroyed before its object is released.
void CDrawGrid::closeMagnifier() {
    if (m_pMagnifier && m_pMagnifier->GetSafeHwnd()) m_pMagnifier->DestroyWindow();
    m_pMagnifier.reset();
    if (m_pShadow && m_pShadow->GetSafeHwnd()) m_pShadow->DestroyWindow();
    m_pShadow.reset();
}

LRESULT CDrawGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: onButtonDown(PointOf(lParam)); return 0;
    case WM_LBUTTONUP: m_bButtonHeld = false; return 0;
    case WM_LBUTTONDBLCLK: onDoubleClick(PointOf(lParam)); return 0;
    case WM_TIMER:
        if (wParam == kMagnifierTimer) {
            onMagnifierTimer();
            return 0;
        }
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The thumb position travels in the high word of wParam and is therefore limited to 16
        // bits.
        Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_SIZE:
        updateScrollBars(false);
        Invalidate();
        break;
    case WM_DESTROY:
        ::KillTimer(m_hWnd, kMagnifierTimer);
        closeMagnifier();
        break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- the dialog ----------------------------------------------------------------

CSpecialCharacters::CSpecialCharacters(PageEditHost* document, CWnd* parent)
    : CDialog(IDD_SPECIAL_CHARACTERS, parent), m_pDoc(document) {}

CSpecialCharacters::~CSpecialCharacters() {
    detach();
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CSpecialCharacters::Create() { return CDialog::Create(IDD_SPECIAL_CHARACTERS, m_pParentWnd); }

// Clears the flag so that the observer is removed once, although both WM_DESTROY and the
// destructor come through here.
void CSpecialCharacters::detach() {
    if (m_bObserving && m_pDoc) m_pDoc->RemoveModelObserver(this);
    m_bObserving = false;
}

// The order matters: the grid must exist before LayOut measures it, and centring needs the window
// size that LayOut leaves behind.
BOOL CSpecialCharacters::OnInitDialog() {
    CDialog::OnInitDialog();
    char title[128] = {};
    if (AfxLoadString(IDS_SPECIAL_CHARACTERS_TITLE, title, sizeof title)) SetWindowText(title);
    // A placeholder control marks the grid's position in the dialog template; it is hidden and its
    // rectangle, converted to client coordinates, goes to the grid.
    if (CWnd* place = GetDlgItem(IDC_SPECIAL_CHAR_PLACE)) {
        CRect rect;
        place->GetWindowRect(&rect);
        ScreenToClient(&rect);
        place->ShowWindow(SW_HIDE);
        m_grid.CreateGrid(rect, this, IDC_SPECIAL_CHAR_GRID);
    }
    if (HWND spin = ::GetDlgItem(m_hWnd, IDC_SPECIAL_CHAR_ZOOM)) {
        ::SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, IDC_SPECIAL_CHAR_ZOOM_VALUE)), 0);
        ::SendMessage(spin, UDM_SETPOS, 0, 1);
    }
    LayOut();
    centre();
    if (m_pDoc) {
        m_pDoc->AddModelObserver(this);
        m_bObserving = true;
    }
    return TRUE;
}

// A window 400 wide on a screen of 1920 starts at 760. One larger than the screen starts at 0, so
// its title bar stays within reach.
void CSpecialCharacters::centre() {
    CRect window;
    GetWindowRect(&window);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - window.Width()) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - window.Height()) / 2;
    ::SetWindowPos(m_hWnd, HWND_TOP, std::max(0, x), std::max(0, y), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// GetWindowRect answers in screen coordinates while MoveWindow on a child expects the parent's,
// hence the conversion. A control missing from the dialog is skipped.
void CSpecialCharacters::moveControl(int id, int dx, int dy) {
    CWnd* control = GetDlgItem(id);
    if (!control) return;
    CRect rect;
    control->GetWindowRect(&rect);
    ScreenToClient(&rect);
    control->MoveWindow(rect.left + dx, rect.top + dy, rect.Width(), rect.Height());
}

// Runs at start and again after a font change. It rebuilds the grid, so the selection and the zoom
// go back to their initial state.
void CSpecialCharacters::LayOut() {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const int width = std::max(1, panel.CharWidth()), height = std::max(1, panel.CharHeight());
    m_grid.Init(kRows, kColumns, height + 4, width + 4, this, draw::CurrentPanelFont(), SIZE{width, height});
    m_grid.DisableValue(0);
    m_grid.DisableValue(255);
    m_grid.SetMarkLineFeeds(false);
    if (!m_grid.GetSafeHwnd()) return;
    // The grid window takes its whole size; what lies right of and below
    // it moves by the growth, and the window grows with it.
    CRect place;
    m_grid.GetWindowRect(&place);
    ScreenToClient(&place);
    const SIZE total = m_grid.GetTotalSize();
    // The growth is measured against the present size and may be negative for a smaller font. A
    // grid now 100 wide whose cells need 208 gives dx = 208 + 6 - 100 = 114.
    const int dx = total.cx + kGridFrame - place.Width(), dy = total.cy + kGridFrame - place.Height();
    m_grid.MoveWindow(place.left, place.top, total.cx + kGridFrame, total.cy + kGridFrame);
    for (int id : {IDC_SPECIAL_CHAR_INSERT, IDC_SPECIAL_CHAR_CLOSE, kHelpButton}) moveControl(id, dx, dy);
    for (int id : {IDC_SPECIAL_CHAR_CODE_LABEL, IDC_SPECIAL_CHAR_CODE, IDC_SPECIAL_CHAR_SIZE_LABEL,
                   IDC_SPECIAL_CHAR_ZOOM_VALUE, IDC_SPECIAL_CHAR_ZOOM})
        moveControl(id, 0, dy);
    CRect window;
    GetWindowRect(&window);
    MoveWindow(window.left, window.top, window.Width() + dx, window.Height() + dy);
    m_grid.SetCellSize(width + 4, height + 4);
    if (HWND spin = ::GetDlgItem(m_hWnd, IDC_SPECIAL_CHAR_ZOOM)) {
        ::SendMessage(spin, UDM_SETRANGE32, 1, 4);
        ::SendMessage(spin, UDM_SETPOS32, 0, 1);
    }
}

// Starts from the basic cell size on each call, so rounding doesn't build up over repeated
// zooming. A character of 8 x 16 gives cells of 12 x 20 at position 1, then 18 x 30, 27 x 45 and
// 40 x 67.
void CSpecialCharacters::Zoom(int position) {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    int rowHeight = std::max(1, panel.CharHeight()) + 4, columnWidth = std::max(1, panel.CharWidth()) + 4;
    for (int step = 1; step < position; ++step) {
        rowHeight = rowHeight * 3 / 2;
        columnWidth = columnWidth * 3 / 2;
    }
    m_grid.SetCellSize(columnWidth, rowHeight);
}

void CSpecialCharacters::ShowCode(UINT value) {
    if (GetSafeHwnd()) SetDlgItemInt(IDC_SPECIAL_CHAR_CODE, value & 0xFF, FALSE);
}

void CSpecialCharacters::InsertCurrent() {
    // The cell holds a panel code: it reaches the text as it is.
    if (!m_pTarget || !m_grid.IsCellPickable(m_grid.GetCurrentRow(), m_grid.GetCurrentColumn())) return;
    m_pTarget->InsertCharacters(std::string(1, static_cast<char>(m_grid.GetCurrentValue() & 0xFF)));
}

// Checks the point against the grid's rectangle, both in dialog client coordinates, before
// inserting.
void CSpecialCharacters::OnGridDoubleClick(POINT dialogPoint) {
    if (!m_grid.GetSafeHwnd()) return;
    CRect grid;
    m_grid.GetWindowRect(&grid);
    ScreenToClient(&grid);
    if (grid.PtInRect(dialogPoint)) InsertCurrent();
}

void CSpecialCharacters::showHelp() {
    if (CWnd* main = AfxGetMainWnd()) main->WinHelp(kHelpContext);
}

BOOL CSpecialCharacters::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_SPECIAL_CHAR_INSERT: InsertCurrent(); return TRUE;
    case IDC_SPECIAL_CHAR_CLOSE: DestroyWindow(); return TRUE;
    case kHelpButton: showHelp(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CSpecialCharacters::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_SPECIAL_CHAR_ZOOM && header->code == UDN_DELTAPOS) {
        const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
        // The notice comes before the control changes, so the new position is the old one plus the
        // step: 4 + 1 = 5 is held at 4. The result 0 lets the change go ahead.
        const int position = std::clamp(change->iPos + change->iDelta, 1, 4);
        Zoom(position);
        if (result) *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

LRESULT CSpecialCharacters::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HELP) {
        showHelp();
        return TRUE;
    }
    // Stops observing while the window is going down, so the document no longer notifies a dialog
    // without a window.
    if (message == WM_DESTROY) detach();
    return CDialog::WindowProc(message, wParam, lParam);
}

void CSpecialCharacters::OnUpdate(void*, MvcCommand* message) {
    if (!message || !GetSafeHwnd()) return;
    if (message->GetTypeID() == PAVCMD_CHANGE_FONT) LayOut();
    else if (message->GetTypeID() == PAVCMD_PROJECT_UNLOAD) DestroyWindow();
}

// ---- the program's picker ------------------------------------------------------

namespace text {

// Keeps functions instead of pointers, so document and main window are looked up when a dialog is
// created.
SpecialCharactersPicker::SpecialCharactersPicker(std::function<PageEditHost*()> document,
                                                 std::function<CWnd*()> mainWindow)
    : m_document(std::move(document)), m_mainWindow(std::move(mainWindow)) {}

SpecialCharactersPicker::~SpecialCharactersPicker() {
    // Clears the global entry just when it still refers to this object; another picker may have
    // taken its place.
    if (controls::CurrentSpecialCharacterPicker() == this) controls::SetCurrentSpecialCharacterPicker(nullptr);
}

// Closing the dialog destroys its window but not the object, so the handle decides whether it is
// usable.
CSpecialCharacters* SpecialCharactersPicker::Window() const {
    return m_window && m_window->GetSafeHwnd() ? m_window.get() : nullptr;
}

// Without an open window the target is not remembered; ShowFor has to pass it again.
void SpecialCharactersPicker::SetTarget(ICharInsertTarget* target) {
    if (CSpecialCharacters* window = Window()) window->SetInsertTarget(target);
}

void SpecialCharactersPicker::ShowFor(ICharInsertTarget* target) {
    if (!Window()) {
        // Releases the object left from a closed dialog before a new one is made. If Create fails
        // below, the new object is dropped and the picker stays empty.
        m_window.reset();
        PageEditHost* document = m_document ? m_document() : nullptr;
        CWnd* parent = m_mainWindow ? m_mainWindow() : nullptr;
        auto window = std::make_unique<CSpecialCharacters>(document, parent);
        if (!window->Create()) return;
        m_window = std::move(window);
    }
    m_window->SetInsertTarget(target);
    ::SetWindowPos(m_window->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

}  // namespace text
