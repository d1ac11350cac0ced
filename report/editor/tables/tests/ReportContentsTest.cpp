// The report contents table: the placeholder, the preview of the report's
// sections and tables, and the contents with page numbers that pagination
// collected.
#include <memory>
#include <vector>

#include "TablesFixture.h"
#include "reportlayout/CTableContainer.h"
#include "reportlayout/ReportTree.h"
#include "reportshell/CStoredSetting.h"
#include "reporttables/CTableReportContents.h"

namespace {

using namespace tablestest;

// An item whose table answers empty or not as told.
class StubTable : public CRpTable {
public:
    BOOL CheckEmpty(CProject*) override { return empty ? TRUE : FALSE; }
    bool empty = false;
};

// The item owns its table, so the pointer from GetTable is good for as long as the item lives. The
// tests keep their items on the stack beyond the last fill.
class StubItem : public CBasicItem {
public:
    explicit StubItem(bool empty) { table.empty = empty; }
    CRpTable* GetTable() override { return &table; }
    StubTable table;
};

class ReportContentsTest : public TablesTest {
protected:
    // The global pointer leads to a member of this fixture. It is set once the member exists and
    // cleared before the member is destroyed, so tables filled during a test find valid settings.
    ReportContentsTest() { g_pStoredSetting = &settings_; }
    ~ReportContentsTest() override { g_pStoredSetting = nullptr; }

    // Adds one collected title. Page numbers count from 0, and -1 stands for an entry that has no
    // page because its table was empty.
    void entry(int section, const char* title, int page, int level = 1) {
        auto& pair = *contents_.m_entries.emplace_back(std::make_unique<cont_desc::title_pair>());
        pair.m_strTitle = title;
        pair.m_nPage = page;
        pair.m_nSectionKey = section;
        pair.m_strSectionCaption.Format("Section %d", section);
        pair.m_nLevel = level;
    }
    // The text of every row, from the first cell that holds one.
    static std::vector<std::string> rows(CRpTable& table) {
        std::vector<std::string> out;
        for (int row = 0; row < table.GetRowCount(); ++row) {
            std::string line;
            // The search stops at the first cell with text, so a second-level title in a later
            // column is found as well. A row without text gives an empty string and still counts.
            for (int column = 0; column < table.GetColumnCount() && line.empty(); ++column) line = text(table, row, column);
            out.push_back(line);
        }
        return out;
    }

