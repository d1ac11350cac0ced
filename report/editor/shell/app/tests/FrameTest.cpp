// The main frame of the started program: the stored zoom, the page list the
// view fills, the status line and progress bar, and the flat tool bar.
#include <functional>
#include <map>

#include "AppFixture.h"
#include "afxui/CCmdUI.h"
#include "reportapp/AppIds.h"
#include "reportdocument/CReportPavimoView.h"
#include "reporttables/DataTable.h"
#include "UtilityFrame.h"
#include "reportlayout/ReportTree.h"
#include "rpproject/CProject.h"
#include "win32/memory.h"
#include "win32ui/gdi.h"

namespace reportapptest {
namespace {

class FrameTest : public AppFixture {
protected:
    // Whether the frame's update handler enables the command.
    bool enabled(UINT id) {
        // Routes an update request through the frame as a menu would. FALSE means that a command
        // without a handler is not disabled for that reason.
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(frame(), FALSE);
        return ui.m_bEnabled != FALSE;
    }
    // Asks in the same way as enabled(), but returns the mark: 1 when set, 0 when not.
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
            // CB_GETLBTEXT does not know the size of the buffer, so entries must stay shorter than
            // 64 characters.
            char text[64] = "";
            list.SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            entries.emplace_back(text);
        }
        return entries;
    }
};

// Every command the program gives a menu text stands in the main window's
// menus with that text (one command may stand twice, under two texts).
TEST_F(FrameTest, TheMenusHoldEachCommandWithItsText) {
    ASSERT_TRUE(start());
    // A multimap, because command 353 stands in the menus under two texts.
    std::multimap<UINT, std::string> texts;
    // A std::function rather than a plain lambda, so that the walk can call itself for submenus. A
    // submenu entry has no command of its own and is therefore not recorded.
    std::function<void(HMENU)> walk = [&](HMENU menu) {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            if (HMENU inner = ::GetSubMenu(menu, i)) {
                walk(inner);
                continue;
            }
            char text[128] = "";
            ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            texts.emplace(::GetMenuItemID(menu, i), text);
        }
    };
    walk(::GetMenu(app->m_pMainWnd->m_hWnd));
    struct Row {
        UINT command;
        const char* text;
    };
    const Row rows[] = {
        {404, "New template...\tAlt+N"},
        {57601, "Open template\tAlt+O"},
        {57603, "&Save template\tAlt+S"},
        {57604, "Save template &as..."},
        {406, "&Open project...\tCtrl+O"},
        {343, "&Print...\tCtrl+P"},
        {345, "Print Pre&view"},
        {344, "P&rint Setup..."},
        {600, "&General\tAlt+G"},
        {601, "&Initial directories\tAlt+I"},
        {602, "Edit &styles\tAlt+T"},
        {603, "Edit &fields\tAlt+F"},
        {353, "Page se&tup..."},
        {353, "&Printer and paper setup\tAlt+P"},
        {633, "Select panel pages"},
        {605, "Select language\tAlt+L"},
        {608, "&Refresh fields\tF9"},
        {57664, "&About ReportPavimo..."},
    };
    for (const Row& row : rows) {
        // One matching text among those of the command is enough. The texts seen are collected so
        // that a failure shows what the menu holds instead.
        const auto [first, last] = texts.equal_range(row.command);
        bool found = false;
        std::string seen;
        for (auto it = first; it != last; ++it) {
            found = found || it->second == row.text;
            seen += " \"" + it->second + "\"";
        }
        EXPECT_TRUE(found) << row.command << " \"" << row.text << "\" is not in the menus; it stands as:" << seen;
    }
}

TEST_F(FrameTest, TheStoredZoomChoosesTheMagnification) {
    struct Case {
        int stored;
        int index;
        int magnification;
    };
    // 65535 and 65534 stand for the two page modes, which follow the percentages in the list. 110
    // is not one of the list's percentages and falls back to the full page.
    const Case cases[] = {{65535, 7, kZoomFullPage}, {110, 7, kZoomFullPage}, {65534, 8, kZoomPageWidth},
                          {25, 0, 25},            {150, 5, 150},           {200, 6, 200}};
    for (const Case& c : cases) {
        // Has to be stored before the start, which is when the frame reads it; each round
        // therefore runs the program anew.
        CStoredSetting().SetZoom(c.stored);
        ASSERT_TRUE(start());
        EXPECT_EQ(frame()->GetZoomIndex(), c.index) << c.stored;
        EXPECT_EQ(frame()->GetZoomList().GetCurSel(), c.index) << c.stored;
        EXPECT_EQ(g_nZoom, c.magnification) << c.stored;
        close();
    }
}

