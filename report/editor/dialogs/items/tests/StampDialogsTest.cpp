// The date, time and page number dialogs through the tree's commands, on a
// clock set to 16 December 2026 at 14:05:09.
#include "EditorFixture.h"
#include "reportitemdialogs/StampDialogs.h"
#include "reportitemdialogs/TextItemSheet.h"
#include "reporteditor/resource.h"

namespace {

// Builds the fixed time from local parts. Years count from 1900 and months from 0, so 11 is
// December. With tm_isdst at -1, mktime works out daylight saving itself, and the hour stays 14 in
// whatever zone the test runs.
std::time_t moment() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 16;
    local.tm_hour = 14;
    local.tm_min = 5;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Sample texts in the style lists are made from a clock, which SetUp replaces with moment so that
// they can be compared exactly. TearDown clears it again, because the setting outlives the fixture
// and would reach later tests.
class StampDialogsTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        SetStyleSampleClock(&moment);
    }
    void TearDown() override {
        SetStyleSampleClock({});
        EditorFixture::TearDown();
    }
};

TEST_F(StampDialogsTest, DateStylesShowTheDayWithTheItemsSeparator) {
    auto* item = place(new CDateItem);
    item->SetSeparator("-");
    item->SetStyle(3);
    run(ID_DATE_PROPERTIES, item, [&](win32::DialogPilot& pilot) {
        // The samples use the separator the item had when the dialog opened, "-" here. Style 3
        // puts the year first, and style 8 has its own punctuation.
        const std::vector<std::string> samples = pilot.items(IDC_DATE_STYLE);
        ASSERT_EQ(samples.size(), 12u);
        EXPECT_EQ(samples[0], "16-12-2026");
        EXPECT_EQ(samples[3], "2026-12-16");
        EXPECT_EQ(samples[8], "Dec. 16, 26");
        EXPECT_EQ(samples[11], "Dec-26");
        EXPECT_EQ(pilot.selection(IDC_DATE_STYLE), 3);
        EXPECT_EQ(pilot.items(IDC_DATE_TYPE), (std::vector<std::string>{"Today", "Project creation date"}));
        savePicture(pilot.dialog(), "report-date-properties.png");
        // Two backspaces clear the old separator, then three characters are typed. The dot and the
        // space are kept and the x is refused.
        pilot.type(IDC_DATE_SEPARATOR, "\b\b. x");
        EXPECT_EQ(pilot.text(IDC_DATE_SEPARATOR), ". ") << "two characters at most";
        pilot.choose(IDC_DATE_STYLE, 0);
        pilot.choose(IDC_DATE_TYPE, 0);
        moveFocus(pilot.dialog(), IDC_DATE_SEPARATOR, IDC_DATE_STYLE);
        EXPECT_EQ(pilot.items(IDC_DATE_STYLE)[0], "16-12-2026") << "the samples keep their separator";
        pilot.press(IDCANCEL);
    });
    // Every change reached the item at once, so Cancel keeps it.
    EXPECT_EQ(item->GetStyle(), 0);
    EXPECT_EQ(item->GetType(), kToday);
    EXPECT_EQ(item->GetSeparator(), ". ");
    // The separator goes between the parts as it is, its space included; without one the digits
    // run together. There are twelve styles, 0 to 11, so 12 and -1 give an empty text rather than
    // a neighbouring style.
    EXPECT_EQ(FormatDateStyle(0, ". "), "16. 12. 2026");
    EXPECT_EQ(FormatDateStyle(0, ""), "16122026");
    EXPECT_EQ(FormatDateStyle(12, "-"), "");
    EXPECT_EQ(FormatDateStyle(-1, "-"), "");
    EXPECT_TRUE(view.notices.empty()) << "only OK lays the report out";

    run(ID_DATE_PROPERTIES, item, [&](win32::DialogPilot& pilot) {
        pilot.choose(IDC_DATE_STYLE, 8);
        pilot.choose(IDC_DATE_TYPE, 1);
        pilot.press(IDOK);
    });
    // Both choices are the last ones made in this run. The single notice comes from OK, as the
    // cancelled run before it left none.
    EXPECT_EQ(item->GetStyle(), 8);
    EXPECT_EQ(item->GetType(), kStoredTime);
    EXPECT_EQ(view.notices, (std::vector<NoticeWindow::Notice>{{WM_RELAYOUT_REPORT, 0}}));
}

