// The layout view over the report document in a frame: what a draw shows
// and tells the main frame, what forces a new layout, the zoom, the printed
// page list, the page numbers, band placement and the test mode.
#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "afxui/CFrameWnd.h"
#include "afxui/Gdi.h"
#include "reportdocument/CReportPavimoDoc.h"
#include "reportdocument/CReportPavimoView.h"
#include "reportlayout/CTableContainer.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportlayout/ContentItems.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CStoredSetting.h"
#include "reporttables/CTableCrossReference.h"
#include "reporttables/PageViewTables.h"
#include "reporttableitems/TableItems.h"
#include "reporteditor/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32/messagebox.h"
#include "win32/registry.h"
#include "win32ui/print.h"
#include "win32ui/testing.h"

namespace {

// The main frame's part: the 9297 notices it gets.
class MainStandIn {
public:
    // Each test's fixture builds one of these, so the class may already be registered when this
    // runs again; the result is therefore not checked. The window's user data points back at this
    // object, which must stay at its address as long as the window lives.
    MainStandIn() {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &procedure;
        windowClass.lpszClassName = "LayoutViewMainStandIn";
        RegisterClass(&windowClass);
        window = CreateWindowEx(0, "LayoutViewMainStandIn", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // The window goes before the members do, so a notice arriving during its destruction still
    // finds a live list.
    ~MainStandIn() { DestroyWindow(window); }
    HWND window = nullptr;
    std::vector<std::pair<int, int>> shown;

private:
    // Messages sent while CreateWindowEx is still running find no object in the user data yet and
    // go straight to the default procedure, hence the null test.
    static LRESULT CALLBACK procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<MainStandIn*>(GetWindowLongPtr(handle, GWLP_USERDATA));
        // The view reports covers with negative numbers, so wParam is read as a signed value: the
        // pair is recorded as (-1, -1) or (-2, -1). The message is only observed and still reaches
        // the default procedure.
        if (self != nullptr && message == WM_PAGE_SHOWN)
            self->shown.emplace_back(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
        return ::DefWindowProc(handle, message, wParam, lParam);
    }
};

class LayoutViewTest : public ::testing::Test {
protected:
    // Builds the surroundings before the view: printer and paper first, then settings and main
    // window, then document and frame. The view joins the document before its window is created,
    // and OnInitialUpdate is called by hand because no framework template does it here.
    void SetUp() override {
        win32::setInstalledPrintersForTesting(std::vector<std::string>{"PDF"});
        CDeviceInfo& device = GetDeviceInfo();
        // The installed printer list was replaced just before, so the default is the one named
        // there and the page measures do not depend on the machine. Paper and orientation are set
        // before ComputePageSize, which works from them.
        ASSERT_TRUE(device.UseDefaultPrinter());
        device.SetPaperSizeCode(9);
        device.SetOrientation(DMORIENT_PORTRAIT);
        device.ComputePageSize();
        // Settings left in the registry by an earlier run would change covers, zoom or refresh;
        // the tree is removed here and again in TearDown.
        RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
        // With manual timers nothing fires by itself; a test moves the page cycle on with
        // fireTimer, so the number of steps is exact.
        win32::setManualTimers(true);
        g_pStoredSetting = &settings;
        settings.SetHideEmptyTables(false);  // tables without a project show their not-loaded row
        SetReportMainWindow(main.window);
        ASSERT_TRUE(document.OnNewDocument());
        ASSERT_TRUE(frame.Create(nullptr, "Report", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 700)));
        owned = std::make_unique<CReportPavimoView>();
        view = owned.get();
        document.AddView(view);
        ASSERT_TRUE(view->Create(&frame));
        view->OnInitialUpdate();
    }
    // Takes apart in the reverse order: the document forgets the view while it still exists, the
    // frame's window goes while the view object can still receive its messages, and only then is
    // the view deleted. The global pointers are cleared because they refer to members of this
    // fixture.
    void TearDown() override {
        document.RemoveView(view);
        frame.DestroyWindow();
        owned.reset();
        SetReportMainWindow(nullptr);
        g_pStoredSetting = nullptr;
        win32::setManualTimers(false);
        RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
        win32::setInstalledPrintersForTesting(std::nullopt);
    }
    // Section 0 is the report cover, so 1 is the first table set; within it page 0 is the cover, 1
    // the body pages and 2 the holder of header and footer.
    CElement& body() { return *document.m_pReport->GetSection(1)->GetPage(1)->GetElement(0); }
    // Calls OnDraw directly on a memory bitmap, without a paint message, so each call is exactly
    // one draw and the layout count can be compared before and after. The picture itself is thrown
    // away.
    void draw() {
        const HDC screen = ::GetDC(nullptr);
        const HDC memory = ::CreateCompatibleDC(screen);
        const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 900, 1200);
        const HGDIOBJ old = ::SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
        CDC dc;
        dc.Attach(memory);
        view->OnDraw(&dc);
        // The handle is taken back from the wrapper first, since this function deletes it itself
        // below.
        dc.Detach();
        ::SelectObject(memory, old);
        ::DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
    }