// The page modes have no percentage to step from. The test goes from full page to page width and
// then to 100%, and checks that each choice is stored at once rather than at exit.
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
    // SetCurSel does not notify the parent, so the message a user's choice would cause is sent by
    // hand.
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
    // From 120 the first two steps give 150 and 200; the other two find no larger percentage and
    // change nothing.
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
    // A negative count names a kind of cover page: -1 for the report, -2 for a section. With a
    // positive count, `current` counts from 1 while the list counts from 0, so page 2 of 3 selects
    // entry 1.
    const Case cases[] = {{-1, -1, {"Report cover page"}, 0},
                          {-2, -1, {"Section cover page"}, 0},
                          {3, 2, {"Page 1", "Page 2", "Page 3"}, 1}};
    for (const Case& c : cases) {
        // The cast through INT_PTR extends the sign, so that -1 is still -1 in a 64-bit WPARAM.
        frame()->SendMessage(WM_FILL_PAGE_LIST, static_cast<WPARAM>(static_cast<INT_PTR>(c.count)), c.current);
        EXPECT_EQ(pageEntries(), c.entries) << c.count;
        EXPECT_EQ(frame()->GetPageList().GetCurSel(), c.selected) << c.count;
        EXPECT_EQ(frame()->GetPageCount(), c.count);
    }
    // Page 2 of 3: both steps possible; the last page stops the next one.
    EXPECT_TRUE(enabled(ID_NEXT_PAGE));
    EXPECT_TRUE(enabled(ID_PREVIOUS_PAGE));
    frame()->SendMessage(WM_COMMAND, ID_NEXT_PAGE);
    // The current page is an index from 0, so 2 is the last of three pages.
    EXPECT_EQ(frame()->GetCurrentPage(), 2);
    EXPECT_FALSE(enabled(ID_NEXT_PAGE));
    // Sent although the command is disabled: the handler must hold the limit by itself.
    frame()->SendMessage(WM_COMMAND, ID_NEXT_PAGE);
    EXPECT_EQ(frame()->GetCurrentPage(), 2);
    frame()->SendMessage(WM_COMMAND, ID_PREVIOUS_PAGE);
    frame()->SendMessage(WM_COMMAND, ID_PREVIOUS_PAGE);
    frame()->SendMessage(WM_COMMAND, ID_PREVIOUS_PAGE);
    // Two steps lead from page index 2 to 0; the third must not go below it.
    EXPECT_EQ(frame()->GetCurrentPage(), 0);
    EXPECT_FALSE(enabled(ID_PREVIOUS_PAGE));
    // A cover page: neither step.
    frame()->SendMessage(WM_FILL_PAGE_LIST, static_cast<WPARAM>(static_cast<INT_PTR>(-1)), -1);
    EXPECT_FALSE(enabled(ID_NEXT_PAGE));
    EXPECT_FALSE(enabled(ID_PREVIOUS_PAGE));
}

// The keys the texts name beside the page and zoom steps, pressed in the
// main window: Page Down and Page Up step through the section pages, the
// keypad's + and - through the magnifications.
TEST_F(FrameTest, ThePageAndZoomKeysStepThePagesAndTheMagnification) {
    // 100% rather than a page mode, because the zoom keys need a percentage to step from.
    CStoredSetting().SetZoom(100);
    ASSERT_TRUE(start());
    frame()->SendMessage(WM_FILL_PAGE_LIST, 3, 1);
    ASSERT_EQ(frame()->GetCurrentPage(), 0);
    struct Case {
        const char* name;
        WPARAM key;
        int page;
        int magnification;
    };
    const Case cases[] = {
        {"Page Down", VK_NEXT, 1, 100},
        {"Page Down", VK_NEXT, 2, 100},
        {"Page Up", VK_PRIOR, 1, 100},
        {"keypad +", VK_ADD, 1, 120},
        {"keypad -", VK_SUBTRACT, 1, 100},
    };
    // The rows build on one another, so their order matters. Page and magnification are both
    // checked after each key, which shows that a page key leaves the zoom alone and a zoom key the
    // page.
    for (const Case& c : cases) {
        // The message goes straight to PreTranslateMessage, where shortcuts are turned into
        // commands; its result tells whether the key was one.
        MSG press{frame()->m_hWnd, WM_KEYDOWN, c.key, 0, 0, {}};
        EXPECT_TRUE(frame()->PreTranslateMessage(&press)) << c.name << " is no shortcut";
        EXPECT_EQ(frame()->GetCurrentPage(), c.page) << c.name;
        EXPECT_EQ(g_nZoom, c.magnification) << c.name;
    }
}

TEST_F(FrameTest, TheStatusLineHasThreeLevelsAndAFinerOneIsClearedByACoarser) {
    ASSERT_TRUE(start());
    // Level 0 starts the line, and levels 1 and 2 are appended to it. The frame puts one blank in
    // front of the whole.
    SetStatusText(0, "Creating section %d", 2);
    SetStatusText(1, ", %s", "Alarms");
    SetStatusText(2, " row %d", 7);
    EXPECT_EQ(frame()->GetStatusText(), CString(" Creating section 2, Alarms row 7"));
    // Writing level 1 again drops the old level 2, so " row 7" must not remain behind the new
    // name.
    SetStatusText(1, ", %s", "Recipes");
    EXPECT_EQ(frame()->GetStatusText(), CString(" Creating section 2, Recipes"));
    SetStatusText(0, "Report ready.");
    EXPECT_EQ(frame()->GetStatusText(), CString(" Report ready."));
    // The text has to reach the visible control too, not just the frame's own copy.
    ASSERT_NE(frame()->GetStatusTextControl(), nullptr);
    char shown[300] = "";
    ::GetWindowText(frame()->GetStatusTextControl()->m_hWnd, shown, sizeof shown);
    EXPECT_STREQ(shown, " Report ready.");
    // The tables write through the same line.
    SetStatusText(1, CString(", Alarms"));
    EXPECT_EQ(frame()->GetStatusText(), CString(" Report ready., Alarms"));
    // A detail with no line before it (a table refreshed outside a print)
    // starts the text without its separator.
    SetStatusText(0, "");
    SetStatusText(1, ", %s", "Cross Reference");
    SetStatusText(2, ", Finalizing");
    // Level 1 loses its leading ", " because nothing stands before it; level 2 keeps its own
    // because level 1 does.
    EXPECT_EQ(frame()->GetStatusText(), CString(" Cross Reference, Finalizing"));
    const std::string longText(400, 'x');
    SetStatusText(0, "%s", longText.c_str());
    // The 1 is the leading blank, which does not count towards the limit.
    EXPECT_EQ(frame()->GetStatusText().GetLength(), 1 + 255) << "cut at 255 characters";
}