TEST_F(StampDialogsTest, PreferencesOpenTheTextSheetWithTheTextFixed) {
    auto* item = place(new CDateItem);
    // The record is 2 March 2004: month 2 counted from 0, year 104 counted from 1900. Day 61 of
    // the year agrees, with 31 + 29 days before March and the count starting at 0. It differs from
    // the clock's date, so the text below shows which of the two the item prints.
    std::tm record{};
    record.tm_mday = 2;
    record.tm_mon = 2;
    record.tm_year = 104;
    record.tm_wday = 2;
    record.tm_yday = 61;
    item->SetRecord(record);
    item->SetStyle(0);
    item->SetSeparator(".");
    run(ID_DATE_PROPERTIES, item, [&](win32::DialogPilot& pilot) {
        // Queued before the button is pressed, because the press opens the text sheet and does not
        // return until that sheet has closed.
        win32::scriptNextDialog([&](win32::DialogPilot& sheetPilot) {
            auto* sheet = dynamic_cast<CBoxProperty*>(CWnd::FromHandlePermanent(sheetPilot.dialog()));
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->GetMode(), 0);
            EXPECT_EQ(sheetPilot.caption(), "Text Properties");
            win32::DialogPilot page = pageOf(sheet->GetFontPage());
            // The text comes from the date, so the controls that would change it are disabled,
            // while font and alignment stay open to change.
            EXPECT_FALSE(page.isEnabled(IDC_TEXT_EDIT));
            EXPECT_FALSE(page.isEnabled(IDC_PREDEFINED_FIELD));
            EXPECT_FALSE(page.isEnabled(IDC_PRINT_FIELD_NAME));
            EXPECT_TRUE(page.isEnabled(IDC_CHOOSE_FONT));
            EXPECT_EQ(page.text(IDC_TEXT_EDIT), "02.03.2004") << "the item's text rebuilt first";
            page.press(IDC_TEXT_ALIGN_RIGHT);
            sheetPilot.press(IDOK);
        });
        pilot.press(IDC_ITEM_PREFERENCES);
        pilot.press(IDCANCEL);
    });
    // The sheet's OK wrote the alignment to the item. Cancelling the date dialog afterwards does
    // not take it back.
    EXPECT_EQ(item->GetTextAlignment(), 2);
}

TEST_F(StampDialogsTest, TimeStylesAndTheSeparatorWrittenWhenLeft) {
    auto* item = place(new CTimeItem);
    item->SetSeparator(".");
    run(ID_TIME_PROPERTIES, item, [&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_TIME_STYLE),
                  (std::vector<std::string>{"14.05.09", "14.05", "02.05.09 PM", "02.05 PM"}));
        EXPECT_EQ(pilot.items(IDC_TIME_TYPE), (std::vector<std::string>{"Today", "Project creation time"}));
        savePicture(pilot.dialog(), "report-time-properties.png");
        // Setting the text is not enough; moving the focus away writes the separator. The style is
        // written as soon as it is chosen, so both survive Cancel.
        pilot.setText(IDC_TIME_SEPARATOR, "-");
        moveFocus(pilot.dialog(), IDC_TIME_SEPARATOR, IDC_TIME_STYLE);
        pilot.choose(IDC_TIME_STYLE, 2);
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(item->GetSeparator(), "-");
    EXPECT_EQ(item->GetStyle(), 2);
    EXPECT_EQ(FormatTimeStyle(1, ""), "1405");
    CComboBox list;
    run(ID_TIME_PROPERTIES, item, [&](win32::DialogPilot& pilot) {
        list.Attach(pilot.control(IDC_TIME_STYLE));
        // Called with just a list, the fill functions use their own separators, ":" for times and
        // "/" for dates, and not the item's "-".
        FillTimeStyleCombo(&list);
        EXPECT_EQ(pilot.items(IDC_TIME_STYLE)[0], "14:05:09");
        // One CComboBox serves two controls, so it lets go of the first before taking the second.
        // The detach at the end matters too: otherwise list would still hold a handle the dialog
        // owns.
        list.Detach();
        list.Attach(pilot.control(IDC_TIME_TYPE));
        FillDateStyleCombo(&list);
        // Twelve entries, not fourteen: the fill clears the two that the type list had before.
        EXPECT_EQ(pilot.items(IDC_TIME_TYPE).size(), 12u);
        EXPECT_EQ(pilot.items(IDC_TIME_TYPE)[0], "16/12/2026");
        list.Detach();
        pilot.press(IDOK);
    });
    EXPECT_EQ(view.notices, (std::vector<NoticeWindow::Notice>{{WM_RELAYOUT_REPORT, 0}}));
}