    win32::MessageBoxSink boxes;
    CStoredSetting settings;
    MainStandIn main;
    CReportPavimoDoc document;
    CFrameWnd frame;
    std::unique_ptr<CReportPavimoView> owned;
    CReportPavimoView* view = nullptr;
};

// The fixture has already run the initial update and the refresh comes before the draw, yet the
// count is 1: laying out waits for the draw, and several requests before it cost one layout.
TEST_F(LayoutViewTest, TheFirstDrawShowsTheFirstTableSetsFirstPrintedPage) {
    EXPECT_TRUE(document.m_bViewReady);
    EXPECT_EQ(GetLayoutViewWindow(), view->m_hWnd);
    EXPECT_EQ(g_nSection, 1);
    EXPECT_EQ(g_nPage, 1);
    EXPECT_EQ(g_nSubPage, 1);
    body().AddItem(tableitems::CreateTableItem(0));
    document.RefreshReport(true);
    draw();
    ASSERT_FALSE(main.shown.empty());
    EXPECT_EQ(main.shown.back().second, 1);
    EXPECT_GE(main.shown.back().first, 1);
    EXPECT_EQ(view->GetLayoutCount(), 1);
}

// The count goes 1, 1, 2, 3, 4. Asking for the page already shown with lParam 0 reuses the layout,
// while lParam 1 forces a new one; a relayout message and a refresh each add one at the next draw.
TEST_F(LayoutViewTest, OnlyAForcedOrAnotherPageIsLaidOutAgain) {
    draw();
    ASSERT_EQ(view->GetLayoutCount(), 1);
    view->SendMessage(WM_SHOW_PRINTED_PAGE, 1, 0);
    draw();
    EXPECT_EQ(view->GetLayoutCount(), 1) << "same section and page: drawn again only";
    view->SendMessage(WM_SHOW_PRINTED_PAGE, 1, 1);
    draw();
    EXPECT_EQ(view->GetLayoutCount(), 2);
    view->SendMessage(WM_RELAYOUT_REPORT, 0, kRegenerateContents);
    draw();
    EXPECT_EQ(view->GetLayoutCount(), 3);
    // A refresh from the project releases the filled tables: the next draw lays out.
    document.RefreshReport(true);
    draw();
    EXPECT_EQ(view->GetLayoutCount(), 4);
}

// The first number tells the covers apart, -1 for the report cover and -2 for a table set's cover,
// and the second is -1 for both. g_nPage is written after the message, so the draw uses the page
// wanted here whatever the message chose.
TEST_F(LayoutViewTest, CoverPagesTellTheMainFrameWhatTheyAre) {
    view->SendMessage(WM_SHOW_SECTION, 0, 0);  // the report cover section
    g_nPage = 1;
    draw();
    ASSERT_FALSE(main.shown.empty());
    EXPECT_EQ(main.shown.back(), std::make_pair(-1, -1));
    view->SendMessage(WM_SHOW_SECTION, 1, 0);
    g_nPage = 0;  // the table set's cover page
    draw();
    EXPECT_EQ(main.shown.back(), std::make_pair(-2, -1));
}

// The expected 114 percent holds only for a client width of 600 pixels and the scroll width set
// below. The view is sized directly, so the frame's borders do not count.
TEST_F(LayoutViewTest, PageWidthZoomFitsThePaperAndItsMarginToTheWindow) {
    // The magnified page is taller than the window: the vertical bar takes its
    // width from the window, leaving a 600-pixel client area.
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    frame.MoveWindow(0, 0, 600 + bar, 700);
    view->MoveWindow(0, 0, 600 + bar, 700);
    view->SetScrollSizes(MM_TEXT, CSize(500 + CReportPavimoView::kMargin, 700));
    g_nZoom = kZoomPageWidth;
    view->ApplyZoom();
    // Page width is turned into a plain percentage, unlike the full page, which keeps the fit
    // mode.
    EXPECT_EQ(view->GetZoomMode(), SECZoomView::SEC_ZOOMNORMAL);
    EXPECT_EQ(view->GetZoomPercent(), 114);
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 600);
    view->SendMessage(WM_SHOW_ZOOM_FULL_PAGE, 0, 0);
    EXPECT_EQ(view->GetZoomMode(), SECZoomView::SEC_ZOOMFIT);
    // A percentage above the limit is cut to kHighestZoom and not refused.
    g_nZoom = 500;
    view->ApplyZoom();
    EXPECT_EQ(view->GetZoomPercent(), CReportPavimoView::kHighestZoom);
}

