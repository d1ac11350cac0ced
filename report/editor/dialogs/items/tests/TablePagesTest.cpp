// The pages of the table kinds, each in a sheet of its own: the yes and no
// marks, the sort order, the thumbnails view and the special panel pages of
// a project that lacks its events page.
#include <cstring>

#include "EditorFixture.h"
#include "ProjectFixture.h"
#include "ProjectRecordOffsets.h"
#include "reportitemdialogs/TablePages.h"
#include "reporteditor/resource.h"

namespace {

// Opens the page alone in a modal sheet and returns the result. The script is registered before
// DoModal and gets a pilot for the sheet, whose buttons end it, and one for the page. The page is
// the caller's, so its members can be read once the sheet has closed.
INT_PTR runPage(CPropertyPage& page, const std::function<void(win32::DialogPilot& sheet, win32::DialogPilot& page)>& script) {
    CPropertySheet sheet("Table Properties");
    sheet.AddPage(&page);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot pagePilot = pageOf(page);
        script(pilot, pagePilot);
    });
    return sheet.DoModal();
}

using TablePagesTest = EditorFixture;

// Styles count from 0 while the buttons count from 1, so style 2 checks the third Yes button. Both
// directions are tested: the setters before the sheet opens and the getters after OK.
TEST_F(TablePagesTest, CheckMarksShowBothStylesAndOkReadsThem) {
    CChechMarksPage page;
    page.SetYesStyle(2);
    page.SetNoStyle(7);  // no such style: the first one
    runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& marks) {
        EXPECT_TRUE(marks.isChecked(IDC_YES_MARK_3));
        EXPECT_TRUE(marks.isChecked(IDC_NO_MARK_1));
        // BM_GETIMAGE gives the handle of the button's bitmap, or 0 if it has none.
        EXPECT_NE(::SendMessage(marks.control(IDC_NO_MARK_4), BM_GETIMAGE, IMAGE_BITMAP, 0), 0) << "pictures on the buttons";
        marks.press(IDC_YES_MARK_4);
        marks.press(IDC_NO_MARK_2);
        EXPECT_FALSE(marks.isChecked(IDC_YES_MARK_3));
        savePicture(marks.dialog(), "report-table-check-marks-page.png");
        sheet.press(IDOK);
    });
    // The fourth Yes button gives 3 and the second No button gives 1.
    EXPECT_EQ(page.GetYesStyle(), 3);
    EXPECT_EQ(page.GetNoStyle(), 1);

    CChechMarksPage cancelled;
    cancelled.SetYesStyle(1);
    runPage(cancelled, [&](win32::DialogPilot& sheet, win32::DialogPilot& marks) {
        marks.press(IDC_YES_MARK_4);
        sheet.press(IDCANCEL);
    });
    // The fourth button was pressed, but the page takes over the marks only on OK, so the style
    // set before the sheet opened remains.
    EXPECT_EQ(cancelled.GetYesStyle(), 1);
}

TEST_F(TablePagesTest, TheSortFlagIsExchangedWithItsBox) {
    CCrossRefPropDlg page;
    // Starting from TRUE makes both directions visible: the box has to open checked, and the FALSE
    // at the end can only come from clearing it.
    page.m_bSortByName = TRUE;
    runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& layout) {
        EXPECT_TRUE(layout.isChecked(IDC_SORT_BY_NAME));
        layout.check(IDC_SORT_BY_NAME, false);
        savePicture(layout.dialog(), "report-table-cross-reference-page.png");
        sheet.press(IDOK);
    });
    EXPECT_FALSE(page.m_bSortByName);
}

TEST_F(TablePagesTest, TheThumbnailsViewKeepsOnePageSetShown) {
    CDraftViewPropertiesPage page;
    // The member holds the number of pages per row less 2, so four per row is 2 and two per row is
    // 0.
    page.m_nPagesPerRow = 4 - 2;  // as the sheet's opener sets it from four pages per row
    page.m_bCommonPages = TRUE;
    page.m_bSpecialPages = TRUE;
    runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& view) {
        EXPECT_TRUE(view.isChecked(IDC_FOUR_PER_ROW));
        EXPECT_TRUE(view.isEnabled(IDC_SHOW_COMMON_PAGES));
        // Clearing one box locks the other, not itself. The cleared box has to stay usable, as it
        // is the only way back to showing both sets.
        view.check(IDC_SHOW_SPECIAL_PAGES, false);
        EXPECT_FALSE(view.isEnabled(IDC_SHOW_COMMON_PAGES)) << "the only set shown cannot be cleared";
        EXPECT_TRUE(view.isEnabled(IDC_SHOW_SPECIAL_PAGES));
        view.check(IDC_SHOW_SPECIAL_PAGES, true);
        EXPECT_TRUE(view.isEnabled(IDC_SHOW_COMMON_PAGES));
        // The same rule from the other side: with the common pages cleared, the special pages box
        // is the one that locks.
        view.check(IDC_SHOW_COMMON_PAGES, false);
        EXPECT_FALSE(view.isEnabled(IDC_SHOW_SPECIAL_PAGES));
        view.press(IDC_TWO_PER_ROW);
        savePicture(view.dialog(), "report-table-thumbnails-page.png");
        sheet.press(IDOK);
    });
    EXPECT_EQ(page.m_nPagesPerRow, 0);
    EXPECT_FALSE(page.m_bCommonPages);
    EXPECT_TRUE(page.m_bSpecialPages);

    // Both boxes cleared behind the page's back: OK refuses with the message.
    CDraftViewPropertiesPage forced;
    // BM_SETCHECK changes a box without the click notification, so the page cannot lock the other
    // box in time. This reaches the check made on OK, which clicking cannot reach because of the
    // lock.
    forced.m_nPagesPerRow = 1;
    win32::MessageBoxSink boxes;
    EXPECT_EQ(runPage(forced,
                      [&](win32::DialogPilot& sheet, win32::DialogPilot& view) {
                          ::SendMessage(view.control(IDC_SHOW_COMMON_PAGES), BM_SETCHECK, BST_UNCHECKED, 0);
                          ::SendMessage(view.control(IDC_SHOW_SPECIAL_PAGES), BM_SETCHECK, BST_UNCHECKED, 0);
                          sheet.press(IDOK);
                          EXPECT_FALSE(sheet.ended());
                          // The refused OK left the sheet open, so the script has to cancel it for
                          // DoModal to return.
                          sheet.press(IDCANCEL);
                      }),
              IDCANCEL);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Both pages sets are disabled. At least one pages set must be enabled. Please select pages set to show.");
}