TEST_F(FrameTest, TheProgressBarComesWithItsCreateMessageOnly) {
    ASSERT_TRUE(start());
    // Position and range sent before the bar exists must be ignored and must not create it.
    frame()->SendMessage(WM_PROGRESS_POSITION, 30);
    frame()->SendMessage(WM_PROGRESS_RANGE, 0, 10);
    EXPECT_EQ(frame()->GetProgressBar(), nullptr);
    frame()->SendMessage(WM_PROGRESS_CREATE);
    ASSERT_NE(frame()->GetProgressBar(), nullptr);
    // A new bar starts at position 50.
    EXPECT_EQ(frame()->GetProgressBar()->SendMessage(PBM_GETPOS), 50);
    // The limits are cut to 16 bits: 0x10005 becomes 5 and 0x20009 becomes 9.
    frame()->SendMessage(WM_PROGRESS_RANGE, 0x10005, 0x20009);
    EXPECT_EQ(frame()->GetProgressBar()->SendMessage(PBM_GETPOS), 5) << "16-bit low end, position at its start";
    // PBM_GETRANGE returns the low limit for TRUE and the high one for FALSE.
    EXPECT_EQ(frame()->GetProgressBar()->SendMessage(PBM_GETRANGE, TRUE), 5);
    EXPECT_EQ(frame()->GetProgressBar()->SendMessage(PBM_GETRANGE, FALSE), 9);
    frame()->SendMessage(WM_PROGRESS_POSITION, 7);
    EXPECT_EQ(frame()->GetProgressBar()->SendMessage(PBM_GETPOS), 7);
}

TEST_F(FrameTest, PrinterCommandsNeedAPrinter) {
    ASSERT_TRUE(start());
    // The device keeps the list it has read, so it must enumerate again after each change of the
    // installed printers.
    GetDeviceInfo().EnumPrinters();
    // 353 is the command behind both page setup entries of the menu.
    for (UINT id : {ID_PRINT, ID_PRINT_SETUP, ID_PRINT_PREVIEW_BUTTON, 353u}) EXPECT_TRUE(enabled(id)) << id;
    win32::setInstalledPrintersForTesting(std::vector<std::string>{});
    GetDeviceInfo().EnumPrinters();
    for (UINT id : {ID_PRINT, ID_PRINT_SETUP, ID_PRINT_PREVIEW_BUTTON, 353u}) EXPECT_FALSE(enabled(id)) << id;
}

// The fixed size and status text make the picture the same from run to run. The test checks that
// the file could be written and compares no pixels.
TEST_F(FrameTest, TheMainWindowPicture) {
    ASSERT_TRUE(start());
    app->m_pMainWnd->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
    SetStatusText(0, "Report ready.");
    EXPECT_TRUE(win32::renderWindowToPng(app->m_pMainWnd->m_hWnd, picture("report-main-window.png").string()));
}

}  // namespace
}  // namespace reportapptest

namespace reportapptest {
namespace {

// Puts a bar of its own into the started frame, apart from the frame's bars. Items 0, 2 and 4 are
// the buttons 101, 102 and 103; items 1 and 3 are separators, so item indexes and command ids must
// not be confused.
class ToolBarTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(start());
        const UINT buttons[] = {101, 0, 102, 0, 103};
        ASSERT_TRUE(bar.Create(frame(), WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE810));
        ASSERT_TRUE(bar.SetButtons(buttons, 5));
        bar.SetWindowPos(nullptr, 0, 0, 300, 30, SWP_NOZORDER);
    }
    void TearDown() override {
        // The bar is a child of the frame and goes with it when a test closes the program, so the
        // handle is checked first. Otherwise it is destroyed before the base class closes the
        // frame.
        if (bar.m_hWnd != nullptr) bar.DestroyWindow();
        // The manual mode would outlast the test, so it is switched off here for those that do not
        // ask for it.
        win32::setManualTimers(false);
        AppFixture::TearDown();
    }
    static CPoint middle(const CRect& rect) { return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2); }
    // Packs a client point the way WM_MOUSEMOVE carries it.
    static LPARAM at(CPoint point) { return MAKELPARAM(point.x, point.y); }
    CRect itemRect(int index) {
        CRect rect;
        bar.GetItemRect(index, &rect);
        return rect;
    }
    // The colour at a point of the bar painted into a bitmap of its size.
    COLORREF paintedAt(CPoint point) {
        CRect client;
        bar.GetClientRect(&client);
        const HDC screen = ::GetDC(bar.m_hWnd);
        const HDC dc = ::CreateCompatibleDC(screen);
        // Made from the window's DC: a bitmap compatible with the fresh memory DC would be
        // monochrome and lose the colours to be compared.
        const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
        const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        // The whole client area is given as the update area, so no button is left out.
        bar.PaintFlat(dc, client);
        const COLORREF colour = ::GetPixel(dc, point.x, point.y);
        ::SelectObject(dc, old);
        ::DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        ::DeleteDC(dc);
        ::ReleaseDC(bar.m_hWnd, screen);
        return colour;
    }
    CToolBarEx bar;
};

