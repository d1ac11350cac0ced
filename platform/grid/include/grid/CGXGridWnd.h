// The grid window: rows and columns of cells with one or more header rows
// (row 0 and the rows up to the header count) and a row header (column 0),
// cells spanning others, shaded cells, hidden columns, whole-row selection,
// sorting by a column header click, and cell controls (a drop-down choice
// list). Dialog templates name it by its window class "GXWND".
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "afxui/afxwin.h"
#include "griddata/CGXCommand.h"
#include "griddata/CGXRange.h"

#include "platform_grid_export.h"

// The window class name of grids in dialog templates.
#define GX_GRID_CLASS "GXWND"
// The control id of a plain text cell.
#define GX_IDS_CTRL_STATIC 0
// A text cell with a push button at its right end.
#define GX_IDS_CTRL_PUSHBTN 1

// What a cell shows and how.
struct CGXStyle {
    CString value;
    // Newline-separated choices of a drop-down cell.
    CString choiceList;
    UINT control = GX_IDS_CTRL_STATIC;
    bool shaded = false;
    bool enabled = true;
    // Takes no typing; the program still sets the value.
    bool readOnly = false;
    std::optional<COLORREF> interior;
    std::optional<COLORREF> textColor;
    // The weight of the cell's text (FW_BOLD, say); 0: the grid's font as it is.
    int weight = 0;
    // The face, character set and size in points of the cell's text; an
    // empty face and size 0 keep the grid's.
    CString faceName;
    BYTE charSet = 0;
    int pointSize = 0;
    // The cell's tool tip (the user attribute 51022); empty: none.
    CString toolTip;
    // Most characters the cell takes; 0: no limit.
    int maxLength = 0;
    // DT_LEFT, DT_CENTER or DT_RIGHT: where a cell control that draws lines puts each.
    UINT horizontalAlignment = DT_LEFT;
};

// The user attribute that carries a cell's tool tip.
#define GX_IDS_UA_TOOLTIPTEXT 51022

class CGXGridWnd;

// A cell control registered with a grid under an id.
class PLATFORM_GRID_EXPORT CGXControl {
public:
    virtual ~CGXControl() = default;
    // Opens the control on a cell after a click; FALSE when it does nothing.
    virtual BOOL OnClickedCell(CGXGridWnd* grid, ROWCOL row, ROWCOL col) { return FALSE; }
    // Draws the cell's content over its background; FALSE leaves the text
    // to the grid.
    virtual BOOL Draw(CGXGridWnd* grid, HDC dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) {
        return FALSE;
    }
    // The grid's current cell moved (0, 0: none).
    virtual void OnCurrentCellMoved(CGXGridWnd* grid, ROWCOL row, ROWCOL col) {}
    // A character typed into the control's current cell; FALSE leaves it to
    // the grid's own typing.
    virtual BOOL OnChar(CGXGridWnd* grid, UINT character) { return FALSE; }
    // An input-method message (WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION,
    // WM_IME_ENDCOMPOSITION) for the control's current cell; TRUE when the
    // control consumed it.
    virtual BOOL OnInputMethod(CGXGridWnd* grid, UINT message, LPARAM lParam) { return FALSE; }
    // A control that takes composed text: its grid then gets the input method's messages.
    virtual bool WantsInputMethod() const { return false; }
};

