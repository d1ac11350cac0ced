// The panel resources, pictures, project information, remote pass-through
// and reserved area tables filled from bare project records.
#include <cstring>
#include <memory>

#include "TablesFixture.h"
#include "reportshell/CFieldContainer.h"
#include "reporttables/ResourceTables.h"
#include "reporteditor/resource.h"

namespace {

using namespace tablestest;
using namespace projectrecord;

// The byte that chooses remote (1) or hardware pass-through.
constexpr std::size_t kPassThroughOption = 865;

using SmallTables = TablesTest;

// Two kinds of missing project go through each table: a CProject that was never given a record,
// and a null pointer. Both have to end in a title row and a notice row.
TEST_F(SmallTables, NotLoadedTablesShowTheNoticeAndCountAsEmpty) {
    CProject unbound;
    CTablePanelResources resources;
    CTableRemotePassThrough passThrough;
    CTableReservedDataArea areas;
    CTablePicturesList pictures;
    // With a page set, the missing project is the one reason left for the notice. Without a page
    // the pictures table shows it even when a project is attached.
    pictures.SetPage(0);
    for (CRpTable* table : std::initializer_list<CRpTable*>{&resources, &passThrough, &areas, &pictures}) {
        for (CProject* project : {&unbound, static_cast<CProject*>(nullptr)}) {
            // The same table object is filled twice, so a row count of 2 on the second pass also
            // proves that a fill replaces the earlier rows instead of adding to them.
            table->FillFromProject(project);
            ASSERT_EQ(table->GetRowCount(), 2) << table->m_strTitle.GetString();
            EXPECT_EQ(text(*table, 1, 0), kNotLoadedText) << table->m_strTitle.GetString();
            EXPECT_EQ(table->m_nNotFilled, 0);
            EXPECT_TRUE(table->CheckEmpty(project)) << table->m_strTitle.GetString();
        }
    }
}

TEST_F(SmallTables, PanelResourcesListsModelTypeAndMemory) {
    attachBare();
    CTablePanelResources table;
    table.FillFromProject(&project_);
    // One title row and the four labelled rows checked in the loop below.
    ASSERT_EQ(table.GetRowCount(), 5);
    EXPECT_EQ(text(table, 0, 0), "Panel Resources");
    const char* labels[] = {"Panel model:", "Panel type:", "Memory size:", "Memory type:"};
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(text(table, row, 0), labels[row - 1]);
        EXPECT_EQ(table.GetCell(row, 0)->m_style, 2);
    }
    // The expected size is asked from the project, so the test holds whatever a bare record yields
    // and checks only that the table passes the text on.
    EXPECT_EQ(text(table, 3, 1), project_.GPIMemorySize().GetString());
    EXPECT_EQ(table.GetPageBreakAfter(), 1);
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

TEST_F(SmallTables, PicturesWithoutPageShowThePlaceholder) {
    attachBare();
    CTablePicturesList table;
    // SetPage is left out on purpose: the project is attached, yet the table has to fall back to
    // the notice because it knows no page.
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(text(table, 1, 0), kNotLoadedText);
    EXPECT_EQ(table.GetCell(0, 0)->m_style, 1);
    EXPECT_EQ(table.GetPageBreakAfter(), 0);
    EXPECT_TRUE(table.m_bEmpty);
    EXPECT_TRUE(table.CheckEmpty(&project_));
}

TEST_F(SmallTables, APageWithoutPicturesSaysSo) {
    attachBare();
    CTablePicturesList table;
    table.SetPage(0);
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(text(table, 0, 0), "Pictures");
    // With the page set and the project attached, the text differs from the not loaded notice, but
    // the table still counts as empty.
    EXPECT_EQ(text(table, 1, 0), "Bitmaps are not defined on this page");
    EXPECT_EQ(table.m_nContentsLevel, 2);
    EXPECT_TRUE(table.m_bEmpty);
    EXPECT_TRUE(table.CheckEmpty(&project_));
}

TEST_F(SmallTables, PicturesOfAPageListNumberNamePositionAndSize) {
    // One picture placed twice gives two rows. The stored places count from 0 and the printed ones
    // from 1, so (5, 2) becomes "6, 3". The size comes from the shared variant and is the same in
    // both rows.
    logoPicture({{0, 0}, {5, 2}});
    image_.setWord(kPageCount, 1);
    attachBare();
    CTablePicturesList table;
    table.SetPage(0);
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.m_nRowCount, 3);
    const char* rows[2][4] = {{"001", "LOGO", "Position:  1,  1", "Width: 30, height: 20"},
                              {"002", "LOGO", "Position:  6,  3", "Width: 30, height: 20"}};
    for (int r = 0; r < 2; ++r)
        for (int column = 0; column < 4; ++column) EXPECT_EQ(text(table, r + 1, column), rows[r][column]) << r << column;
    EXPECT_FALSE(table.m_bEmpty);
    EXPECT_FALSE(table.CheckEmpty(&project_));
    ASSERT_FALSE(status_.empty());
    // Two rows were listed, yet the last status text still says 001, so this number does not
    // follow the row numbers.
    EXPECT_EQ(status_.back().text, ", bitmap #001");
}

