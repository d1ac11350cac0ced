// A grid as the view of a document in an MDI frame: the view owns a grid
// window that fills it, and the grid's cell events are the view's virtual
// operations, so a derived view answers cells from its document.
#pragma once

#include "grid/CGXGridWnd.h"

#include "platform_grid_export.h"

class CGXGridView;

// The grid window inside a grid view; every hook asks the view.
class PLATFORM_GRID_EXPORT CGXViewGrid : public CGXGridWnd {
public:
    explicit CGXViewGrid(CGXGridView* view) : m_pView(view) {}
    BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) override;
    BOOL StoreValueRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type = gxDo) override;
    BOOL OnValidateCell(ROWCOL row, ROWCOL col) override;
    void OnStartEditing(ROWCOL row, ROWCOL col) override;
    void OnMovedCurrentCell(ROWCOL row, ROWCOL col) override;
    BOOL ClearCells() override;
    BOOL OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The grid's own answers, for the view to build on.
    BOOL BaseGetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) { return CGXGridWnd::GetStyleRowCol(row, col, style); }
    BOOL BaseStoreValueRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type) {
        return CGXGridWnd::StoreValueRowCol(row, col, value, type);
    }
    BOOL BaseClearCells() { return CGXGridWnd::ClearCells(); }
    BOOL BaseLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags) {
        return CGXGridWnd::OnLButtonHitRowCol(row, col, flags);
    }

protected:
    BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags) override;

private:
    CGXGridView* m_pView;
};

class PLATFORM_GRID_EXPORT CGXGridView : public CView {
    DECLARE_DYNAMIC(CGXGridView)
public:
    CGXGridView();
    ~CGXGridView() override;

    void OnDraw(CDC*) override {}
    // Makes the grid window (once) and sizes it to the view.
    void OnInitialUpdate() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CGXViewGrid& Grid() { return m_grid; }

    // The cell events; the defaults are the grid's own.
    virtual BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) {
        return m_grid.BaseGetStyleRowCol(row, col, style);
    }
    virtual BOOL StoreStyleRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type) {
        return m_grid.BaseStoreValueRowCol(row, col, value, type);
    }
    virtual BOOL OnValidateCell(ROWCOL row, ROWCOL col) { return TRUE; }
    virtual void OnStartEditing(ROWCOL row, ROWCOL col) {}
    virtual void OnMovedCurrentCell(ROWCOL row, ROWCOL col) {}
    // The Delete key.
    virtual BOOL OnDeleteKey() { return m_grid.BaseClearCells(); }
    virtual BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags) { return FALSE; }
    // A click; headers do not sort a grid view.
    virtual BOOL OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags);
    // Messages the grid window does not answer itself.
    virtual BOOL OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) { return FALSE; }

    // The print commands: the grid's rows to a printer DC (a PDF file when
    // `outputFile` is given).
    BOOL PrintGrid(HDC dc, LPCSTR documentName, LPCSTR outputFile = nullptr);
    // Print, direct print and preview: the print dialog, then the grid on
    // the chosen printer (a PDF file is the preview here).
    void OnFilePrint();
    // Edit > Find and Edit > Replace: the grid's own dialogs.
    void OnEditFind() { m_grid.ShowFindDialog(); }
    void OnEditReplace() { m_grid.ShowReplaceDialog(); }
    DECLARE_MESSAGE_MAP()

protected:
    CGXViewGrid m_grid;
};