// A project with every special page but the events page (9).
class SpecialPagesTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        using namespace projectrecord;
        // The loop writes a pointer for each of the pages 1 to 8, at offsets 10, 14 and so on up
        // to 38. Offset 42, where a ninth would follow, is left unwritten.
        const VADDR table = image.block(52);
        for (int n = 1; n <= 8; ++n) {
            const VADDR overlay = image.block(16);
            writeField<DWORD>(image.bytes(table), static_cast<std::size_t>(10 + 4 * (n - 1)), overlay);
        }
        image.setDword(kSpecialPagesPresent, 1);
        image.setDword(kSpecialPages, table);
        // The handle is passed on only after the image is complete. The mask checked below has one
        // bit for each page found, so eight pages give 0xFF.
        project.setProjectHandle(image.get());
        ASSERT_TRUE(project.IsProjectLoaded());
        ASSERT_EQ(project.GetSpecialPagesMask(), 0xFF);
    }
    // The reader's notice that no controller plug-in is installed is answered here.
    win32::MessageBoxSink quiet;
    // Declared before the project, so it is destroyed after it and the project does not outlive
    // the image it was loaded from.
    rptest::BareProject image;
    CProject project;
};

TEST_F(SpecialPagesTest, PagesTheProjectLacksCannotBeChosen) {
    CSpecialMirPGPage page;
    page.SetProject(&project);
    // "All" is set together with the mark of page 1 alone, to show that the page keeps both: the
    // single boxes are locked but still show their own marks.
    page.m_nAllPages = 1;
    page.m_nPages[0] = 1;
    runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& special) {
        EXPECT_FALSE(special.isEnabled(IDC_SPECIAL_DATA_ENTRY)) << "all pages are printed";
        EXPECT_TRUE(special.isChecked(IDC_SPECIAL_DATA_ENTRY)) << "and the box keeps its check";
        special.check(IDC_SPECIAL_ALL, false);
        EXPECT_TRUE(special.isEnabled(IDC_SPECIAL_DATA_ENTRY));
        EXPECT_TRUE(special.isEnabled(IDC_SPECIAL_ALARMS));
        // With "all" cleared, a box is enabled only if the project has that page, so this one
        // stays locked while its neighbours open.
        EXPECT_FALSE(special.isEnabled(IDC_SPECIAL_EVENTS)) << "the project has no events page";
        special.check(IDC_SPECIAL_ALARMS, true);
        savePicture(special.dialog(), "report-table-special-pages-page.png");
        sheet.press(IDOK);
    });
    EXPECT_EQ(page.m_nAllPages, 0);
    // m_nPages counts from 0 and the page numbers from 1, so index 0 is page 1 and index 7 is page
    // 8.
    EXPECT_EQ(page.m_nPages[0], 1);
    EXPECT_EQ(page.m_nPages[7], 1);
    EXPECT_EQ(page.m_nPages[8], 0);
    const struct {
        int page;
        bool printed;
    } printed[] = {{1, true}, {8, true}, {2, false}, {9, false}, {0, false}, {10, false}};
    // PrintsSpecialPage takes the page number, not the index. Page 2 is in the project but
    // unchecked, page 9 is missing from the project, and 0 and 10 lie outside the range, so all
    // four give false.
    for (const auto& c : printed) EXPECT_EQ(page.PrintsSpecialPage(c.page), c.printed) << c.page;
    // "All" overrides the single marks, so page 2 is printed although its box was left clear. The
    // question is answered with the sheet closed, so the page has to keep its project after the
    // dialog.
    page.m_nAllPages = 1;
    EXPECT_TRUE(page.PrintsSpecialPage(2));
    EXPECT_FALSE(page.PrintsSpecialPage(9)) << "all pages, but the project has no events page";

    // Without a project every box follows "All special pages" alone.
    CSpecialMirPGPage unbound;
    // No project was set here, so no page counts as missing and even the events box can be used.
    runPage(unbound, [&](win32::DialogPilot& sheet, win32::DialogPilot& special) {
        EXPECT_TRUE(special.isEnabled(IDC_SPECIAL_EVENTS));
        sheet.press(IDCANCEL);
    });
}

}  // namespace