TEST(BandPlacementTest, AlignedAndStretchedRectanglesStayInTheBand) {
    const struct {
        // The four numbers of a BandRect are top, left, bottom, right. The band is 30 high and 50
        // wide, passed to the function as width and then height.
        BandRect rect;
        // With mode 1 the alignment codes place the rectangle. With mode 0 it keeps its place and
        // is cut to the band, so {4, 4, 40, 60} ends at 30 and 50; there a height stretch alone
        // fills the band in both directions.
        int mode;
        bool stretchHeight, stretchWidth;
        // Codes 1, 2 and 3 mean top, middle, bottom and left, centre, right. A 20 by 20 bitmap
        // centred in the band starts at (30 - 20) / 2 = 5 from the top and (50 - 20) / 2 = 15 from
        // the left. With a height stretch to 30 and code 3 across, a width of 16 is kept and
        // starts at 50 - 16 = 34.
        int vertical, horizontal;
        BandRect placed;
    } cases[] = {
        // Left-aligned in a band narrower than the bitmap: ends at the band's right edge.
        {{0, 5, 20, 65}, 1, false, false, 1, 1, {0, 0, 20, 50}},
        {{0, 0, 20, 20}, 1, false, false, 2, 2, {5, 15, 25, 35}},
        {{0, 0, 20, 20}, 1, false, false, 3, 3, {10, 30, 30, 50}},
        {{4, 4, 20, 20}, 1, true, false, 0, 3, {0, 34, 30, 50}},
        {{4, 4, 20, 20}, 0, false, false, 0, 0, {4, 4, 20, 20}},
        {{4, 4, 40, 60}, 0, false, false, 0, 0, {4, 4, 30, 50}},
        {{4, 4, 20, 20}, 0, true, false, 0, 0, {0, 0, 30, 50}},
    };
    for (const auto& c : cases) {
        BandRect rect = c.rect;
        FitBitmapRect(rect, c.mode, c.stretchHeight, c.stretchWidth, c.vertical, c.horizontal, 50, 30);
        EXPECT_FLOAT_EQ(rect.top, c.placed.top);
        EXPECT_FLOAT_EQ(rect.left, c.placed.left);
        EXPECT_FLOAT_EQ(rect.bottom, c.placed.bottom);
        EXPECT_FLOAT_EQ(rect.right, c.placed.right);
    }
}

// A line's rectangle carries its direction, so top may be greater than bottom and must not be
// swapped: the rising line from 20 to 0 becomes 30 to 0. A level line of length 10 aligned bottom
// right keeps its length and runs from 40 to 50 at height 30.
TEST(BandPlacementTest, LinesStretchAndAlignKeepingTheirDirection) {
    const struct {
        BandRect rect;
        bool stretchHeight, stretchWidth;
        int vertical, horizontal;
        BandRect placed;
    } cases[] = {
        {{5, 0, 5, 100}, false, true, 1, 0, {0, 0, 0, 50}},    // a horizontal line over the band's width, at the top
        {{5, 10, 5, 20}, false, false, 3, 3, {30, 40, 30, 50}},  // bottom right
        {{20, 0, 0, 10}, true, false, 0, 1, {30, 0, 0, 10}},   // rising, stretched to the height
    };
    for (const auto& c : cases) {
        BandRect rect = c.rect;
        FitLineRect(rect, c.stretchHeight, c.stretchWidth, c.vertical, c.horizontal, 50, 30);
        EXPECT_FLOAT_EQ(rect.top, c.placed.top);
        EXPECT_FLOAT_EQ(rect.left, c.placed.left);
        EXPECT_FLOAT_EQ(rect.bottom, c.placed.bottom);
        EXPECT_FLOAT_EQ(rect.right, c.placed.right);
    }
}

