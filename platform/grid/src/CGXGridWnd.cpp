/*
 * Stores a grid's cells in maps keyed by row and column, and paints, edits, sorts, copies and
 * prints them. WindowProc turns mouse, key and focus messages into hit tests and moves of the
 * current cell; typed text waits in m_editText until StoreCurrentCell validates it and
 * StoreValueRowCol writes it with an undo command. Painting, sorting and copying read cells
 * through GetStyleRowCol. Rows below m_nHeaderRows are headers and column 0 is the row header, so
 * data starts at row m_nHeaderRows and column 1, and a current cell of 0, 0 means none.
 * CGXComboBox opens a list box on a cell and writes the choice back through StoreValueRowCol.
 */
#include "grid/CGXGridWnd.h"

#include <QWidget>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <mutex>
#include <numeric>
#include <utility>

#include "win32/memory.h"
#include "win32ui/clipboard.h"
#include "win32ui/application.h"
#include "win32ui/imm.h"
#include "win32ui/print.h"

IMPLEMENT_DYNCREATE(CGXGridWnd, CWnd)
IMPLEMENT_DYNAMIC(CGXSetStyleRangeCmd, CGXCommand)

namespace {

constexpr int kRowHeaderWidth = 14;
constexpr int kDefaultColWidth = 80;

// Numbers sort by value and before texts, texts byte by byte; an empty
// cell is a text. Numbers first keeps the order strict when a column mixes
// both.
bool lessValue(const CString& a, const CString& b) {
    // The whole text must be consumed to count as a number: "12" does, while "12a" stops early and
    // " 12" fails on the blank, so both sort as texts.
    const auto number = [](const CString& text, double& value) {
        const char* end = text.GetString() + text.GetLength();
        const auto [stop, error] = std::from_chars(text.GetString(), end, value);
        return !text.IsEmpty() && error == std::errc() && stop == end;
    };
    double x = 0, y = 0;
    const bool numberA = number(a, x);
    const bool numberB = number(b, y);
    // When just one side is a number, a is less exactly if it is that side. So "9" comes before
    // "10" by value, and both come before "1a".
    if (numberA != numberB) return numberA;
    if (numberA) return x < y;
    return a.Compare(b) < 0;
}

}  // namespace

void GXInit(DWORD, HINSTANCE, LPCSTR) { CGXGridWnd::RegisterGridClass(); }

void CGXGridWnd::RegisterGridClass() {
    // The once flag makes repeated calls, also from several threads, register the class a single
    // time.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASS windowClass{};
        // Dialog templates of any module name the class.
        windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS;
        windowClass.lpfnWndProc = ::DefWindowProc;
        windowClass.lpszClassName = GX_GRID_CLASS;
        windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        ::RegisterClass(&windowClass);
    });
}

CGXGridWnd::CGXGridWnd() = default;

CGXGridWnd::~CGXGridWnd() = default;

void CGXGridWnd::Initialize() {
    m_cells.clear();
    m_spans.clear();
    m_rowData.clear();
    m_nSelectedRow = 0;
}

// The count is also the highest row number: with one header row, a count of 5 leaves data rows 1
// to 5 and drops cells from row 6 on. The row data pointers of dropped rows are forgotten, not
// freed.
BOOL CGXGridWnd::SetRowCount(ROWCOL rows) {
    for (auto it = m_cells.begin(); it != m_cells.end();) it = it->first.first > rows ? m_cells.erase(it) : std::next(it);
    std::erase_if(m_rowData, [rows](const auto& entry) { return entry.first > rows; });
    m_nRows = rows;
    if (m_nSelectedRow > rows) m_nSelectedRow = 0;
    UpdateScrollbars();
    if (m_hWnd != nullptr) Invalidate();
    return TRUE;
}

BOOL CGXGridWnd::SetColCount(ROWCOL cols) {
    for (auto it = m_cells.begin(); it != m_cells.end();) it = it->first.second > cols ? m_cells.erase(it) : std::next(it);
    m_nCols = cols;
    // One slot more than cols, because column 0 has a flag too. HideCols indexes m_hidden up to
    // m_nCols without a further check and depends on this size.
    m_hidden.resize(cols + 1, false);
    UpdateScrollbars();
    if (m_hWnd != nullptr) Invalidate();
    return TRUE;
}

// The first argument is ignored. At least one header row is kept, so row 0 is not a data row and 0
// can stand for "none" in m_nSelectedRow and m_nPressedButtonRow.
void CGXGridWnd::SetFrozenRows(ROWCOL, ROWCOL headerRows) {
    m_nHeaderRows = std::max<ROWCOL>(headerRows, 1);
    m_nTopRow = m_nHeaderRows;
    UpdateScrollbars();
}

// Creates an empty style when the cell has none, so callers check the row and column against the
// counts first.
CGXStyle& CGXGridWnd::cell(ROWCOL row, ROWCOL col) { return m_cells[{row, col}]; }

// Writes the value alone, with no validation and no undo entry; StoreValueRowCol adds the undo
// entry. The cell is not marked in m_ownStyle, so a column's base style still governs its look.
BOOL CGXGridWnd::SetValueRange(ROWCOL row, ROWCOL col, const CString& value) {
    if (row > m_nRows || col > m_nCols) return FALSE;
    cell(row, col).value = value;
    if (m_hWnd != nullptr) Invalidate();
    return TRUE;
}

CString CGXGridWnd::GetValueRowCol(ROWCOL row, ROWCOL col) {
    CGXStyle style;
    GetStyleRowCol(row, col, style);
    return style.value;
}

BOOL CGXGridWnd::SetStyleRange(ROWCOL row, ROWCOL col, const CGXStyle& style) {
    if (row > m_nRows || col > m_nCols) return FALSE;
    cell(row, col) = style;
    m_ownStyle[{row, col}] = true;
    if (m_hWnd != nullptr) Invalidate();
    return TRUE;
}

// Resolves a cell in order: a style set by SetStyleRange, then the column's base style with the
// cell's value laid over it, then whatever the cell holds. A cell with only "7" in a column with a
// base style thus yields the base style with value "7". Header rows skip the base style. On FALSE
// the style has still been set, to a default one.
BOOL CGXGridWnd::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) {
    auto found = m_cells.find({row, col});
    const CGXStyle* base = row >= m_nHeaderRows ? GetColBaseStyle(col) : nullptr;
    if (base != nullptr && !m_ownStyle.count({row, col})) {
        style = *base;
        if (found != m_cells.end()) style.value = found->second.value;
        return TRUE;
    }
    style = found != m_cells.end() ? found->second : CGXStyle();
    return found != m_cells.end();
}

