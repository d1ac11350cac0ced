// The cross reference table over pages with data fields built in memory:
// the page selection, the pictures section and the setting that hides empty
// sections, variables referred to twice, and templates without a sort flag.
#include <vector>

#include "TablesFixture.h"
#include "afx/CMemFile.h"
#include "reportshell/CStoredSetting.h"
#include "reporttables/CTableCrossReference.h"
#include "sPAGEREC.h"
#include "tagFIELDREC.h"

namespace {

using namespace tablestest;
using namespace projectrecord;

// Fixture that points the global g_pStoredSetting at its own settings_ member, so a test can
// switch the hide-empty option before filling a table. The tests first write pages and jobs into
// the image and then call attachBare.
class CrossReferenceTable : public TablesTest {
protected:
    CrossReferenceTable() {
        g_pStoredSetting = &settings_;
        for (std::size_t word : kAreaDisable) image_.setWord(word, 1);
    }
    // The pointer is cleared because settings_ dies with the fixture; a later test would otherwise
    // find a dangling global.
    ~CrossReferenceTable() override { g_pStoredSetting = nullptr; }

    // Pages with one numeric data field each, referring to a controller
    // address whose first byte is given.
    void pagesWithFields(const std::vector<BYTE>& firstBytes) {
        // For an empty list this asks for a block of zero bytes, the loop does not run and the
        // page count becomes 0, which is how a project without pages is made.
        const VADDR table = image_.block(firstBytes.size() * sizeof(sPAGEREC));
        for (std::size_t p = 0; p < firstBytes.size(); ++p) {
            BYTE* page = image_.bytes(table) + p * sizeof(sPAGEREC);
            // Each page gets a field record of its own, so {0x11, 0x22} gives page 1 a reference
            // to 0x11 and page 2 one to 0x22. The page record holds a field count of 1 at offset
            // 50 and the field's address at 52.
            const VADDR field = image_.block(sizeof(tagFIELDREC));
            writeField<WORD>(image_.bytes(field), 4, 2);
            image_.bytes(field)[63] = firstBytes[p];
            writeField<WORD>(page, 50, 1);
            writeField<DWORD>(page, 52, field);
        }
        image_.setWord(kPageCount, static_cast<WORD>(firstBytes.size()));
        image_.setDword(kPages, table);
    }

    // A transfer job whose source is the address with first byte `b`.
    void jobFrom(BYTE b) {
        // Passing the same byte as a page's field makes the job and the field refer to one
        // variable.
        const VADDR jobs = image_.block(kJobRecordSize);
        image_.bytes(jobs)[kJobSourceReference] = b;
        image_.setWord(kJobCount, 1);
        image_.setDword(kJobs, jobs);
    }

    bool has(CRpTable& table, const std::string& label) { return rowOf(table, label) >= 0; }

