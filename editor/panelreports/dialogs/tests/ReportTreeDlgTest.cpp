// The "Reports" dialog and its sheet: new report numbers, deletions, the
// pages a report prints, the page properties checks, header fields and the
// page separator.
#include <gtest/gtest.h>

#include "ReportSetFixture.h"
#include "panelreportdialogs/HListBox.h"
#include "panelreportdialogs/ReportDialogIds.h"
#include "panelreportdialogs/ReportTreeDlg.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"

namespace {

// Drives the "Reports" dialog and the property sheet inside it, then checks the report set that
// the dialog worked on. RunReports fills the context, queues the script and runs the dialog. The
// script gets a pilot for the dialog and the dialog object itself, from which Page makes a pilot
// for one sheet page. Changes are checked after OK, and the deleted report numbers are copied to
// deleted_ before the dialog object goes.
class ReportTreeDlgTest : public ::testing::Test {
protected:
    void TearDown() override { win32::clearDialogScripts(); }
    // Runs the dialog on the set; the script gets the dialog and its sheet's pages.
    INT_PTR RunReports(CPanelReports* set, std::function<void(win32::DialogPilot&, CReportTreeDlg&)> script,
                       std::vector<std::string> pages = {"Start", "Motor", "Pump", "Valve", "Alarm"}) {
        // The context must be complete before the dialog is constructed from it.
        context_.set = set;
        context_.pageNames = std::move(pages);
        win32::scriptNextDialog([script](win32::DialogPilot& pilot) {
            // Finds the running dialog object from its window handle. The script needs the object
            // because the sheet is reached through it, not through the pilot.
            script(pilot, *dynamic_cast<CReportTreeDlg*>(CWnd::FromHandle(pilot.dialog())));
        });
        CReportTreeDlg dialog(context_);
        const INT_PTR result = dialog.DoModal();
        // Copied here because the list belongs to the local dialog object.
        deleted_ = dialog.DeletedReports();
        return result;
    }
    static win32::DialogPilot Page(CReportTreeDlg& dialog, int index) {
        // The page is made active before its window handle is asked for. In these tests 0 is
        // General, 1 is Header and 3 is the page with the separator.
        dialog.GetSheet()->SetActivePage(index);
        return win32::DialogPilot(dialog.GetSheet()->GetPage(index)->GetSafeHwnd());
    }
    std::vector<std::string> Names(CPanelReports& set) {
        std::vector<std::string> names;
        for (const auto& report : set.reports) names.push_back(report->name);
        return names;
    }
    ReportSheetContext context_;
    std::vector<int> deleted_;
    win32::MessageBoxSink boxes_;
};

TEST_F(ReportTreeDlgTest, NewCountsOnFromTheHighestReportNumber) {
    // The names a set starts with, and the name the New button must then give.
    struct Case {
        std::vector<std::string> names;
        std::string created;
    } cases[] = {
        {{}, "Report 1"},
        {{"Report 1", "Report 2"}, "Report 3"},
        {{"Report 5"}, "Report 6"},
        {{"Alarms"}, "Report 1"},
    };
    for (const Case& c : cases) {
        reporttest::ReportSet set;
        for (const std::string& name : c.names) {
            // Each report is built with number 1 and then renamed, so the next number has to come
            // from the names. "Report 5" alone gives "Report 6", and "Alarms", which has no
            // number, gives "Report 1".
            set->reports.push_back(std::make_unique<CReport>(1, 80, 1));
            set->reports.back()->Rename(name, 0, 1);
        }
        RunReports(set.get(), [](win32::DialogPilot& pilot, CReportTreeDlg&) {
            pilot.press(IDC_REPORT_NEW);
            pilot.press(IDOK);
        });
        EXPECT_EQ(Names(*set).back(), c.created);
    }
}

TEST_F(ReportTreeDlgTest, TheContextMenuAddsAndDeletesReports) {
    reporttest::ReportSet set;
    win32::PopupMenuSink menus;
    // The choices are used in order: the first right click adds a report and the second removes
    // it.
    menus.queueChoice(ID_REPORT_ADD);
    menus.queueChoice(ID_REPORT_REMOVE);
    RunReports(set.get(), [](win32::DialogPilot& pilot, CReportTreeDlg&) {
        // The mouse away from every item: the menu follows the selection.
        SetCursorPos(-2000, -2000);
        // Sends the notification the tree would send for a right click, so no real mouse input is
        // needed.
        NMHDR click{pilot.control(IDC_REPORT_TREE), IDC_REPORT_TREE, NM_RCLICK};
        SendMessage(pilot.dialog(), WM_NOTIFY, IDC_REPORT_TREE, reinterpret_cast<LPARAM>(&click));
        win32::DialogPilot::settle();  // the chosen command arrives
        // The added report is now selected, so the same click brings up the report's menu instead
        // of the root's.
        SendMessage(pilot.dialog(), WM_NOTIFY, IDC_REPORT_TREE, reinterpret_cast<LPARAM>(&click));
        win32::DialogPilot::settle();
        pilot.press(IDOK);
    });
    ASSERT_EQ(menus.shown().size(), 2u);
    EXPECT_EQ(menus.shown()[0].items[0].text, "&Add report") << "the root's menu";
    EXPECT_EQ(menus.shown()[1].items[0].text, "&Delete report") << "the new report's menu";
    // The report added in this session is listed as deleted too, under the number 1 it had then.
    EXPECT_EQ(deleted_, (std::vector<int>{1}));
    EXPECT_TRUE(set->reports.empty());
}

TEST_F(ReportTreeDlgTest, TheLanguageButtonShowsNamesAndTextsInTheChosenLanguage) {
    // One report with two languages. Index 0 is the base language and index 1 the second one.
    reporttest::ReportSet set(1, 2);
    CReport& report = *set->reports[0];
    report.Rename("Druck", 1, 2);
    // A new report already has two header fields, so this one gets index 2. "Plant" is its text in
    // the first language, and the next line adds the text for the second.
    report.header.fields.emplace_back(WORD{5}, 2, 0, 80, 1, 1, std::string("Plant"), 2);
    report.header.fields.back().SetText("Anlage", 1, 2, 80, 1, 1);
    context_.languageNames = {"English", "Deutsch"};
    win32::PopupMenuSink menus;
    // The menu commands count up from the base id by language index, so + 1 chooses "Deutsch".
    menus.queueChoice(ID_TEXT_LANGUAGE_BASE + 1);
    RunReports(set.get(), [](win32::DialogPilot& pilot, CReportTreeDlg& dialog) {
        win32::DialogPilot header = Page(dialog, 1);
        header.choose(IDC_HF_FIELDS, 2);
        EXPECT_EQ(header.text(IDC_HF_ARGUMENT), "Plant") << "the dialog opens in the first language";
        pilot.pressToolbarButton(131, ID_TEXT_SELECT_LANGUAGE);
        // The language change arrives as a posted command, so pending messages must be handled
        // before the texts are read.
        win32::DialogPilot::settle();
        EXPECT_EQ(header.text(IDC_HF_ARGUMENT), "Anlage");
        HWND tree = pilot.control(IDC_REPORT_TREE);
        HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        HTREEITEM first = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
        char label[64] = {};
        TVITEM item{};
        item.mask = TVIF_TEXT;
        item.hItem = first;
        item.pszText = label;
        item.cchTextMax = sizeof label;
        // The tree copies the item's text into label, which is why the buffer and its size are set
        // first.
        SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(label, "Druck");
        // The root's label is the same in both languages.
        item.hItem = root;
        SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(label, "Reports");
        // Typed while the second language is shown, so it replaces "Anlage" and leaves "Plant" as
        // it was.
        header.setText(IDC_HF_ARGUMENT, "Werk");
        pilot.press(IDOK);
    });
    EXPECT_EQ(report.header.fields[2].GetText(0, 2), "Plant");
    EXPECT_EQ(report.header.fields[2].GetText(1, 2), "Werk");
}

TEST_F(ReportTreeDlgTest, RenamingTakesANonEmptyLabelAndTheNameFields) {
    reporttest::ReportSet set(1);
    RunReports(set.get(), [](win32::DialogPilot& pilot, CReportTreeDlg& dialog) {
        HWND tree = pilot.control(IDC_REPORT_TREE);
        HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        HTREEITEM first =
            reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
        // Sends a label notification as the tree would and returns the dialog's answer. For the
        // begin code a nonzero answer forbids the edit, while for the end code it accepts the new
        // text.
        const auto notify = [&](UINT code, HTREEITEM item, const char* text) {
            NMTVDISPINFO info{};
            info.hdr = {tree, IDC_REPORT_TREE, code};
            info.item.hItem = item;
            // The cast is needed because the structure's text pointer is not const.
            info.item.pszText = const_cast<char*>(text);
            return SendMessage(pilot.dialog(), WM_NOTIFY, IDC_REPORT_TREE, reinterpret_cast<LPARAM>(&info));
        };
        EXPECT_NE(notify(TVN_BEGINLABELEDIT, root, nullptr), 0) << "the root keeps its label";
        EXPECT_EQ(notify(TVN_BEGINLABELEDIT, first, nullptr), 0);
        EXPECT_EQ(notify(TVN_ENDLABELEDIT, first, ""), 0) << "an empty label is refused";
        // A tree reports an abandoned edit with a null text pointer, so the handler must test for
        // null before it looks at the text.
        EXPECT_EQ(notify(TVN_ENDLABELEDIT, first, nullptr), 0) << "a cancelled edit";
        // The Header page is opened before the rename, so the new name must reach a page that
        // already exists.
        win32::DialogPilot header = Page(dialog, 1);
        EXPECT_NE(notify(TVN_ENDLABELEDIT, first, "Shift"), 0);
        header.choose(IDC_HF_FIELDS, 0);
        EXPECT_EQ(header.text(IDC_HF_ARGUMENT), "Shift") << "the Header page shows the new name";
        pilot.press(IDOK);
    });
    EXPECT_EQ(set->reports[0]->name, "Shift");
    // The report name field holds its own copy of the name, which has to follow the rename.
    EXPECT_EQ(set->reports[0]->header.fields[0].text, "Shift");
}

TEST_F(ReportTreeDlgTest, DeletionsAreNumberedAsTheReportsStoodThen) {
    reporttest::ReportSet set(3);
    // A trigger for report 2, which must go when that report is deleted.
    set->triggers.emplace_back(2);
    RunReports(set.get(), [](win32::DialogPilot& pilot, CReportTreeDlg& dialog) {
        win32::DialogPilot general = Page(dialog, 0);
        EXPECT_TRUE(IsWindowVisible(dialog.GetSheet()->GetSafeHwnd()));
        // Select the second report through the tree, as a click does.
        HWND tree = pilot.control(IDC_REPORT_TREE);
        HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        HTREEITEM first = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
        HTREEITEM second = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(first)));
        // Setting the caret item sends the selection change that a click would, and Delete works
        // on the selected item.
        SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(second));
        pilot.press(IDC_REPORT_DELETE);
        pilot.press(IDC_REPORT_DELETE);  // the new second report, formerly the third
        // The third deletion leaves no reports, so the selection moves to the root and the sheet
        // is hidden.
        pilot.press(IDC_REPORT_DELETE);
        EXPECT_FALSE(IsWindowVisible(dialog.GetSheet()->GetSafeHwnd())) << "the root is selected";
        pilot.press(IDC_REPORT_DELETE);  // the root cannot go
        pilot.press(IDOK);
    });
    // With reports A, B and C, B goes as number 2, C has moved up and goes as 2 as well, and A
    // goes as 1. Anyone who applies the list must do so in this order.
    EXPECT_EQ(deleted_, (std::vector<int>{2, 2, 1}));
    EXPECT_TRUE(set->reports.empty());
    EXPECT_TRUE(set->triggers.empty());
}

