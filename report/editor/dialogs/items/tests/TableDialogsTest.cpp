// Choosing a table kind, the general page of a table's sheet, and the data
// sets and panel pages pages of the panel page picture table, each driven
// in a sheet of its own as the table's sheet holds it.
#include "EditorFixture.h"
#include "reportitemdialogs/TableDialogs.h"
#include "reportlayout/CRpTable.h"
#include "reporteditor/resource.h"

namespace {

// Base for the tests of single pages. A test binds its data object to a page, runs the page
// through runPage and then compares the object with what it expects.
class TableDialogsTest : public EditorFixture {
protected:
    // Runs a sheet of the page with the script acting on the page; the result.
    static INT_PTR runPage(CPropertyPage& page, const std::function<void(win32::DialogPilot& sheet, win32::DialogPilot& page)>& script) {
        CPropertySheet sheet("Alarms Table Properties");
        sheet.AddPage(&page);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            // The page's pilot is made inside the script, since the page has a window only while
            // the sheet is open.
            win32::DialogPilot pagePilot = pageOf(page);
            script(pilot, pagePilot);
        });
        return sheet.DoModal();
    }
    // Returns a copy of everything the view was notified of, in order. Notices of other kinds are
    // not filtered out, so a comparison with this list also catches surplus ones.
    std::vector<NoticeWindow::Notice> relayouts() const { return view.notices; }
};

TEST_F(TableDialogsTest, TheSelectionListsTheOfferedKindsAndReportsTheChoice) {
    // The order matters as much as the names: a selection is an index into this list of 17, so 4
    // is "Trend Buffers" and 16, the last, is "Controller and Network Setup".
    const std::vector<std::string> names = {"Alarms", "Cross Reference", "Data Transfer", "Interlock Mailbox",
                                            "Trend Buffers", "Panel Printer and Reports", "Panel Setup", "Passwords",
                                            "Remote Passthrough", "Report Contents", "Reserved Data Area",
                                            "Display Preview", "Project Summary", "Project Information",
                                            "Global Key Macros", "Multipage Recipes", "Controller and Network Setup"};
    // IDOK alone does not say what to insert. Both the OK button and "Insert all" end with it, and
    // m_nInsertAll tells them apart. OK with nothing chosen also gives IDOK, with a selection of
    // -1, so a caller has to check the selection as well.
    const struct {
        const char* what;
        int choose;  // -1: nothing
        int button;  // 0: a double click in the list
        INT_PTR result;
        int selection, insertAll;
    } cases[] = {{"Insert all with nothing chosen", -1, IDC_INSERT_ALL_TABLES, IDOK, -1, 1},
                 {"Insert all with a kind chosen", 4, IDC_INSERT_ALL_TABLES, IDOK, 4, 1},
                 {"OK", 16, IDOK, IDOK, 16, 0},
                 {"OK with nothing chosen", -1, IDOK, IDOK, -1, 0},
                 {"a double click", 2, 0, IDOK, 2, 0},
                 {"Cancel", 5, IDCANCEL, IDCANCEL, -1, 0}};
    for (const auto& c : cases) {
        CTableSelectDialog dialog;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Tables selection");
            EXPECT_EQ(pilot.items(IDC_TABLE_KIND_LIST), names);
            if (c.choose >= 0) pilot.choose(IDC_TABLE_KIND_LIST, c.choose);
            // The double click both chooses the row and ends the dialog, so no button is pressed
            // after it.
            if (c.button == 0) {
                pilot.doubleClick(IDC_TABLE_KIND_LIST);
            } else {
                // The condition fits one row of the table only, so the picture is saved once, with
                // a choice visible in the list.
                if (c.button == IDOK && c.choose == 16) savePicture(pilot.dialog(), "report-table-select.png");
                pilot.press(c.button);
            }
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.what;
        // In the Cancel row, kind 5 was chosen in the list, yet the dialog reports -1: a cancelled
        // choice is not passed on.
        EXPECT_EQ(dialog.m_nSelection, c.selection) << c.what;
        EXPECT_EQ(dialog.m_nInsertAll, c.insertAll) << c.what;
    }
    // The code cannot be worked out from the index by adding a constant: 4 gives 205, a difference
    // of 201, while 16 gives 216, a difference of 200.
    EXPECT_EQ(OfferedTableCode(4), 205);
    EXPECT_EQ(OfferedTableCode(16), 216);
    // 17 is one past the last offered kind and -1 is the "nothing chosen" value. Both give -1, so
    // a dialog's selection can be passed in without a check first.
    EXPECT_EQ(OfferedTableCode(17), -1);
    EXPECT_EQ(OfferedTableCode(-1), -1);
}

