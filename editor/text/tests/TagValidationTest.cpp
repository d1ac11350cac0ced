// The tag validation's windows: the texts of a comparison row, the list
// that shows and sorts the rows, the pages that mark them and the options
// dialog.
#include <gtest/gtest.h>

#include <memory>

#include "afxui/COleDataSource.h"
#include "model/fields/FieldRec.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "projecttext/TagValidation.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

// Builds a comparison row with a fixed dictionary, page, row and column, so that tests vary only
// what they compare. An empty tag means that the database has no such tag, usage 0 is shown as
// "Field Data", and agrees set to false marks a row that survives the hiding of agreeing formats.
std::unique_ptr<model::TagChangeRecord> Row(const char* tagName, const char* address, const char* format,
                                            std::optional<model::TagItem> tag, int usage = 0, bool agrees = true) {
    auto row = std::make_unique<model::TagChangeRecord>();
    row->dictionary = "Line1";
    row->tagName = tagName;
    row->addressText = address;
    row->dataFormatText = format;
    row->tag = std::move(tag);
    row->usage = usage;
    row->asciiAgrees = agrees;
    row->pageText = "Page 1";
    row->rowText = "3";
    row->columnText = "12";
    return row;
}

// The name is "Speed" for every tag, whatever the row is called; the tests tell tags apart by
// address and format.
model::TagItem Tag(const char* address, const char* format) { return {"Speed", address, format, ""}; }

TEST(TagCompareRow, TextsOfTheDatabaseAndTheProject) {
    // The format is left out only when the tag exists, the project address is filled and both
    // formats match: "DB8" against "DB7". If the formats differ, both sides carry theirs, as in
    // "DB8\WORD" against "DB7\INT". An empty project address makes the row invalid in either case,
    // but the words "Invalid Address" appear only when the tag exists; without a tag the project
    // side is just "\INT".
    const struct Case {
        const char* address;
        const char* format;
        std::optional<model::TagItem> tag;
        const char* db;
        const char* project;
        bool invalid;
    } cases[] = {
        {"DB7", "INT", Tag("DB8", "INT"), "DB8", "DB7", false},
        {"DB7", "INT", Tag("DB8", "WORD"), "DB8\\WORD", "DB7\\INT", false},
        {"", "INT", Tag("DB8", "INT"), "DB8\\INT", "Invalid Address", true},
        {"DB7", "INT", std::nullopt, "Doesn't exist", "DB7\\INT", false},
        {"", "INT", std::nullopt, "Doesn't exist", "\\INT", true},
    };
    for (const Case& c : cases) {
        const auto row = Row("Motors.Speed", c.address, c.format, c.tag);
        EXPECT_EQ(tagcompare::DbReference(*row), c.db) << c.address << c.db;
        EXPECT_EQ(tagcompare::ProjectReference(*row), c.project) << c.address << c.db;
        EXPECT_EQ(tagcompare::IsInvalid(*row), c.invalid) << c.address << c.db;
    }
    // 29 is the highest number tested with a name of its own; 30 and -1 check that numbers outside
    // the table give "Unknown" instead of reading past it.
    const std::pair<int, const char*> names[] = {
        {0, "Field Data"}, {14, "Pane IO - Output"}, {24, "Field : Min Reference"}, {29, "Dynamic Visibility Control"},
        {30, "Unknown"},   {-1, "Unknown"}};
    for (const auto& [type, name] : names) EXPECT_EQ(tagcompare::ObjectTypeName(type), name) << type;
}

// A row of the minimum reference speaks of that extra record of the field,
// a row of the field's data of its main address.
TEST(TagCompareRow, AMinimumReferenceRowRefersToItsExtraRecord) {
    CFieldRec* field = CreateFieldForRecord(2, 0);
    ASSERT_NE(field, nullptr);
    // Ownership is taken only after the null check. The record fetched below is reached through
    // the field, so the field has to live until the last comparison.
    std::unique_ptr<CFieldRec> owner(field);
    field->Init();
    tagFIELDREC* record = field->GetFieldRecord();
    ASSERT_NE(record, nullptr);
    // The member holds a heap handle, not a pointer, which is why it is resolved before use
    // further down. The count set next must match the three records allocated here, because it is
    // the bound for extraIndex.
    record->extraRecords = win32::heapCalloc(3 * sizeof(tagFIELDREC));
    record->extraCount = 3;
    auto row = Row("Motors.Speed", "DB7", "INT", std::nullopt, model::kUsageMinimum);
    row->field = field;
    row->extraIndex = 1;
    const auto* extras = win32::resolveAs<tagFIELDREC>(record->extraRecords);
    // Addresses are compared, not contents: the zeroed records look alike, so only the pointer
    // shows that index 1 was chosen.
    EXPECT_EQ(tagcompare::RowReference(*row), &extras[1].address);
    row->usage = model::kUsageFieldData;
    EXPECT_EQ(tagcompare::RowReference(*row), &record->address);
    row->usage = model::kUsageMinimum;
    // With three records the valid indexes are 0 to 2, so 3 is the first one outside. The usage is
    // set back to the minimum first, as the field data case does not depend on the index.
    row->extraIndex = 3;
    EXPECT_EQ(tagcompare::RowReference(*row), nullptr) << "an index past the records";
}