void CGXGridWnd::SetCoveredCellsRowCol(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) {
    // A span is known by its top left cell, so setting it again replaces the old one, and a span
    // of a single cell just removes it.
    std::erase_if(m_spans, [&](const Span& span) { return span.top == top && span.left == left; });
    if (bottom > top || right > left) m_spans.push_back({top, left, bottom, right});
}

BOOL CGXGridWnd::GetCoveredCellsRowCol(ROWCOL row, ROWCOL col, ROWCOL& top, ROWCOL& left, ROWCOL& bottom,
                                       ROWCOL& right) const {
    for (const Span& span : m_spans) {
        if (row >= span.top && row <= span.bottom && col >= span.left && col <= span.right) {
            top = span.top, left = span.left, bottom = span.bottom, right = span.right;
            return TRUE;
        }
    }
    return FALSE;
}

void CGXGridWnd::HideCols(ROWCOL from, ROWCOL to, BOOL hide) {
    for (ROWCOL col = from; col <= to && col <= m_nCols; ++col) m_hidden[col] = hide != FALSE;
    UpdateScrollbars();
    if (m_hWnd != nullptr) Invalidate();
}

BOOL CGXGridWnd::IsColHidden(ROWCOL col) const { return col < m_hidden.size() && m_hidden[col]; }

void CGXGridWnd::SetColWidth(ROWCOL col, int width) {
    m_widths[col] = std::max(width, 0);
    UpdateScrollbars();
}

int CGXGridWnd::GetColWidth(ROWCOL col) const {
    // Hiding is tested before the stored width, which stays in m_widths, so a column shown again
    // gets back the width it had.
    if (IsColHidden(col)) return 0;
    auto found = m_widths.find(col);
    if (found != m_widths.end()) return found->second;
    return col == 0 ? kRowHeaderWidth : kDefaultColWidth;
}

void CGXGridWnd::SetRowData(ROWCOL row, void* data) { m_rowData[row] = data; }

void* CGXGridWnd::GetRowData(ROWCOL row) const {
    auto found = m_rowData.find(row);
    return found != m_rowData.end() ? found->second : nullptr;
}

void CGXGridWnd::RegisterControl(UINT id, CGXControl* control) {
    // The grid owns the control from here on, and a control registered earlier under the same id
    // is deleted.
    m_controls[id].reset(control);
    // Composed text reaches a window only when it asks for the input method.
    if (control != nullptr && control->WantsInputMethod() && m_hWnd != nullptr)
        if (QWidget* widget = win32::widgetOfWindow(m_hWnd)) widget->setAttribute(Qt::WA_InputMethodEnabled);
}

CGXControl* CGXGridWnd::GetRegisteredControl(UINT id) const {
    auto found = m_controls.find(id);
    return found != m_controls.end() ? found->second.get() : nullptr;
}

void CGXGridWnd::SelectRow(ROWCOL row) {
    m_nSelectedRow = isDataRow(row) ? row : 0;
    if (m_hWnd != nullptr) Invalidate();
}

// Returns source rows in sorted order: element i is the row that belongs at first + i. The keys
// are read once up front, since each read resolves a whole style, and are indexed by row number,
// hence last + 1 slots.
std::vector<ROWCOL> CGXGridWnd::sortedRows(ROWCOL first, ROWCOL last, ROWCOL col, BOOL ascending) {
    std::vector<ROWCOL> order;
    if (last < first) return order;
    order.resize(last - first + 1);
    std::iota(order.begin(), order.end(), first);
    std::vector<CString> keys(last + 1);
    for (ROWCOL row : order) keys[row] = GetValueRowCol(row, col);
    // Descending order swaps the arguments instead of negating the result. That keeps the
    // comparison strict, as the sort requires, and leaves rows with equal keys in their earlier
    // order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](ROWCOL a, ROWCOL b) {
        return ascending ? lessValue(keys[a], keys[b]) : lessValue(keys[b], keys[a]);
    });
    return order;
}

void CGXGridWnd::SortRows(ROWCOL col, BOOL ascending) {
    if (m_nRows < m_nHeaderRows) return;
    // Text being typed belongs to its row, which is about to move.
    if (!StoreCurrentCell()) return;
    // With one header row and the values 3, 1, 2 in rows 1 to 3, ascending order is 2, 3, 1: row 1
    // receives what row 2 held, row 2 what row 3 held.
    const std::vector<ROWCOL> order = sortedRows(m_nHeaderRows, m_nRows, col, ascending);
    // The result is built in new maps because source and target rows overlap; moving cells in
    // place would overwrite rows still to be read.
    std::map<std::pair<ROWCOL, ROWCOL>, CGXStyle> cells;
    std::map<ROWCOL, void*> data;
    ROWCOL selected = 0;
    ROWCOL current = m_nCurRow;
    for (auto& [key, style] : m_cells)
        if (!isDataRow(key.first)) cells[key] = style;
    for (ROWCOL target = m_nHeaderRows; target <= m_nRows; ++target) {
        const ROWCOL source = order[target - m_nHeaderRows];
        for (ROWCOL col2 = 0; col2 <= m_nCols; ++col2) {
            auto found = m_cells.find({source, col2});
            if (found != m_cells.end()) cells[{target, col2}] = found->second;
        }
        if (auto found = m_rowData.find(source); found != m_rowData.end()) data[target] = found->second;
        // The selected row and the current cell follow their contents to the new place. A current
        // row of 0 matches no source and stays 0.
        if (source == m_nSelectedRow) selected = target;
        if (source == m_nCurRow) current = target;
    }
    for (auto& [row, value] : m_rowData)
        if (!isDataRow(row)) data[row] = value;
    m_cells = std::move(cells);
    m_rowData = std::move(data);
    m_nSelectedRow = selected;
    m_nCurRow = current;
    m_nSortCol = col;
    m_bSortAscending = ascending;
    if (m_hWnd != nullptr) Invalidate();
}

// Scrolls no further than needed. With top row 5 and ten whole rows, rows 5 to 14 are shown, so
// asking for row 20 makes the top row 20 - 10 + 1 = 11. Without a window the client area is empty
// and one visible row is assumed.
BOOL CGXGridWnd::ScrollCellInView(ROWCOL row, ROWCOL col) {
    if (!isDataRow(row)) return FALSE;
    CRect client;
    if (m_hWnd != nullptr) GetClientRect(&client);
    const int height = GetZoomedRowHeight();
    const int visibleRows = std::max(1, (client.Height() - static_cast<int>(m_nHeaderRows) * height) / height);
    if (row < m_nTopRow) m_nTopRow = row;
    else if (row >= m_nTopRow + static_cast<ROWCOL>(visibleRows)) m_nTopRow = row - static_cast<ROWCOL>(visibleRows) + 1;
    if (col >= 1 && col <= m_nCols) {
        if (col < m_nLeftCol) m_nLeftCol = col;
        // This is the leftmost starting column from which col still fits beside the row header. If
        // the view starts further left, col would be cut off at the right, so the view moves
        // there.
        const ROWCOL first = leftColumnShowing(col, client.Width() - GetZoomedColWidth(0));
        if (first > m_nLeftCol) m_nLeftCol = first;
    }
    if (m_hWnd != nullptr) {
        UpdateScrollbars();
        Invalidate();
    }
    return TRUE;
}

