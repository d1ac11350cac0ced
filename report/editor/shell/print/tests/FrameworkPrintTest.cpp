// The framework's print protocol and print preview over a small view that
// prints numbered sheets: the job goes into a PDF file that poppler reads
// back, and the preview draws the same sheets through the same OnPrint.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PdfPages.h"
#include "afxui/CFrameWnd.h"
#include "afxui/CPreviewView.h"
#include "afxui/CommandIds.h"
#include "afxui/Gdi.h"
#include "afxui/MessageMap.h"
#include "testsupport/TempFolder.h"
#include "win32ui/application.h"
#include "win32ui/print.h"
#include "win32ui/testing.h"

namespace {

// Sheets numbered "Sheet n" with a black box; it counts the framework's calls.
class SheetsView : public CView {
public:
    UINT sheets = 3;
    bool refuse = false;
    std::vector<UINT> prepared;
    int begun = 0, ended = 0, previewEnded = 0;
    UINT current = 0;

    // Refusing returns before DoPreparePrinting, so no print dialog is asked for; otherwise the
    // maximum page is set first, which gives the job or preview its sheet count.
    BOOL OnPreparePrinting(CPrintInfo* info) override {
        if (refuse) return FALSE;
        info->SetMaxPage(sheets);
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { ++begun; }
    // OnDraw gets no page number, so the one about to be drawn is kept in current here; prepared
    // collects the sequence, 1, 2, 3 for a full job of three sheets.
    void OnPrepareDC(CDC*, CPrintInfo* info) override {
        prepared.push_back(info->m_nCurPage);
        current = info->m_nCurPage;
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++ended; }
    // The count goes up before the base class call, which must stay: it ends the preview, and
    // through it OnEndPrinting runs and the view is shown again.
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* preview) override {
        ++previewEnded;
        CView::OnEndPrintPreview(dc, info, point, preview);
    }
    // Text and box use fixed coordinates that the preview test samples as pixels: column 200, row
    // 300 falls inside the box, whose edges are 100 to 300 across and 200 to 400 down.
    void OnDraw(CDC* dc) override {
        char text[32];
        std::snprintf(text, sizeof text, "Sheet %u", current);
        ::TextOut(dc->m_hDC, 100, 100, text, static_cast<int>(std::strlen(text)));
        const RECT box{100, 200, 300, 400};
        ::FillRect(dc->m_hDC, &box, reinterpret_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SheetsView, CView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
END_MESSAGE_MAP()

class FrameworkPrintTest : public ::testing::Test {
protected:
    // The printer list and the dialog answer are set before a test prints, so a job needs neither
    // the machine's printers nor a person. The view is created last, as the frame's child.
    void SetUp() override {
        win32::ensureGuiApplication();
        win32::setInstalledPrintersForTesting(std::vector<std::string>{"PDF"});
        pdf = (folder.path() / "sheets.pdf").string();
        // Because the lambda captures the fixture, it reads answerOk and pdf at the moment of each
        // request, and a test can change the answer between two prints.
        win32::setPrintDialogPresenter([this](const win32::PrintDialogRequest&) {
            ++dialogs;
            return win32::PrintDialogAnswer{answerOk, "", pdf};
        });
        ASSERT_TRUE(frame.Create(nullptr, "Sheets", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
        frame.ShowWindow(SW_SHOW);
        view = new SheetsView;
        ASSERT_TRUE(view->Create(&frame));
    }
    // Destroying the frame takes its child windows with it, and the view object, made with new, is
    // deleted after that. The presenter is cleared because it points into this fixture, and the
    // printer list because it would carry over into later tests.
    void TearDown() override {
        frame.DestroyWindow();
        delete view;
        win32::setPrintDialogPresenter({});
        win32::setInstalledPrintersForTesting(std::nullopt);
    }
    // Finds the preview by the child identifier its window takes in the frame. The result is null
    // when the start fails or that window is no CPreviewView; the same identifier later shows that
    // a closed preview is gone.
    CPreviewView* startPreview() {
        if (!view->DoPrintPreview(AFX_IDW_PREVIEW_BAR, view, RUNTIME_CLASS(CPreviewView))) return nullptr;
        return dynamic_cast<CPreviewView*>(CWnd::FromHandlePermanent(::GetDlgItem(frame.m_hWnd, AFX_IDW_PANE_FIRST + 0x20)));
    }

    testsupport::TempFolder folder;
    std::string pdf;
    bool answerOk = true;
    int dialogs = 0;
    win32::MessageBoxSink boxes;
    CFrameWnd frame;
    SheetsView* view = nullptr;
};

TEST_F(FrameworkPrintTest, APrintJobDrawsEverySheetIntoTheChosenFile) {
    view->OnFilePrint();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(view->prepared, (std::vector<UINT>{1, 2, 3}));
    EXPECT_EQ(view->begun, 1);
    EXPECT_EQ(view->ended, 1);
    ASSERT_EQ(pdfpages::pageCount(pdf), 3);
    const std::vector<std::string> texts = pdfpages::pageTexts(pdf);
    ASSERT_EQ(texts.size(), 3u);
    // Page index 0 must contain "Sheet 1", so this checks the order of the pages as well as their
    // number.
    for (int i = 0; i < 3; ++i) EXPECT_NE(texts[i].find("Sheet " + std::to_string(i + 1)), std::string::npos) << texts[i];
}

TEST_F(FrameworkPrintTest, ACancelledOrRefusedJobPrintsNothing) {
    answerOk = false;
    view->OnFilePrint();
    view->refuse = true;
    // With the dialog set to accept again, the refusal alone has to stop this second job.
    answerOk = true;
    view->OnFilePrint();
    EXPECT_TRUE(view->prepared.empty());
    EXPECT_EQ(view->begun + view->ended, 0) << "no job began, none ends";
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// The preview asks for no printer, draws each sheet as the job would, and
// its Close gives the window back to the view after OnEndPrinting.
TEST_F(FrameworkPrintTest, ThePreviewShowsTheSheetsAndCloseGivesTheViewBack) {
    CPreviewView* preview = startPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(::IsWindowVisible(view->m_hWnd));
    EXPECT_NE(::GetDlgItem(preview->m_hWnd, AFX_IDW_PREVIEW_BAR), nullptr) << "the preview tool bar";
    ASSERT_EQ(preview->GetPageCount(), 3u);
    std::vector<DWORD> pixels;
    SIZE size{};
    ASSERT_TRUE(preview->RenderPage(2, pixels, size));
    EXPECT_GT(size.cx, 0);
    EXPECT_EQ(pixels[static_cast<std::size_t>(300) * size.cx + 200], 0u) << "the black box";
    EXPECT_EQ(pixels[static_cast<std::size_t>(10) * size.cx + 10], 0xFFFFFFu) << "white paper";
    EXPECT_FALSE(preview->RenderPage(4, pixels, size));
    EXPECT_TRUE(preview->PressButton(AFX_ID_PREVIEW_CLOSE));
    EXPECT_EQ(view->previewEnded, 1);
    EXPECT_EQ(view->ended, 1);
    EXPECT_TRUE(::IsWindowVisible(view->m_hWnd));
    EXPECT_EQ(::GetDlgItem(frame.m_hWnd, AFX_IDW_PANE_FIRST + 0x20), nullptr);
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "a preview writes no file";
}

// The bar's buttons after each press: the pages shown, the zoom, and which
// buttons can be pressed; the page button's caption names the other way.
TEST_F(FrameworkPrintTest, ThePreviewsButtonsPageShowTwoPagesAndZoom) {
    CPreviewView* preview = startPreview();
    ASSERT_NE(preview, nullptr);
    // A row holds the button to press and the full state expected afterwards; each row starts from
    // the state the row before left, so their order matters.
    struct Step {
        UINT press;  // 0: the state at the start
        UINT page, pagesShown;
        int zoom;
        bool next, prev, numPage, zoomIn, zoomOut;
        const char* numPageCaption;
    };
    // With three sheets, two-page view from page 1 shows 1 and 2, and Next moves to 2 and 3, where
    // Next is disabled. Zooming in there shows page 2 alone, so Next works again, yet pagesShown
    // stays 2 because the choice is kept for zoom 0. Switching to two pages from page 3 moves back
    // to 2, so that the pair 2 and 3 fits.
    const Step steps[] = {
        {0, 1, 1, 0, true, false, true, true, false, "&Two Page"},
        {AFX_ID_PREVIEW_NUMPAGE, 1, 2, 0, true, false, true, true, false, "&One Page"},
        {AFX_ID_PREVIEW_NEXT, 2, 2, 0, false, true, true, true, false, "&One Page"},
        // Zoomed, one page shows: the third can be reached again.
        {AFX_ID_PREVIEW_ZOOMIN, 2, 2, 1, true, true, false, true, true, "&One Page"},
        {AFX_ID_PREVIEW_ZOOMIN, 2, 2, 2, true, true, false, false, true, "&One Page"},
        {AFX_ID_PREVIEW_NEXT, 3, 2, 2, false, true, false, false, true, "&One Page"},
        {AFX_ID_PREVIEW_ZOOMOUT, 3, 2, 1, false, true, false, true, true, "&One Page"},
        // Back to the whole pages: two from the current one would run past
        // the end, so the pair is the last two.
        {AFX_ID_PREVIEW_ZOOMOUT, 3, 2, 0, false, true, true, true, false, "&One Page"},
        {AFX_ID_PREVIEW_NUMPAGE, 3, 1, 0, false, true, true, true, false, "&Two Page"},
        {AFX_ID_PREVIEW_NUMPAGE, 2, 2, 0, false, true, true, true, false, "&One Page"},
        {AFX_ID_PREVIEW_PREV, 1, 2, 0, true, false, true, true, false, "&One Page"},
    };
    auto enabled = [&](UINT id) { return ::IsWindowEnabled(preview->GetButton(id)) != FALSE; };
    for (const Step& step : steps) {
        SCOPED_TRACE("after " + std::to_string(step.press) + " to page " + std::to_string(step.page));
        if (step.press != 0) ASSERT_TRUE(preview->PressButton(step.press));
        EXPECT_EQ(preview->GetCurrentPage(), step.page);
        EXPECT_EQ(preview->GetPagesShown(), step.pagesShown);
        EXPECT_EQ(preview->GetZoom(), step.zoom);
        EXPECT_EQ(enabled(AFX_ID_PREVIEW_NEXT), step.next);
        EXPECT_EQ(enabled(AFX_ID_PREVIEW_PREV), step.prev);
        EXPECT_EQ(enabled(AFX_ID_PREVIEW_NUMPAGE), step.numPage);
        EXPECT_EQ(enabled(AFX_ID_PREVIEW_ZOOMIN), step.zoomIn);
        EXPECT_EQ(enabled(AFX_ID_PREVIEW_ZOOMOUT), step.zoomOut);
        char caption[32] = {};
        ::GetWindowText(preview->GetButton(AFX_ID_PREVIEW_NUMPAGE), caption, sizeof caption);
        EXPECT_STREQ(caption, step.numPageCaption);
    }
    // The last row left the preview on page 1, where Previous is disabled.
    EXPECT_FALSE(preview->PressButton(AFX_ID_PREVIEW_PREV)) << "a disabled button does nothing";
    EXPECT_EQ(preview->GetButton(ID_FILE_PRINT), nullptr);
    // Escape closes the preview as its Close does.
    MSG escape{preview->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(preview->PreTranslateMessage(&escape));
    EXPECT_EQ(view->previewEnded, 1);
    EXPECT_TRUE(::IsWindowVisible(view->m_hWnd));
    EXPECT_EQ(::GetDlgItem(frame.m_hWnd, AFX_IDW_PANE_FIRST + 0x20), nullptr);
}

// The preview as the user handles it: it follows its frame's size, a page
// zoomed beyond the window scrolls by the bar and the wheel, and Alt with a
// button's underlined letter presses the button.
TEST_F(FrameworkPrintTest, ThePreviewFollowsItsFrameScrollsAZoomedPageAndTakesItsMnemonics) {
    CPreviewView* preview = startPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(frame.SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER));
    CRect frameClient, previewClient;
    frame.GetClientRect(&frameClient);
    preview->GetClientRect(&previewClient);
    EXPECT_EQ(previewClient.Width(), frameClient.Width()) << "the preview keeps the size it started with";
    EXPECT_EQ(previewClient.Height(), frameClient.Height());

    // Reads the bar afresh at each call, since range, page and position change with zoom and
    // scrolling. cbSize has to be filled in before the call; a page size of 0 is taken as no bar
    // in use.
    auto vertical = [&] {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        ::GetScrollInfo(preview->m_hWnd, SB_VERT, &info);
        return info;
    };
    EXPECT_EQ(vertical().nPage, 0u) << "a whole page needs no scrolling";
    ASSERT_TRUE(preview->PressButton(AFX_ID_PREVIEW_ZOOMIN));
    ASSERT_TRUE(preview->PressButton(AFX_ID_PREVIEW_ZOOMIN));
    const SCROLLINFO zoomed = vertical();
    ASSERT_GT(zoomed.nPage, 0u) << "a page at the printer's pixels is taller than the window";
    ASSERT_GT(zoomed.nMax + 1, static_cast<int>(zoomed.nPage));
    // nMax is the last position inside the range, hence the + 1, and the furthest scroll leaves
    // one window's worth of page visible: with nMax 999 and nPage 400 it would be 600.
    const LONG bottom = zoomed.nMax + 1 - static_cast<LONG>(zoomed.nPage);
    // Each scroll starts where the one before ended. A line is 32 pixels and a wheel turn of 120
    // moves three of them, so the wheel step ends 96 above the bottom. The wheel's turn and the
    // thumb's position travel in the high word of the request.
    const struct {
        UINT message;
        WPARAM request;
        LONG y;
    } steps[] = {
        {WM_VSCROLL, SB_PAGEDOWN, static_cast<LONG>(zoomed.nPage)},
        {WM_VSCROLL, SB_LINEUP, static_cast<LONG>(zoomed.nPage) - 32},
        {WM_VSCROLL, SB_BOTTOM, bottom},
        {WM_VSCROLL, SB_PAGEDOWN, bottom},  // no further than the page's end
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), bottom - 3 * 32},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), 40},
        {WM_VSCROLL, SB_TOP, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.message) + " " + std::to_string(step.request));
        preview->SendMessage(step.message, step.request, 0);
        EXPECT_EQ(preview->GetScrollPosition().y, step.y);
        EXPECT_EQ(vertical().nPos, step.y) << "the bar shows where the page is";
    }
    // The loop ended at the top, so the page is scrolled down first; otherwise the 0 expected
    // after Next would prove nothing.
    preview->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    ASSERT_TRUE(preview->PressButton(AFX_ID_PREVIEW_NEXT));
    EXPECT_EQ(preview->GetScrollPosition().y, 0) << "the next page shows from its top";
    ASSERT_TRUE(preview->PressButton(AFX_ID_PREVIEW_ZOOMOUT));
    ASSERT_TRUE(preview->PressButton(AFX_ID_PREVIEW_ZOOMOUT));
    EXPECT_EQ(vertical().nPage, 0u) << "the whole page again, no bar";

    // Next left the preview on page 2, so there is a page to go back to.
    MSG previous{preview->m_hWnd, WM_SYSCHAR, 'e', 0};
    EXPECT_TRUE(preview->PreTranslateMessage(&previous));
    EXPECT_EQ(preview->GetCurrentPage(), 1u) << "Alt+E is Pr&ev Page";
    MSG other{preview->m_hWnd, WM_SYSCHAR, 'x', 0};
    EXPECT_FALSE(preview->PreTranslateMessage(&other)) << "a letter no button has goes on";
    MSG close{preview->m_hWnd, WM_SYSCHAR, 'C', 0};
    EXPECT_TRUE(preview->PreTranslateMessage(&close));
    EXPECT_EQ(view->previewEnded, 1) << "Alt+C is &Close";
}

TEST_F(FrameworkPrintTest, ThePreviewsPrintClosesItAndPrints) {
    CPreviewView* preview = startPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->PressButton(AFX_ID_PREVIEW_PRINT));
    EXPECT_EQ(view->previewEnded, 1);
    EXPECT_EQ(view->ended, 2) << "the preview's end, then the job's";
    EXPECT_EQ(pdfpages::pageCount(pdf), 3);
}

TEST_F(FrameworkPrintTest, APreviewThatCannotStartSaysSo) {
    view->refuse = true;
    // The command handler is called here rather than startPreview, since the message for a failed
    // start is what is tested. The refusal in OnPreparePrinting must leave the view visible and no
    // preview window behind.
    view->OnFilePrintPreview();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(::GetDlgItem(frame.m_hWnd, AFX_IDW_PANE_FIRST + 0x20), nullptr);
    EXPECT_TRUE(::IsWindowVisible(view->m_hWnd));
}

}  // namespace