TEST_F(ToolBarTest, OnlyNarrowSeparatorsArePainted) {
    struct Case {
        int width;
        bool painted;
    };
    // 8 is the greatest width that still gets a line and 9 the first that does not; 120 is the
    // width of a list.
    const Case cases[] = {{6, true}, {8, true}, {9, false}, {120, false}};
    for (const Case& c : cases) {
        bar.SetButtonInfo(1, 0, TBBS_SEPARATOR, c.width);
        const CRect separator = itemRect(1);
        ASSERT_EQ(separator.Width(), c.width);
        // The etched line's shadow half, left of the middle.
        const COLORREF colour = paintedAt(CPoint((separator.left + separator.right) / 2 - 1, separator.top + 2));
        EXPECT_EQ(colour == ::GetSysColor(COLOR_BTNSHADOW), c.painted) << c.width;
    }
}

TEST_F(ToolBarTest, TheHotFrameGoesWhenTheTimerFindsTheCursorOutsideTheBar) {
    // Timers now fire only through fireTimer, so the result does not depend on how long the test
    // takes.
    win32::setManualTimers(true);
    // The frame is where it will stay before points are taken on the screen.
    win32::DialogPilot::settle();
    const CRect button = itemRect(2);
    // The button becomes hot from the point in the message, wherever the real cursor is. The
    // timer's handler, however, asks for the real cursor, which is why the test moves that too.
    bar.SendMessage(WM_MOUSEMOVE, 0, at(middle(button)));
    EXPECT_EQ(bar.GetHotButton(), 2);
    ASSERT_TRUE(win32::isTimerActive(bar.m_hWnd, CToolBarEx::kHotTimer));
    EXPECT_EQ(win32::timerInterval(bar.m_hWnd, CToolBarEx::kHotTimer), CToolBarEx::kHotDelay);
    // Still over the bar: the button stays hot.
    CPoint inside = middle(button);
    bar.ClientToScreen(&inside);
    ::SetCursorPos(inside.x, inside.y);
    win32::DialogPilot::settle();
    bar.SendMessage(WM_MOUSEMOVE, 0, at(middle(button)));
    win32::fireTimer(bar.m_hWnd, CToolBarEx::kHotTimer);
    // The handler returns early while the cursor is over the bar, and the timer goes on running.
    EXPECT_EQ(bar.GetHotButton(), 2);
    CRect window;
    // Screen coordinates, as SetCursorPos needs them; 50 pixels beyond the corner is surely
    // outside the bar.
    bar.GetWindowRect(&window);
    ::SetCursorPos(window.right + 50, window.bottom + 50);
    win32::fireTimer(bar.m_hWnd, CToolBarEx::kHotTimer);
    EXPECT_EQ(bar.GetHotButton(), -1);
    // The timer stops together with the hot state; the next mouse move over the bar starts it
    // again.
    EXPECT_FALSE(win32::isTimerActive(bar.m_hWnd, CToolBarEx::kHotTimer));
    // Separators and disabled buttons are never hot.
    bar.SendMessage(WM_MOUSEMOVE, 0, at(middle(itemRect(1))));
    EXPECT_EQ(bar.GetHotButton(), -1);
}

// Checks what CreateComboBox leaves behind: the button has become a separator of the list's width,
// is linked to the list, and the list is a child of the bar. All three widths are too large for a
// separator line, so none is drawn under a list.
TEST_F(ToolBarTest, ListsTakeTheirButtonsPlaceAsWideSeparators) {
    CToolBarEx& navigation = frame()->GetNavigationBar();
    struct Case {
        UINT id;
        int width;
        CComboBox* list;
    };
    const Case cases[] = {{ID_SECTION_LIST, 160, &frame()->GetSectionList()},
                          {ID_PAGE_LIST, 120, &frame()->GetPageList()},
                          {ID_ZOOM_LIST, 120, &frame()->GetZoomList()}};
    for (const Case& c : cases) {
        const int index = navigation.CommandToIndex(c.id);
        ASSERT_GE(index, 0);
        UINT id = 0, style = 0;
        int width = 0;
        navigation.GetButtonInfo(index, id, style, width);
        EXPECT_EQ(style & TBBS_SEPARATOR, static_cast<UINT>(TBBS_SEPARATOR)) << c.id;
        EXPECT_EQ(width, c.width) << c.id;
        EXPECT_EQ(navigation.GetButtonControl(c.id), c.list) << c.id;
        EXPECT_EQ(::GetParent(c.list->m_hWnd), navigation.m_hWnd);
    }
    EXPECT_EQ(frame()->GetZoomList().GetCount(), CMainFrame::kZoomEntries);
}