    CStoredSetting settings_;
};

TEST_F(CrossReferenceTable, NotLoadedShowsTheNotice) {
    CTableCrossReference table;
    table.FillFromProject(nullptr);
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(text(table, 0, 0), "Cross Reference");
    EXPECT_EQ(text(table, 1, 0), kNotLoadedText);
    EXPECT_TRUE(table.CheckEmpty(nullptr));
}

// Both entries have the high bit 0x8000 set, so page 1 is not selected and its field adds no
// reference line. With empty sections hidden, the title and the pages heading remain, and the
// table still does not count as empty.
TEST_F(CrossReferenceTable, SpecialPagesOnlyGiveTheHeadingWithoutRows) {
    pagesWithFields({0x11});
    attachBare();
    settings_.SetHideEmptyTables(true);
    CUIntArray selection;
    selection.Add(0x8001);
    selection.Add(0x8003);
    CTableCrossReference table;
    table.SetPageSelection(&selection);
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(text(table, 1, 0), "Panel Pages");
    EXPECT_EQ(table.GetCell(1, 0)->m_style, 1);
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

// The title and the pages heading make two rows in either case. Showing empty sections adds a
// heading and a notice for pictures and again for references: 2 + 2 + 2 = 6.
TEST_F(CrossReferenceTable, EmptySectionsShowOnlyWhenNotHidden) {
    pagesWithFields({});
    attachBare();
    const struct {
        bool hide;
        bool shown;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        settings_.SetHideEmptyTables(c.hide);
        CTableCrossReference table;
        table.FillFromProject(&project_);
        EXPECT_EQ(has(table, "Pictures"), c.shown) << c.hide;
        EXPECT_EQ(has(table, "Bitmaps are not defined in project."), c.shown) << c.hide;
        EXPECT_EQ(has(table, "Controller References"), c.shown) << c.hide;
        EXPECT_EQ(has(table, "No PLC variables are recognized on pages."), c.shown) << c.hide;
        EXPECT_EQ(table.GetRowCount(), c.shown ? 6 : 2);
    }
}

// The picture is used on page 1. Choosing page 2 leaves the section without entries, so the hide
// setting decides between no section at all and a heading with the not-defined notice, even though
// the project does have a picture.
TEST_F(CrossReferenceTable, APictureOffTheChosenPagesIsHiddenWithEmptySections) {
    pagesWithFields({0x11, 0x22});
    logoPicture({{0, 0}});
    attachBare();
    const struct {
        UINT page;
        bool hide;
        bool heading;
        bool notDefined;
        bool logo;
    } cases[] = {{2, true, false, false, false}, {2, false, true, true, false}, {1, true, true, false, true}};
    for (const auto& c : cases) {
        settings_.SetHideEmptyTables(c.hide);
        CUIntArray selection;
        selection.Add(c.page);
        CTableCrossReference table;
        table.SetPageSelection(&selection);
        table.FillFromProject(&project_);
        // The trace number joins both inputs: 21 is page 2 with hiding on, 20 is page 2 with
        // hiding off, 11 is page 1 with hiding on.
        SCOPED_TRACE(c.page * 10 + c.hide);
        EXPECT_EQ(has(table, "Pictures"), c.heading);
        EXPECT_EQ(has(table, "Bitmaps are not defined in project."), c.notDefined);
        // The project-wide list names each picture by its variant.
        const int logo = rowOf(table, "LOGO_V");
        EXPECT_EQ(logo >= 0, c.logo);
        if (logo >= 0) {
            EXPECT_EQ(text(table, logo, 1), "Pages: 1");
        }
    }
}

TEST_F(CrossReferenceTable, AVariableReferredTwiceIsNamedOnce) {
    pagesWithFields({0x11});
    jobFrom(0x11);
    attachBare();
    settings_.SetHideEmptyTables(true);
    CTableCrossReference table;
    table.FillFromProject(&project_);
    // Pages heading, page 001, references heading, the page line and the job line.
    ASSERT_EQ(table.GetRowCount(), 6);
    EXPECT_EQ(text(table, 2, 0), "001");
    EXPECT_EQ(text(table, 3, 0), "Controller References");
    EXPECT_FALSE(text(table, 4, 0).empty());
    EXPECT_EQ(text(table, 4, 1), "Page: 1");
    // An empty name cell means the same variable as the row above; the name stands in row 4, at
    // its first reference.
    EXPECT_EQ(text(table, 5, 0), "");
    EXPECT_EQ(text(table, 5, 1), "Global: Transfer jobs");
    EXPECT_EQ(table.GetCell(5, 0)->m_style, 7);
    ASSERT_FALSE(status_.empty());
    EXPECT_EQ(status_.back().text, ", Finalizing");
}

TEST_F(CrossReferenceTable, OldTemplatesReadWithoutTheSortFlag) {
    const struct {
        int version;
        int flag;
    } cases[] = {{44, 0}, {45, 1}};
    for (const auto& c : cases) {
        CTableCrossReference stored;
        CMemFile file;
        {
            // The inner scope closes the storing archive, which flushes its buffer into the file
            // before the file is rewound and read.
            CArchive ar(&file, CArchive::store);
            stored.Serialize(ar);
        }
        file.SeekToBegin();
        SetTemplateFileVersion(c.version);
        CArchive ar(&file, CArchive::load);
        CTableCrossReference read;
        read.Serialize(ar);
        // The flag reads as 0 for version 44 and as 1 for version 45, so 45 is the first version
        // whose templates carry it.
        EXPECT_EQ(read.m_nSortFlag, c.flag) << c.version;
    }
    // The version is global state that outlives the test, so 50 is put back.
    SetTemplateFileVersion(50);
}

TEST_F(CrossReferenceTable, UnsortedReferencesKeepTheirOrder) {
    // Page 1 refers to 0x22, page 2 to 0x11: sorted by name, 0x11 comes first.
    pagesWithFields({0x22, 0x11});
    attachBare();
    settings_.SetHideEmptyTables(true);
    std::vector<std::string> orders[2];
    // The flag doubles as the index into orders: 0 collects page order, 1 name order.
    for (int sort : {0, 1}) {
        CTableCrossReference table;
        table.m_nSortFlag = sort;
        table.FillFromProject(&project_);
        const int heading = rowOf(table, "Controller References");
        ASSERT_GE(heading, 0);
        // The references are the last section, so the rows after its heading down to the end are
        // reference lines. Column 1 tells where the reference was found.
        for (int row = heading + 1; row < table.GetRowCount(); ++row) orders[sort].push_back(text(table, row, 1));
    }
    ASSERT_EQ(orders[0].size(), 2u);
    EXPECT_EQ(orders[0][0], "Page: 1");
    EXPECT_EQ(orders[1][0], "Page: 2");
}

}  // namespace