TEST(PrintedPageListTest, CoversAndBodyPagesGiveTheTotalAndTheLookupsBothWays) {
    CPrintedPageList list;
    // Each entry is a section: whether its cover prints, and its number of body pages. Three
    // covers and 0 + 2 + 3 + 0 body pages make the 8 that Fill returns.
    list.m_entries = {{true, 0}, {true, 2}, {false, 3}, {true, 0}};
    EXPECT_EQ(list.Fill(), 8);
    // A position is section, page, subpage. A table set's cover is page 0 and its body is page 1
    // with subpages from 1; the report cover and the last page, which have no body pages, stand as
    // page 1. Section 2 prints no cover, so index 4 is already its first body page.
    const struct {
        int n;
        CPrintedPageList::Position at;
    } pages[] = {{0, {0, 1, 1}}, {1, {1, 0, 1}}, {2, {1, 1, 1}}, {3, {1, 1, 2}},
                 {4, {2, 1, 1}}, {6, {2, 1, 3}}, {7, {3, 1, 1}}, {8, {0, 0, 0}}};
    for (const auto& p : pages) {
        // GetPosition counts from 0 and GetPageNumber from 1, hence the p.n + 1 below. Index 8
        // lies past the end and gives all zeros, which has no way back and is left out of the
        // reverse check.
        EXPECT_EQ(list.GetPosition(p.n), p.at) << p.n;
        if (p.n < 8) {
            EXPECT_EQ(list.GetPageNumber(p.at.section, p.at.page, p.at.subPage), p.n + 1) << p.n;
        }
    }
    EXPECT_EQ(list.GetPageNumber(2, 0, 1), -1) << "a cover not printed";
    // Without covers only the 2 + 3 body pages remain.
    for (auto& entry : list.m_entries) entry.coverPrinted = false;
    EXPECT_EQ(list.Fill(), 5);
}

// PageNumberValue(0, 0) is the report's total and (0, 1) the number of the shown page; until a
// page list exists the answer is 1. The list is built during a layout with auto refresh on, so the
// settings are changed first and the layout is then forced.
TEST_F(LayoutViewTest, PageNumbersOfTheReportAreKnownAfterADrawWithAutoRefresh) {
    EXPECT_EQ(view->PageNumberValue(0, 0), 1) << "not known yet";
    settings.SetSuppressCoverPages(0);
    settings.SetEnableAutoRefresh(1);
    view->SendMessage(WM_SHOW_PRINTED_PAGE, 1, 1);
    draw();
    ASSERT_NE(view->GetPageList(), nullptr);
    const int total = view->GetPageList()->m_nTotal;
    EXPECT_GE(total, 3) << "the report cover, the section cover and its body";
    EXPECT_EQ(view->PageNumberValue(0, 0), total);
    EXPECT_EQ(view->PageNumberValue(0, 1), view->GetPageList()->GetPageNumber(1, 1, 1));
    EXPECT_EQ(view->PageNumberValue(1, 1), 1);
}

