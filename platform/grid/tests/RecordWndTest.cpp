// The record window: the view it makes from the frame's creation context,
// the beam along its bottom and the record commands the beam's arrows send.
#include <gtest/gtest.h>

#include <vector>

#include "afxui/CDocument.h"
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
        EXPECT_NE(records.GetStyle() & WS_HSCROLL, 0u);

        // The view above, the beam below it at the left.
        CRect viewRect, beamRect;
        view->GetWindowRect(&viewRect);
        records.GetBeam()->GetWindowRect(&beamRect);
        EXPECT_EQ(beamRect.top, viewRect.bottom);
        EXPECT_EQ(beamRect.left, viewRect.left);
        EXPECT_EQ(beamRect.Width(), CGXRecordInfoBeam::GetBeamWidth());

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

}  // namespace
