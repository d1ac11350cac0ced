// The viewer's property pages in their sheet, and the image settings dialog.
#include <gtest/gtest.h>

#include <QWidget>

#include "ViewerTestSupport.h"
#include "mec/CImageSettingsDlg.h"
#include "mec/CLeadViewerWnd.h"
#include "mec/CViewerPps.h"
#include "mec/ViewerIds.h"
#include "mec/ViewerPages.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

using namespace viewertest;

class ViewerSheet : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        ASSERT_TRUE(frame.Create(nullptr, "sheet host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 400)));
        // The rows stand for 4, 8 and 16 bits in this order; the panel page turns a row number
        // into a depth and back.
        for (const char* name : {"16 colors", "256 colors", "65536 colors"}) colors.Add(name);
        sheet = std::make_unique<CViewerPps>(&colors, "", &frame);
        ASSERT_TRUE(sheet->Create(&frame, WS_CHILD | WS_VISIBLE));
    }
    // The sheet may still hold pages that belong to the viewers, so it goes first. The viewers
    // follow while their parent frame still exists, and the frame is last.
    void TearDown() override {
        sheet.reset();
        for (auto& viewer : viewers) viewer.reset();
        frame.DestroyWindow();
    }
    // The returned reference stays good when more viewers are added, because the vector holds
    // pointers and the viewers themselves don't move. Window IDs start at 201, as the viewer is
    // counted before its ID is made.
    CLeadViewerWnd& makeViewer(int panelBits, DWORD style = VIEWER_STYLE_TABS) {
        viewers.push_back(std::make_unique<CLeadViewerWnd>(style));
        CLeadViewerWnd& viewer = *viewers.back();
        EXPECT_TRUE(viewer.Create(WS_VISIBLE, CRect(0, 0, 300, 300), &frame, UINT(200 + viewers.size())));
        viewer.SetColorInfo(panelBits, palettes.p16, palettes.p256, nullptr, palettes.p8);
        const HGLOBAL dib = gradientDib(30, 20);
        viewer.SetImage(dib);
        // Freed straight after SetImage, so the viewer must not depend on the caller's handle from
        // here on.
        GlobalFree(dib);
        return viewer;
    }
    // Keeps the sheet's order, so one comparison checks both which pages are there and how they
    // are arranged.
    std::vector<CString> pageCaptions() const {
        std::vector<CString> captions;
        for (int i = 0; i < sheet->GetPageCount(); ++i) captions.push_back(sheet->GetPage(i)->GetCaption());
        return captions;
    }

    CFrameWnd frame;
    CStringArray colors;
    Palettes palettes;
    std::unique_ptr<CViewerPps> sheet;
    std::vector<std::unique_ptr<CLeadViewerWnd>> viewers;
};

TEST_F(ViewerSheet, PanelPageOnlyFromEightBitsAndTheGeneralPageWithItsStyle) {
    EXPECT_EQ(sheet->GetPageCount(), 1);
    EXPECT_EQ(sheet->GetPage(0), sheet->GetBlankPage());
    struct Case {
        int bits;
        DWORD style;
        std::vector<CString> captions;
    };
    const Case cases[] = {
        {4, VIEWER_STYLE_TABS, {"Image"}},
        {8, VIEWER_STYLE_TABS, {"Image", "Panel"}},
        {16, VIEWER_STYLE_TABS | VIEWER_STYLE_GENERAL, {"General", "Image", "Panel"}},
    };
    // Each round opens a new viewer without closing the one before, so the exact caption lists
    // also show that the former viewer's pages are gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        CLeadViewerWnd& viewer = makeViewer(c.bits, c.style);
        sheet->OnOpenViewer(&viewer);
        EXPECT_EQ(pageCaptions(), c.captions);
    }
    sheet->OnCloseViewer(viewers.back().get());
    EXPECT_EQ(pageCaptions(), std::vector<CString>{"General"});  // the blank page's caption
    // The caption is not enough to tell, since a viewer's own general page is called "General"
    // too; the pointer settles that this is the blank page.
    EXPECT_EQ(sheet->GetPage(0), sheet->GetBlankPage());
}