TEST_F(ReportTreeDlgTest, TheGeneralPageAddsThePagesNotYetPrinted) {
    reporttest::ReportSet set(1);
    CReport& report = *set->reports[0];
    // The report starts with pages 0 and 2, "Start" and "Pump".
    for (int page : {0, 2}) report.printRecords.push_back(std::make_unique<CPrintRecord>(page, 16, 60, 1, 1, 2, 2));
    RunReports(set.get(), [](win32::DialogPilot& pilot, CReportTreeDlg& dialog) {
        win32::DialogPilot general = Page(dialog, 0);
        EXPECT_EQ(general.items(IDC_GENERAL_REPORT_PAGES), (std::vector<std::string>{"Start", "Pump"}));
        // The missing pages are added after the present ones, in page order, and pages already
        // listed are not added twice.
        general.press(IDC_GENERAL_ADD_ALL);
        EXPECT_EQ(general.items(IDC_GENERAL_REPORT_PAGES),
                  (std::vector<std::string>{"Start", "Pump", "Motor", "Valve", "Alarm"}));
        general.press(IDC_GENERAL_ADD);  // nothing chosen
        // The list's own class is needed here, because the extent and the tip text cannot be read
        // through the pilot.
        auto* pages = static_cast<CHListBox*>(CWnd::FromHandle(general.control(IDC_GENERAL_REPORT_PAGES)));
        const int wide = pages->GetMaxExtent();
        EXPECT_GT(wide, 0) << "the widest entry sets the extent";
        general.choose(IDC_GENERAL_REPORT_PAGES, 4);
        EXPECT_EQ(pages->TipText(4), "Alarm");
        general.press(IDC_GENERAL_REMOVE_ALL);
        // The extent must shrink again with the list, or an empty list could still be scrolled
        // sideways.
        EXPECT_EQ(pages->GetMaxExtent(), 0);
        // Filling an emptied list gives plain page order, so record 2 is page 2. Had the earlier
        // order been kept, it would be page 1.
        general.press(IDC_GENERAL_ADD_ALL);
        general.setText(IDC_GENERAL_TOP, "55");  // 55 + 1 + 2 + 2 reaches the 60 lines
        // The margin is checked when its box loses the focus. Setting the text from a script does
        // not move the focus, so the message is sent by hand.
        SendMessage(general.control(IDC_GENERAL_TOP), WM_KILLFOCUS, 0, 0);
        pilot.press(IDOK);
    });
    // The single box is the one about choosing something. The refused margin shows none.
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "First select something to add");
    ASSERT_EQ(report.printRecords.size(), 5u);
    EXPECT_EQ(report.printRecords[2]->page, 2) << "after removing all, every page in list order";
    EXPECT_EQ(report.settings.margins.top, 1) << "refused silently";
}

