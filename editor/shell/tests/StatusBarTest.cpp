// The status bar's project panes: the rule of each pane's text, and the panes
// in the started editor following the open project, the page view's
// selection and what the page view drags.
#include <gtest/gtest.h>

#include <cstring>

#include "EditorFixture.h"
#include "pageview/views/PageView.h"
#include "pageview/views/PageViewFrameLink.h"
#include "kernel/objects/PanelWindow.h"
#include "kernel/objects/PavOb.h"
#include "shell/bars/StatusPanes.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

using namespace statuspanes;

// The rules read the editor's string table, which this test carries.
TEST(StatusPaneTextsTest, EachPaneFormatsItsFacts) {
    EXPECT_EQ(PageText(3, 12), CString("Pg: 3/12"));
    EXPECT_EQ(PositionText(true, POINT{12, 34}), CString("X: 12    Y: 34"));
    // With the flag off, the point is shown as text cells counted from one, so the origin reads
    // row 1, column 1.
    EXPECT_EQ(PositionText(false, POINT{0, 0}), CString("Row: 1  Col: 1"));

    struct DriverCase {
        const char* name;
        DriverFacts facts;
        const char* shown;
    };
    // The facts are the driver name, a network flag, the node word, and whether the panel can run
    // a second protocol and has it on. Without a network both last flags must hold to give "Double
    // protocol". With one, the node word decides: 0x1005 has a bit in its top digit and shows as
    // double, node 5. 0x2107 shows node 7, so the 0x0100 bit is not part of the number.
    const DriverCase drivers[] = {
        {"plain", {"S7 MPI", false, 0, false, false}, "S7 MPI"},
        {"network node", {"S7 MPI", true, 0x0005, false, false}, "S7 MPI : Node 5"},
        {"network node on both protocols", {"S7 MPI", true, 0x1005, false, false}, "Double protocol : Node 5"},
        {"network node on the second protocol", {"S7 MPI", true, 0x2107, false, false}, "Double protocol : Node 7"},
        {"second protocol on", {"S7 MPI", false, 0, true, true}, "Double protocol"},
        {"second protocol off", {"S7 MPI", false, 0, true, false}, "S7 MPI"},
        {"panel without a second protocol", {"S7 MPI", false, 0, false, true}, "S7 MPI"},
    };
    for (const DriverCase& c : drivers) EXPECT_EQ(DriverText(c.facts), CString(c.shown)) << c.name;

    struct SizeCase {
        const char* name;
        SizeFacts facts;
        const char* shown;
    };
    // The sources are tried in order: a drag (mode not 0), then the current rectangle, then the
    // selected object, then zeros. A drag is scaled by 100/zoom, so 10..210 by 10..110 at zoom 200
    // gives 100x50. Dragging up or left gives the same positive size, and zoom 0 counts as 100. In
    // the wild row the width times 100 overflows an int and is held at 2147483647, while the
    // height is 10 * 100 / 1 = 1000.
    const SizeCase sizes[] = {
        {"current rectangle", {40, 20, true, 7, 7, 0, {}, 100}, " 40x20"},
        {"selected object without a rectangle", {0, 20, true, 64, 32, 0, {}, 100}, " 64x32"},
        {"nothing", {0, 0, false, 0, 0, 0, {}, 100}, " 0x0"},
        {"rubber band at zoom 200", {40, 20, false, 0, 0, 3, {10, 10, 210, 110}, 200}, " 100x50"},
        {"dragged up and left", {0, 0, false, 0, 0, 2, {210, 110, 10, 10}, 100}, " 200x100"},
        {"zoom unknown", {0, 0, false, 0, 0, 1, {0, 0, 30, 15}, 0}, " 30x15"},
        {"wild rectangle", {0, 0, false, 0, 0, 3, {-2147483647 - 1, 0, 2147483647, 10}, 1}, " 2147483647x1000"},
    };
    for (const SizeCase& c : sizes) EXPECT_EQ(SizeText(c.facts), CString(c.shown)) << c.name;

    // The pane takes the part of the kind string after the line break, or the whole string if it
    // has none. The number is padded to three digits but not cut, so 7 becomes 007 and 1234 stays
    // whole.
    EXPECT_EQ(ObjectText("Texts\nStatic Text", true, 7), CString("Static Text - 007"));
    EXPECT_EQ(ObjectText("Rectangle", false, 7), CString("Rectangle"));
    EXPECT_EQ(ObjectText("Bargraph\nBargraph Field", true, 1234), CString("Bargraph Field - 1234"));
}