TEST_F(LayoutViewTest, ThePageListCountsTwoTableSetsWithOrWithoutCovers) {
    auto* second = new CSection("Second set", CSection::kOrdinary);
    auto page = [](const char* name, int kind, std::vector<std::pair<const char*, int>> bands) {
        auto* made = new CPage(name, kind);
        for (const auto& [bandName, bandKind] : bands) made->AddElement(new CElement(bandName, bandKind));
        return made;
    };
    // The pages are added in the order the section indexes rely on: cover 0, body 1, holder 2.
    second->AddPage(page("Cover", CPage::kCoverPage, {{"Body", CElement::kBody}}));
    CPage* secondBody = page("Pages", CPage::kSectionPages, {{"Pages", CElement::kBody}});
    second->AddPage(secondBody);
    second->AddPage(page("Headers", CPage::kHolder, {{"Header", CElement::kSectionHeader}, {"Footer", CElement::kSectionFooter}}));
    // Inserted at 2, the new set stands after the first one and moves the last page to index 3.
    document.m_pReport->InsertSection(2, second);
    body().AddItem(tableitems::CreateTableItem(0));
    // Enough tables that the second set must break over several pages, while the single table of
    // the first set fits on one.
    for (int i = 0; i < 60; ++i) secondBody->GetElement(0)->AddItem(tableitems::CreateTableItem(0));
    document.RefreshReport(true);
    settings.SetEnableAutoRefresh(1);
    // The four covers are the report cover, one for each of the two table sets, and the last page;
    // suppressing covers drops them all but keeps the four entries.
    const struct {
        int suppressCovers;
        int covers;
    } cases[] = {{0, 4}, {1, 0}};
    for (const auto& c : cases) {
        settings.SetSuppressCoverPages(c.suppressCovers);
        view->SendMessage(WM_SHOW_PRINTED_PAGE, 1, 1);
        draw();
        ASSERT_NE(view->GetPageList(), nullptr);
        const CPrintedPageList& list = *view->GetPageList();
        ASSERT_EQ(list.m_entries.size(), 4u) << "cover, two table sets, last page";
        const int first = list.m_entries[1].bodyPages, next = list.m_entries[2].bodyPages;
        EXPECT_EQ(first, 1);
        EXPECT_GT(next, 1);
        EXPECT_EQ(list.m_nTotal, c.covers + first + next) << c.suppressCovers;
        // With covers and one body page in the first set, the second body starts at 1 + 1 + 1 + 1
        // + 1 = 5: report cover, first cover, first body, second cover, then itself. Without
        // covers it starts at 2.
        const int secondStart = c.covers ? 1 + 1 + first + 1 + 1 : first + 1;
        EXPECT_EQ(list.GetPageNumber(2, 1, 1), secondStart);
        EXPECT_EQ(list.GetPosition(secondStart - 1), (CPrintedPageList::Position{2, 1, 1}));
        EXPECT_EQ(g_nSection, 1) << "the build leaves the shown section as it was";
    }
}

// Command 609 switches the cycle on and off, but does nothing until the test switch is set. Each
// timer tick moves on one printed page of the section, and after the last it returns to the first.
TEST_F(LayoutViewTest, TheTestModeCyclesThroughTheSectionsPages) {
    view->SendMessage(WM_COMMAND, 609, 0);
    EXPECT_TRUE(boxes.shown().empty()) << "only with /test 1";
    view->SetTestSwitch(1);
    view->SendMessage(WM_COMMAND, 609, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "TEST #1 MODE STARTED!");
    EXPECT_TRUE(view->IsCycling());
    for (int i = 0; i < 60; ++i) body().AddItem(tableitems::CreateTableItem(0));
    document.RefreshReport(true);
    draw();
    // The number of pages is known only after a draw has laid out the section.
    const int pages = view->GetSectionPages();
    ASSERT_GT(pages, 1);
    std::vector<int> seen;
    // One tick more than there are pages shows the wrap. With 3 pages, starting from subpage 1,
    // the ticks give 2, 3, 1, 2, so index pages - 2 holds the last page and pages - 1 the first.
    for (int i = 0; i < pages + 1; ++i) {
        EXPECT_TRUE(win32::fireTimer(view->m_hWnd, CReportPavimoView::kCycleTimer));
        // Lets the messages that the tick set off be handled before the subpage is read.
        win32::DialogPilot::settle();
        seen.push_back(g_nSubPage);
    }
    EXPECT_EQ(seen.front(), 2);
    EXPECT_EQ(seen[static_cast<std::size_t>(pages - 2)], pages);
    EXPECT_EQ(seen[static_cast<std::size_t>(pages - 1)], 1) << "after the last page the first";
    view->SendMessage(WM_COMMAND, 609, 0);
    EXPECT_EQ(boxes.shown().back().text, "TEST #1 MODE TERMINATED");
    EXPECT_FALSE(view->IsCycling());
}

// An empty body gives a page count of 0, and a tick must then leave the subpage at 1.
TEST_F(LayoutViewTest, TheTestModeLeavesASectionWithoutPagesAlone) {
    view->SetTestSwitch(1);
    view->SendMessage(WM_COMMAND, 609, 0);
    draw();
    ASSERT_EQ(view->GetSectionPages(), 0);
    EXPECT_TRUE(win32::fireTimer(view->m_hWnd, CReportPavimoView::kCycleTimer));
    win32::DialogPilot::settle();
    EXPECT_EQ(g_nSubPage, 1);
}