TEST_F(ReportTreeDlgTest, PagePropertiesRefuseRowsPastThe32ndLine) {
    reporttest::ReportSet set(1);
    CReport& report = *set->reports[0];
    // Two records that differ only in the page, so the test can tell what "apply to all" copies
    // and what it leaves.
    report.printRecords.push_back(std::make_unique<CPrintRecord>(1, 16, 60, 1, 1, 2, 2));
    report.printRecords.push_back(std::make_unique<CPrintRecord>(3, 16, 60, 1, 1, 2, 2));
    RunReports(set.get(), [](win32::DialogPilot& pilot, CReportTreeDlg& dialog) {
        win32::DialogPilot general = Page(dialog, 0);
        general.choose(IDC_GENERAL_REPORT_PAGES, 0);
        win32::scriptNextDialog([](win32::DialogPilot& property) {
            EXPECT_EQ(property.caption(), "Panel page Property");
            // 30 + 5 is 35, past the limit of 32, so OK shows a message and the dialog stays open
            // for a second try. With 20 + 5 it is 25 and OK ends the dialog.
            property.setText(IDC_PAGE_START_ROW, "30");
            property.setText(IDC_PAGE_ROWS, "5");
            property.press(IDOK);
            EXPECT_FALSE(property.ended());
            property.setText(IDC_PAGE_START_ROW, "20");
            // This font is stored as the chosen index, 2. The default font on the sheet page with
            // the separator is stored as index + 1.
            property.choose(IDC_PAGE_FONT, 2);
            // Copies the start row, the row count and the font to the report's other records too.
            property.check(IDC_PAGE_APPLY_ALL, true);
            property.press(IDOK);
            EXPECT_TRUE(property.ended());
        });
        general.press(IDC_GENERAL_PROPERTIES);
        pilot.press(IDOK);
    });
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "Starting Line plus Lines To Print exceed 32 lines");
    for (const auto& record : report.printRecords) {
        EXPECT_EQ(record->startRow, 20);
        EXPECT_EQ(record->rows, 5);
        EXPECT_EQ(record->font, 2);
    }
    EXPECT_EQ(report.printRecords[1]->page, 3) << "the page stays";
}