TEST_F(ToolBarTest, FullScreenHidesTheBarsAndItsButtonBringsThemBack) {
    // A shown window of known size, so that the return from full screen can be measured at the
    // end.
    app->m_pMainWnd->ShowWindow(SW_SHOWNORMAL);
    app->m_pMainWnd->SetWindowPos(nullptr, 10, 10, 800, 600, SWP_NOZORDER);
    frame()->SendMessage(WM_COMMAND, ID_FULL_SCREEN);
    ASSERT_TRUE(frame()->IsFullScreen());
    EXPECT_FALSE(frame()->IsBarVisible(&frame()->GetMainBar()));
    EXPECT_FALSE(frame()->IsBarVisible(&frame()->GetDockingWindow()));
    // The status bar is checked by its window's visibility, the other bars through the frame.
    EXPECT_FALSE(::IsWindowVisible(frame()->GetStatusBar().m_hWnd));
    char caption[64] = "";
    ::GetWindowText(frame()->GetCloseFullScreenButton().m_hWnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "Close full screen");
    frame()->SendMessage(WM_COMMAND, ID_CLOSE_FULL_SCREEN);
    EXPECT_FALSE(frame()->IsFullScreen());
    EXPECT_TRUE(frame()->IsBarVisible(&frame()->GetMainBar()));
    EXPECT_TRUE(frame()->IsBarVisible(&frame()->GetDockingWindow()));
    EXPECT_TRUE(::IsWindowVisible(frame()->GetStatusBar().m_hWnd));
    CRect window;
    app->m_pMainWnd->GetWindowRect(&window);
    // Leaving full screen must also bring back the former window size.
    EXPECT_EQ(window.Width(), 800);
}

TEST_F(ToolBarTest, TheTreeCommandShowsAndHidesTheTreeAndStoresIt) {
    EXPECT_TRUE(frame()->IsBarVisible(&frame()->GetDockingWindow()));
    frame()->SendMessage(WM_COMMAND, ID_VIEW_TREE);
    EXPECT_FALSE(frame()->IsBarVisible(&frame()->GetDockingWindow()));
    int stored = -1;
    CStoredSetting().GetViewTree(stored);
    // Stored by the command itself, before the program closes.
    EXPECT_EQ(stored, 0);
    close();
    // The next start keeps it hidden.
    ASSERT_TRUE(start());
    EXPECT_FALSE(frame()->IsBarVisible(&frame()->GetDockingWindow()));
    // The command switches, so the hidden tree of the second start is shown again and 1 is stored.
    frame()->SendMessage(WM_COMMAND, ID_VIEW_TREE);
    CStoredSetting().GetViewTree(stored);
    EXPECT_EQ(stored, 1);
}

}  // namespace
}  // namespace reportapptest

namespace reportapptest {
namespace {

class PlacementTest : public AppFixture {
protected:
    // Writes the registry value directly, since CStoredSetting takes a whole WINDOWPLACEMENT and
    // could not store one of a wrong size. The key is created because the fixture has deleted the
    // tree.
    void storeRaw(const std::vector<BYTE>& bytes) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Quen\\Report\\ViewAndPageLayout", 0, nullptr, 0,
                                 KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueEx(key, "Position", 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
    }
};

TEST_F(PlacementTest, AStoredPlacementOfAnotherSizeIsIgnored) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = RECT{10, 10, 410, 310};
    // The first 20 bytes hold the length, the flags, the show command and the minimised position,
    // but not the normal rectangle.
    std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(&placement), reinterpret_cast<const BYTE*>(&placement) + 20);
    storeRaw(bytes);
    ASSERT_TRUE(start());
    // The cut value does contain SW_SHOWNORMAL, so a maximised frame proves that no part of it was
    // used.
    EXPECT_EQ(frame()->GetShowCommand(), SW_SHOWMAXIMIZED);
}

TEST_F(PlacementTest, APlacementRightOfTheScreenIsPulledBackAnIconsWidth) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    placement.showCmd = SW_SHOWNORMAL;
    const int screen = ::GetSystemMetrics(SM_CXSCREEN);
    // The window would lie wholly beyond the right edge, as after a second screen has been
    // removed.
    placement.rcNormalPosition = RECT{screen + 500, 20, screen + 900, 320};
    CStoredSetting().SetPosition(placement);
    ASSERT_TRUE(start());
    EXPECT_EQ(frame()->GetShowCommand(), SW_SHOWNORMAL);
    CRect window;
    frame()->GetWindowRect(&window);
    // The window is moved, not shrunk: 900 less 500 leaves its width of 400.
    EXPECT_EQ(window.Width(), 400);
    // At least an icon's width stays on the screen, enough to take hold of the window.
    EXPECT_LE(window.left, screen - ::GetSystemMetrics(SM_CXICON));
}

// Needs nothing beyond the common fixture; the separate name groups the tests of messages and
// commands that the frame passes on.
class FrameMessagesTest : public AppFixture {};