TEST_F(ViewerSheet, PanelRowIsTheSmallerOfImageAndPanelDepthAndAPickSetsTheDepth) {
    CLeadViewerWnd& viewer = makeViewer(8);
    viewer.SetImageColorBits(16, FALSE);
    sheet->OnOpenViewer(&viewer);
    ASSERT_NE(viewer.GetPanelPage(), nullptr);
    // A property page gets its window only when it is first shown, so it must be made active
    // before its controls can be looked up.
    sheet->SetActivePage(viewer.GetPanelPage());
    const HWND list = ::GetDlgItem(viewer.GetPanelPage()->m_hWnd, IDC_MEC_VIEWER_COLORS);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(::SendMessage(list, LB_GETCOUNT, 0, 0), 3);
    // The image has 16 bits and the panel 8. The smaller, 8, belongs to row 1, "256 colors",
    // though all three rows are offered.
    EXPECT_EQ(::SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    // Choosing row 0 renders at 4 bits.
    ::SendMessage(list, LB_SETCURSEL, 0, 0);
    ::SendMessage(viewer.GetPanelPage()->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_MEC_VIEWER_COLORS, LBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(list));
    // LB_SETCURSEL sends no notification by itself. The WM_COMMAND sent by hand is what makes the
    // page read the row and set the viewer's depth.
    EXPECT_EQ(viewer.GetImageColorBits(), 4);
    EXPECT_TRUE(viewer.IsModified());
    // A depth below the 4 bits of the first row still gets row 0, not an invalid row.
    EXPECT_EQ(CViewerPanelPpg::RowOfDepth(3), 0);
}

TEST_F(ViewerSheet, ImagePageDrivesTheViewer) {
    CLeadViewerWnd& viewer = makeViewer(16);
    sheet->OnOpenViewer(&viewer);
    CLeadViewerPpg* page = viewer.GetImagePage();
    ASSERT_NE(page, nullptr);
    sheet->SetActivePage(page);
    ASSERT_NE(page->m_hWnd, nullptr);
    const HWND dither = ::GetDlgItem(page->m_hWnd, IDC_MEC_VIEWER_DITHER);
    EXPECT_FALSE(::IsWindowEnabled(dither));  // 16 bits: no dithering
    EXPECT_EQ(::SendMessage(dither, CB_GETCOUNT, 0, 0), 8);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page->m_hWnd, IDC_MEC_VIEWER_PAV5_MODE)));

    const HWND contrast = ::GetDlgItem(page->m_hWnd, IDC_MEC_VIEWER_CONTRAST);
    EXPECT_EQ(::SendMessage(contrast, TBM_GETRANGEMIN, 0, 0), -40);
    EXPECT_EQ(::SendMessage(contrast, TBM_GETRANGEMAX, 0, 0), 100);
    ::SendMessage(contrast, TBM_SETPOS, TRUE, -40);
    ::SendMessage(page->m_hWnd, WM_HSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(contrast));
    // The slider works in steps of ten of the viewer's units: position -40 becomes a contrast of
    // -400. As with the list, setting the position alone tells the page nothing, hence the scroll
    // message.
    EXPECT_EQ(viewer.GetContrast(), -400);

    ::SendMessage(dither, CB_SETCURSEL, 3, 0);
    ::SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_MEC_VIEWER_DITHER, CBN_SELCHANGE), reinterpret_cast<LPARAM>(dither));
    EXPECT_EQ(viewer.GetDither(), 3);

    win32::DialogPilot pilot(page->m_hWnd);
    pilot.check(IDC_MEC_VIEWER_FLIP, true);
    EXPECT_TRUE(viewer.GetFlip());
    // Reset has to restore both sides: the viewer's flip and contrast, and the check box and
    // slider that show them. A control left behind would show a value the viewer no longer has.
    pilot.press(IDC_MEC_VIEWER_RESET);
    EXPECT_FALSE(viewer.GetFlip());
    EXPECT_EQ(viewer.GetContrast(), 0);
    EXPECT_FALSE(pilot.isChecked(IDC_MEC_VIEWER_FLIP));
    EXPECT_EQ(::SendMessage(contrast, TBM_GETPOS, 0, 0), 0);
    pilot.check(IDC_MEC_VIEWER_SIZE_TO_FIT, false);
    EXPECT_FALSE(viewer.IsSizeToFitEnabled());

    // An 8-bit viewer with an alternative palette shows the compatibility box.
    viewers.push_back(std::make_unique<CLeadViewerWnd>(VIEWER_STYLE_TABS));
    // Built by hand because makeViewer passes no alternative palette. The ID 300 keeps clear of
    // those makeViewer gives out from 201 on.
    CLeadViewerWnd& other = *viewers.back();
    ASSERT_TRUE(other.Create(WS_VISIBLE, CRect(0, 0, 100, 100), &frame, 300));
    other.SetColorInfo(8, palettes.p16, palettes.p256, palettes.alt, palettes.p8);
    sheet->OnOpenViewer(&other);
    sheet->SetActivePage(other.GetImagePage());
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(other.GetImagePage()->m_hWnd, IDC_MEC_VIEWER_PAV5_MODE)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(other.GetImagePage()->m_hWnd, IDC_MEC_VIEWER_DITHER)));
}