// A validation run's rows: two fields bound to "Motors.Speed", a field
// whose tag was deleted, one with an empty address; an alarm block.
class Rows : public TagValidationRows {
public:
    // The order matters, because the tests reach rows by index: 0 and 1 share a tag, 2 has lost
    // its tag and 3 has no address. Row 3 is also the only one with asciiAgrees false, so it alone
    // remains when agreeing rows are hidden.
    Rows() {
        fields.push_back(Row("Motors.Speed", "DB7", "INT", Tag("DB8", "INT")));
        fields.push_back(Row("Motors.Speed", "DB9", "INT", Tag("DB8", "INT")));
        fields.push_back(Row("Motors.Gone", "DB3", "INT", std::nullopt));
        fields.push_back(Row("Motors.Amps", "", "INT", Tag("DB5", "INT"), 0, false));
        others.push_back(Row("Alarms.Word", "DB1", "WORD", Tag("DB2", "WORD"), model::kUsageAlarms));
    }
    std::vector<model::TagChangeRecord*> FieldRows() override { return Pointers(fields); }
    std::vector<model::TagChangeRecord*> OtherRows() override { return Pointers(others); }
    // Only records what was handed over, one entry per call, and leaves the rows as they are. The
    // pointers are borrowed from fields and others and become invalid once those are cleared.
    void ApplyRows(const std::vector<model::TagChangeRecord*>& rows) override { applied.push_back(rows); }
    std::string DatabasePath() override { return "/projects/Line1/Tags.mdb"; }

    // Hands out plain pointers in vector order while ownership stays here. Each record has its own
    // allocation, so the pointers survive growth of the vector but not removal of the row.
    static std::vector<model::TagChangeRecord*> Pointers(std::vector<std::unique_ptr<model::TagChangeRecord>>& rows) {
        std::vector<model::TagChangeRecord*> out;
        for (auto& row : rows) out.push_back(row.get());
        return out;
    }
    std::vector<std::unique_ptr<model::TagChangeRecord>> fields, others;
    std::vector<std::vector<model::TagChangeRecord*>> applied;
};