TEST_F(ReportTreeDlgTest, HeaderFieldsAndTheSeparator) {
    reporttest::ReportSet set(1);
    RunReports(set.get(), [](win32::DialogPilot& pilot, CReportTreeDlg& dialog) {
        win32::DialogPilot header = Page(dialog, 1);
        // The two fields a new report's header starts with. Add puts the next one at index 2.
        EXPECT_EQ(header.items(IDC_HF_FIELDS), (std::vector<std::string>{"Report Name", "Date - US"}));
        EXPECT_EQ(header.text(IDC_HF_HEIGHT), "2");
        header.press(IDC_HF_ADD);
        header.choose(IDC_HF_FIELDS, 2);
        header.choose(IDC_HF_TYPE, 5);
        EXPECT_TRUE(header.isEnabled(IDC_HF_ARGUMENT));
        header.setText(IDC_HF_ARGUMENT, "Plant 7");
        // Type 6 fills the argument with the report's name and locks the box, so the "Plant 7"
        // typed under type 5 is replaced.
        header.choose(IDC_HF_TYPE, 6);
        EXPECT_EQ(header.text(IDC_HF_ARGUMENT), "Report 1");
        EXPECT_FALSE(header.isEnabled(IDC_HF_ARGUMENT));
        header.spin(IDC_HF_HEIGHT_SPIN, true);
        EXPECT_EQ(header.text(IDC_HF_HEIGHT), "3");
        win32::DialogPilot advanced = Page(dialog, 3);
        // A blank would not be seen in the box, so the space is shown as a word.
        EXPECT_EQ(advanced.text(IDC_ADV_SEPARATOR), "<SPACE>");
        advanced.setText(IDC_ADV_SEPARATOR, "-");
        // The separator, like the margin, is taken over when its box loses the focus.
        SendMessage(advanced.control(IDC_ADV_SEPARATOR), WM_KILLFOCUS, 0, 0);
        advanced.choose(IDC_ADV_FONT, 3);
        pilot.press(IDOK);
    });
    const CReport& report = *set->reports[0];
    ASSERT_EQ(report.header.fields.size(), 3u);
    EXPECT_EQ(report.header.fields[2].type, 6);
    EXPECT_EQ(report.header.fields[2].text, "Report 1");
    EXPECT_EQ(report.header.height, 3);
    EXPECT_EQ(report.settings.separator, '-');
    // List entry 3 is stored as 4: the default font counts from 1, the list from 0.
    EXPECT_EQ(report.settings.defaultFont, 4);
}

}  // namespace