// Gives client coordinates at the current zoom and scroll position, or an empty rectangle for a
// cell that is hidden, outside the grid, or scrolled off to the left or top. With one header row,
// a row height of 20 and top row 5, row 7 starts at (1 + 7 - 5) * 20 = 60. Cells past the right or
// bottom edge are not clipped.
CRect CGXGridWnd::CalcRectFromRowCol(ROWCOL row, ROWCOL col) const {
    if (IsColHidden(col) || row > m_nRows || col > m_nCols || (col != 0 && col < m_nLeftCol)) return CRect(0, 0, 0, 0);
    int left = col == 0 ? 0 : GetZoomedColWidth(0);
    for (ROWCOL c = std::max<ROWCOL>(m_nLeftCol, 1); c < col; ++c) left += GetZoomedColWidth(c);
    const int height = GetZoomedRowHeight();
    int top = 0;
    if (row < m_nHeaderRows)
        top = static_cast<int>(row) * height;
    else if (row >= m_nTopRow)
        top = static_cast<int>(m_nHeaderRows + (row - m_nTopRow)) * height;
    else
        return CRect(0, 0, 0, 0);
    return CRect(left, top, left + GetZoomedColWidth(col), top + height);
}

BOOL CGXGridWnd::HitTest(POINT point, ROWCOL& row, ROWCOL& col) const {
    if (point.x < 0 || point.y < 0) return FALSE;
    const ROWCOL line = static_cast<ROWCOL>(point.y / GetZoomedRowHeight());
    row = line < m_nHeaderRows ? line : m_nTopRow + (line - m_nHeaderRows);
    if (row > m_nRows) return FALSE;
    int left = 0;
    // Goes from the row header straight to the left column, because the columns between are
    // scrolled off. Hidden columns have width 0 and cannot match.
    for (col = 0; col <= m_nCols; col = col == 0 ? std::max<ROWCOL>(m_nLeftCol, 1) : col + 1) {
        const int width = GetZoomedColWidth(col);
        if (point.x >= left && point.x < left + width) return TRUE;
        left += width;
    }
    return FALSE;
}

BOOL CGXGridWnd::OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT) {
    if (row < m_nHeaderRows) {
        if (col == 0) return FALSE;
        // A click on the column sorted last reverses its direction; another column starts
        // ascending.
        SortRows(col, m_nSortCol == col ? !m_bSortAscending : TRUE);
        return TRUE;
    }
    SelectRow(row);
    if (col > 0) SetCurrentCell(row, col);
    CGXStyle style;
    GetStyleRowCol(row, col, style);
    if (style.enabled && style.control == GX_IDS_CTRL_PUSHBTN) {
        // The press only arms the button. OnPushButton runs on release, in WM_LBUTTONUP, if the
        // pointer is still over the same button. m_pressPoint was set by pressLeft before this
        // call.
        if (PushButtonRect(row, col).PtInRect(m_pressPoint)) m_nPressedButtonRow = row, m_nPressedButtonCol = col;
        return TRUE;
    }
    if (style.enabled && style.control != GX_IDS_CTRL_STATIC)
        if (CGXControl* control = GetRegisteredControl(style.control)) control->OnClickedCell(this, row, col);
    return TRUE;
}