// Finds the row by the pointer kept in the item data, so it works after sorting or after items
// have left the list. Items that don't match get state 0 under the same mask, which clears an
// earlier selection.
void SelectOnly(CTagCompareList& list, const model::TagChangeRecord* row) {
    for (int item = 0; item < list.GetItemCount(); ++item)
        list.SetItemState(item, reinterpret_cast<const model::TagChangeRecord*>(list.GetItemData(item)) == row
                                     ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

// Reads the texts from top to bottom as displayed, so the result also shows the current sort
// order.
std::vector<std::string> Column(const CTagCompareList& list, int column) {
    std::vector<std::string> texts;
    for (int item = 0; item < list.GetItemCount(); ++item) texts.push_back(list.GetItemText(item, column).str());
    return texts;
}

TEST(TagValidationSheet, ListsMarksAndAppliesTheRows) {
    Rows rows;
    CTagValidationSheet sheet(rows, false);
    ASSERT_NE(sheet.GetFieldPage(), nullptr);
    ASSERT_NE(sheet.GetGlobalPage(), nullptr);
    // Set at the end of the script. A failed ASSERT inside the lambda leaves only the lambda, so
    // this flag tells the test whether the script ran to its end.
    bool checked = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "TagValidation");
        CTagRowsPage& page = *sheet.GetFieldPage();
        CTagCompareList& list = page.GetList();
        CString instruction;
        page.GetDlgItemText(1165, instruction);
        EXPECT_NE(std::string(instruction.GetString()).find("in the location :/projects/Line1/Tags.mdb"), std::string::npos)
            << instruction.GetString();
        ASSERT_EQ(list.GetItemCount(), 4);
        EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"DB8", "DB8", "Doesn't exist", "DB5\\INT"}));
        EXPECT_EQ(Column(list, 3), (std::vector<std::string>{"DB7", "DB9", "DB3\\INT", "Invalid Address"}));
        EXPECT_EQ(Column(list, 4), (std::vector<std::string>(4, "Field Data")));

        // Eight columns of (width - scroll bar) / 8 of the list as it is
        // when filled (the sheet may size it afterwards).
        list.SetRows(rows.FieldRows(), false);
        RECT client{};
        list.GetClientRect(&client);
        const int width = (client.right - client.left - ::GetSystemMetrics(SM_CXVSCROLL)) / 8;
        for (int column = 0; column < 8; ++column) EXPECT_EQ(list.GetColumnWidth(column), width) << column;

        // The copy of the first row (selected when the list opened).
        EXPECT_EQ(list.SelectedText(),
                  "Dictionary\tTag       \tDB Reference \tProj Reference\tObject Type\tPage \tRow\tCol\t\r\n\n"
                  "Line1\tMotors.Speed\tDB8\tDB7\tField Data\tPage 1\t3\t12\t\r\n");

        // A header clicked once sorts ascending, twice descending.
        list.SortByColumn(tagcompare::kTag);
        EXPECT_EQ(Column(list, 1),
                  (std::vector<std::string>{"Motors.Amps", "Motors.Gone", "Motors.Speed", "Motors.Speed"}));
        list.SortByColumn(tagcompare::kTag);
        EXPECT_EQ(Column(list, 1),
                  (std::vector<std::string>{"Motors.Speed", "Motors.Speed", "Motors.Gone", "Motors.Amps"}));
        for (const auto& problem : win32::findLayoutProblems(page.GetSafeHwnd())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "text-tag-validation.png").string());

        // A deleted tag cannot give the field its values.
        SelectOnly(list, rows.fields[2].get());
        EXPECT_FALSE(page.CanUpdateField());
        // The first field takes the database's values...
        SelectOnly(list, rows.fields[0].get());
        ASSERT_TRUE(page.CanUpdateField());
        page.OnUpdateField();
        EXPECT_TRUE(rows.fields[0]->updateField);
        // A settled row leaves the list, which takes it from four items to three, but it still
        // belongs to the page.
        EXPECT_EQ(list.GetItemCount(), 3);
        // ...so writing the database from the second asks first.
        SelectOnly(list, rows.fields[1].get());
        win32::MessageBoxSink boxes;
        // The answer must be queued before the call, because the box is shown and answered inside
        // OnUpdateDatabase.
        boxes.queueAnswer(IDNO);
        page.OnUpdateDatabase();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_NE(boxes.shown()[0].text.find("Do you still want to update the tag in the database?"), std::string::npos);
        EXPECT_FALSE(rows.fields[1]->updateDatabase) << "No changes nothing";
        EXPECT_TRUE(rows.fields[0]->updateField);
        boxes.queueAnswer(IDYES);
        // The second row is still selected, since No changed nothing. After Yes its values go to
        // the database, and the first row switches from updateField to updateDatabase. takenOver
        // marks the first as following another row's choice; the second is the source and stays
        // unmarked. Only the second leaves the list now, so the count goes from three to two.
        page.OnUpdateDatabase();
        EXPECT_TRUE(rows.fields[1]->updateDatabase);
        EXPECT_TRUE(rows.fields[0]->updateDatabase);
        EXPECT_FALSE(rows.fields[0]->updateField);
        EXPECT_TRUE(rows.fields[0]->takenOver);
        EXPECT_FALSE(rows.fields[1]->takenOver);
        EXPECT_EQ(list.GetItemCount(), 2);
        checked = true;
        pilot.press(IDOK);
    });
    sheet.DoModal();
    EXPECT_TRUE(checked);
    ASSERT_FALSE(rows.applied.empty());
    // The four include the two rows that have already left the list, so the decisions made on them
    // reach ApplyRows.
    EXPECT_EQ(rows.applied[0].size(), 4u) << "the page hands all its rows to the manager";
}

// Only the pages that have rows are shown; the field page can hide the
// rows whose formats agree.
TEST(TagValidationSheet, PagesFollowTheRows) {
    Rows rows;
    // The rows must go before the sheet is built: the page count is checked directly after
    // construction, before the sheet is shown.
    rows.others.clear();
    CTagValidationSheet sheet(rows, true);
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.GetGlobalPage(), nullptr);
    // No list can have -1 items, so the check at the end also fails if the script did not run.
    int items = -1;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        items = sheet.GetFieldPage()->GetList().GetItemCount();
        pilot.press(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(items, 1) << "only the row whose formats disagree";
}

TEST(TagOptionDialog, ExplainsTheChoice) {
    Rows rows;
    int choice = -2;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Tag Incompatibility");
        EXPECT_TRUE(pilot.isChecked(6103));
        // These texts are compared whole, with the double space before "Project"; the second one
        // below also ends in a space.
        EXPECT_EQ(pilot.text(6105), "Updates All  Project Tag Fields with their corresponding values from Tag database.");
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(),
                                 (testsupport::dialogPictureFolder() / "text-tag-incompatibility.png").string());
        // The explanation has to change as soon as the other choice is checked, while the dialog
        // is still open, so it is read before OK is pressed.
        pilot.check(1392, true);
        EXPECT_EQ(pilot.text(6105),
                  "Updates Selected  Project Tag Fields with their corresponding values from Tag database. ");
        pilot.press(IDOK);
    });
    choice = RunTagOptionDialog(rows, nullptr);
    EXPECT_EQ(choice, CTagOptionDlg::kUpdateSelected);
    // A script serves one dialog only, so the second run needs its own. Cancel must give -1, which
    // callers can tell from a real choice.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    EXPECT_EQ(RunTagOptionDialog(rows, nullptr), -1);
}

}  // namespace