// A new template lays out on the default printer: the tool bar's paper list
// offers that printer's papers with the one in use chosen, and a printer
// chosen later brings its own choice.
TEST_F(FrameMessagesTest, ThePaperListFollowsThePrinterDevice) {
    ASSERT_TRUE(start());
    CComboBox& papers = frame()->GetPaperList();
    EXPECT_EQ(papers.GetCount(), GetDeviceInfo().GetPaperCount());
    // With a single paper the later change of choice could not be seen.
    ASSERT_GT(papers.GetCount(), 1);
    EXPECT_EQ(papers.GetCurSel(), GetDeviceInfo().GetPaperIndex());
    EXPECT_EQ(GetDeviceInfo().GetPaperName(papers.GetCurSel()), CString("A4"));
    // Answers the print dialog in the user's place: no printer name but an output file, with the
    // paper set to A5.
    win32::PrintDialogPresenter previous = win32::setPrintDialogPresenter([](const win32::PrintDialogRequest&) {
        win32::PrintDialogAnswer answer{true, "", "out.pdf"};
        answer.paperSize = 11;  // A5
        return answer;
    });
    GetDeviceInfo().PrintSetup(1, 1, kPrintSetupDialogFlags, 1, 1);
    // The presenter belongs to the whole process, so the former one is put back before the result
    // is checked.
    win32::setPrintDialogPresenter(std::move(previous));
    // The list followed the device without any message from the test.
    EXPECT_EQ(GetDeviceInfo().GetPaperName(papers.GetCurSel()), CString("A5"));
}

TEST_F(FrameMessagesTest, TheTreeAndThePrinterChooseTheListEntries) {
    ASSERT_TRUE(start());
    frame()->UpdateIdle();
    frame()->SendMessage(WM_REFILL_SECTIONS);
    // One section name is not offered in the list, hence one entry fewer than there are names.
    EXPECT_EQ(frame()->GetSectionList().GetCount(), GetSectionNameCount() - 1);
    frame()->SendMessage(WM_FILL_PAGE_LIST, 3, 1);
    // Both numbers are list indexes from 0, unlike the current page of WM_FILL_PAGE_LIST, which
    // counts from 1.
    frame()->SendMessage(WM_SELECT_SECTION_PAGE, 1, 2);
    EXPECT_EQ(frame()->GetSectionList().GetCurSel(), 1);
    EXPECT_EQ(frame()->GetPageList().GetCurSel(), 2);
    // The printer device's notices.
    frame()->SendMessage(WM_PAPER_LIST_CHANGED, 0);
    EXPECT_GT(frame()->GetPaperList().GetCount(), 0);
    frame()->SendMessage(WM_PAPER_SELECTED, 0);
    EXPECT_EQ(frame()->GetPaperList().GetCurSel(), 0);
    // The utility library allocates through the program.
    EXPECT_EQ(GetAppFmalloc(), &AppFmallocExport);
}

}  // namespace
}  // namespace reportapptest

namespace reportapptest {
namespace {

// A window that owns a tool bar and records its custom-draw notices.
class NoticeOwner : public CWnd {
public:
    struct Notice {
        DWORD stage;
        DWORD_PTR command;
        UINT state;
        // Lets whole lists of notices be compared with one EXPECT_EQ.
        bool operator==(const Notice&) const = default;
    };
    std::vector<Notice> notices;
    // The answer to the notice that opens the painting; it decides which other notices follow.
    LRESULT prePaintAnswer = CDRF_DODEFAULT;
    // The answer to every other stage. The bar looks at it before drawing a button and ignores it
    // after painting.
    LRESULT itemAnswer = CDRF_DODEFAULT;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY) {
            auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
            // The code is checked first, because other WM_NOTIFY messages share just the header
            // and have no draw fields to read. The fields are copied, since the structure lives
            // only during the call.
            if (draw->hdr.code == static_cast<UINT>(NM_CUSTOMDRAW)) {
                notices.push_back({draw->dwDrawStage, draw->dwItemSpec, draw->uItemState});
                return draw->dwDrawStage == CDDS_PREPAINT ? prePaintAnswer : itemAnswer;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The bar is a child of the recording owner, because the bar sends its notices to its parent
// window. Button 102 is disabled so that a state other than 0 occurs.
class CustomDrawTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(start());
        ASSERT_TRUE(owner.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 40), frame(), 0xE820));
        const UINT buttons[] = {101, 0, 102};
        ASSERT_TRUE(bar.Create(&owner, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE821));
        ASSERT_TRUE(bar.SetButtons(buttons, 3));
        bar.SetWindowPos(nullptr, 0, 0, 300, 30, SWP_NOZORDER);
        bar.SendMessage(TB_ENABLEBUTTON, 102, FALSE);
    }
    void TearDown() override {
        // The bar goes before its parent; the other way round its window would already be gone.
        if (bar.m_hWnd != nullptr) bar.DestroyWindow();
        if (owner.m_hWnd != nullptr) owner.DestroyWindow();
        AppFixture::TearDown();
    }
    // The bar's own painting is done first, so only this painting is heard.
    void paint() {
        win32::DialogPilot::settle();
        // Forgets what was heard until here, including notices from the bar's own WM_PAINT.
        owner.notices.clear();
        CRect client;
        bar.GetClientRect(&client);
        const HDC screen = ::GetDC(bar.m_hWnd);
        const HDC dc = ::CreateCompatibleDC(screen);
        const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
        const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        bar.PaintFlat(dc, client);
        ::SelectObject(dc, old);
        ::DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        ::DeleteDC(dc);
        ::ReleaseDC(bar.m_hWnd, screen);
    }
    NoticeOwner owner;
    CToolBarEx bar;
};