// A drop-down list of the cell's choices; choosing one sets the cell value.
class PLATFORM_GRID_EXPORT CGXComboBox : public CGXControl {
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

class PLATFORM_GRID_EXPORT CGXGridWnd : public CWnd {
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
    // Sorts the data rows by the column's values (numbers by value, before
    // texts); the row data, styles, the selected row and the current cell
    // move with their rows. A header click sorts by its column.
    virtual void SortRows(ROWCOL col, BOOL ascending);
    ROWCOL GetSortColumn() const { return m_nSortCol; }
    BOOL IsSortAscending() const { return m_bSortAscending; }
    // The first data row shown at the top.
    ROWCOL GetTopRow() const { return m_nTopRow; }
    // The first data column shown after the row header.
    ROWCOL GetLeftCol() const { return m_nLeftCol; }
    virtual BOOL ScrollCellInView(ROWCOL row, ROWCOL col);
    // The window's scroll bars follow the rows and columns: the vertical bar's
    // position is the top row, the horizontal bar's the left column, a page is
    // what the window shows; a bar hides when everything fits.
    void UpdateScrollbars();
    // Moves the top row or the left column for a scroll bar's code (SB_).
    void OnGridScroll(int bar, UINT code, int thumb);
    // Magnification of rows, columns and texts on the screen (printing keeps
    // 100): 25 to 400 percent; the top row and the left column stay.
    void SetZoom(int percent);
    int GetZoom() const { return m_nZoom; }
    // The heights and widths the window shows at the magnification.
    int GetZoomedRowHeight() const;
    int GetZoomedColWidth(ROWCOL col) const;
    // The font a cell's style asks for (weight, face, size at the zoom of
    // the drawing under way) over the DC's font; null when it asks for none.
    HFONT CreateCellFont(HDC dc, const CGXStyle& style) const;

    // Cell rectangle in client coordinates (empty for a hidden column).
    CRect CalcRectFromRowCol(ROWCOL row, ROWCOL col) const;
    BOOL HitTest(POINT point, ROWCOL& row, ROWCOL& col) const;

    // A click: a header sorts (the same header again sorts the other way),
    // another cell selects its row and opens its control. A push-button
    // cell's button is only pressed here; it clicks (OnPushButton) when it
    // is released over it, as a button does.
    virtual BOOL OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags);
    // The button of a push-button cell: the square along its right edge.
    CRect PushButtonRect(ROWCOL row, ROWCOL col) const;
    virtual void OnLButtonUp(UINT flags, POINT point) {}
    // Draws a selected cell inverted (in the highlight colours).
    virtual void DrawInvertCell(HDC dc, ROWCOL row, ROWCOL col, const CRect& rect);

    // Named base styles: a column with a base style draws its cells with it
    // unless a cell was given a style of its own.
    void RegisterBaseStyle(const CString& name, const CGXStyle& style);
    BOOL SetColBaseStyle(ROWCOL col, const CString& name);
    const CGXStyle* GetColBaseStyle(ROWCOL col) const;

    // The current cell and its editor. Typing goes to the editor; storing
    // validates it (a refused text keeps the cell in editing with the
    // warning shown) and then sets the value.
    void SetCurrentCell(ROWCOL row, ROWCOL col);
    // The current cell moved to another cell.
    virtual void OnMovedCurrentCell(ROWCOL row, ROWCOL col) {}
    // The current cell is about to leave its row (its text already stored):
    // a record grid writes the row there; FALSE keeps the cell in the row.
    virtual BOOL OnLeavingRow(ROWCOL row) { return TRUE; }
    // Typing begins in the current cell.
    virtual void OnStartEditing(ROWCOL row, ROWCOL col) {}
    BOOL GetCurrentCell(ROWCOL& row, ROWCOL& col) const;
    void ResetCurrentCell();
    // FALSE for a read-only cell or no current cell.
    BOOL SetCurrentCellText(const CString& text);
    BOOL IsCurrentCellActive() const { return m_editText.has_value(); }
    // An input method composes text for the current cell.
    void SetComposing(BOOL composing) { m_bComposing = composing != FALSE; }
    BOOL IsComposing() const { return m_bComposing; }
    BOOL IsCurrentCellModified() const { return m_editText.has_value() && *m_editText != m_editOriginal; }
    CString GetCurrentCellText() const { return m_editText.value_or(CString()); }
    // The editor's own undo: back to the text the cell had when typing began.
    BOOL UndoCurrentCellEdit();
    BOOL StoreCurrentCell();
    void CancelCurrentCell() { m_editText.reset(); }
    // A typed character in the current cell: the first one replaces the
    // cell's text, Backspace takes the last character off, Return stores
    // the cell, Escape gives up the edit. FALSE when nothing took it.
    BOOL TypeChar(UINT character);
    // Inserts text at the end of the cell's editor text.
    BOOL InsertText(const CString& text);
    // Answers whether the editor's text may be stored; a refusal sets the
    // warning text.
    virtual BOOL OnValidateCell(ROWCOL row, ROWCOL col) { return TRUE; }
    void SetWarningText(const CString& text) { m_warningText = text; }
    const CString& GetWarningText() const { return m_warningText; }