TEST_F(ViewerSheet, ShowingAnotherViewerAndBackReusesThePages) {
    CLeadViewerWnd& first = makeViewer(8);
    CLeadViewerWnd& second = makeViewer(8);
    sheet->SetCurViewer(&first);
    // The pointers are kept to show that coming back to the first viewer finds the same page
    // objects and does not build new ones.
    CPropertyPage* image = first.GetImagePage();
    CPropertyPage* panel = first.GetPanelPage();
    sheet->SetCurViewer(&second);
    EXPECT_EQ(sheet->GetPage(0), second.GetImagePage());
    sheet->SetCurViewer(&first);
    EXPECT_EQ(first.GetImagePage(), image);
    EXPECT_EQ(first.GetPanelPage(), panel);
    EXPECT_EQ(sheet->GetPage(0), image);

    // Removing the pages destroys them; the sheet keeps none.
    sheet->RemoveAllPages();
    first.RemovePropertyPages(sheet.get());
    EXPECT_EQ(first.GetImagePage(), nullptr);
    // Removing pages does not bring the blank page back, so the sheet is empty for a moment. It is
    // SetCurViewer with null that puts the blank page in.
    EXPECT_EQ(sheet->GetPageCount(), 0);
    sheet->SetCurViewer(nullptr);
    EXPECT_EQ(sheet->GetPage(0), sheet->GetBlankPage());
}

TEST_F(ViewerSheet, SizesFollowTheBlankTemplate) {
    const CSize page = sheet->GetPageSize();
    EXPECT_GT(page.cx, 2);
    EXPECT_GT(page.cy, 2);
    // Measured from the page size instead of a fixed total, so the check holds whatever size the
    // template gives the page.
    EXPECT_EQ(sheet->GetDefaultSize().cx, page.cx + 28);
    EXPECT_EQ(sheet->GetDefaultSize().cy, page.cy + 48);  // a child sheet
}

// The dialog as the editor runs it: a 4-bit panel, a picture, OK.
TEST(ImageSettingsDialog, ReturnsThePanelImageOnceAndRendersItsPicture) {
    win32::ensureGuiApplication();
    Palettes palettes;
    CStringArray colors;
    for (const char* name : {"16 colors", "256 colors", "65536 colors"}) colors.Add(name);
    const HGLOBAL source = gradientDib(120, 80);
    // Declared outside the inner block, because the DIB is examined again after the dialog object
    // has been destroyed.
    HGLOBAL result = 0;
    {
        CImageSettingsDlg dialog(source, 4, palettes.p16, palettes.p256, &colors, nullptr, palettes.p8);
        // Set only inside the script. If the script did not run, this would stay false and the
        // check after DoModal would fail.
        bool sawPages = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            ASSERT_NE(dialog.GetViewer(), nullptr);
            ASSERT_NE(dialog.GetSheet(), nullptr);
            // A 4-bit panel gets no panel page, so the image page is the only one.
            sawPages = dialog.GetSheet()->GetPageCount() == 1 && dialog.GetViewer()->GetImagePage() != nullptr;
            EXPECT_FALSE(pilot.isVisible(IDC_MEC_SETTINGS_SHEET));
            // The source picture stays hidden, and undrawn, inside the shown dialog.
            const CWnd* sourceCtrl = dialog.GetViewer()->GetSourceCtrl();
            EXPECT_FALSE(sourceCtrl->IsWindowVisible());
            EXPECT_FALSE(win32::widgetOfWindow(sourceCtrl->m_hWnd)->isVisible());
            win32::DialogPilot::settle();
            win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "mec-bitmap-settings.png").string());
            pilot.press(IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(sawPages);
        result = dialog.GetDIB();
        ASSERT_NE(result, 0u);
        // A second call answers the same handle and makes no new DIB, so the caller has just one
        // to free.
        EXPECT_EQ(dialog.GetDIB(), result);
        EXPECT_EQ(bitsOf(result), 4);
        EXPECT_EQ(pictureOf(result).width(), 120);
    }
    // The dialog is gone and did not free the DIB the caller took.
    EXPECT_EQ(pictureOf(result).width(), 120);
    // Both handles are the caller's: the source was only lent to the dialog, and the result was
    // taken over through GetDIB.
    GlobalFree(source);
    GlobalFree(result);
}

TEST(ImageSettingsDialog, CancelYieldsNoDib) {
    win32::ensureGuiApplication();
    Palettes palettes;
    const HGLOBAL source = gradientDib(10, 10);
    {
        CImageSettingsDlg dialog(source, 8, palettes.p16, palettes.p256, nullptr);
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // After Cancel there is no result to take over, so only the source is left to free.
        EXPECT_EQ(dialog.GetDIB(), 0u);
    }
    GlobalFree(source);
}

}  // namespace