namespace {

// The button sits at the cell's right edge, as wide as the cell is high but at most half the
// cell's width, with one pixel left for the grid lines. A cell 80 wide and 20 high gets a width of
// 20; one only 30 wide gets 15.
CRect buttonOfCell(const CRect& cell) {
    const int side = std::min(cell.Height(), cell.Width() / 2);
    return CRect(cell.right - 1 - side, cell.top, cell.right - 1, cell.bottom - 1);
}

void drawPushButton(HDC dc, CRect button) {
    CDC::FromHandle(dc)->FillSolidRect(&button, GetSysColor(COLOR_BTNFACE));
    ::DrawEdge(dc, &button, EDGE_RAISED, BF_RECT);
    const COLORREF previous = ::SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    ::DrawText(dc, "...", 3, &button, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    ::SetTextColor(dc, previous);
}

}  // namespace

void CGXGridWnd::pressLeft(POINT point, UINT flags) {
    m_pressPoint = point;
    // Drops a button armed by an earlier press whose release did not arrive here.
    m_nPressedButtonRow = 0;
    ROWCOL row = 0, col = 0;
    if (HitTest(point, row, col)) OnLButtonHitRowCol(row, col, flags);
}

CRect CGXGridWnd::PushButtonRect(ROWCOL row, ROWCOL col) const { return buttonOfCell(CalcRectFromRowCol(row, col)); }

// Returns null when the style asks for no font of its own, and the caller then draws with the font
// already selected. A font that is returned must be deleted by the caller.
HFONT CGXGridWnd::CreateCellFont(HDC dc, const CGXStyle& style) const {
    if (style.weight == 0 && style.faceName.IsEmpty() && style.pointSize == 0) return nullptr;
    LOGFONT font{};
    if (::GetObject(::GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) != sizeof font) return nullptr;
    if (style.weight != 0) font.lfWeight = style.weight;
    if (!style.faceName.IsEmpty()) {
        std::strncpy(font.lfFaceName, style.faceName.GetString(), sizeof font.lfFaceName - 1);
        font.lfCharSet = style.charSet;
    }
    // The negative height asks for the height of the characters, and adding 36 rounds before the
    // division by 72. Ten points at 96 dots per inch give (960 + 36) / 72 = 13, so -13, and -26 at
    // a draw zoom of 200.
    if (style.pointSize != 0)
        font.lfHeight = -(style.pointSize * ::GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72 * m_nDrawZoom / 100;
    return ::CreateFontIndirect(&font);
}

void CGXGridWnd::DrawCell(HDC dc, ROWCOL row, ROWCOL col, const CRect& rect) {
    CGXStyle style;
    GetStyleRowCol(row, col, style);
    // Text being typed is shown in place of the stored value, which stays unchanged until the edit
    // is stored.
    if (m_editText && row == m_nCurRow && col == m_nCurCol) style.value = *m_editText;
    const bool header = row < m_nHeaderRows || col == 0;
    CRect inner = rect;
    // Header and shaded cells keep their grey even in a selected row; selection in turn wins over
    // the cell's own colours.
    if (header || style.shaded) {
        CDC::FromHandle(dc)->FillSolidRect(&inner, GetSysColor(COLOR_BTNFACE));
        ::SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    } else if (row == m_nSelectedRow || IsCellSelected(row, col)) {
        DrawInvertCell(dc, row, col, rect);
    } else {
        CDC::FromHandle(dc)->FillSolidRect(&inner, style.interior.value_or(GetSysColor(COLOR_WINDOW)));
        ::SetTextColor(dc, style.textColor.value_or(GetSysColor(COLOR_WINDOWTEXT)));
    }
    ::SetBkMode(dc, TRANSPARENT);
    // A control that returns true has drawn the whole cell and only the grid lines are added. On
    // false the common text drawing below takes over.
    if (!header && style.control != GX_IDS_CTRL_STATIC)
        if (CGXControl* control = GetRegisteredControl(style.control);
            control != nullptr && control->Draw(this, dc, rect, row, col, style)) {
            ::MoveToEx(dc, rect.right - 1, rect.top, nullptr);
            ::LineTo(dc, rect.right - 1, rect.bottom - 1);
            ::LineTo(dc, rect.left - 1, rect.bottom - 1);
            return;
        }
    const bool pushButton = !header && style.control == GX_IDS_CTRL_PUSHBTN;
    CRect text = rect;
    text.left += 3;
    text.right = pushButton ? buttonOfCell(rect).left - 1 : text.right - 3;
    const HFONT weighted = CreateCellFont(dc, style);
    const HGDIOBJ previousFont = weighted ? ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(weighted)) : nullptr;
    ::DrawText(dc, style.value.GetString(), style.value.GetLength(), &text,
               DT_SINGLELINE | DT_VCENTER | (header ? DT_CENTER : DT_LEFT));
    if (weighted) {
        ::SelectObject(dc, previousFont);
        ::DeleteObject(reinterpret_cast<HGDIOBJ>(weighted));
    }
    if (pushButton) drawPushButton(dc, buttonOfCell(rect));
    ::MoveToEx(dc, rect.right - 1, rect.top, nullptr);
    ::LineTo(dc, rect.right - 1, rect.bottom - 1);
    ::LineTo(dc, rect.left - 1, rect.bottom - 1);
}

// Counts one row more than fits whole, so that a row cut by the bottom edge is painted too. A
// client height of 230 with rows of 20 and one header row gives (230 - 20) / 20 = 10, and 11 is
// returned.
ROWCOL CGXGridWnd::GetVisibleRowCount() const {
    CRect client;
    if (m_hWnd != nullptr) GetClientRect(&client);
    const int height = GetZoomedRowHeight();
    const int rows = (client.Height() - static_cast<int>(m_nHeaderRows) * height) / height;
    return static_cast<ROWCOL>(std::max(1, rows + 1));
}

BOOL CGXGridWnd::RemoveRows(ROWCOL first, ROWCOL last) {
    if (first > last || !isDataRow(first) || last > m_nRows) return FALSE;
    const ROWCOL count = last - first + 1;
    // Serves both maps, as both have the row first in their key. Entries inside the range are
    // dropped and later ones move up: removing rows 3 to 4 turns row 6 into row 4.
    auto shiftCells = [&](auto& cells) {
        std::remove_reference_t<decltype(cells)> kept;
        for (auto& [key, value] : cells) {
            if (key.first >= first && key.first <= last) continue;
            auto moved = key;
            if (key.first > last) moved.first -= count;
            kept.emplace(moved, value);
        }
        cells.swap(kept);
    };
    shiftCells(m_cells);
    shiftCells(m_ownStyle);
    std::map<ROWCOL, void*> rowData;
    for (auto& [row, data] : m_rowData)
        if (row < first || row > last) rowData[row > last ? row - count : row] = data;
    m_rowData.swap(rowData);
    m_nRows -= count;
    // A current cell in or below the removed range would now name another row, so it is reset, and
    // an open edit there is discarded without being stored.
    if (m_nCurRow >= first) ResetCurrentCell();
    if (m_nTopRow > std::max<ROWCOL>(m_nRows, m_nHeaderRows)) m_nTopRow = std::max<ROWCOL>(m_nHeaderRows, m_nRows);
    m_selection.Clear();
    UpdateScrollbars();
    if (m_hWnd != nullptr) Invalidate();
    return TRUE;
}

void CGXGridWnd::DrawInvertCell(HDC dc, ROWCOL, ROWCOL, const CRect& rect) {
    CRect inner = rect;
    CDC::FromHandle(dc)->FillSolidRect(&inner, GetSysColor(COLOR_HIGHLIGHT));
    ::SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
}

// Only the header rows and the rows from the top row that fit the window
// are drawn, so a grid of many thousand rows paints as fast as a short one.
void CGXGridWnd::OnDraw(HDC dc) {
    CRect client;
    GetClientRect(&client);
    CDC::FromHandle(dc)->FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    const HFONT parentFont = reinterpret_cast<HFONT>(::SendMessage(::GetParent(m_hWnd), WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(parentFont));
    // The texts follow the magnification with the rows and columns.
    HFONT zoomedFont = nullptr;
    LOGFONT font{};
    if (m_nZoom != 100 && ::GetObject(::GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) == sizeof font) {
        font.lfHeight = font.lfHeight * m_nZoom / 100;
        font.lfWidth = font.lfWidth * m_nZoom / 100;
        zoomedFont = ::CreateFontIndirect(&font);
        if (zoomedFont) ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(zoomedFont));
    }
    // CreateCellFont scales point sizes by this value. It goes back to 100 when painting ends, so
    // that printing, which also goes through DrawCell, keeps the plain sizes.
    m_nDrawZoom = m_nZoom;
    const ROWCOL lastShown = std::min<ROWCOL>(m_nRows, m_nTopRow + GetVisibleRowCount());
    for (ROWCOL row = 0; row <= lastShown; ++row) {
        // After the header rows the loop jumps to the top row; the data rows between are scrolled
        // off.
        if (row >= m_nHeaderRows && row < m_nTopRow) row = m_nTopRow;
        // The row header, then the columns from the left column that fit.
        int x = 0;
        for (ROWCOL col = 0; col <= m_nCols && x < client.right; col = col == 0 ? std::max<ROWCOL>(m_nLeftCol, 1) : col + 1) {
            if (IsColHidden(col)) continue;
            // The width is added before the span test below, so cells covered by a span still
            // count towards the right edge that ends the loop.
            x += GetZoomedColWidth(col);
            ROWCOL top = row, left = col, bottom = row, right = col;
            CRect rect = CalcRectFromRowCol(row, col);
            if (GetCoveredCellsRowCol(row, col, top, left, bottom, right)) {
                if (top != row || left != col) continue;  // drawn with the span's first cell
                // The span's last cell can be hidden and yield an empty rectangle at 0, 0. Taking
                // the larger edges then keeps at least the first cell's own area.
                CRect last = CalcRectFromRowCol(bottom, right);
                rect.right = std::max(rect.right, last.right);
                rect.bottom = std::max(rect.bottom, last.bottom);
            }
            if (rect.IsRectEmpty()) continue;
            DrawCell(dc, row, col, rect);
        }
    }
    if (oldFont != nullptr) ::SelectObject(dc, oldFont);
    if (zoomedFont) ::DeleteObject(reinterpret_cast<HGDIOBJ>(zoomedFont));
    m_nDrawZoom = 100;
}

LRESULT CGXGridWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_SIZE updates the scroll bars in there but is reported as not handled, so it still reaches
    // CWnd below.
    if (onScrollMessage(message, wParam, lParam)) return 0;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = ::BeginPaint(m_hWnd, &paint);
            OnDraw(dc);
            ::EndPaint(m_hWnd, &paint);
            return 0;
        }
        // Reports the background as erased, because OnDraw fills the whole client area itself; a
        // separate erase would flicker.
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN: pressLeft(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, static_cast<UINT>(wParam)); return 0;
        case WM_KEYDOWN:
            if (wParam == VK_DELETE) {
                ClearCells();
                return 0;
            }
            if (moveByKey(static_cast<UINT>(wParam))) return 0;
            break;
        case WM_IME_STARTCOMPOSITION:
        case WM_IME_COMPOSITION:
        case WM_IME_ENDCOMPOSITION: {
            CGXStyle style;
            if (m_nCurRow != 0 || m_nCurCol != 0) GetStyleRowCol(m_nCurRow, m_nCurCol, style);
            CGXControl* control = style.control != GX_IDS_CTRL_STATIC ? GetRegisteredControl(style.control) : nullptr;
            if (control != nullptr && control->OnInputMethod(this, message, lParam)) return 0;
            break;
        }
        case WM_CHAR: {
            CGXStyle style;
            if (m_nCurRow != 0 || m_nCurCol != 0) GetStyleRowCol(m_nCurRow, m_nCurCol, style);
            CGXControl* control = style.control != GX_IDS_CTRL_STATIC ? GetRegisteredControl(style.control) : nullptr;
            // The cell's control gets the character first, and only one that it declines is typed
            // into the cell as plain text.
            if (control == nullptr || !control->OnChar(this, static_cast<UINT>(wParam))) TypeChar(static_cast<UINT>(wParam));
            return 0;
        }
        case WM_LBUTTONDBLCLK: {
            // A double click nobody takes is a second press.
            const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ROWCOL row = 0, col = 0;
            if (!HitTest(point, row, col) || !OnLButtonDblClkRowCol(row, col, static_cast<UINT>(wParam)))
                pressLeft(point, static_cast<UINT>(wParam));
            return 0;
        }
        case WM_RBUTTONDOWN: {
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ROWCOL row = 0, col = 0;
            if (HitTest(point, row, col)) OnRButtonClickedRowCol(row, col, static_cast<UINT>(wParam));
            return 0;
        }
        case WM_LBUTTONUP: {
            const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // The button is disarmed before its handler runs, so a second release arriving during
            // OnPushButton does not fire it again.
            const ROWCOL row = std::exchange(m_nPressedButtonRow, 0);
            if (row != 0 && PushButtonRect(row, m_nPressedButtonCol).PtInRect(point)) OnPushButton(row, m_nPressedButtonCol);
            OnLButtonUp(static_cast<UINT>(wParam), point);
            return 0;
        }
        case WM_KILLFOCUS: storeOnFocusLoss(); break;
        case WM_COMMAND:
            // A cell's list box reports a choice to the grid as its parent. Its window handle in
            // lParam tells which combo control opened it, and that one commits.
            if (HIWORD(wParam) == LBN_SELCHANGE) {
                for (auto& [id, control] : m_controls)
                    if (auto* combo = dynamic_cast<CGXComboBox*>(control.get());
                        combo != nullptr && combo->GetListWindow() == reinterpret_cast<HWND>(lParam))
                        combo->Commit();
                return 0;
            }
            break;
        default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ------------------------------------------------------- styles and editing