TEST_F(CustomDrawTest, TheOwnerHearsTheStagesItAskedFor) {
    using Notice = NoticeOwner::Notice;
    struct Case {
        LRESULT answer;
        std::vector<Notice> expected;
    };
    // The separator between the buttons sends nothing. State 4 is the disabled button's and comes
    // with both of its notices. Item notices after painting need both flags, and the bar's closing
    // notice comes last, after the final item.
    const Case cases[] = {
        {CDRF_DODEFAULT, {{CDDS_PREPAINT, 0, 0}}},
        {CDRF_NOTIFYITEMDRAW, {{CDDS_PREPAINT, 0, 0}, {CDDS_ITEMPREPAINT, 101, 0}, {CDDS_ITEMPREPAINT, 102, 4}}},
        {CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT,
         {{CDDS_PREPAINT, 0, 0},
          {CDDS_ITEMPREPAINT, 101, 0},
          {CDDS_ITEMPOSTPAINT, 101, 0},
          {CDDS_ITEMPREPAINT, 102, 4},
          {CDDS_ITEMPOSTPAINT, 102, 4},
          {CDDS_POSTPAINT, 0, 0}}},
    };
    for (const Case& c : cases) {
        owner.notices.clear();
        owner.prePaintAnswer = c.answer;
        paint();
        EXPECT_EQ(owner.notices, c.expected) << c.answer;
    }
    // An item answer that skips the default drawing ends that item's notices.
    owner.notices.clear();
    owner.prePaintAnswer = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    owner.itemAnswer = CDRF_SKIPDEFAULT;
    paint();
    // Neither button sends CDDS_ITEMPOSTPAINT, while the bar's own closing notice still comes:
    // skipping an item does not end the whole painting.
    EXPECT_EQ(owner.notices, (std::vector<Notice>{{CDDS_PREPAINT, 0, 0},
                                                  {CDDS_ITEMPREPAINT, 101, 0},
                                                  {CDDS_ITEMPREPAINT, 102, 4},
                                                  {CDDS_POSTPAINT, 0, 0}}));
}

}  // namespace
}  // namespace reportapptest

namespace reportapptest {
namespace {

TEST_F(ToolBarTest, ADisabledButtonIsDrawnEmbossedInShadowAndHighlight) {
    // A picture strip of one black square per button.
    const HDC screen = ::GetDC(bar.m_hWnd);
    const HDC dc = ::CreateCompatibleDC(screen);
    // Five equal pictures of 16 by 15, so it does not matter which of them a button uses.
    const HBITMAP strip = ::CreateCompatibleBitmap(screen, 16 * 5, 15);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(strip));
    const HBRUSH face = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    const HBRUSH black = ::CreateSolidBrush(RGB(0, 0, 0));
    const RECT whole{0, 0, 16 * 5, 15};
    ::FillRect(dc, &whole, face);
    for (int i = 0; i < 5; ++i) {
        // Covers columns 4 to 11 and rows 3 to 10 of each picture, since right and bottom are
        // exclusive.
        const RECT square{i * 16 + 4, 3, i * 16 + 12, 11};
        ::FillRect(dc, &square, black);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(face));
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(black));
    ::DeleteDC(dc);
    ::ReleaseDC(bar.m_hWnd, screen);
    bar.SetBitmap(strip);
    bar.SendMessage(TB_ENABLEBUTTON, 102, FALSE);
    const CRect enabled = itemRect(0), disabled = itemRect(2);
    // Turns a point of the picture into a point of the button.
    const CPoint offset = bar.GetImageOffset();
    // Inside the square: black when enabled, the shadow colour when disabled.
    EXPECT_EQ(paintedAt(CPoint(enabled.left + offset.x + 6, enabled.top + offset.y + 6)), RGB(0, 0, 0));
    // Point (6, 6) lies in both copies of the square; the shadow is drawn last and must win there.
    // The point checked next, (8, 11), is one row below the square, where the highlight copy alone
    // reaches.
    EXPECT_EQ(paintedAt(CPoint(disabled.left + offset.x + 6, disabled.top + offset.y + 6)), ::GetSysColor(COLOR_BTNSHADOW));
    // The highlight copy one pixel down and right shows below the square's bottom edge.
    EXPECT_EQ(paintedAt(CPoint(disabled.left + offset.x + 8, disabled.top + offset.y + 11)), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

}  // namespace
}  // namespace reportapptest

