// The record window: the view it makes from the frame's creation context,
// the beam along its bottom and the record commands the beam's arrows send,
// and the one horizontal scroll bar beside the beam that a grid view scrolls
// through.
#include <gtest/gtest.h>

#include <vector>

#include "afxui/CDocument.h"
#include "grid/CGXGridView.h"
#include "grid/CGXRecordWnd.h"
#include "win32ui/application.h"

namespace {

std::vector<UINT>& commandsHeard() {
    static std::vector<UINT> heard;
    return heard;
}

class RecordView : public CView {
    DECLARE_DYNCREATE(RecordView)
public:
    static int alive;
    RecordView() { ++alive; }
    ~RecordView() override { --alive; }
    void OnFirst() { commandsHeard().push_back(ID_RECORD_FIRST); }
    void OnPrev() { commandsHeard().push_back(ID_RECORD_PREV); }
    void OnNext() { commandsHeard().push_back(ID_RECORD_NEXT); }
    void OnLast() { commandsHeard().push_back(ID_RECORD_LAST); }
    DECLARE_MESSAGE_MAP()
};
int RecordView::alive = 0;
IMPLEMENT_DYNCREATE(RecordView, CView)
BEGIN_MESSAGE_MAP(RecordView, CView)
    ON_COMMAND(ID_RECORD_FIRST, OnFirst)
    ON_COMMAND(ID_RECORD_PREV, OnPrev)
    ON_COMMAND(ID_RECORD_NEXT, OnNext)
    ON_COMMAND(ID_RECORD_LAST, OnLast)
END_MESSAGE_MAP()

TEST(RecordWndTest, TheWindowHoldsTheViewAboveABeamWhoseArrowsMoveTheView) {
    win32::ensureGuiApplication();
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "records", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    {
        CGXRecordWnd records;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(RecordView);
        ASSERT_TRUE(records.Create(WS_CHILD | WS_VISIBLE | WS_HSCROLL, CRect(0, 0, 400, 300), &frame, AFX_IDW_PANE_FIRST,
                                   &context));
        CView* view = records.GetView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(::GetParent(view->m_hWnd), records.m_hWnd);
        EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
        EXPECT_EQ(records.GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
        EXPECT_EQ(frame.GetActiveView(), view);
        // No bar of the window's own below the beam: a control beside it.
        EXPECT_EQ(records.GetStyle() & WS_HSCROLL, 0u);
        ASSERT_NE(records.GetScrollBar(), nullptr);

        // The view above, the beam below it at the left, the bar to its right.
        CRect viewRect, beamRect, barRect, client;
        view->GetWindowRect(&viewRect);
        records.GetBeam()->GetWindowRect(&beamRect);
        ::GetWindowRect(records.GetScrollBar(), &barRect);
        records.GetClientRect(&client);
        EXPECT_EQ(beamRect.top, viewRect.bottom);
        EXPECT_EQ(beamRect.left, viewRect.left);
        EXPECT_EQ(beamRect.Width(), CGXRecordInfoBeam::GetBeamWidth());
        EXPECT_EQ(barRect.left, beamRect.right);
        EXPECT_EQ(barRect.top, beamRect.top);
        EXPECT_EQ(barRect.bottom, beamRect.bottom);
        EXPECT_EQ(barRect.Width(), client.Width() - beamRect.Width());

        struct Case {
            long current, count;
            const char* shown;
        };
        const Case cases[] = {{2, 5, "2"}, {0, 5, ""}, {6, 5, ""}, {1, 0, ""}, {-3, -1, ""}};
        for (const Case& c : cases) {
            records.GetBeam()->SetRecordInfo(c.current, c.count);
            EXPECT_EQ(records.GetBeam()->GetText(), CString(c.shown)) << c.current << " of " << c.count;
        }

        commandsHeard().clear();
        for (int x = 0; x < CGXRecordInfoBeam::GetBeamWidth(); x += 8)
            records.GetBeam()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
        // Two clicks on each arrow, none between them on the number.
        EXPECT_EQ(commandsHeard(), (std::vector<UINT>{ID_RECORD_FIRST, ID_RECORD_FIRST, ID_RECORD_PREV, ID_RECORD_PREV,
                                                      ID_RECORD_NEXT, ID_RECORD_NEXT, ID_RECORD_LAST, ID_RECORD_LAST}));
        records.DestroyWindow();
        EXPECT_EQ(RecordView::alive, 0);  // the view went with the window
        EXPECT_EQ(frame.GetActiveView(), nullptr);
    }
    frame.DestroyWindow();
}

// A grid view of twenty columns, more than the window shows across.
class WideGridView : public CGXGridView {
    DECLARE_DYNCREATE(WideGridView)
public:
    void OnInitialUpdate() override {
        CGXGridView::OnInitialUpdate();
        m_grid.SetRowCount(3);
        m_grid.SetColCount(20);
    }
};
IMPLEMENT_DYNCREATE(WideGridView, CGXGridView)

TEST(RecordWndTest, AGridViewScrollsAcrossThroughTheBarBesideTheBeam) {
    win32::ensureGuiApplication();
    GXInit();
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "records", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    {
        CGXRecordWnd records;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(WideGridView);
        ASSERT_TRUE(records.Create(WS_CHILD | WS_VISIBLE | WS_HSCROLL, CRect(0, 0, 400, 300), &frame, AFX_IDW_PANE_FIRST,
                                   &context));
        auto* view = dynamic_cast<WideGridView*>(records.GetView());
        ASSERT_NE(view, nullptr);
        view->OnInitialUpdate();
        CGXGridWnd& grid = view->Grid();
        EXPECT_EQ(grid.GetStyle() & WS_HSCROLL, 0u) << "the grid shows a horizontal bar of its own";
        const HWND bar = records.GetScrollBar();
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(::GetScrollInfo(bar, SB_CTL, &info));
        EXPECT_EQ(info.nMin, 1);
        EXPECT_EQ(info.nMax, 20);
        EXPECT_LT(info.nPage, 20u);

        // The bar tells its parent, the record window; the grid moves.
        records.SendMessage(WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(bar));
        EXPECT_EQ(grid.GetLeftCol(), 2u);
        EXPECT_EQ(::GetScrollPos(bar, SB_CTL), 2);
        records.SendMessage(WM_HSCROLL, SB_RIGHT, reinterpret_cast<LPARAM>(bar));
        EXPECT_EQ(static_cast<int>(grid.GetLeftCol()), 20 - static_cast<int>(info.nPage) + 1);
        records.DestroyWindow();
    }
    frame.DestroyWindow();
}

}  // namespace