void CGXGridWnd::RegisterBaseStyle(const CString& name, const CGXStyle& style) { m_baseStyles[name] = style; }

BOOL CGXGridWnd::SetColBaseStyle(ROWCOL col, const CString& name) {
    if (!m_baseStyles.count(name)) return FALSE;
    // The column keeps the name, not a copy, so registering the same name again restyles the
    // columns that use it.
    m_colBaseStyles[col] = name;
    return TRUE;
}

const CGXStyle* CGXGridWnd::GetColBaseStyle(ROWCOL col) const {
    auto name = m_colBaseStyles.find(col);
    if (name == m_colBaseStyles.end()) return nullptr;
    auto style = m_baseStyles.find(name->second);
    return style != m_baseStyles.end() ? &style->second : nullptr;
}

void CGXGridWnd::SetCurrentCell(ROWCOL row, ROWCOL col) {
    // Two checks can refuse the move: the open edit must be stored, and OnLeavingRow must agree
    // before the row changes. On refusal the current cell stays put and no value is returned, so
    // callers read m_nCurRow and m_nCurCol afterwards.
    if (m_editText && (row != m_nCurRow || col != m_nCurCol) && !StoreCurrentCell()) return;
    if (row != m_nCurRow && m_nCurRow != 0 && !OnLeavingRow(m_nCurRow)) return;
    const bool moved = row != m_nCurRow || col != m_nCurCol;
    m_nCurRow = row;
    m_nCurCol = col;
    // Handlers are told only of real moves, and only after both members are set, so they see the
    // new position.
    if (!moved) return;
    OnMovedCurrentCell(row, col);
    for (auto& [id, control] : m_controls) control->OnCurrentCellMoved(this, row, col);
}

BOOL CGXGridWnd::GetCurrentCell(ROWCOL& row, ROWCOL& col) const {
    row = m_nCurRow;
    col = m_nCurCol;
    return m_nCurRow != 0 || m_nCurCol != 0;
}

// Discards an open edit without validating or storing it, and without calling OnLeavingRow or the
// move handlers.
void CGXGridWnd::ResetCurrentCell() {
    m_editText.reset();
    m_nCurRow = m_nCurCol = 0;
}

