// The main frame of the started program: the stored zoom, the page list the
// view fills, the status line and progress bar, and the flat tool bar.
#include "AppFixture.h"
#include "afxui/CCmdUI.h"
#include "reportapp/AppIds.h"
#include "reportdocument/CReportPavimoView.h"
#include "reporttables/DataTable.h"
#include "win32ui/gdi.h"

namespace reportapptest {
namespace {

class FrameTest : public AppFixture {
protected:
    // Whether the frame's update handler enables the command.
    bool enabled(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(frame(), FALSE);
        return ui.m_bEnabled != FALSE;
    }
    int checked(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(frame(), FALSE);
        return ui.m_nCheck;
    }
    std::vector<std::string> pageEntries() {
        std::vector<std::string> entries;
        CComboBox& list = frame()->GetPageList();
        for (int i = 0; i < list.GetCount(); ++i) {
            char text[64] = "";
            list.SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            entries.emplace_back(text);
        }
        return entries;
    }
};

TEST_F(FrameTest, TheStoredZoomChoosesTheMagnification) {
    struct Case {
        int stored;
        int index;
        int magnification;
    };
    const Case cases[] = {{65535, 7, kZoomFullPage}, {110, 7, kZoomFullPage}, {65534, 8, kZoomPageWidth},
                          {25, 0, 25},            {150, 5, 150},           {200, 6, 200}};
    for (const Case& c : cases) {
        CStoredSetting().SetZoom(c.stored);
        ASSERT_TRUE(start());
        EXPECT_EQ(frame()->GetZoomIndex(), c.index) << c.stored;
        EXPECT_EQ(frame()->GetZoomList().GetCurSel(), c.index) << c.stored;
        EXPECT_EQ(g_nZoom, c.magnification) << c.stored;
        close();
    }
}

TEST_F(FrameTest, ZoomStepsAreDisabledInThePageModesAndComeBackWithAPercentage) {
    CStoredSetting().SetZoom(65535);
    ASSERT_TRUE(start());
    EXPECT_FALSE(enabled(ID_ZOOM_IN));
    EXPECT_FALSE(enabled(ID_ZOOM_OUT));
    EXPECT_EQ(checked(ID_FULL_PAGE), 1);
    frame()->SendMessage(WM_COMMAND, ID_PAGE_WIDTH);
    EXPECT_FALSE(enabled(ID_ZOOM_IN_MENU));
    EXPECT_FALSE(enabled(ID_ZOOM_OUT_MENU));
    int stored = 0;
    CStoredSetting().GetZoom(stored);
    EXPECT_EQ(stored, 65534);
    // "100%" chosen in the list.
    frame()->GetZoomList().SetCurSel(3);
    frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ZOOM_LIST, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(frame()->GetZoomList().m_hWnd));
    EXPECT_TRUE(enabled(ID_ZOOM_IN));
    EXPECT_TRUE(enabled(ID_ZOOM_OUT));
    frame()->SendMessage(WM_COMMAND, ID_ZOOM_IN);
    EXPECT_EQ(g_nZoom, 120);
    CStoredSetting().GetZoom(stored);
    EXPECT_EQ(stored, 120);
    // At the ends of the percentages the step is disabled and does nothing.
    for (int i = 0; i < 4; ++i) frame()->SendMessage(WM_COMMAND, ID_ZOOM_IN);
    EXPECT_EQ(g_nZoom, 200);
    EXPECT_FALSE(enabled(ID_ZOOM_IN));
}

TEST_F(FrameTest, TheViewsPageNoticeFillsThePageList) {
    ASSERT_TRUE(start());
    struct Case {
        int count, current;
        std::vector<std::string> entries;
        int selected;
    };
    const Case cases[] = {{-1, -1, {"Report cover page"}, 0},
                          {-2, -1, {"Section cover page"}, 0},
                          {3, 2, {"Page 1", "Page 2", "Page 3"}, 1}};
    for (const Case& c : cases) {
        frame()->SendMessage(WM_FILL_PAGE_LIST, static_cast<WPARAM>(static_cast<INT_PTR>(c.count)), c.current);
        EXPECT_EQ(pageEntries(), c.entries) << c.count;
        EXPECT_EQ(frame()->GetPageList().GetCurSel(), c.selected) << c.count;
        EXPECT_EQ(frame()->GetPageCount(), c.count);
    }
    // Page 2 of 3: both steps possible; the last page stops the next one.
    EXPECT_TRUE(enabled(ID_NEXT_PAGE));
    EXPECT_TRUE(enabled(ID_PREVIOUS_PAGE));
    frame()->SendMessage(WM_COMMAND, ID_NEXT_PAGE);
    EXPECT_EQ(frame()->GetCurrentPage(), 2);
    EXPECT_FALSE(enabled(ID_NEXT_PAGE));
    frame()->SendMessage(WM_COMMAND, ID_NEXT_PAGE);
    EXPECT_EQ(frame()->GetCurrentPage(), 2);
    frame()->SendMessage(WM_COMMAND, ID_PREVIOUS_PAGE);
    frame()->SendMessage(WM_COMMAND, ID_PREVIOUS_PAGE);
    frame()->SendMessage(WM_COMMAND, ID_PREVIOUS_PAGE);
    EXPECT_EQ(frame()->GetCurrentPage(), 0);
    EXPECT_FALSE(enabled(ID_PREVIOUS_PAGE));
    // A cover page: neither step.
    frame()->SendMessage(WM_FILL_PAGE_LIST, static_cast<WPARAM>(static_cast<INT_PTR>(-1)), -1);
    EXPECT_FALSE(enabled(ID_NEXT_PAGE));
    EXPECT_FALSE(enabled(ID_PREVIOUS_PAGE));
}

TEST_F(FrameTest, TheStatusLineHasThreeLevelsAndAFinerOneIsClearedByACoarser) {
    ASSERT_TRUE(start());
    SetStatusText(0, "Creating section %d", 2);
    SetStatusText(1, ", %s", "Alarms");
    SetStatusText(2, " row %d", 7);
    EXPECT_EQ(frame()->GetStatusText(), CString(" Creating section 2, Alarms row 7"));
    SetStatusText(1, ", %s", "Recipes");
    EXPECT_EQ(frame()->GetStatusText(), CString(" Creating section 2, Recipes"));
    SetStatusText(0, "Report ready.");
    EXPECT_EQ(frame()->GetStatusText(), CString(" Report ready."));
    ASSERT_NE(frame()->GetStatusTextControl(), nullptr);
    char shown[300] = "";
    ::GetWindowText(frame()->GetStatusTextControl()->m_hWnd, shown, sizeof shown);
    EXPECT_STREQ(shown, " Report ready.");
    // The tables write through the same line.
    SetStatusText(1, CString(", Alarms"));
    EXPECT_EQ(frame()->GetStatusText(), CString(" Report ready., Alarms"));
    const std::string longText(400, 'x');
    SetStatusText(0, "%s", longText.c_str());
    EXPECT_EQ(frame()->GetStatusText().GetLength(), 1 + 255) << "cut at 255 characters";
}

TEST_F(FrameTest, TheProgressBarComesWithItsCreateMessageOnly) {
    ASSERT_TRUE(start());
    frame()->SendMessage(WM_PROGRESS_POSITION, 30);
    frame()->SendMessage(WM_PROGRESS_RANGE, 0, 10);
    EXPECT_EQ(frame()->GetProgressBar(), nullptr);
    frame()->SendMessage(WM_PROGRESS_CREATE);
    ASSERT_NE(frame()->GetProgressBar(), nullptr);
    EXPECT_EQ(frame()->GetProgressBar()->SendMessage(PBM_GETPOS), 50);
    frame()->SendMessage(WM_PROGRESS_RANGE, 0x10005, 0x20009);
    EXPECT_EQ(frame()->GetProgressBar()->SendMessage(PBM_GETPOS), 5) << "16-bit low end, position at its start";
    EXPECT_EQ(frame()->GetProgressBar()->SendMessage(PBM_GETRANGE, TRUE), 5);
    EXPECT_EQ(frame()->GetProgressBar()->SendMessage(PBM_GETRANGE, FALSE), 9);
    frame()->SendMessage(WM_PROGRESS_POSITION, 7);
    EXPECT_EQ(frame()->GetProgressBar()->SendMessage(PBM_GETPOS), 7);
}

TEST_F(FrameTest, PrinterCommandsNeedAPrinter) {
    ASSERT_TRUE(start());
    GetDeviceInfo().EnumPrinters();
    for (UINT id : {ID_PRINT, ID_PRINT_SETUP, ID_PRINT_PREVIEW_BUTTON, 353u}) EXPECT_TRUE(enabled(id)) << id;
    win32::setInstalledPrintersForTesting(std::vector<std::string>{});
    GetDeviceInfo().EnumPrinters();
    for (UINT id : {ID_PRINT, ID_PRINT_SETUP, ID_PRINT_PREVIEW_BUTTON, 353u}) EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(FrameTest, TheMainWindowPicture) {
    ASSERT_TRUE(start());
    app->m_pMainWnd->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
    SetStatusText(0, "Report ready.");
    EXPECT_TRUE(win32::renderWindowToPng(app->m_pMainWnd->m_hWnd, picture("report-main-window.png").string()));
}

}  // namespace
}  // namespace reportapptest