TEST_F(TableDialogsTest, TheGeneralPageKeepsTheWidthWithinHalfAndAllOfThePage) {
    // 50 and 100 are the ends of the accepted range, and 49 and 101 lie just outside it. "75x"
    // starts with a number within the range but is refused, so the whole text has to be a number.
    const struct {
        const char* typed;
        bool taken;
    } cases[] = {{"49", false}, {"101", false}, {"50", true}, {"100", true}, {"", false}, {"75x", false}};
    for (const auto& c : cases) {
        CRpTable table;
        table.SetWidthPercent(80).SetAlignment(0).SetFullPageWidth(0);
        CTablePropertiesDialog page;
        page.SetTable(&table);
        // A sink for each case lets the count of messages start at zero. It has to exist before
        // the sheet runs, because the refusal shows its message during OK.
        win32::MessageBoxSink boxes;
        // The view belongs to the fixture, so without this the notice from "50" would still be
        // there when "100" is compared.
        view.notices.clear();
        const INT_PTR result = runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& general) {
            EXPECT_EQ(general.text(IDC_TABLE_WIDTH), "80");
            general.setText(IDC_TABLE_WIDTH, c.typed);
            sheet.press(IDOK);
            // A refused width leaves the sheet open with the focus back in the field. Cancel then
            // ends it; otherwise the modal loop would go on.
            if (!sheet.ended()) {
                EXPECT_EQ(::GetFocus(), general.control(IDC_TABLE_WIDTH)) << c.typed;
                sheet.press(IDCANCEL);
            }
        });
        EXPECT_EQ(result, c.taken ? IDOK : IDCANCEL) << c.typed;
        EXPECT_EQ(boxes.shown().size(), c.taken ? 0u : 1u) << c.typed;
        // A refused entry leaves the 80 set above. An accepted one is stored as the number typed,
        // for example 50 for "50".
        EXPECT_EQ(table.GetWidthPercent(), c.taken ? std::atoi(c.typed) : 80) << c.typed;
        const std::vector<NoticeWindow::Notice> sent = {{WM_RELAYOUT_REPORT, kRegenerateContents}};
        // An accepted width sends exactly one notice, with kRegenerateContents as its detail; a
        // refused one sends none.
        EXPECT_EQ(relayouts(), c.taken ? sent : std::vector<NoticeWindow::Notice>{}) << c.typed;
    }
}

// Three sheets run one after another on the same table. Each has a page of its own in its own
// block, so what a later sheet shows must come from the table and not from a page used before.
TEST_F(TableDialogsTest, TheGeneralPagePlacesTheTableAndFullWidthKeepsTheAlignment) {
    CRpTable table;
    table.SetWidthPercent(90).SetAlignment(1).SetFullPageWidth(0).SetPageBreakAfter(0);
    {
        CTablePropertiesDialog page;
        page.SetTable(&table);
        runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& general) {
            EXPECT_TRUE(general.isChecked(IDC_TABLE_CENTRE));
            EXPECT_FALSE(general.isChecked(IDC_TABLE_LEFT));
            EXPECT_TRUE(general.isEnabled(IDC_TABLE_WIDTH));
            EXPECT_FALSE(general.isVisible(IDC_TABLE_SPACING)) << "the row spacing stays hidden";
            EXPECT_FALSE(general.isVisible(IDC_TABLE_SPACING_LABEL));
            // The list is filled although it is hidden, so code that reads its selection still
            // finds its rows.
            EXPECT_EQ(general.items(IDC_TABLE_SPACING).size(), 6u);
            general.press(IDC_TABLE_RIGHT);
            EXPECT_TRUE(general.isChecked(IDC_TABLE_RIGHT));
            EXPECT_FALSE(general.isChecked(IDC_TABLE_CENTRE));
            general.check(IDC_TABLE_PAGE_BREAK, true);
            savePicture(general.dialog(), "report-table-general-page.png");
            sheet.press(IDOK);
        });
    }
    // The table began with alignment 1, which showed as centred; pressing Right and then OK stores
    // 2.
    EXPECT_EQ(table.GetAlignment(), 2);
    EXPECT_EQ(table.GetFullPageWidth(), 0);
    EXPECT_EQ(table.GetPageBreakAfter(), 1);
    {
        CTablePropertiesDialog page;
        page.SetTable(&table);
        runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& general) {
            general.press(IDC_TABLE_FULL_WIDTH);
            // The width field is locked as soon as full width is pressed, before OK, because a
            // percentage has no use then.
            EXPECT_FALSE(general.isEnabled(IDC_TABLE_WIDTH));
            sheet.press(IDOK);
        });
    }
    EXPECT_EQ(table.GetFullPageWidth(), 1);
    EXPECT_EQ(table.GetAlignment(), 2) << "full page width keeps the alignment";
    {
        CTablePropertiesDialog page;
        page.SetTable(&table);
        runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& general) {
            EXPECT_TRUE(general.isChecked(IDC_TABLE_FULL_WIDTH));
            EXPECT_FALSE(general.isEnabled(IDC_TABLE_WIDTH));
            // Choosing a side releases the width field again, but only on the page: the sheet is
            // cancelled, so the table keeps its full width.
            general.press(IDC_TABLE_LEFT);
            EXPECT_TRUE(general.isEnabled(IDC_TABLE_WIDTH));
            sheet.press(IDCANCEL);
        });
    }
    EXPECT_EQ(table.GetFullPageWidth(), 1) << "Cancel writes nothing";
}