TEST_F(LayoutViewTest, ADraftPageViewIsLaidOutLikeTheOtherTables) {
    body().AddItem(tableitems::CreateTableItem(0));
    body().AddItem(tableitems::CreateTableItem(4));  // the draft page view
    body().AddItem(tableitems::CreateTableItem(17));  // the obsolete table prints nothing
    document.RefreshReport(true);
    draw();
    ASSERT_NE(view->GetTableContainer(), nullptr);
    // Three items give two tables, since the obsolete one adds none; positions in the container
    // follow the tables laid out, not the items in the band.
    ASSERT_EQ(view->GetTableContainer()->GetTableCount(), 2);
    EXPECT_EQ(view->GetTableContainer()->GetTableAt(1), body().GetItem(1)->GetTable());
}

TEST_F(LayoutViewTest, TheCrossReferenceListsThePanelPagesChosen) {
    CBasicItem* item = tableitems::CreateTableItem(1);
    body().AddItem(item);
    // The second value marks a page as chosen. The selection holds the chosen pages' places in
    // this list counted from 1, so the flags 1, 0, 1 become 1 and 3.
    document.m_panelPages.m_entries = {{"One", 1}, {"Two", 0}, {"Three", 1}};
    document.RefreshReport(true);
    draw();
    auto* references = dynamic_cast<CTableCrossReference*>(item->GetTable());
    ASSERT_NE(references, nullptr);
    ASSERT_NE(references->GetPageSelection(), nullptr);
    ASSERT_EQ(references->GetPageSelection()->GetSize(), 2);
    EXPECT_EQ(references->GetPageSelection()->GetAt(0), 1u);
    EXPECT_EQ(references->GetPageSelection()->GetAt(1), 3u);
}

TEST_F(LayoutViewTest, CountingThePagesCollectsTheReportContents) {
    body().AddItem(tableitems::CreateTableItem(11));  // the report contents
    body().AddItem(tableitems::CreateTableItem(0));
    document.RefreshReport(true);
    draw();
    EXPECT_TRUE(document.m_contents.m_entries.empty()) << "no page count without auto refresh";
    settings.SetEnableAutoRefresh(1);
    // Switching auto refresh on does not outdate the layout already made, so it is forced;
    // otherwise the next draw would reuse it and count no pages.
    view->SendMessage(WM_SHOW_PRINTED_PAGE, 1, 1);
    draw();
    EXPECT_FALSE(document.m_contents.m_entries.empty());
    EXPECT_EQ(document.m_contentsPreview.entries.size(), 2u);
}

// Checks only that both pictures could be written, at the current zoom and at 50 percent; they are
// meant to be looked at and are compared with nothing.
TEST_F(LayoutViewTest, PictureOfTheFirstPage) {
    frame.MoveWindow(0, 0, 900, 1200);
    body().AddItem(tableitems::CreateTableItem(0));
    auto* text = new CTextItem;
    text->SetText("Plant documentation");
    text->SetPosition(0, 2, 80, 8);
    document.m_pReport->GetSection(1)->GetPage(2)->GetElement(0)->AddItem(text);
    document.m_pReport->GetSection(1)->GetPage(1)->SetSectionHeadFoot(1, 1);
    document.RefreshReport(true);
    view->SendMessage(WM_SHOW_PRINTED_PAGE, 1, 1);
    EXPECT_TRUE(win32::renderWindowToPng(frame.m_hWnd, (testsupport::dialogPictureFolder() / "report-layout-view.png").string()));
    g_nZoom = 50;
    view->ApplyZoom();
    EXPECT_TRUE(win32::renderWindowToPng(frame.m_hWnd, (testsupport::dialogPictureFolder() / "report-layout-view-50.png").string()));
}

// The view's client area as the person sees it, scroll bars left out.
QImage clientPicture(HWND view, const std::string& name) {
    // The picture is written to a file and read back. A failed rendering gives a null image, which
    // callers must tell from a real one. Scroll bars lie at the right and bottom, so cutting from
    // 0, 0 to the client size removes them.
    const std::string path = (testsupport::dialogPictureFolder() / name).string();
    if (!win32::renderWindowToPng(view, path)) return {};
    RECT client{};
    GetClientRect(view, &client);
    return QImage(QString::fromStdString(path)).copy(0, 0, client.right, client.bottom);
}