BOOL CGXGridWnd::SetCurrentCellText(const CString& text) {
    if (m_nCurRow < m_nHeaderRows || m_nCurCol == 0 || m_nCurRow > m_nRows || m_nCurCol > m_nCols) return FALSE;
    if (IsColHidden(m_nCurCol)) return FALSE;  // a cell nobody sees takes no typing
    CGXStyle style;
    GetStyleRowCol(m_nCurRow, m_nCurCol, style);
    if (style.readOnly || !style.enabled) return FALSE;
    // The first change opens the edit: it keeps the old value for UndoCurrentCellEdit and calls
    // OnStartEditing. Later changes only replace the text.
    if (!m_editText) {
        m_editOriginal = style.value;
        OnStartEditing(m_nCurRow, m_nCurCol);
    }
    // Typed and pasted text is cut to the cell's limit.
    m_editText = style.maxLength > 0 && text.GetLength() > style.maxLength ? text.Left(style.maxLength) : text;
    return TRUE;
}

BOOL CGXGridWnd::TypeChar(UINT character) {
    if (m_nCurRow < m_nHeaderRows || m_nCurCol == 0) return FALSE;
    if (character == VK_ESCAPE) {
        CancelCurrentCell();
    } else if (character == VK_RETURN) {
        if (!StoreCurrentCell()) return FALSE;
    } else if (character == VK_BACK) {
        // Backspace starts from the stored value when no edit is open, while a typed character
        // starts from nothing and so replaces the value. With "abc" stored, Backspace gives "ab"
        // and typing x gives "x".
        const CString text = m_editText.value_or(GetValueRowCol(m_nCurRow, m_nCurCol));
        if (!SetCurrentCellText(text.Left(std::max(0, text.GetLength() - 1)))) return FALSE;
    } else {
        if (character < 0x20 || character > 0xFF) return FALSE;
        const char typed = static_cast<char>(character);
        const CString before = m_editText.value_or(CString());
        if (!SetCurrentCellText(before + CString(&typed, 1))) return FALSE;
    }
    if (m_hWnd != nullptr) Invalidate();
    return TRUE;
}

BOOL CGXGridWnd::InsertText(const CString& text) {
    if (m_nCurRow < m_nHeaderRows || m_nCurCol == 0) return FALSE;
    // Inserted text is added to the stored value when no edit is open, unlike the first typed
    // character, which replaces it.
    const CString before = m_editText.value_or(GetValueRowCol(m_nCurRow, m_nCurCol));
    const BOOL done = SetCurrentCellText(before + text);
    if (done && m_hWnd != nullptr) Invalidate();
    return done;
}

// The arrow keys and Tab move the current cell (storing it first).
BOOL CGXGridWnd::moveByKey(UINT key) {
    if (m_nCurRow == 0 && m_nCurCol == 0) return FALSE;
    ROWCOL row = m_nCurRow, col = m_nCurCol;
    switch (key) {
        case VK_UP: row = row > m_nHeaderRows ? row - 1 : row; break;
        case VK_DOWN:
            // Down from the last row (a record grid's append row) leaves it
            // too: a row written there grows the grid by the next append row.
            if (row == m_nRows && (!StoreCurrentCell() || !OnLeavingRow(row))) return TRUE;
            row = row < m_nRows ? row + 1 : row;
            break;
        case VK_LEFT: col = col > 1 ? col - 1 : col; break;
        case VK_RIGHT:
        case VK_TAB: col = col < m_nCols ? col + 1 : col; break;
        default: return FALSE;
    }
    // SetCurrentCell may refuse, so the lines after it use the current row and column, not the
    // ones asked for.
    SetCurrentCell(row, col);
    // A highlighted row goes along with the keys to the row they reach.
    if (m_nSelectedRow != 0 && m_nSelectedRow != m_nCurRow) SelectRow(m_nCurRow);
    ScrollCellInView(m_nCurRow, m_nCurCol);
    return TRUE;
}

BOOL CGXGridWnd::UndoCurrentCellEdit() {
    if (!IsCurrentCellModified()) return FALSE;
    m_editText = m_editOriginal;
    return TRUE;
}

BOOL CGXGridWnd::StoreCurrentCell() {
    if (!m_editText) return TRUE;
    // An edit that ends without a change is closed without validation and leaves no undo entry.
    if (!IsCurrentCellModified()) {
        m_editText.reset();
        return TRUE;
    }
    m_warningText.Empty();
    // The warning takes the focus from the grid, which must not store again.
    const bool storing = std::exchange(m_bStoringCell, true);
    const BOOL valid = OnValidateCell(m_nCurRow, m_nCurCol);
    if (!valid && !m_warningText.IsEmpty())
        ::MessageBox(m_hWnd, m_warningText.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    m_bStoringCell = storing;
    // The edit stays open with the user's text, so callers that move, sort or leave the row must
    // stop on FALSE.
    if (!valid) return FALSE;
    // The text is copied and the edit closed before the write, so code called from
    // StoreValueRowCol finds no open edit to store a second time.
    const CString text = *m_editText;
    m_editText.reset();
    return StoreValueRowCol(m_nCurRow, m_nCurCol, text, gxDo);
}

// Text typed into a cell is the user's as soon as the grid is left for
// another window: a page opened from the tree, another editor, a dialog.
// Its own cell lists and wells are part of the grid and keep the edit open.
void CGXGridWnd::storeOnFocusLoss() {
    if (!IsCurrentCellModified() || m_bStoringCell) return;
    const HWND focus = ::GetFocus();
    if (focus == m_hWnd || (focus != nullptr && ::IsChild(m_hWnd, focus))) return;
    if (StoreCurrentCell() && m_hWnd != nullptr) Invalidate();
}

// The old value is read before the write, because the undo command holds it. Changing "1" to "2"
// records "1"; executing that command comes back here, writes "1" and records "2" under the type
// passed in, which is how undo and redo feed each other.
BOOL CGXGridWnd::StoreValueRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type) {
    const CString previous = GetValueRowCol(row, col);
    if (!SetValueRange(row, col, value)) return FALSE;
    if (IsUndoEnabled()) AddCommand(new CGXSetStyleRangeCmd(row, col, previous), type);
    return TRUE;
}

BOOL CGXSetStyleRangeCmd::Execute(CGXGridWnd* grid, GXCmdType type) {
    return grid->StoreValueRowCol(m_nRow, m_nCol, m_value, type);
}

void CGXGridWnd::SelectRange(const CGXRange& range, BOOL add) {
    if (!add) m_selection.Clear();
    m_selection.Add(range);
    if (m_hWnd != nullptr) Invalidate();
}

// ------------------------------------------------------------- undo lists

void CGXGridWnd::SetParam(CGXGridParam* param, BOOL owned) {
    // Only an owned parameter object is deleted by the grid. One that is not owned is merely
    // pointed to and must stay alive while the grid uses it.
    m_ownedParam.reset(owned ? param : nullptr);
    m_pParam = param;
}