    CStoredSetting settings_;
    cont_desc contents_;
};

// A null project is enough here: with no contents input set, the fill ends at the placeholder. The
// not-filled flag goes from 1 to 0, and the table does not count as empty.
TEST_F(ReportContentsTest, BeforeTheBuildAPlaceholderStands) {
    CTableReportContents table;
    EXPECT_EQ(table.m_nTableKind, 11);
    EXPECT_EQ(table.m_nNotFilled, 1);
    table.FillFromProject(nullptr);
    EXPECT_EQ(table.m_nNotFilled, 0);
    EXPECT_EQ(rows(table), (std::vector<std::string>{"Report Contents", "Contents table will be inserted here."}));
    EXPECT_EQ(table.m_bEmpty, 0);
    EXPECT_EQ(table.GetPageBreakAfter(), 1);
    EXPECT_EQ(table.GetKeepNextOnPage(), 0);
}

TEST_F(ReportContentsTest, EntriesFollowTheirSectionCaptionsWithPageNumbers) {
    attachSynthetic(1, 1);
    entry(1, "Alarms", 0);
    entry(1, "Passwords", -1);
    entry(1, "Recipes", 4, 2);
    entry(2, "Panel Setup", 6);
    entry(2, "Pictures", 7);
    // The printed number is the page plus this offset plus 1: page 0 gives 3 and page 7 gives 10.
    // The entry with -1 gets no number and the word (empty) instead.
    contents_.m_nPageOffset = 2;
    CTableReportContents table;
    table.SetContentsInput(1, nullptr, &contents_);
    table.FillFromProject(&project_);
    // Eight rows: the title, two section captions and five entries. Neighbouring entries with the
    // same key share one caption.
    EXPECT_EQ(rows(table), (std::vector<std::string>{"Report Contents", "Section 1", "Alarms", "Passwords (empty)", "Recipes",
                                                     "Section 2", "Panel Setup", "Pictures"}));
    EXPECT_EQ(text(table, 2, 3), "3") << "page 0 with the offset 2";
    EXPECT_EQ(text(table, 3, 3), "") << "no page for an empty entry";
    EXPECT_EQ(text(table, 4, 2), "Recipes") << "a second-level entry";
    EXPECT_EQ(text(table, 7, 3), "10");
    EXPECT_FLOAT_EQ(table.GetRowHeight(1), 13);
    EXPECT_EQ(table.m_bEmpty, 0);

    // Section keys that come back take more rows than the count foresaw.
    entry(1, "Late", 9);
    // The keys now run 1, 2, 1, so two different keys form three groups. The last entry must still
    // be present although the rows needed exceed those first counted.
    CTableReportContents again;
    again.SetContentsInput(1, nullptr, &contents_);
    again.FillFromProject(&project_);
    EXPECT_EQ(rows(again).back(), "Late");
}

// The two notices differ in the empty flag. A loaded project without entries is waiting for
// pagination and does not count as empty, while an unloaded project does.
TEST_F(ReportContentsTest, NoEntriesOrNoProjectGiveANotice) {
    attachSynthetic(1, 1);
    CTableReportContents waiting;
    waiting.SetContentsInput(1, nullptr, &contents_);
    waiting.FillFromProject(&project_);
    EXPECT_EQ(rows(waiting), (std::vector<std::string>{"Report Contents", "Press F9 to update table of contents."}));
    EXPECT_EQ(waiting.m_bEmpty, 0);

    CProject unloaded;
    CTableReportContents unavailable;
    unavailable.SetContentsInput(1, nullptr, &contents_);
    unavailable.FillFromProject(&unloaded);
    EXPECT_EQ(rows(unavailable), (std::vector<std::string>{"Report Contents", "Data unavailable, project is not loaded."}));
    EXPECT_EQ(unavailable.m_bEmpty, 1);
}

// The preview needs neither a project nor collected entries, just the list. Four panel pages give
// four Panel Page View rows. Section 40 shows a single item, so the entry with the false flag and
// the one numbered 300 add no row.
TEST_F(ReportContentsTest, ThePreviewListsSectionsAndTables) {
    StubItem full(false), empty(true);
    CPreviewList list;
    list.panelPages = 4;
    list.entries = {{0, 200, true, &full}, {0, 217, true, &full}, {0, 213, true, &full},
                    {40, 209, true, &empty}, {40, 208, false, &full}, {40, 300, true, &full}};
    settings_.SetHideEmptyTables(false);
    CTableReportContents table;
    table.SetContentsInput(1, &list, nullptr);
    table.FillFromProject(nullptr);
    EXPECT_EQ(rows(table), (std::vector<std::string>{"Report Contents", "Section", "Item level 2", "Panel Page View",
                                                     "Panel Page View", "Panel Page View", "Panel Page View", "Section",
                                                     "Item level 2"}))
        << "every section, also past 31";

    // The setting is read during the fill, so it is changed before a new table is filled. The item
    // that disappears is the one whose table answers empty; its section caption stays.
    settings_.SetHideEmptyTables(true);
    CTableReportContents hiding;
    hiding.SetContentsInput(1, &list, nullptr);
    hiding.FillFromProject(nullptr);
    EXPECT_EQ(rows(hiding).back(), "Section") << "the empty table is left out";
    EXPECT_EQ(hiding.m_bEmpty, 0);
}

}  // namespace