TEST_F(TableDialogsTest, DataSetsAreWrittenAtOnceAndAllDataSetsLocksTheBoxes) {
    PageViewDataSets sets;  // all seven 1, as a new item has them
    CPageViewDataSets page;
    // The page works on the caller's record while the sheet is open, as the checks inside the
    // script show, so the record must outlive the sheet.
    page.SetDataSets(&sets);
    runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& data) {
        EXPECT_TRUE(data.isChecked(IDC_SET_ALL));
        EXPECT_FALSE(data.isEnabled(IDC_SET_VARIABLES)) << "cannot be unchecked while all are printed";
        EXPECT_EQ(data.selection(IDC_SET_LAYOUT), 1);
        EXPECT_EQ(data.items(IDC_SET_LAYOUT), (std::vector<std::string>{"Group by Data Set", "Pavimo look"}));
        data.check(IDC_SET_ALL, false);
        EXPECT_TRUE(data.isEnabled(IDC_SET_VARIABLES));
        data.check(IDC_SET_VARIABLES, false);
        EXPECT_EQ(sets.flags[2], 0) << "written at once";
        data.check(IDC_SET_RECIPES, false);
        EXPECT_FALSE(data.isEnabled(IDC_SET_LAYOUT));
        data.check(IDC_SET_RECIPES, true);
        EXPECT_TRUE(data.isEnabled(IDC_SET_LAYOUT));
        data.choose(IDC_SET_LAYOUT, 0);
        EXPECT_EQ(sets.layout, 0);
        // Checking "all" sets the record's flags to 1 but leaves the boxes as they were; clearing
        // it copies the boxes back. The Variables flag therefore goes 1, 0, 1 and 0 in this
        // script, while its box stays unchecked after the first change.
        data.check(IDC_SET_ALL, true);
        EXPECT_EQ(sets.flags[2], 1);
        EXPECT_FALSE(data.isChecked(IDC_SET_VARIABLES)) << "the boxes keep what they showed";
        data.check(IDC_SET_ALL, false);
        EXPECT_EQ(sets.flags[2], 0) << "the record follows the boxes again";
        savePicture(data.dialog(), "report-table-data-sets-page.png");
        sheet.press(IDCANCEL);
    });
    EXPECT_EQ(std::vector<int>(std::begin(sets.flags), std::end(sets.flags)), (std::vector<int>{1, 1, 0, 1, 1, 1}))
        << "Cancel keeps what was written";
    EXPECT_EQ(sets.layout, 0);

    PageViewDataSets partial;
    // One cleared flag is enough for the page to open with "all" unchecked and the single boxes
    // free. Flag 5 is the recipes flag, on which the layout list depends.
    partial.flags[5] = 0;
    CPageViewDataSets second;
    second.SetDataSets(&partial);
    runPage(second, [&](win32::DialogPilot& sheet, win32::DialogPilot& data) {
        EXPECT_FALSE(data.isChecked(IDC_SET_ALL));
        EXPECT_TRUE(data.isEnabled(IDC_SET_PICTURES));
        EXPECT_FALSE(data.isEnabled(IDC_SET_LAYOUT)) << "no recipes, no layout";
        sheet.press(IDOK);
    });
}