void CGXGridWnd::EnableUndo(BOOL enable) {
    if (m_pParam != nullptr) m_pParam->m_commands.EnableUndo(enable);
}

BOOL CGXGridWnd::IsUndoEnabled() const { return m_pParam != nullptr && m_pParam->m_commands.IsEnableUndo(); }

BOOL CGXGridWnd::AddCommand(CGXCommand* command, GXCmdType type) {
    // The caller gives the command away, so without a list to keep it, it is deleted here.
    if (m_pParam == nullptr) {
        delete command;
        return FALSE;
    }
    return m_pParam->m_commands.AddCommand(command, type);
}

BOOL CGXGridWnd::Undo() { return m_pParam != nullptr && m_pParam->m_commands.Undo(this); }
BOOL CGXGridWnd::Redo() { return m_pParam != nullptr && m_pParam->m_commands.Redo(this); }

// -------------------------------------------------------------- clipboard

CString CGXGridWnd::GetCopyText(const CGXRange& range) {
    CString text;
    for (ROWCOL row = range.top; row <= range.bottom && row <= m_nRows; ++row) {
        // A flag rather than a test for range.left decides on the tab, since the leftmost columns
        // may be hidden and must not leave a leading tab.
        bool first = true;
        for (ROWCOL col = range.left; col <= range.right && col <= m_nCols; ++col) {
            if (IsColHidden(col)) continue;
            if (!first) text += '\t';
            first = false;
            text += GetValueRowCol(row, col);
        }
        text += "\r\n";
    }
    return text;
}

