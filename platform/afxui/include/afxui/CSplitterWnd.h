// A static splitter: a child of a frame whose client area it fills, holding
// a fixed grid of views. Column widths and row heights start at the ideal
// sizes the views were created with; the last column and row take what is
// left when the splitter is resized.
#pragma once

#include <vector>

#include "afxui/CFrameWnd.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)

public:
    CSplitterWnd() = default;
    ~CSplitterWnd() override;

    BOOL CreateStatic(CWnd* parent, int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = AFX_IDW_PANE_FIRST);
    // Makes the view of the class in the pane, its document taken from the
    // context. The splitter owns the view.
    BOOL CreateView(int row, int column, CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context);
    CWnd* GetPane(int row, int column) const;
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }
    // The current and the ideal size of a column or row.
    void GetColumnInfo(int column, int& current, int& ideal) const;
    void GetRowInfo(int row, int& current, int& ideal) const;
    void SetColumnInfo(int column, int ideal, int minimum);
    // Places the panes in the client area.
    void RecalcLayout();
    // The pane's id: AFX_IDW_PANE_FIRST + row * 16 + column.
    static UINT IdFromRowCol(int row, int column) { return AFX_IDW_PANE_FIRST + row * 16 + column; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    int m_nRows = 0;
    int m_nColumns = 0;
    std::vector<int> m_idealWidths;
    std::vector<int> m_idealHeights;
    std::vector<CView*> m_panes;  // row by row
    CFrameWnd* m_pFrame = nullptr;
};
