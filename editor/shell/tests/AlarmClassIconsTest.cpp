// The alarm classes window of the started editor: ticking the events of a
// class in its check lists shows their icons in the cells, an empty list none;
// its Display Columns menu shows and hides the columns.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "alarmgrids/AlarmGridDoc.h"
#include "alarmgrids/AlarmViews.h"
#include "model/panel/PanelDisplayData.h"
#include "model/alarms/AlarmData.h"
#include "shell/frame/ProjectWkspWnd.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

using shelltest::EditorFixture;

constexpr int kIconSize = 16, kIconStart = 5, kIconStep = 25;

class AlarmClassIconsTest : public EditorFixture {
protected:
    void SetUp() override {
        frame = startFrame();
        ASSERT_NE(frame, nullptr);
        newProjectThroughWizard("Plant");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
    }
    // Opens the classes window from the project tree's "Alarms" folder.
    CAlarmClassView* openClasses() {
        CProjectTreeWnd* tree = frame->GetWorkspace()->GetProjectTree();
        HTREEITEM alarms = nullptr;
        for (HTREEITEM node = tree->GetChildItem(tree->GetRootItem()); node; node = tree->GetNextSiblingItem(node))
            if (tree->GetNodeKind(node) == kNodeAlarms) alarms = node;
        if (alarms == nullptr || !tree->OpenNode(tree->GetChildItem(alarms))) return nullptr;
        const auto& documents = app->m_pAlarmClassTemplate->GetDocuments();
        if (documents.empty() || documents.front()->GetViews().empty()) return nullptr;
        return dynamic_cast<CAlarmClassView*>(documents.front()->GetViews().front());
    }
    // Ticks the check list's lines of a cell as a user does until the cell
    // holds the events wanted: a click on the cell opens the list, a line
    // chosen turns its event over.
    void tick(CAlarmClassView& view, ROWCOL row, ROWCOL col, long wanted) {
        for (int bit = 0; bit < 3; ++bit) {
            const long now = std::atol(view.Grid().GetValueRowCol(row, col).GetString());
            if (((now >> bit) & 1) == ((wanted >> bit) & 1)) continue;
            win32::PopupMenuSink menus;
            menus.queueChoice(CAlarmCheckListComboBox::kFirstItem + static_cast<UINT>(bit));
            const CRect cell = view.Grid().CalcRectFromRowCol(row, col);
            const LPARAM at = MAKELPARAM(cell.left + 3, cell.top + 3);
            ::SendMessage(view.Grid().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
            ::SendMessage(view.Grid().m_hWnd, WM_LBUTTONUP, 0, at);
            ASSERT_EQ(menus.shown().size(), 1u) << "the check list opened";
        }
    }
    CMainFrame* frame = nullptr;
    CPavimoDoc* doc = nullptr;
};

// The three icon places of a cell as the window shows them: true where one
// shows something other than the cell's background.
std::vector<bool> placesShown(const QImage& window, const CRect& cell) {
    const QRgb background = window.pixel(cell.right - 3, cell.bottom - 3);  // beside the last place
    const int top = cell.top + std::min(kIconStart, std::max(0, (cell.Height() - kIconSize) / 2));
    std::vector<bool> shown;
    for (int place = 0; place < 3; ++place) {
        bool drawn = false;
        const int left = cell.left + kIconStart + place * kIconStep;
        for (int y = top; y < top + kIconSize; ++y)
            for (int x = left; x < left + kIconSize; ++x) drawn = drawn || window.pixel(x, y) != background;
        shown.push_back(drawn);
    }
    return shown;
}

TEST_F(AlarmClassIconsTest, TickedEventsShowTheirIconsInTheClassCells) {
    CPanelDisplayData* panel = model::CurrentPanelModel();
    ASSERT_NE(panel, nullptr);
    panel->enhancedAlarmEvents = 1;  // the panel logs events: the "Log Events" column shows
    CAlarmClassView* view = openClasses();
    ASSERT_NE(view, nullptr);
    CGXViewGrid& grid = view->Grid();
    ASSERT_GE(grid.GetRowCount(), 1u);
    view->GetParentFrame()->MoveWindow(0, 0, 900, 300);  // wide enough for every column
    win32::DialogPilot::settle();
    tick(*view, 1, kClassColPrintEvents, 5);
    EXPECT_EQ(grid.GetValueRowCol(1, kClassColPrintEvents), CString("5"));
    EXPECT_EQ(grid.GetValueRowCol(1, 1), CString("Unnamed class")) << "the new-class row became a class";
    tick(*view, 1, kClassColLogEvents, 7);
    EXPECT_EQ(grid.GetValueRowCol(1, kClassColLogEvents), CString("7"));
    grid.SetCurrentCell(2, 1);  // the focus frame away from the event cells
    win32::DialogPilot::settle();

    const auto path = std::filesystem::temp_directory_path() / "editor-class-cells.png";
    ASSERT_TRUE(win32::renderWindowToPng(grid.m_hWnd, path.string()));
    const QImage shown(QString::fromStdString(path.string()));
    std::filesystem::remove(path);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(placesShown(shown, grid.CalcRectFromRowCol(1, kClassColLogEvents)), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(placesShown(shown, grid.CalcRectFromRowCol(1, kClassColPrintEvents)),
              (std::vector<bool>{true, false, true}));
    // The new-class row prints nothing: no icons.
    const ROWCOL fresh = grid.GetRowCount();
    ASSERT_GT(fresh, 1u) << "editing the new-class row made a class";
    EXPECT_EQ(std::atol(grid.GetValueRowCol(fresh, kClassColPrintEvents).GetString()), 0);
    EXPECT_EQ(placesShown(shown, grid.CalcRectFromRowCol(fresh, kClassColPrintEvents)),
              (std::vector<bool>{false, false, false}));
    win32::renderWindowToPng(view->GetParentFrame()->GetSafeHwnd(),
                             (testsupport::dialogPictureFolder() / "alarm-frame-class-icons.png").string());
}


// While the classes window is active the menu bar holds "Display Columns"
// with each column's command under its text; a command chosen there turns
// its column over, and "All Columns" shows every flag and event column.
TEST_F(AlarmClassIconsTest, TheDisplayColumnsMenuHoldsEachColumnAndTurnsItOver) {
    CAlarmClassView* view = openClasses();
    ASSERT_NE(view, nullptr);
    win32::DialogPilot::settle();
    HMENU columns = nullptr;
    const HMENU bar = ::GetMenu(frame->m_hWnd);
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
        char text[64] = "";
        ::GetMenuString(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text) == "Display &Columns") columns = ::GetSubMenu(bar, i);
    }
    ASSERT_NE(columns, nullptr) << "no Display Columns menu while the classes window is active";
    struct Row {
        UINT command;
        const char* text;
        ROWCOL col;  // 0: every column
    };
    const Row rows[] = {
        {33258, "Fg Color", kClassColFg},           {33259, "Bg Color", kClassColBg},
        {33256, "Acknowledge Alarms", kClassColAck}, {33260, "Ack. Fg Color", kClassColAckFg},
        {33261, "Ack. Bg Color", kClassColAckBg},   {33262, "Message Only", kClassColMessageOnly},
        {33263, "Events Only", kClassColEventOnly}, {33264, "Enable Event Log", kClassColEventLog},
        {33267, "Log Events", kClassColLogEvents},  {33268, "Print Events", kClassColPrintEvents},
        {33266, "All Columns", 0},
    };
    CGXViewGrid& grid = view->Grid();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        char text[64] = "";
        EXPECT_GT(::GetMenuString(columns, row.command, text, sizeof text, MF_BYCOMMAND), 0) << "not in the menu";
        EXPECT_STREQ(text, row.text);
        if (row.col == 0) continue;
        // The colour columns answer only where the panel shows alarm colours.
        const bool colour = row.col == kClassColFg || row.col == kClassColBg || row.col == kClassColAckFg ||
                            row.col == kClassColAckBg;
        if (colour) continue;
        const BOOL hidden = grid.IsColHidden(row.col);
        frame->SendMessage(WM_COMMAND, row.command);
        EXPECT_NE(grid.IsColHidden(row.col), hidden) << "the command left its column";
        frame->SendMessage(WM_COMMAND, row.command);
        EXPECT_EQ(grid.IsColHidden(row.col), hidden);
    }
    grid.HideCols(kClassColAck, kClassColAck, TRUE);
    frame->SendMessage(WM_COMMAND, 33266);
    for (const ROWCOL col : {kClassColAck, kClassColMessageOnly, kClassColEventOnly, kClassColEventLog,
                             kClassColLogEvents, kClassColPrintEvents})
        EXPECT_FALSE(grid.IsColHidden(col)) << "All Columns left column " << col << " hidden";
}

}  // namespace