// Both helpers refresh the panes before they look, so they tell what the frame's state gives now
// and not what was last drawn. They take command ids and turn them into pane positions, so the
// tests don't depend on the order of the panes.
class StatusBarTest : public shelltest::EditorFixture {
protected:
    CString pane(CMainFrame* frame, UINT id) {
        CPavimoStatusBar* bar = frame->GetStatusBar();
        bar->UpdatePanes(frame);
        return bar->GetPaneText(bar->CommandToIndex(id));
    }
    bool enabled(CMainFrame* frame, UINT id) {
        CPavimoStatusBar* bar = frame->GetStatusBar();
        bar->UpdatePanes(frame);
        return bar->IsPaneEnabled(bar->CommandToIndex(id)) != FALSE;
    }
};

TEST_F(StatusBarTest, TheProjectPanesFollowTheProjectAndThePageView) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    const UINT projectPanes[] = {ID_PANE_PAGE,  ID_PANE_POSITION, ID_PANE_DRIVER,
                                 ID_PANE_SIZE,  ID_PANE_OBJECT,   ID_PANE_LANGUAGE};
    for (UINT id : projectPanes) EXPECT_FALSE(enabled(frame, id)) << id << " without a project";

    newProjectThroughWizard("Panes");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CPageView*>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    for (UINT id : projectPanes) EXPECT_TRUE(enabled(frame, id)) << id << " with a project";
    EXPECT_EQ(pane(frame, ID_PANE_PAGE), CString("Pg: 1/1"));
    EXPECT_EQ(pane(frame, ID_PANE_LANGUAGE), CString("Default"));
    EXPECT_EQ(pane(frame, ID_PANE_OBJECT), CString("")) << "nothing selected";

    // What the page view drags shows in panel pixels while it drags.
    PanelWindow().zoom = 200;
    PageViewFrameLink& link = CurrentPageViewFrameLink();
    link.SetTrackingMode(TRACKING_BAND);
    // The rectangle is 200 by 100 on the screen, which at zoom 200 is 100 by 50 panel pixels.
    link.SetTrackingRect(RECT{300, 200, 500, 300});
    // The text is read directly and not through pane(), whose refresh would hide a drag that fails
    // to update the bar by itself.
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(frame->GetStatusBar()->CommandToIndex(ID_PANE_SIZE)), CString(" 100x50"))
        << "the drag updates the pane at once";
    // The drag is ended and the zoom put back so that neither reaches the panes read further down.
    link.SetTrackingMode(TRACKING_NONE);
    PanelWindow().zoom = 100;

    // A selected object names its kind and number; the position is its corner.
    view->SetCurrentTool(33027);  // a line
    const model::Size cell = view->GetCellSize();
    // The line runs from cell (2, 3) to cell (6, 5). The corners are worked out in panel pixels
    // and turned into client coordinates, which is what mouse messages carry.
    const model::Point from = view->GetMapping().PanelToClient(model::Point{2 * cell.cx, 3 * cell.cy});
    const model::Point to = view->GetMapping().PanelToClient(model::Point{6 * cell.cx, 5 * cell.cy});
    // The move and the release are queued before the button goes down. The test runs no message
    // loop between that call and the check of the drawn object, so the end of the drag must
    // already be waiting.
    PostMessage(view->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    PostMessage(view->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    view->OnLButtonDownAt(MK_LBUTTON, from.x, from.y);
    CPavOb* drawn = view->GetLastSelectedOb();
    ASSERT_NE(drawn, nullptr);
    CString kind;
    // The expected text is built from the object's own string resource by the rule tested above,
    // so it stays right if the wording of the resource changes.
    kind.LoadString(drawn->GetKindStringId());
    const int newline = kind.Find('\n');
    CString expected = newline >= 0 ? kind.Mid(newline + 1) : kind;
    // An object without a data chunk has no number, and its kind then stands alone.
    if (drawn->GetChunk() != nullptr) {
        CString number;
        number.Format(" - %03u", static_cast<unsigned>(drawn->GetChunk()->GetNumber()));
        expected += number;
    }
    // An empty expectation would also match a pane that shows nothing, so it is ruled out first.
    EXPECT_FALSE(expected.IsEmpty());
    EXPECT_EQ(pane(frame, ID_PANE_OBJECT), expected);
    // Normalizing puts the smaller coordinates into left and top, so the corner is the upper left
    // one whichever way the line was drawn.
    const model::Rect bounds = view->GetSelectionBounds().Normalized();
    EXPECT_EQ(pane(frame, ID_PANE_POSITION), PositionText(view->IsGraphicPanel(), POINT{bounds.left, bounds.top}));
    const bool graphic = view->IsGraphicPanel();
    EXPECT_EQ(pane(frame, ID_PANE_POSITION).Find(graphic ? "X: " : "Row: "), 0);

    // A panel-network project names its own node; bit 12 runs it on both protocols.
    auto* root = reinterpret_cast<BYTE*>(doc->GetProject());
    const BYTE networkBefore = root[411];
    WORD nodeBefore;
    std::memcpy(&nodeBefore, root + 409, sizeof nodeBefore);
    root[411] = 1;
    const WORD node = 0x1005;
    std::memcpy(root + 409, &node, sizeof node);
    EXPECT_EQ(pane(frame, ID_PANE_DRIVER), CString("Double protocol : Node 5"));
    // Both values go back before the picture is taken and the project is closed.
    root[411] = networkBefore;
    std::memcpy(root + 409, &nodeBefore, sizeof nodeBefore);

    // The frame with its bars and panes, as the user sees it with a project.
    frame->SetWindowPos(nullptr, 0, 0, 1200, 800, SWP_NOMOVE | SWP_NOZORDER);
    frame->RecalcLayout();
    frame->UpdateBarsCmdUI();
    frame->GetStatusBar()->UpdatePanes(frame);
    const auto picture = testsupport::dialogPictureFolder() / "Pavimo_MainFrameWithBars.png";
    EXPECT_TRUE(win32::renderWindowToPng(frame->m_hWnd, picture.string()));

    // Closing the project disables the panes again.
    doc->OnCloseDocument();
    for (UINT id : projectPanes) EXPECT_FALSE(enabled(frame, id)) << id << " after closing";
}

}  // namespace

