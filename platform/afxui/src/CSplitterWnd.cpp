/*
 * Lays out a fixed grid of views inside one child window and owns the view objects. CreateStatic
 * has to come first, because it sets the grid's size and the arrays that CreateView fills cell by
 * cell. Each WM_SIZE reaches RecalcLayout, which turns the stored ideal widths and heights into
 * actual ones and moves the panes. When the window is gone, PostNcDestroy deletes the views; the
 * destructor deals with those still left.
 */
#include "afxui/CSplitterWnd.h"

#include <algorithm>

#include "afxui/CDocument.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

namespace {

constexpr const char* kSplitterClass = "AfxSplitter";

void registerSplitterClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kSplitterClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kSplitterClass;
    windowClass.style = CS_GLOBALCLASS;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    RegisterClass(&windowClass);
}

// Sizes of a line of panes: each its ideal size, the last what is left.
std::vector<int> lineSizes(const std::vector<int>& ideal, int total) {
    std::vector<int> sizes(ideal.size(), 0);
    int left = std::max(total, 0);
    for (std::size_t k = 0; k < ideal.size(); ++k) {
        // With ideals 100, 50, 30 a total of 300 gives 100, 50, 150 and a total of 120 gives 100,
        // 20, 0: the sizes add up to the total, and a negative ideal counts as 0.
        sizes[k] = k + 1 == ideal.size() ? left : std::min(std::max(ideal[k], 0), left);
        left -= sizes[k];
    }
    return sizes;
}

}  // namespace

CSplitterWnd::~CSplitterWnd() {
    for (CView* view : m_panes) delete view;
}

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int columns, DWORD style, UINT id) {
    if (parent == nullptr || rows < 1 || columns < 1 || rows > 16 || columns > 16) return FALSE;
    registerSplitterClass();
    // Null where the parent is no frame, such as another splitter; CreateView then leaves the
    // active view alone.
    m_pFrame = dynamic_cast<CFrameWnd*>(parent);
    m_nRows = rows;
    m_nColumns = columns;
    // The arrays are filled before CreateEx, since creating a window can send WM_SIZE and
    // RecalcLayout reads them.
    m_idealWidths.assign(static_cast<std::size_t>(columns), 0);
    m_idealHeights.assign(static_cast<std::size_t>(rows), 0);
    m_panes.assign(static_cast<std::size_t>(rows * columns), nullptr);
    CRect client;
    parent->GetClientRect(&client);
    return CreateEx(0, kSplitterClass, nullptr, style | WS_CHILD, client, parent, id);
}

BOOL CSplitterWnd::CreateView(int row, int column, CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context) {
    if (row < 0 || row >= m_nRows || column < 0 || column >= m_nColumns || viewClass == nullptr) return FALSE;
    // Cells are stored row by row: in a grid of three columns, row 1, column 2 is slot 1 * 3 + 2 =
    // 5.
    const std::size_t at = static_cast<std::size_t>(row * m_nColumns + column);
    if (m_panes[at] != nullptr) return FALSE;
    CObject* made = viewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(made);
    if (view == nullptr) {
        delete made;
        return FALSE;
    }
    // One width serves the whole column and one height the whole row, so the view created last in
    // a line sets it.
    m_idealWidths[static_cast<std::size_t>(column)] = initialSize.cx;
    m_idealHeights[static_cast<std::size_t>(row)] = initialSize.cy;
    if (context != nullptr && context->m_pCurrentDoc != nullptr) context->m_pCurrentDoc->AddView(view);
    // The view gets its initial size at the corner (0, 0); its place in the grid comes with the
    // next RecalcLayout.
    const CRect rect(0, 0, initialSize.cx, initialSize.cy);
    if (!view->CreateChild(this, m_pFrame, rect, IdFromRowCol(row, column))) {
        delete view;
        return FALSE;
    }
    m_panes[at] = view;
    // The first pane takes the frame's commands until another is activated.
    if (m_pFrame != nullptr && m_pFrame->GetActiveView() == nullptr) m_pFrame->SetActiveView(view);
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int column) const {
    if (row < 0 || row >= m_nRows || column < 0 || column >= m_nColumns) return nullptr;
    return m_panes[static_cast<std::size_t>(row * m_nColumns + column)];
}

// The current width is measured on the pane in row 0 and stays 0 while that cell has no window.
void CSplitterWnd::GetColumnInfo(int column, int& current, int& ideal) const {
    current = ideal = 0;
    if (column < 0 || column >= m_nColumns) return;
    ideal = m_idealWidths[static_cast<std::size_t>(column)];
    if (CWnd* pane = GetPane(0, column); pane != nullptr && pane->m_hWnd != nullptr) {
        CRect rect;
        pane->GetClientRect(&rect);
        current = rect.Width();
    }
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& ideal) const {
    current = ideal = 0;
    if (row < 0 || row >= m_nRows) return;
    ideal = m_idealHeights[static_cast<std::size_t>(row)];
    if (CWnd* pane = GetPane(row, 0); pane != nullptr && pane->m_hWnd != nullptr) {
        CRect rect;
        pane->GetClientRect(&rect);
        current = rect.Height();
    }
}

// Stores the width only; the panes move at the next RecalcLayout. The third argument is ignored.
void CSplitterWnd::SetColumnInfo(int column, int ideal, int) {
    if (column >= 0 && column < m_nColumns) m_idealWidths[static_cast<std::size_t>(column)] = ideal;
}

void CSplitterWnd::RecalcLayout() {
    if (m_hWnd == nullptr) return;
    CRect client;
    GetClientRect(&client);
    const std::vector<int> widths = lineSizes(m_idealWidths, client.Width());
    const std::vector<int> heights = lineSizes(m_idealHeights, client.Height());
    int y = 0;
    for (int row = 0; row < m_nRows; ++row) {
        int x = 0;
        for (int column = 0; column < m_nColumns; ++column) {
            const int w = widths[static_cast<std::size_t>(column)];
            const int h = heights[static_cast<std::size_t>(row)];
            if (CWnd* pane = GetPane(row, column); pane != nullptr && pane->m_hWnd != nullptr)
                pane->SetWindowPos(nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
            // An empty cell keeps its room, so the panes after it stay in their columns.
            x += w;
        }
        y += heights[static_cast<std::size_t>(row)];
    }
}

LRESULT CSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE) RecalcLayout();
    return result;
}

// The panes' windows go with the splitter's; the view objects go with it too.
void CSplitterWnd::PostNcDestroy() {
    for (CView* view : m_panes) delete view;
    // The emptied slots keep the destructor from deleting the views a second time.
    m_panes.assign(m_panes.size(), nullptr);
}