class PanelPagesTest : public TableDialogsTest {
protected:
    void SetUp() override {
        TableDialogsTest::SetUp();
        // The number beside each name is its selected mark. Pages are numbered by their place,
        // starting at 1, so the marked "Alarms" is page 2.
        list.m_entries = {{"Start", 0}, {"Alarms", 1}, {"Setup", 0}};
        page.SetPageList(&list);
    }
    // Reads the list and not the page's controls, so a check inside a script shows what has
    // already been written.
    std::vector<int> selected() const { return list.GetSelectedNumbers(); }

    CPanelPageList list;
    CPageViewMirakPages page;
};

TEST_F(PanelPagesTest, PagesMoveBetweenTheListsByTheirPlaceInTheList) {
    runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& pages) {
        EXPECT_EQ(pages.items(IDC_AVAILABLE_PAGES), (std::vector<std::string>{"Page 001", "Page 003"}));
        EXPECT_EQ(pages.items(IDC_SELECTED_PAGES), (std::vector<std::string>{"Page 002"}));
        EXPECT_FALSE(pages.isChecked(IDC_USE_PAGE_NAMES));
        savePicture(pages.dialog(), "report-panel-pages-page.png");
        pages.press(IDC_SELECT_PAGE);
        EXPECT_EQ(selected(), (std::vector<int>{2})) << "nothing chosen, nothing moves";
        // Row 1 of the available list is "Page 003", since page 2 is in the other list. A row
        // therefore has to be translated into a page number before the page is moved.
        pages.choose(IDC_AVAILABLE_PAGES, 1);
        pages.press(IDC_SELECT_PAGE);
        EXPECT_EQ(selected(), (std::vector<int>{2, 3}));
        EXPECT_EQ(pages.items(IDC_SELECTED_PAGES), (std::vector<std::string>{"Page 002", "Page 003"}));
        pages.choose(IDC_SELECTED_PAGES, 0);
        // Row 0 of the selected list is "Page 002"; the double click moves it back and leaves page
        // 3 selected.
        pages.doubleClick(IDC_SELECTED_PAGES);
        EXPECT_EQ(selected(), (std::vector<int>{3}));
        pages.check(IDC_USE_PAGE_NAMES, true);
        EXPECT_EQ(list.m_bShowNames, 1);
        // Switching to names relabels the rows without moving them: pages 1 and 2 are available at
        // this point, and they now read "Start" and "Alarms".
        EXPECT_EQ(pages.items(IDC_AVAILABLE_PAGES), (std::vector<std::string>{"Start", "Alarms"}));
        pages.press(IDC_SELECT_ALL_PAGES);
        EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(pages.items(IDC_AVAILABLE_PAGES).empty());
        sheet.press(IDCANCEL);
    });
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3})) << "Cancel keeps what was written";
}

TEST_F(PanelPagesTest, OkWithNoPageSelectedSelectsTheFirst) {
    // Declared outside the script because the messages are examined after the sheet has closed.
    win32::MessageBoxSink boxes;
    EXPECT_EQ(runPage(page,
                      [&](win32::DialogPilot& sheet, win32::DialogPilot& pages) {
                          pages.press(IDC_DESELECT_ALL_PAGES);
                          EXPECT_TRUE(selected().empty());
                          sheet.press(IDOK);
                      }),
              IDOK);
    // The message does not stop OK: the sheet still ends with IDOK, and page 1 is selected by
    // then.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "At least one page must be selected. Page 1 will be inserted automatically");
    EXPECT_EQ(selected(), (std::vector<int>{1}));

    // A project without pages has nothing to select: OK says nothing.
    CPanelPageList empty;
    CPageViewMirakPages second;
    second.SetPageList(&empty);
    // The sink is shared by both runs, so the first message is removed before the second run is
    // expected to show none.
    boxes.clear();
    EXPECT_EQ(runPage(second, [](win32::DialogPilot& sheet, win32::DialogPilot&) { sheet.press(IDOK); }), IDOK);
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
