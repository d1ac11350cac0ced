// The grid window: rows and columns of cells with one or more header rows
// (row 0 and the rows up to the header count) and a row header (column 0),
// cells spanning others, shaded cells, hidden columns, whole-row selection,
// sorting by a column header click, and cell controls (a drop-down choice
// list). Dialog templates name it by its window class "GXWND".
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "afxui/afxwin.h"

using ROWCOL = unsigned long;

// The window class name of grids in dialog templates.
#define GX_GRID_CLASS "GXWND"
// The control id of a plain text cell.
#define GX_IDS_CTRL_STATIC 0

// What a cell shows and how.
struct CGXStyle {
    CString value;
    // Newline-separated choices of a drop-down cell.
    CString choiceList;
    UINT control = GX_IDS_CTRL_STATIC;
    bool shaded = false;
    bool enabled = true;
};

class CGXGridWnd;

// A cell control registered with a grid under an id.
class CGXControl {
public:
    virtual ~CGXControl() = default;
    // Opens the control on a cell after a click; FALSE when it does nothing.
    virtual BOOL OnClickedCell(CGXGridWnd* grid, ROWCOL row, ROWCOL col) { return FALSE; }
};

// A drop-down list of the cell's choices; choosing one sets the cell value.
class CGXComboBox : public CGXControl {
public:
    explicit CGXComboBox(UINT editId = 0) : m_nEditId(editId) {}
    ~CGXComboBox() override;
    BOOL OnClickedCell(CGXGridWnd* grid, ROWCOL row, ROWCOL col) override;
    // The open list (null when closed).
    HWND GetListWindow() const { return m_hList; }
    // Takes the list's current choice into the cell and closes the list.
    void Commit();
    void Close();
    // Where the list goes: under the cell, as tall as its items when that is
    // less than the default, kept inside `bounds`.
    static CRect ListRect(const CRect& cell, int itemCount, int itemHeight, int defaultHeight, const CRect& bounds);

protected:
    UINT m_nEditId;
    HWND m_hList = nullptr;
    CGXGridWnd* m_pGrid = nullptr;
    ROWCOL m_nRow = 0, m_nCol = 0;
};

class CGXGridWnd : public CWnd {
    DECLARE_DYNCREATE(CGXGridWnd)
public:
    CGXGridWnd();
    ~CGXGridWnd() override;

    // Registers the window class "GXWND" (once per process).
    static void RegisterGridClass();

    void Initialize();
    BOOL SetRowCount(ROWCOL rows);
    BOOL SetColCount(ROWCOL cols);
    ROWCOL GetRowCount() const { return m_nRows; }
    ROWCOL GetColCount() const { return m_nCols; }
    // Rows 0 to headerRows - 1 are header rows.
    void SetFrozenRows(ROWCOL frozenRows, ROWCOL headerRows);
    ROWCOL GetHeaderRowCount() const { return m_nHeaderRows; }

    BOOL SetValueRange(ROWCOL row, ROWCOL col, const CString& value);
    CString GetValueRowCol(ROWCOL row, ROWCOL col);
    BOOL SetStyleRange(ROWCOL row, ROWCOL col, const CGXStyle& style);
    // The style a cell is drawn with; a derived grid may compose it.
    virtual BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style);
    // Lets a cell span up to (bottom, right).
    void SetCoveredCellsRowCol(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right);
    // The span that holds the cell; FALSE when the cell stands alone.
    BOOL GetCoveredCellsRowCol(ROWCOL row, ROWCOL col, ROWCOL& top, ROWCOL& left, ROWCOL& bottom, ROWCOL& right) const;

    void HideCols(ROWCOL from, ROWCOL to, BOOL hide = TRUE);
    BOOL IsColHidden(ROWCOL col) const;
    void SetColWidth(ROWCOL col, int width);
    int GetColWidth(ROWCOL col) const;
    int GetRowHeight() const { return m_nRowHeight; }

    void SetRowData(ROWCOL row, void* data);
    void* GetRowData(ROWCOL row) const;

    void RegisterControl(UINT id, CGXControl* control);
    CGXControl* GetRegisteredControl(UINT id) const;

    // Whole-row selection; 0: none.
    void SelectRow(ROWCOL row);
    ROWCOL GetSelectedRow() const { return m_nSelectedRow; }
    // Sorts the data rows by the column's values (numbers by value); the
    // row data and styles move with their rows.
    void SortRows(ROWCOL col, BOOL ascending);
    ROWCOL GetSortColumn() const { return m_nSortCol; }
    BOOL IsSortAscending() const { return m_bSortAscending; }
    // The first data row shown at the top.
    ROWCOL GetTopRow() const { return m_nTopRow; }
    virtual BOOL ScrollCellInView(ROWCOL row, ROWCOL col);

    // Cell rectangle in client coordinates (empty for a hidden column).
    CRect CalcRectFromRowCol(ROWCOL row, ROWCOL col) const;
    BOOL HitTest(POINT point, ROWCOL& row, ROWCOL& col) const;

    // A click: a header sorts (the same header again sorts the other way),
    // another cell selects its row and opens its control.
    virtual BOOL OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags);
    virtual void OnLButtonUp(UINT flags, POINT point) {}
    // Draws a selected cell inverted (in the highlight colours).
    virtual void DrawInvertCell(HDC dc, ROWCOL row, ROWCOL col, const CRect& rect);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDraw(HDC dc);
    void DrawCell(HDC dc, ROWCOL row, ROWCOL col, const CRect& rect);
    CGXStyle& cell(ROWCOL row, ROWCOL col);
    bool isDataRow(ROWCOL row) const { return row >= m_nHeaderRows && row <= m_nRows; }

    ROWCOL m_nRows = 0;
    ROWCOL m_nCols = 0;
    ROWCOL m_nHeaderRows = 1;
    ROWCOL m_nSelectedRow = 0;
    ROWCOL m_nSortCol = 0;
    BOOL m_bSortAscending = TRUE;
    ROWCOL m_nTopRow = 1;
    int m_nRowHeight = 18;
    std::map<std::pair<ROWCOL, ROWCOL>, CGXStyle> m_cells;
    std::map<ROWCOL, int> m_widths;
    std::vector<bool> m_hidden;
    std::map<ROWCOL, void*> m_rowData;
    struct Span {
        ROWCOL top, left, bottom, right;
    };
    std::vector<Span> m_spans;
    std::map<UINT, std::unique_ptr<CGXControl>> m_controls;
};

// Registers the grid window class; the arguments select features of the
// original library and are accepted as they are.
void GXInit(DWORD version = 0x600, HINSTANCE resources = nullptr, LPCSTR language = nullptr);
