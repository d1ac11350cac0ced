// The conventions every data table shares, the simple tables, the project
// summary and the slow-table rule.
#include <functional>
#include <memory>

#include "TablesFixture.h"
#include "afx/CMemFile.h"
#include "reportshell/CMultiTimer.h"
#include "reporttables/CTableAlarmList.h"
#include "reporttables/CTableCrossReference.h"
#include "reporttables/CTablePanelPrinterSetup.h"
#include "reporttables/CTablePanelSetup.h"
#include "reporttables/CTablePasswordList.h"
#include "reporttables/CTableUsedMemory.h"
#include "reporttables/SimpleTables.h"

namespace {

using namespace tablestest;
using namespace projectrecord;

class DataTables : public TablesTest {};

// A project object with nothing attached and a null pointer must give the same result: the title
// and the notice, two rows in all.
TEST_F(DataTables, WithoutAProjectEveryTableHasTitleAndNotice) {
    const struct {
        const char* title;
        // A factory rather than a table, because each round needs a fresh object whose
        // m_nNotFilled is still 1.
        std::function<std::unique_ptr<CRpTable>()> make;
    } cases[] = {
        {"Panel Setup", [] { return std::make_unique<CTablePanelSetup>(); }},
        {"Alarms", [] { return std::make_unique<CTableAlarmList>(); }},
        {"Passwords", [] { return std::make_unique<CTablePasswordList>(); }},
        {"Panel Printer and Reports", [] { return std::make_unique<CTablePanelPrinterSetup>(); }},
        {"Project Summary", [] { return std::make_unique<CTableUsedMemory>(); }},
        {"Pavimo setup", [] { return std::make_unique<CTablePavimoSetup>(); }},
    };
    for (const auto& c : cases) {
        for (CProject* project : {&project_, static_cast<CProject*>(nullptr)}) {
            std::unique_ptr<CRpTable> table = c.make();
            EXPECT_EQ(table->m_nNotFilled, 1) << c.title;
            EXPECT_STREQ(table->m_strTitle, c.title);
            // Cleared so that front() below is the first progress message of this fill and not one
            // left by the round before.
            status_.clear();
            table->FillFromProject(project);
            EXPECT_EQ(table->m_nNotFilled, 0) << c.title;
            ASSERT_EQ(table->GetRowCount(), 2) << c.title;
            EXPECT_EQ(text(*table, 0, 0), c.title);
            EXPECT_EQ(text(*table, 1, 0), kNotLoadedText) << c.title;
            // The notice is merged across the row, so the last cell is covered by it.
            EXPECT_EQ(table->GetCell(1, table->GetColumnCount() - 1)->m_merge, CSimpleTableCell::kCovered) << c.title;
            EXPECT_TRUE(table->CheckEmpty(project)) << c.title;
            EXPECT_EQ(table->GetPageBreakAfter(), 1) << c.title;
            EXPECT_EQ(table->GetFullPageWidth(), 1) << c.title;
            ASSERT_FALSE(status_.empty()) << c.title;
            EXPECT_EQ(status_.front().part, 1);
            EXPECT_EQ(status_.front().text, std::string(", ") + c.title);
        }
    }
}

// Templates find each stored table by its class name, schema 1, as a report table.
TEST_F(DataTables, StoredTablesAreCreatedByClassName) {
    // Each class goes through three steps: lookup by name, creation through its runtime class, and
    // a round trip through an archive. A class that is renamed or no longer registered fails at
    // the lookup.
    for (const char* name : {"CTablePanelSetup", "CTableAlarmList", "CTablePasswordList", "CTablePanelPrinterSetup",
                             "CTableUsedMemory", "CTablePavimoSetup", "CTablePanelResources", "CTablePicturesList",
                             "CTableRemotePassThrough", "CTableReservedDataArea", "CTableDataTransfer",
                             "CTableInterlockMailbox", "CTableNetworkConfiguration", "CTableGlobalMacros",
                             "CTablePanelKeyMacros", "CTableCrossReference", "CTableTouchCellsList",
                             "CTableVariableList", "CTableRecipes", "CTableRecipesList", "CTableDraftPageView"}) {
        SCOPED_TRACE(name);
        const CRuntimeClass* type = CRuntimeClass::FromName(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->m_wSchema, 1u) << name;
        EXPECT_EQ(type->m_pBaseClass, RUNTIME_CLASS(CRpTable)) << name;
        std::unique_ptr<CObject> made(type->CreateObject());
        ASSERT_NE(made, nullptr) << name;
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            // WriteObject puts the class name and schema before the object's data, and ReadObject
            // uses them to create the right type again.
            ar.WriteObject(made.get());
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        // The version must be set before the object is read, since the tables' Serialize depends
        // on it.
        SetTemplateFileVersion(50);
        // Passing nullptr accepts whatever class the archive names, so the type is checked
        // afterwards.
        std::unique_ptr<CObject> read(ar.ReadObject(nullptr));
        ASSERT_NE(read, nullptr) << name;
        ASSERT_TRUE(read->IsKindOf(RUNTIME_CLASS(CRpTable)));
        EXPECT_STREQ(read->GetRuntimeClass()->m_lpszClassName, name);
        // A table read from a template counts as not filled, so its contents still have to come
        // from a project.
        EXPECT_EQ(static_cast<CRpTable*>(read.get())->m_nNotFilled, 1) << name;
    }
    // The page picture starts filled and frozen: its item clears both flags.
    const CRuntimeClass* picture = CRuntimeClass::FromName("CTableMirakPageView");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->m_wSchema, 1u);
    EXPECT_EQ(picture->m_pBaseClass, RUNTIME_CLASS(CRpTable));
    std::unique_ptr<CObject> made(picture->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<CRpTable*>(made.get())->m_nNotFilled, 0);
    EXPECT_EQ(static_cast<CRpTable*>(made.get())->m_bFrozen, 1);
    // These two classes exist and are used below, but they cannot be found by name and so cannot
    // be created from a stored template.
    EXPECT_EQ(CRuntimeClass::FromName("CTableDummy"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CTableMacroDefinitions"), nullptr);
    // Stored as plain report tables.
    EXPECT_EQ(CRuntimeClass::FromName("CTablePLCSetup"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CTableProjectInformation"), nullptr);
}

TEST_F(DataTables, KindNames) {
    const struct {
        int kind;
        const char* name;
    } cases[] = {{0, "Alarms"},          {1, "Cross Reference"},   {2, "Data Transfer"},
                 {3, "Interlock Mailbox"}, {4, "Draft Panel Pages View"}, {5, "Trend Buffers"},
                 {6, "Panel Printer and Reports"}, {8, "Panel Setup"}, {9, "Passwords"},
                 {14, "Project Summary"}, {18, "Global Key Macros"}, {20, "Panel Key Macros"},
                 {22, "Graphics Components"}};
    // The kind numbers have gaps; only the listed ones are checked here.
    for (const auto& c : cases) EXPECT_STREQ(GetTableTypeName(c.kind), c.name) << c.kind;
}

// This table is not produced by a fill: FillFromProject leaves it without a grid, and
// BuildPlaceholder makes the fixed two by two cells. CheckEmpty answers false even for a null
// project, unlike the tables at the top of the file.
TEST_F(DataTables, MacroDefinitionsPlaceholderIsNeverEmpty) {
    CTableMacroDefinitions table;
    EXPECT_EQ(table.m_nNotFilled, 0);
    EXPECT_STREQ(table.m_strTitle, "Keyboard Macro Definitions");
    table.FillFromProject(&project_);
    EXPECT_FALSE(table.HasGrid());
    table.BuildPlaceholder();
    ASSERT_EQ(table.GetRowCount(), 2);
    ASSERT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(text(table, 0, 0), "Macro definitions list: ** not implemented **");
    EXPECT_EQ(table.GetRowHeight(1), 8.0f);
    EXPECT_EQ(table.GetColumnWidth(1), 60.0f);
    EXPECT_EQ(table.GetCell(0, 0)->m_format, 40);
    EXPECT_EQ(table.GetFullPageWidth(), 0);
    EXPECT_FALSE(table.CheckEmpty(&project_));
    EXPECT_FALSE(table.CheckEmpty(nullptr));
}

TEST_F(DataTables, PavimoSetupPrintsTheCommunicationPort) {
    attachBare();
    CTablePavimoSetup table;
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(text(table, 1, 0), "Communication port:");
    // The expected text is asked from the project itself, so the test does not depend on which
    // port a bare project reports.
    EXPECT_EQ(text(table, 1, 1), project_.GPICommunicationPort().GetString());
    EXPECT_EQ(table.GetCell(1, 0)->m_style, 2);
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

// The dummy table has three forms: a page heading with a row per selected language, a short
// heading with a single row, and a spacer of one cell. The page argument is an index from zero for
// normal pages, while special pages carry 0x8000 plus their number.
TEST_F(DataTables, DummyHeadingsAndSpacer) {
    attachSynthetic(5, 2);
    // The two rows expected below depend on two languages being selected, so this is checked
    // first.
    ASSERT_EQ(project_.EnumSelectedLanguages(), 2);
    // The caller owns the returned array, which holds the page's name in each selected language.
    std::unique_ptr<CStringArray> names(project_.GetPageNameExt(4));
    ASSERT_TRUE(names);

    CTableDummy heading(CTableDummy::kPageHeading, 4);
    EXPECT_EQ(heading.m_nTableKind, 255);
    heading.FillFromProject(&project_);
    ASSERT_EQ(heading.GetRowCount(), 2);
    for (int k = 0; k < 2; ++k) {
        // Index 4 is printed as page 5.
        const std::string expected = std::string("Page 5: \"") + names->GetAt(k).GetString() + "\" " +
                                     datatable::LanguageSuffix(project_, k).GetString();
        EXPECT_EQ(text(heading, k, 0), expected);
        // Each heading row is kept with the row after it, so a page break cannot part the
        // languages of one heading.
        EXPECT_EQ(heading.GetKeepWithNext(k), 1);
        EXPECT_EQ(heading.GetCell(k, 0)->m_format, 36);
    }
    EXPECT_NE(text(heading, 1, 0).find(" ("), std::string::npos);
    EXPECT_EQ(heading.GetPageBreakAfter(), 0);

    // For a special page the heading is the page's fixed name, without a number or quotes; 0x8008
    // is special page 8, the alarm list page.
    CTableDummy special(CTableDummy::kPageHeading, 0x8008);
    special.FillFromProject(&project_);
    ASSERT_EQ(special.GetRowCount(), 2);
    EXPECT_EQ(text(special, 1, 0), std::string("Alarm list page ") + datatable::LanguageSuffix(project_, 1).GetString());

    const struct {
        int page;
        const char* text;
    } shorts[] = {{4, "Page 005"}, {0x8008, "Special page: Alarm list page"}};
    // The short form pads the number to three digits, so index 4 becomes 005, and it has one row
    // even with two languages selected.
    for (const auto& c : shorts) {
        CTableDummy table(CTableDummy::kShortPageHeading, c.page);
        table.FillFromProject(&project_);
        ASSERT_EQ(table.GetRowCount(), 1);
        EXPECT_EQ(text(table, 0, 0), c.text);
        EXPECT_EQ(table.GetColumnWidth(0), 180.0f);
    }

    CTableDummy spacer(CTableDummy::kSpacer, 4);
    spacer.FillFromProject(&project_);
    EXPECT_EQ(spacer.GetRowCount(), 1);
    EXPECT_EQ(spacer.GetColumnCount(), 1);
    EXPECT_EQ(spacer.GetRowHeight(0), 1.0f);
    EXPECT_EQ(spacer.GetColumnWidth(0), 100.0f);
    EXPECT_FALSE(spacer.CheckEmpty(&project_));
}

// Here project_ has nothing attached. Instead of the usual title and notice, the dummy gives a
// single row and marks itself empty.
TEST_F(DataTables, DummyWithoutAProjectIsTheDisplayPreviewPlaceholder) {
    CTableDummy table(CTableDummy::kPageHeading, 0);
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(text(table, 0, 0), "Display preview");
    EXPECT_EQ(table.m_bEmpty, 1);
}

TEST_F(DataTables, ProjectSummaryShowsTheFileSizeAndCounts) {
    attachBare();
    // The size comes from a global file status and not from the project image.
    GetProjectFileStatus().m_size = 123456;
    CTableUsedMemory table;
    table.FillFromProject(&project_);
    // The global is reset right after the fill, before the first ASSERT, so a failing check cannot
    // leave the size behind for later tests.
    GetProjectFileStatus() = CFileStatus{};
    // One title row and the five labelled rows below.
    ASSERT_EQ(table.GetRowCount(), 6);
    const char* labels[] = {"Project Size:", "Pictures used:", "Pages defined:", "Touch cells defined:",
                            "Variables defined:"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(text(table, i + 1, 0), labels[i]);
        EXPECT_EQ(table.GetCell(i + 1, 0)->m_style, 2);
    }
    EXPECT_EQ(text(table, 1, 1), "123456 [bytes]");
    EXPECT_EQ(text(table, 3, 1), "0");
    EXPECT_FALSE(table.CheckEmpty(&project_));
    EXPECT_EQ(table.GetPageBreakAfter(), 1);
}

// Fixture for the rule that a table which took long to fill is not filled again. Each test feeds a
// CMultiTimer from a stepped clock, so the elapsed time is fixed and does not depend on the
// machine.
class SlowTables : public TablesTest {
protected:
    // The timer is a local of the test body, so the global must not keep pointing at it. TearDown
    // also runs when an ASSERT leaves the body early.
    void TearDown() override { g_pMultiTimer = nullptr; }
    // One alarm block with one entry gives the alarm table more than two rows. A count of two can
    // then be taken as the sign that the table was refilled from an unloaded project.
    void oneAlarmBlock() {
        const VADDR blocks = image_.block(118);
        writeField<WORD>(image_.bytes(blocks), 4, 1);
        writeField<DWORD>(image_.bytes(blocks), 108, image_.block(16));
        image_.setByte(kAlarmBlockCount, 1);
        image_.setDword(kAlarmBlocks, blocks);
        attachBare();
    }
};

TEST_F(SlowTables, ASlowFillFreezesTheTableUntilItsFlagsAreCleared) {
    oneAlarmBlock();
    // The readings lie 600 apart, which counts as slow. The fast test further down uses exactly
    // 500 and stays open, so the limit lies above 500 and not above 600.
    SteppedClock clock({1000, 1600});
    // std::ref makes the timer step this clock object instead of a copy of it.
    CMultiTimer timer(16, std::ref(clock));
    g_pMultiTimer = &timer;
    CTableAlarmList table;
    table.FillFromProject(&project_);
    const int rows = table.GetRowCount();
    EXPECT_GT(rows, 2);
    // A fast fill sets m_bBuilt too; m_bFrozen is what tells the two apart.
    EXPECT_EQ(table.m_bBuilt, 1);
    EXPECT_EQ(table.m_bFrozen, 1);

    // A frozen table reads nothing: an unloaded project would give two rows.
    CProject unloaded;
    table.FillFromProject(&unloaded);
    EXPECT_EQ(table.GetRowCount(), rows);

    // With the flags cleared the table reads the project again and falls back to title and notice.
    table.m_bBuilt = table.m_bFrozen = 0;
    table.FillFromProject(&unloaded);
    EXPECT_EQ(table.GetRowCount(), 2);
}

TEST_F(SlowTables, ASlowCrossReferenceIsFrozenToo) {
    attachBare();
    SteppedClock clock({1000, 1600});
    CMultiTimer timer(16, std::ref(clock));
    g_pMultiTimer = &timer;
    CTableCrossReference table;
    table.FillFromProject(&project_);
    const int rows = table.GetRowCount();
    // Even a project without pages gives more than two rows here, so the row count again shows
    // whether the table was refilled.
    EXPECT_GT(rows, 2);
    EXPECT_EQ(table.m_bFrozen, 1);
    CProject unloaded;
    table.FillFromProject(&unloaded);
    EXPECT_EQ(table.GetRowCount(), rows);
    table.m_bBuilt = table.m_bFrozen = 0;
    table.FillFromProject(&unloaded);
    EXPECT_EQ(table.GetRowCount(), 2);
}

TEST_F(SlowTables, AFastFillStaysOpenToRefills) {
    oneAlarmBlock();
    // The first two readings differ by exactly 500, the boundary case that must not freeze the
    // table.
    SteppedClock clock({1000, 1500, 2000, 2400});
    CMultiTimer timer(16, std::ref(clock));
    g_pMultiTimer = &timer;
    CTableAlarmList table;
    table.FillFromProject(&project_);
    EXPECT_EQ(table.m_bBuilt, 1);
    EXPECT_EQ(table.m_bFrozen, 0);
    CProject unloaded;
    table.FillFromProject(&unloaded);
    // Two rows prove that the second fill did read the unloaded project.
    EXPECT_EQ(table.GetRowCount(), 2);
}

}  // namespace