TEST_F(SmallTables, ProjectInformationListsTheInsertedFieldsWithoutAProject) {
    CFieldContainer fields;
    fields.ResetFields();
    // Everything is switched off first, so the single field switched on below accounts for the
    // only row after the title.
    for (auto& field : fields.GetFields()) field->m_bIncluded = false;
    const int author = fields.FindByName("Author");
    // The result is used as an index right after, so a negative "not found" has to stop the test
    // here.
    ASSERT_GE(author, 0);
    fields.GetFields()[author]->m_bIncluded = true;
    fields.GetFields()[author]->m_strValue = "J. Doe";
    // FillFromProject takes no container, so the fields have to be set here before the first fill.
    SetFieldContainer(&fields);
    CTableProjectInformation table;
    // No record is attached to project_ in this test. Both passes must print the same rows,
    // because the content comes from the field container alone.
    for (CProject* project : {static_cast<CProject*>(nullptr), &project_}) {
        table.FillFromProject(project);
        ASSERT_EQ(table.GetRowCount(), 2);
        EXPECT_EQ(text(table, 0, 0), "Project Information");
        EXPECT_EQ(text(table, 1, 0), "Author:");
        EXPECT_EQ(text(table, 1, 1), "J. Doe");
        EXPECT_EQ(table.GetCell(1, 0)->m_style, 2);
        // Unlike the tables of the first test, this one is not empty without a project.
        EXPECT_FALSE(table.CheckEmpty(project));
    }
    SetFieldContainer(nullptr);
}

TEST_F(SmallTables, PassThroughPrintsEightRowsAndHardwareCountsAsEmpty) {
    const struct {
        BYTE option;
        const char* text;
        bool empty;
    } cases[] = {{0, "Hardware pass through", true}, {1, "Remote hardware pass through", false}};
    for (const auto& c : cases) {
        // The option byte is rewritten and the record attached again on each pass, and a new table
        // keeps the passes apart.
        image_.setByte(kPassThroughOption, c.option);
        attachBare();
        CTableRemotePassThrough table;
        table.FillFromProject(&project_);
        ASSERT_EQ(table.GetRowCount(), 9) << c.text;
        EXPECT_EQ(text(table, 1, 0), "Communication port:");
        EXPECT_EQ(text(table, 2, 0), "Pass through options:");
        EXPECT_EQ(text(table, 2, 1), c.text);
        EXPECT_EQ(text(table, 8, 0), "Configuration mode response:");
        // Emptiness does not follow the row count here: hardware pass-through prints all nine rows
        // and still counts as empty. The comparison with 0 turns the flag into a bool to match
        // c.empty.
        EXPECT_EQ(table.m_bEmpty != 0, c.empty);
        EXPECT_EQ(table.GetKeepWithNext(0), 1);
        EXPECT_EQ(table.CheckEmpty(&project_) != 0, c.empty) << c.text;
    }
}

TEST_F(SmallTables, UnusedAreasPrintTheirNameRowOnly) {
    // Every area is switched off: its disable word is set.
    for (std::size_t offset : kAreaDisable) image_.setWord(offset, 1);
    attachBare();
    CTableReservedDataArea table;
    table.FillFromProject(&project_);
    // The title and one row for each of the four areas; a disabled area adds no settings.
    ASSERT_EQ(table.GetRowCount(), 5);
    const char* names[] = {"Keys area", "Panel area", "PLC area", "Alarm area"};
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(text(table, row, 0), names[row - 1]);
        EXPECT_EQ(text(table, row, 1), "Disabled");
        EXPECT_EQ(table.GetCell(row, 0)->m_style, 1);
    }
    EXPECT_TRUE(table.m_bEmpty);
    EXPECT_TRUE(table.CheckEmpty(&project_));
}

TEST_F(SmallTables, AUsedAreaListsItsSettingsIndented) {
    for (std::size_t offset : kAreaDisable) image_.setWord(offset, 1);
    // This has to come after the loop, which disables all areas including this one.
    image_.setWord(kAreaDisable[0], 0);  // the keys area is used
    // The table prints a converted number, not the stored one: a size of 2 appears as 16 keys in
    // row 4.
    image_.setByte(kKeysAreaSize, 2);
    attachBare();
    CTableReservedDataArea table;
    table.FillFromProject(&project_);
    // Keys area, reference, update cycles, number of keys, then the other three names.
    ASSERT_EQ(table.GetRowCount(), 1 + 4 + 3);
    EXPECT_EQ(text(table, 1, 1), "Enabled");
    EXPECT_EQ(text(table, 2, 0), "Reference:");
    EXPECT_EQ(text(table, 3, 0), "Update cycles:");
    EXPECT_EQ(text(table, 4, 0), "Number of keys:");
    EXPECT_EQ(text(table, 4, 1), "16");
    EXPECT_EQ(table.GetCell(4, 0)->m_style, 2);
    EXPECT_EQ(table.GetCell(4, 0)->m_marginLeft, 1000);  // 10 mm
    EXPECT_EQ(text(table, 5, 0), "Panel area");
    // One used area is enough to make the table count as filled, although the other three stay
    // disabled.
    EXPECT_FALSE(table.m_bEmpty);
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

}  // namespace