namespace reportapptest {
namespace {

TEST_F(FrameMessagesTest, TheViewSwitchesFlipTheirSettingsAndMarks) {
    ASSERT_TRUE(start());
    struct Case {
        UINT command;
        bool (*stored)();
        bool (*flag)();
    };
    // Each row names a command with two readers: one for the stored setting, one for the variable
    // the program works with. The lambdas capture nothing, so they convert to plain function
    // pointers.
    const Case cases[] = {
        {ID_VIEW_GRIDLINES, [] { return CStoredSetting().GetViewPageGridlines(); }, [] { return g_viewSwitches.gridlines; }},
        {ID_DISABLE_PAGE_BREAKS, [] { return CStoredSetting().GetSupressPagebreak(); },
         [] { return g_viewSwitches.suppressPageBreaks; }},
        {ID_HIDE_EMPTY_TABLES, [] { return CStoredSetting().GetHideEmptyTables(); }, [] { return HideEmptyTablesFlag != 0; }},
    };
    for (const Case& c : cases) {
        // The test compares with the value found, so it does not rely on the defaults of the
        // settings.
        const bool before = c.stored();
        frame()->SendMessage(WM_COMMAND, c.command);
        EXPECT_NE(c.stored(), before) << c.command;
        // The setting, the working variable and the menu mark have to change together.
        EXPECT_EQ(c.flag(), c.stored()) << c.command;
        CCmdUI ui;
        ui.m_nID = c.command;
        ui.DoUpdate(frame(), FALSE);
        EXPECT_EQ(ui.m_nCheck, c.stored() ? 1 : 0) << c.command;
    }
    // The status flag is the frame's own; the status bar stays.
    EXPECT_TRUE(g_viewSwitches.statusFlag);
    frame()->SendMessage(WM_COMMAND, ID_STATUS_FLAG);
    EXPECT_FALSE(g_viewSwitches.statusFlag);
    // IsWindowVisible is also false for a child of a hidden window, so the bar's state counts only
    // when the frame itself is shown.
    EXPECT_TRUE(::IsWindowVisible(frame()->GetStatusBar().m_hWnd) || !::IsWindowVisible(frame()->m_hWnd));
}

TEST_F(FrameMessagesTest, TheLanguagePaneNamesTheProjectsLanguages) {
    // Written with the helper's defaults, two pages and one language, which is why the pane reads
    // "Single language".
    const std::string project = writeProject("p.mpr");
    ASSERT_TRUE(start({"/nosplash", "/p", project}));
    ASSERT_TRUE(document()->m_pProject->IsProjectLoaded());
    // The fixture calls InitInstance but not the message loop, so the idle update is run by hand
    // before the panes are read.
    frame()->UpdateIdle();
    const int pane = frame()->GetStatusBar().CommandToIndex(ID_INDICATOR_LANGUAGE);
    EXPECT_EQ(frame()->GetStatusBar().GetPaneText(pane), CString("Single language"));
    const int printer = frame()->GetStatusBar().CommandToIndex(ID_INDICATOR_PRINTER);
    EXPECT_EQ(frame()->GetStatusBar().GetPaneText(printer), GetDeviceInfo().GetDescription());
    // Not the unattended mode: the window is shown as the frame says.
    EXPECT_FALSE(app->GetCmdLine()->HasTemplateAndProject());
}

TEST_F(FrameMessagesTest, RecentListCommandsReachTheDocumentTemplate) {
    ASSERT_TRUE(start());
    // Only the template list is given an entry, yet the first command of both lists must find a
    // handler.
    document()->RememberFile(path("a.tpl").c_str(), kRecentTemplates);
    for (UINT first : {32790u, 32771u}) {
        CCmdUI ui;
        ui.m_nID = first;
        // OnCmdMsg returns true when someone handles the update request, whether the entry ends up
        // enabled or not.
        EXPECT_TRUE(app->OnCmdMsg(first, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << first;
    }
    // Past the sixteen entries of a list the template is not asked.
    CCmdUI ui;
    // The sixteen commands from 32790 end at 32805, so 32806 is the first one beyond them.
    ui.m_nID = 32790 + 16;
    EXPECT_FALSE(app->OnCmdMsg(32790 + 16, CN_UPDATE_COMMAND_UI, &ui, nullptr));
}

}  // namespace
}  // namespace reportapptest

namespace reportapptest {
namespace {

TEST_F(ToolBarTest, ACheckBoxTakesItsButtonsPlace) {
    CButton box;
    ASSERT_TRUE(bar.CreateCheckBox("Grid", BS_AUTOCHECKBOX | WS_VISIBLE, box, 103, 60, 20));
    UINT id = 0, style = 0;
    int width = 0;
    // Command 103 is item 4, as the two separators count as items.
    bar.GetButtonInfo(4, id, style, width);
    EXPECT_EQ(style & TBBS_SEPARATOR, static_cast<UINT>(TBBS_SEPARATOR));
    EXPECT_EQ(width, 60);
    EXPECT_EQ(::GetParent(box.m_hWnd), bar.m_hWnd);
    EXPECT_EQ(bar.GetButtonControl(103), &box);
    // `box` already has a window here. An unknown command is refused before that control or any
    // button is touched.
    EXPECT_FALSE(bar.CreateCheckBox("None", BS_AUTOCHECKBOX, box, 999, 60, 20)) << "no button of that command";
    // The control is local to the test while the bar lives on in the fixture, so its window is
    // destroyed before the object goes out of scope.
    box.DestroyWindow();
}

}  // namespace
}  // namespace reportapptest