TEST_F(StampDialogsTest, PageNumberChoicesReachTheItemOnlyOnOk) {
    auto* item = place(new CPagenumItem);
    // Scope 0 is the report and style 1 the current page, which are the two buttons expected to be
    // checked. The 7 is the number the item prints.
    item->SetScope(0);
    item->SetStyle(1);
    item->SetValue(7);
    run(ID_PAGENUM_PROPERTIES, item, [&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(IDC_PAGENUM_REPORT));
        EXPECT_TRUE(pilot.isChecked(IDC_PAGENUM_CURRENT));
        savePicture(pilot.dialog(), "report-pagenum-properties.png");
        pilot.press(IDC_PAGENUM_SECTION);
        pilot.press(IDC_PAGENUM_TOTAL);
        pilot.press(IDCANCEL);
    });
    // Unlike the date and time dialogs, this one keeps its choices to itself until OK, so Cancel
    // leaves the item as it was.
    EXPECT_EQ(item->GetScope(), 0);
    EXPECT_EQ(item->GetStyle(), 1);

    run(ID_PAGENUM_PROPERTIES, item, [&](win32::DialogPilot& pilot) {
        pilot.press(IDC_PAGENUM_SECTION);
        pilot.press(IDC_PAGENUM_TOTAL);
        // The section and total choices are made before the text sheet opens, to show that they
        // survive it and are still written by the OK that follows.
        win32::scriptNextDialog([&](win32::DialogPilot& sheetPilot) {
            auto* sheet = dynamic_cast<CBoxProperty*>(CWnd::FromHandlePermanent(sheetPilot.dialog()));
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(pageOf(sheet->GetFontPage()).text(IDC_TEXT_EDIT), "7") << "the number it prints";
            sheetPilot.press(IDCANCEL);
        });
        pilot.press(IDC_ITEM_PREFERENCES);
        pilot.press(IDOK);
    });
    EXPECT_EQ(item->GetScope(), 1) << "Section";
    EXPECT_EQ(item->GetStyle(), 0) << "Total pages";
    // The 7 was there for the sheet alone. Once both dialogs are closed the item has its usual
    // text again.
    EXPECT_EQ(item->GetText(), "Page number");
}

TEST_F(StampDialogsTest, ADialogGivenNoItemSaysSoAndCancels) {
    win32::MessageBoxSink boxes;
    // No item is handed to these dialogs and no script is queued: each shows its message and
    // returns IDCANCEL by itself.
    CDatePropertiesDialog date;
    CTimePropertiesDialog time;
    CPagenumPropertiesDialog pagenum;
    EXPECT_EQ(date.DoModal(), IDCANCEL);
    EXPECT_EQ(time.DoModal(), IDCANCEL);
    EXPECT_EQ(pagenum.DoModal(), IDCANCEL);
    ASSERT_EQ(boxes.shown().size(), 3u);
    for (const auto& box : boxes.shown()) EXPECT_EQ(box.text, "NULL pointer");
    // A date command on a node that is no date item.
    auto* text = place(new CTextItem);
    // The same message is reached through the command, as the fourth box: a text item's node gives
    // the date dialog no date item to work on.
    EXPECT_EQ(RunPropertiesCommand(ID_DATE_PROPERTIES, host.tree, nodeOf(text)), IDCANCEL);
    EXPECT_EQ(boxes.shown().size(), 4u);
}

}  // namespace