    // Sets a value as one change of the cell, undoable while a parameter
    // object with undo enabled is attached.
    virtual BOOL StoreValueRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type = gxDo);

    // Selection of cell ranges (the current cell alone is no selection).
    void SelectRange(const CGXRange& range, BOOL add = TRUE);
    void ClearSelection() { m_selection.Clear(); }
    const CGXRangeList& GetSelection() const { return m_selection; }
    BOOL IsCellSelected(ROWCOL row, ROWCOL col) const { return m_selection.IsCellInList(row, col); }

    // Undo and redo through the parameter object's command list.
    void SetParam(CGXGridParam* param, BOOL owned);
    CGXGridParam* GetParam() const { return m_pParam; }
    void EnableUndo(BOOL enable);
    BOOL IsUndoEnabled() const;
    // Records a command that ran; frees it when nothing records it.
    virtual BOOL AddCommand(CGXCommand* command, GXCmdType type);
    virtual BOOL Undo();
    virtual BOOL Redo();

    // The text of the cells of a range: columns by tabs, rows by CR LF,
    // hidden columns left out.
    CString GetCopyText(const CGXRange& range);
    // The selection's text as CF_TEXT; FALSE when nothing is selected or the
    // clipboard cannot be had.
    virtual BOOL Copy();
    // Pastes CF_TEXT (or CF_OEMTEXT) at the current cell.
    virtual BOOL Paste();
    // Empties the cells of the selection that take typing (the Delete key);
    // TRUE when done.
    virtual BOOL ClearCells();
    // Takes rows `first` to `last` out; the rows below move up with their
    // cells and row data. FALSE for rows that are not data rows.
    BOOL RemoveRows(ROWCOL first, ROWCOL last);
    // The data rows that fit the window below the header rows (at least 1).
    ROWCOL GetVisibleRowCount() const;
    // Splits the text into cells from the range's top left; never reads
    // past `length` nor past a NUL.
    virtual BOOL PasteTextFromBuffer(const char* text, std::size_t length, const CGXRange& target);

    // What the grid's Find and Replace dialogs look for and put in its place.
    struct FindReplaceText {
        CString find;
        CString replace;
        bool matchCase = false;
        // Only where the text stands between non-word characters.
        bool wholeWord = false;
    };
    // Makes the next cell that holds the text current: from the cell after
    // the current one, row by row over the shown columns, on from the top
    // after the last row. FALSE when no cell holds it.
    BOOL FindNextCell(const FindReplaceText& text);
    // The current cell holding the text gets it replaced as typing would
    // replace it (validated, undoable, written with its row); then the next
    // cell is found. FALSE when nothing was replaced or found.
    BOOL ReplaceCurrentCell(const FindReplaceText& text);
    // Replaces the text in every cell that takes typing; the cells changed.
    int ReplaceAllCells(const FindReplaceText& text);
    // The grid's own Find and Replace dialogs (Edit > Find, Edit > Replace),
    // over the grid; a replace is written with its row when they close.
    void ShowFindDialog();
    void ShowReplaceDialog();
    // The cell's value with the text replaced, and the count; 0 when it holds none.
    static int ReplaceInValue(CString& value, const FindReplaceText& text);

    // Prints the rows page by page (column headers on every page) on a
    // printer DC, for example one on a PDF file; FALSE when the document
    // could not be started.
    BOOL PrintToDC(HDC dc, LPCSTR documentName, LPCSTR outputFile = nullptr);
    // The pages a print on the device has (at least 1), and one of them drawn
    // (from 1): the layout of PrintToDC, for a framework print or preview.
    UINT PrintPageCount(HDC dc) const;
    void PrintPage(HDC dc, UINT page);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // A click on the push button of a cell, a double click, a right click:
    // TRUE when handled.
    virtual BOOL OnPushButton(ROWCOL row, ROWCOL col) { return FALSE; }
    virtual BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags) { return FALSE; }
    virtual BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags) { return FALSE; }
    void drawRows(HDC dc, ROWCOL firstRow, ROWCOL lastRow, int top);
    // The scroll bars' messages and the resize that changes their pages; TRUE when answered.
    BOOL onScrollMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The leftmost column from which `col` still fits in `room` pixels.
    ROWCOL leftColumnShowing(ROWCOL col, int room) const;
    BOOL moveByKey(UINT key);
    void storeOnFocusLoss();

    void OnDraw(HDC dc);
    void DrawCell(HDC dc, ROWCOL row, ROWCOL col, const CRect& rect);
    CGXStyle& cell(ROWCOL row, ROWCOL col);
    bool isDataRow(ROWCOL row) const { return row >= m_nHeaderRows && row <= m_nRows; }
    // The rows first..last in the order of their values in col: the index
    // is the new place, the value the row that goes there.
    std::vector<ROWCOL> sortedRows(ROWCOL first, ROWCOL last, ROWCOL col, BOOL ascending);

    ROWCOL m_nRows = 0;
    ROWCOL m_nCols = 0;
    ROWCOL m_nHeaderRows = 1;
    ROWCOL m_nSelectedRow = 0;
    // Where the left button went down, and the push-button cell it pressed
    // (row 0: none).
    POINT m_pressPoint{};
    void pressLeft(POINT point, UINT flags);
    ROWCOL m_nPressedButtonRow = 0;
    ROWCOL m_nPressedButtonCol = 0;
    ROWCOL m_nSortCol = 0;
    BOOL m_bSortAscending = TRUE;
    ROWCOL m_nTopRow = 1;
    ROWCOL m_nLeftCol = 1;
    int m_nRowHeight = 18;
    int m_nZoom = 100;
    int m_nDrawZoom = 100;  // the magnification of the drawing under way: screen or printer
    bool m_bUpdatingBars = false;
    bool m_bComposing = false;
    bool m_bStoringCell = false;
    std::map<std::pair<ROWCOL, ROWCOL>, CGXStyle> m_cells;
    std::map<ROWCOL, int> m_widths;
    std::vector<bool> m_hidden;
    std::map<ROWCOL, void*> m_rowData;
    struct Span {
        ROWCOL top, left, bottom, right;
    };
    std::vector<Span> m_spans;
    std::map<UINT, std::unique_ptr<CGXControl>> m_controls;
    std::map<CString, CGXStyle> m_baseStyles;
    std::map<ROWCOL, CString> m_colBaseStyles;
    std::map<std::pair<ROWCOL, ROWCOL>, bool> m_ownStyle;
    ROWCOL m_nCurRow = 0, m_nCurCol = 0;
    std::optional<CString> m_editText;
    CString m_editOriginal;
    CString m_warningText;
    CGXRangeList m_selection;
    CGXGridParam* m_pParam = nullptr;
    std::unique_ptr<CGXGridParam> m_ownedParam;
};

// The grid's cell-change command: puts back the value a cell had.
class PLATFORM_GRID_EXPORT CGXSetStyleRangeCmd : public CGXCommand {
    DECLARE_DYNAMIC(CGXSetStyleRangeCmd)
public:
    CGXSetStyleRangeCmd(ROWCOL row, ROWCOL col, const CString& value) : m_nRow(row), m_nCol(col), m_value(value) {}
    BOOL Execute(CGXGridWnd* grid, GXCmdType type) override;
    CString GetLabel() const override { return "Change Cell"; }

    ROWCOL m_nRow, m_nCol;
    CString m_value;
};

// Registers the grid window class; the arguments select features of the
// original library and are accepted as they are.
PLATFORM_GRID_EXPORT void GXInit(DWORD version = 0x600, HINSTANCE resources = nullptr, LPCSTR language = nullptr);