BOOL CGXGridWnd::Copy() {
    if (m_selection.IsEmpty()) return FALSE;
    CString text;
    for (const CGXRange& range : m_selection.Ranges()) text += GetCopyText(range);
    // One byte more for the terminating zero that CF_TEXT requires.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(text.GetLength()) + 1);
    if (block == 0) return FALSE;
    if (auto* bytes = static_cast<char*>(::GlobalLock(block))) {
        std::memcpy(bytes, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
        ::GlobalUnlock(block);
    }
    if (!::OpenClipboard(m_hWnd)) {
        ::GlobalFree(block);
        return FALSE;
    }
    BOOL done = ::SetClipboardData(CF_TEXT, block) != 0;
    ::CloseClipboard();
    // Once SetClipboardData succeeds the system owns the block; it is freed here only when the
    // call failed.
    if (!done) ::GlobalFree(block);
    return done;
}

BOOL CGXGridWnd::Paste() {
    if (!::OpenClipboard(m_hWnd)) return FALSE;
    // The clipboard keeps ownership of this block, so it is locked, read and unlocked but not
    // freed.
    HGLOBAL block = ::GetClipboardData(CF_TEXT);
    if (block == 0) block = ::GetClipboardData(CF_OEMTEXT);
    BOOL done = FALSE;
    if (block != 0) {
        const auto* bytes = static_cast<const char*>(::GlobalLock(block));
        if (bytes != nullptr) {
            // Pasting starts at the current cell but not in a header; with no current cell it
            // starts at the first data cell.
            const ROWCOL row = std::max(m_nCurRow, m_nHeaderRows), col = std::max<ROWCOL>(m_nCurCol, 1);
            done = PasteTextFromBuffer(bytes, ::GlobalSize(block), CGXRange(row, col, m_nRows, m_nCols));
        }
        ::GlobalUnlock(block);
    }
    ::CloseClipboard();
    return done;
}

// Only the target's top left corner is used; the grid's own counts bound the paste. Starting at
// row 2, column 1, the text "a", tab, "b", line break, "c" puts a in row 2, column 1, b in row 2,
// column 2, and c in row 3, column 1.
BOOL CGXGridWnd::PasteTextFromBuffer(const char* text, std::size_t length, const CGXRange& target) {
    ROWCOL row = target.top, col = target.left;
    CString field;
    // Skips hidden columns, as copying does. The field is emptied even when the position lies
    // outside the grid, so surplus text is dropped and does not run into the next field.
    auto put = [&] {
        while (col <= m_nCols && IsColHidden(col)) ++col;
        if (row <= m_nRows && col <= m_nCols) {
            CGXStyle style;
            GetStyleRowCol(row, col, style);
            StoreValueRowCol(row, col, style.maxLength > 0 ? field.Left(style.maxLength) : field, gxDo);
        }
        field.Empty();
    };
    for (std::size_t i = 0; i < length && text[i] != '\0'; ++i) {
        const char c = text[i];
        if (c == '\t') {
            put();
            ++col;
        } else if (c == '\r' || c == '\n') {
            // A carriage return and line feed count as one break; taken as two, they would put an
            // empty row between the pasted ones.
            if (c == '\r' && i + 1 < length && text[i + 1] == '\n') ++i;
            put();
            ++row;
            col = target.left;
        } else {
            field += c;
        }
    }
    // Text without a closing line break still has its last field pending. After a break the field
    // is empty and nothing more is written.
    if (!field.IsEmpty()) put();
    return TRUE;
}

BOOL CGXGridWnd::ClearCells() {
    for (const CGXRange& range : m_selection.Ranges())
        for (ROWCOL row = std::max(range.top, m_nHeaderRows); row <= range.bottom && row <= m_nRows; ++row)
            for (ROWCOL col = std::max<ROWCOL>(range.left, 1); col <= range.right && col <= m_nCols; ++col) {
                CGXStyle style;
                GetStyleRowCol(row, col, style);
                // Cells that are already empty are skipped, so they add no undo entries.
                if (!style.readOnly && style.enabled && !style.value.IsEmpty()) StoreValueRowCol(row, col, CString(), gxDo);
            }
    return TRUE;
}

// --------------------------------------------------------------- printing

void CGXGridWnd::drawRows(HDC dc, ROWCOL firstRow, ROWCOL lastRow, int top) {
    // Printing uses the unscaled widths and row height and starts at column 0, so the window's
    // zoom and scroll position do not affect the page.
    auto line = [&](ROWCOL row, int y) {
        int left = 0;
        for (ROWCOL col = 0; col <= m_nCols; ++col) {
            const int width = GetColWidth(col);
            if (width == 0) continue;
            DrawCell(dc, row, col, CRect(left, y, left + width, y + m_nRowHeight));
            left += width;
        }
    };
    for (ROWCOL row = 0; row < m_nHeaderRows; ++row) line(row, top + static_cast<int>(row) * m_nRowHeight);
    int y = top + static_cast<int>(m_nHeaderRows) * m_nRowHeight;
    for (ROWCOL row = firstRow; row <= lastRow; ++row, y += m_nRowHeight) line(row, y);
}

namespace {

// A printed page: its margin, and the data rows that fit on the device's
// page below the column headers.
constexpr int kPrintMargin = 48;

// A page 3000 units high with rows of 20 and one header row holds (3000 - 96) / 20 - 1 = 144 data
// rows. The minimum of 1 also keeps PrintPageCount from dividing by zero.
ROWCOL rowsPerPage(HDC dc, int rowHeight, ROWCOL headerRows) {
    const int rows = (::GetDeviceCaps(dc, VERTRES) - 2 * kPrintMargin) / std::max(1, rowHeight) - static_cast<int>(headerRows);
    return static_cast<ROWCOL>(std::max(1, rows));
}

}  // namespace

UINT CGXGridWnd::PrintPageCount(HDC dc) const {
    // Without data rows the unsigned subtraction below would wrap, so one page with the headers is
    // counted. With one header row and 144 rows a page, 144 rows give 143 / 144 + 1 = 1 page and
    // 145 rows give 2.
    if (m_nRows < m_nHeaderRows) return 1;
    return static_cast<UINT>((m_nRows - m_nHeaderRows) / rowsPerPage(dc, m_nRowHeight, m_nHeaderRows) + 1);
}

void CGXGridWnd::PrintPage(HDC dc, UINT page) {
    const ROWCOL perPage = rowsPerPage(dc, m_nRowHeight, m_nHeaderRows);
    // Pages count from 1, and 0 is taken as 1. With one header row and 144 rows a page, page 2
    // starts at row 145.
    const ROWCOL top = m_nHeaderRows + static_cast<ROWCOL>(std::max(1u, page) - 1) * perPage;
    drawRows(dc, top, std::min<ROWCOL>(m_nRows, top + perPage - 1), kPrintMargin);
}

BOOL CGXGridWnd::PrintToDC(HDC dc, LPCSTR documentName, LPCSTR outputFile) {
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = documentName;
    info.lpszOutput = outputFile;
    if (::StartDoc(dc, &info) <= 0) return FALSE;
    const UINT pages = PrintPageCount(dc);
    for (UINT page = 1; page <= pages; ++page) {
        ::StartPage(dc);
        PrintPage(dc, page);
        ::EndPage(dc);
    }
    return ::EndDoc(dc) > 0;
}

CGXComboBox::~CGXComboBox() { Close(); }

CRect CGXComboBox::ListRect(const CRect& cell, int itemCount, int itemHeight, int defaultHeight, const CRect& bounds) {
    const int fitted = itemCount * itemHeight + itemHeight / 2;
    const int height = std::min(fitted, defaultHeight);
    CRect rect(cell.left, cell.bottom, cell.right, cell.bottom + height);
    // A list that would pass the lower bound opens upwards. For a cell from 160 to 180 and a list
    // 100 high in bounds of 200, the shift of 100 + 20 places it from 60 to 160, ending at the
    // cell's top.
    if (rect.bottom > bounds.bottom) rect.OffsetRect(0, -(rect.Height() + cell.Height()));
    // The top is corrected after the bottom, and the left after the right, so a list larger than
    // the bounds still shows its upper left corner.
    if (rect.top < bounds.top) rect.OffsetRect(0, bounds.top - rect.top);
    if (rect.right > bounds.right) rect.OffsetRect(bounds.right - rect.right, 0);
    if (rect.left < bounds.left) rect.OffsetRect(bounds.left - rect.left, 0);
    return rect;
}

BOOL CGXComboBox::OnClickedCell(CGXGridWnd* grid, ROWCOL row, ROWCOL col) {
    Close();
    CGXStyle style;
    grid->GetStyleRowCol(row, col, style);
    m_pGrid = grid;
    m_nRow = row;
    m_nCol = col;
    const CRect cell = grid->CalcRectFromRowCol(row, col);
    // The list is created hidden with a provisional height, because the item height can only be
    // asked of an existing window. LBS_NOTIFY makes it send the LBN_SELCHANGE that leads to
    // Commit.
    m_hList = ::CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, cell.left, cell.bottom,
                               cell.Width(), 10, grid->m_hWnd, nullptr, nullptr, nullptr);
    if (m_hList == nullptr) return FALSE;
    ::SendMessage(m_hList, WM_SETFONT, ::SendMessage(::GetParent(grid->m_hWnd), WM_GETFONT, 0, 0), 0);
    int current = -1, index = 0;
    CString choices = style.choiceList;
    // Choices are separated by line feeds, and a trailing one adds no empty item. If a choice
    // equal to the value occurs twice, the first is preselected.
    while (!choices.IsEmpty()) {
        const int end = choices.Find('\n');
        const CString choice = end < 0 ? choices : choices.Left(end);
        choices = end < 0 ? CString() : choices.Mid(end + 1);
        ::SendMessage(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.GetString()));
        if (current < 0 && choice == style.value) current = index;
        ++index;
    }
    const int itemHeight = std::max(1, static_cast<int>(::SendMessage(m_hList, LB_GETITEMHEIGHT, 0, 0)));
    CRect bounds;
    grid->GetClientRect(&bounds);
    // At most eight items high. With items of 16, five choices need 5 * 16 + 8 = 88, while twelve
    // would need 200 and are held to 128 with a scroll bar.
    const CRect rect = ListRect(cell, index, itemHeight, 8 * itemHeight, bounds);
    ::MoveWindow(m_hList, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    // A value that is not among the choices highlights the first one, but the cell changes only on
    // Commit.
    const int selected = current < 0 ? 0 : current;
    ::SendMessage(m_hList, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    ::SendMessage(m_hList, LB_SETTOPINDEX, static_cast<WPARAM>(selected), 0);
    ::ShowWindow(m_hList, SW_SHOW);
    return TRUE;
}

void CGXComboBox::Commit() {
    if (m_hList == nullptr || m_pGrid == nullptr) return;
    const int selected = static_cast<int>(::SendMessage(m_hList, LB_GETCURSEL, 0, 0));
    if (selected >= 0) {
        char text[512] = {};
        // LB_GETTEXT takes no buffer size, so the length is checked first, leaving room for the
        // terminating zero. A longer choice is not stored, and the list just closes.
        if (::SendMessage(m_hList, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0) < static_cast<LRESULT>(sizeof text)) {
            ::SendMessage(m_hList, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text));
            m_pGrid->StoreValueRowCol(m_nRow, m_nCol, text);
        }
    }
    Close();
}

void CGXComboBox::Close() {
    // The list is a child of the grid's window and may already have been destroyed with it, hence
    // the IsWindow test.
    if (m_hList != nullptr && ::IsWindow(m_hList)) ::DestroyWindow(m_hList);
    m_hList = nullptr;
}