// Where two pictures part: "" when they are the same. The dotted guide lines
// start their dots where a drawing starts them, so a pixel where either
// picture shows a guide dot is not compared.
std::string firstDifference(const QImage& shown, const QImage& expected) {
    if (shown.size() != expected.size()) return "sizes differ";
    // A guide dot is a clearly red pixel: red above 150, green and blue below 100. Real
    // differences in such a red are passed over as well.
    auto guide = [](QRgb pixel) { return qRed(pixel) > 150 && qGreen(pixel) < 100 && qBlue(pixel) < 100; };
    int count = 0;
    std::string first;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            // The alpha byte is set to full in both, so only the colours are compared.
            const QRgb a = shown.pixel(x, y) | 0xFF000000u;
            const QRgb b = expected.pixel(x, y) | 0xFF000000u;
            if (a == b || guide(a) || guide(b)) continue;
            // Only the first differing pixel is described, but all are counted; a result reads
            // like "at 12,40: ff000000 for ffffffff (3 pixels)", the shown colour before the
            // expected one.
            if (count++ == 0)
                first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " + QString::number(a, 16).toStdString() +
                        " for " + QString::number(b, 16).toStdString();
        }
    return count == 0 ? "" : first + " (" + std::to_string(count) + " pixels)";
}

TEST_F(LayoutViewTest, APageLargerThanTheWindowIsReachedByScrolling) {
    body().AddItem(tableitems::CreateTableItem(0));
    auto* text = new CTextItem;
    text->SetText("Plant documentation");
    text->SetPosition(0, 2, 80, 8);
    document.m_pReport->GetSection(1)->GetPage(2)->GetElement(0)->AddItem(text);
    document.m_pReport->GetSection(1)->GetPage(1)->SetSectionHeadFoot(1, 1);
    document.RefreshReport(true);
    g_nZoom = 100;
    view->ApplyZoom();
    // Read after the zoom is applied, since the size follows it; the window size and the expected
    // end positions of the scroll bars are worked out from it.
    const CSize total = view->GetTotalSize();

    // The whole page in a window that holds it: the picture the scrolled window must show parts of.
    frame.MoveWindow(0, 0, total.cx + 40, total.cy + 40);
    view->SendMessage(WM_SHOW_PRINTED_PAGE, 1, 1);
    // With a scroll bar the reference picture would lack part of the page, and the later
    // comparisons would mean nothing.
    ASSERT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    const QImage whole = clientPicture(view->m_hWnd, "report-layout-view-whole.png");
    ASSERT_FALSE(whole.isNull());

    frame.MoveWindow(0, 0, 500, 400);
    ASSERT_NE(view->GetStyle() & WS_VSCROLL, 0u);
    ASSERT_NE(view->GetStyle() & WS_HSCROLL, 0u);
    CRect client;
    view->GetClientRect(&client);
    const QImage top = clientPicture(view->m_hWnd, "report-layout-view-top.png");
    ASSERT_EQ(top.size(), QSize(client.Width(), client.Height()));
    EXPECT_EQ(firstDifference(top, whole.copy(0, 0, client.Width(), client.Height())), "");

    // The bottom right corner of the page, through the scroll bars.
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
    // At the far end the scroll position is the page size less the visible part: a page 800 wide
    // in a client area of 480 stops at 320. The same offset picks the matching piece of the whole
    // picture.
    const CPoint corner = view->GetScrollPosition();
    EXPECT_EQ(corner.x, total.cx - client.Width());
    EXPECT_EQ(corner.y, total.cy - client.Height());
    const QImage scrolled = clientPicture(view->m_hWnd, "report-layout-view-scrolled.png");
    EXPECT_EQ(firstDifference(scrolled, whole.copy(corner.x, corner.y, client.Width(), client.Height())), "");

    // Another printed page starts at the top again.
    view->SendMessage(WM_SHOW_PRINTED_PAGE, 1, 0);
    EXPECT_EQ(view->GetScrollPosition().y, 0);
    EXPECT_EQ(view->GetScrollPosition().x, 0);
}

}  // namespace
