/*
 * Places a grid window inside a document view and lets the view answer for it. The grid's hooks
 * for styles, editing, clicks and messages are passed to the view through m_pView, while the view
 * hands size, scroll and wheel messages down to the grid. The grid's window is made in
 * OnInitialUpdate, so code that uses it earlier or later tests m_hWnd first. Printing asks the
 * print dialog for a device context and gives it to the grid.
 */
#include "grid/CGXGridView.h"

#include "afxui/CommandIds.h"
#include "win32ui/print.h"

// The print commands (print, print without the dialog, print preview).
constexpr UINT kFilePrint = 57607;
constexpr UINT kFilePrintDirect = 57608;
constexpr UINT kFilePrintPreview = 57609;

IMPLEMENT_DYNAMIC(CGXGridView, CView)

BEGIN_MESSAGE_MAP(CGXGridView, CView)
    ON_COMMAND(kFilePrint, OnFilePrint)
    ON_COMMAND(kFilePrintDirect, OnFilePrint)
    ON_COMMAND(kFilePrintPreview, OnFilePrint)
    ON_COMMAND(ID_EDIT_FIND, OnEditFind)
    ON_COMMAND(ID_EDIT_REPLACE, OnEditReplace)
END_MESSAGE_MAP()

BOOL CGXViewGrid::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) {
    return m_pView->GetStyleRowCol(row, col, style);
}

BOOL CGXViewGrid::StoreValueRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type) {
    return m_pView->StoreStyleRowCol(row, col, value, type);
}

BOOL CGXViewGrid::OnValidateCell(ROWCOL row, ROWCOL col) { return m_pView->OnValidateCell(row, col); }

void CGXViewGrid::OnStartEditing(ROWCOL row, ROWCOL col) { m_pView->OnStartEditing(row, col); }

void CGXViewGrid::OnMovedCurrentCell(ROWCOL row, ROWCOL col) { m_pView->OnMovedCurrentCell(row, col); }

BOOL CGXViewGrid::ClearCells() { return m_pView->OnDeleteKey(); }

BOOL CGXViewGrid::OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags) {
    return m_pView->OnLButtonHitRowCol(row, col, flags);
}

BOOL CGXViewGrid::OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags) {
    return m_pView->OnRButtonClickedRowCol(row, col, flags);
}

// The view is asked before the grid: when OnGridMessage returns true, the value it left in result
// is the answer and the grid's own handling is skipped.
LRESULT CGXViewGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (m_pView->OnGridMessage(message, wParam, lParam, result)) return result;
    return CGXGridWnd::WindowProc(message, wParam, lParam);
}

CGXGridView::CGXGridView() : m_grid(this) {}

CGXGridView::~CGXGridView() {
    if (m_grid.m_hWnd != nullptr) m_grid.DestroyWindow();
}

void CGXGridView::OnInitialUpdate() {
    GXInit();
    // GXInit has to come first, because creating the window needs its class registered. The test
    // on m_grid.m_hWnd keeps a repeated initial update from creating a second window.
    if (m_grid.m_hWnd == nullptr && m_hWnd != nullptr) {
        CRect client;
        GetClientRect(&client);
        m_grid.CreateEx(0, GX_GRID_CLASS, "", WS_CHILD | WS_VISIBLE, client, this, AFX_IDW_PANE_FIRST);
    }
    CView::OnInitialUpdate();
}

LRESULT CGXGridView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE && m_grid.m_hWnd != nullptr) {
        ::MoveWindow(m_grid.m_hWnd, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        m_grid.UpdateScrollbars();  // a frame's shared bars show this view's grid again
    }
    // The frame's shared scroll bars and the wheel speak to the view; the grid inside scrolls.
    if ((message == WM_HSCROLL || message == WM_VSCROLL || message == WM_MOUSEWHEEL) && m_grid.m_hWnd != nullptr)
        return ::SendMessage(m_grid.m_hWnd, message, wParam, lParam);
    return CView::WindowProc(message, wParam, lParam);
}

BOOL CGXGridView::OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags) {
    // A press on a header row stops here, before the grid's base handling. With one header row,
    // row 0 is refused and row 1 goes on.
    if (row < m_grid.GetHeaderRowCount()) return FALSE;
    return m_grid.BaseLButtonHitRowCol(row, col, flags);
}

BOOL CGXGridView::PrintGrid(HDC dc, LPCSTR documentName, LPCSTR outputFile) {
    return m_grid.PrintToDC(dc, documentName, outputFile);
}

void CGXGridView::OnFilePrint() {
    PRINTDLG dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_hWnd;
    dialog.Flags = PD_RETURNDC;
    // PrintDlg returns zero on cancel as well as on failure. With PD_RETURNDC the caller owns the
    // device context and deletes it after printing.
    if (!::PrintDlg(&dialog) || dialog.hDC == nullptr) return;
    CDocument* doc = GetDocument();
    PrintGrid(dialog.hDC, doc != nullptr ? doc->GetTitle().GetString() : "Grid");
    ::DeleteDC(dialog.hDC);
}