namespace {

// Long work shows its text and how far it got over the panes; at its end
// the panes come back as they were.
TEST_F(StatusBarTest, AProgressShowsItsTextAndPositionAndEndsAsTheBarWas) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    CPavimoStatusBar* bar = frame->GetStatusBar();
    const int modeBefore = bar->GetMode();
    const CString textBefore = bar->GetText();
    {
        // The inner block sets the life of the progress: its destructor ends the display, so the
        // checks after the closing brace see the bar put back.
        CStatusProgress progress("Processing Panel Setup changes...", 0, 200);
        EXPECT_TRUE(bar->InProgress());
        EXPECT_EQ(bar->GetMode(), 1);
        EXPECT_EQ(bar->GetText(), CString("Processing Panel Setup changes..."));
        progress.Set(50);
        // 50 in the range 0 to 200 is 25 percent; 500 lies beyond the end and is shown as 100.
        EXPECT_EQ(bar->GetProgressPercent(), 25);
        progress.Set(500);
        EXPECT_EQ(bar->GetProgressPercent(), 100) << "held inside the range";
        win32::renderWindowToPng(bar->GetSafeHwnd(), (testsupport::dialogPictureFolder() / "status-progress.png").string());
    }
    EXPECT_FALSE(bar->InProgress());
    EXPECT_EQ(bar->GetMode(), modeBefore);
    EXPECT_EQ(bar->GetText(), textBefore);
}

}  // namespace
