// The page layout engine on tables of fixed row heights: pages, placement
// records, keep-with-next groups, page breaks, hidden empty tables, the
// horizontal placement, contents entries and the filling cache.
#include <gtest/gtest.h>

#include <vector>

#include "reportlayout/CRpTable.h"
#include "reportlayout/CTableContainer.h"
#include "reportshell/CStoredSetting.h"
#include "reportshell/DeviceMapping.h"
#include "win32ui/application.h"

namespace {

// A table of rows of given heights that counts its fillings.
class FixedTable : public CRpTable {
public:
    explicit FixedTable(std::vector<float> heights, std::vector<int> keep = {})
        : m_heights(std::move(heights)), m_keep(std::move(keep)) {}
    // The project is not looked at, which is why the tests can pass a null one. The grid comes
    // first, as the widths, heights and keep marks apply to its rows and columns, and the layout
    // is recalculated last, once they are all in place.
    void FillFromProject(CProject*) override {
        ++fills;
        m_nNotFilled = 0;
        CreateGrid(static_cast<int>(m_heights.size()), 2);
        SetColumnWidth(-1, 50.0f);
        // Automatic heights are switched off before the fixed ones are set, because the page
        // breaks expected below are worked out from exactly those numbers.
        SetAutoHeight(kScopeAll, 0, 0, 0);
        for (std::size_t r = 0; r < m_heights.size(); ++r) SetRowHeight(static_cast<int>(r), m_heights[r], 0);
        for (int row : m_keep) SetKeepWithNext(0, row, row, 1);
        RecalcLayout();
    }
    int fills = 0;

private:
    std::vector<float> m_heights;
    // Zero-based rows, each of which is to stay on the page of the row after it.
    std::vector<int> m_keep;
};

class Recorder : public CLayoutReporter {
public:
    void SetStatusText(const CString& text) override { status.emplace_back(text); }
    bool IsUnattended() override { return unattended; }
    // The calls are noted in order in one list, so a test can check what came first and last.
    void OpenProgress(bool contents) override { progress.push_back(contents ? "open contents" : "open"); }
    void ShowProgress(const CString& text) override { progress.emplace_back(text); }
    void CloseProgress() override { progress.push_back("close"); }
    void ShowMessage(const CString& text) override { messages.emplace_back(text); }
    void SetSuppressPagebreakState(bool) override {}
    // This number comes back in the progress text, as in "Section 4, page 2".
    int GetDisplayedSection() override { return 4; }
    bool unattended = false;
    std::vector<std::string> status, progress, messages;
};

class PaginationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object has to exist before the first device context or bitmap is made.
        win32::ensureGuiApplication();
        SetLayoutReporter(&recorder);
        // The mapping is global, so it is set anew for each test and nothing left by an earlier
        // one can shift the results.
        GetReportDeviceMapping() = CReportDeviceMapping{25.4f, 25.4f, 0, 0};
        dc = CreateCompatibleDC(nullptr);
    }
    void TearDown() override {
        // The reporter is a member of this fixture and dies with it, so the global pointer to it
        // must be cleared first.
        SetLayoutReporter(nullptr);
        // Tests point this at a setting on their own stack, which is already gone here; the next
        // test must not find it.
        g_pStoredSetting = nullptr;
        DeleteDC(dc);
    }
    // Width and origin are the same in all tests that come through here, and the height decides
    // where pages break. The result is the number of pages, or -1 when none can be made.
    int paginate(CTableContainer& container, float bodyHeight, CContentsRequest* request = nullptr) {
        container.SetBodyWidth(180.0f);
        container.SetBodyHeight(bodyHeight);
        container.SetBodyOrigin(15.0f, 20.0f);
        return container.Paginate(dc, nullptr, request);
    }
    static std::vector<std::vector<float>> records(const CTableContainer& container) {
        std::vector<std::vector<float>> all;
        for (int i = 0; i < container.GetPlacementCount(); ++i) {
            const CPlacement& p = container.GetPlacement(i);
            // As plain numbers, whole lists can be compared at once. The order is first row, last
            // row, page, table and top. Pages and tables count from 0, and top is measured from
            // the top of the body, without its origin of 20.
            all.push_back({float(p.firstRow), float(p.lastRow), float(p.page), float(p.table), p.top});
        }
        return all;
    }
    Recorder recorder;
    HDC dc = nullptr;
};

TEST_F(PaginationTest, RowsBreakIntoPagesByTheirGroups) {
    struct Case {
        const char* what;
        std::vector<float> heights;
        std::vector<int> keep;
        float body;
        int pages;
        std::vector<std::vector<float>> records;
    };
    // In the first case rows 0 and 1 end at 40 and row 2 would end at 60, past 50. In the second,
    // rows 1 and 2 move as one, so row 1 leaves page 0 although it would fit. The eleven rows need
    // 66 of 100 and stay together, and the mark on the last row, which has no next, does no harm.
    // The row of 60 fits nowhere: it goes to page 1, and page 0 stays without a record but is
    // counted.
    const std::vector<Case> cases = {
        {"three rows of 20 in 50", {20, 20, 20}, {}, 50, 2, {{0, 1, 0, 0, 0}, {2, 2, 1, 0, 0}}},
        {"row 1 kept with row 2", {20, 20, 20}, {1}, 50, 2, {{0, 0, 0, 0, 0}, {1, 2, 1, 0, 0}}},
        {"eleven rows all kept", std::vector<float>(11, 6), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 100, 1,
         {{0, 10, 0, 0, 0}}},
        {"a first row taller than the body", {60}, {}, 50, 2, {{0, 0, 1, 0, 0}}},
    };
    for (const Case& c : cases) {
        // The container works with the address of this table, so the table is declared first and
        // outlives it.
        FixedTable table(c.heights, c.keep);
        CTableContainer container;
        container.AddTable(&table);
        EXPECT_EQ(paginate(container, c.body), c.pages) << c.what;
        EXPECT_EQ(records(container), c.records) << c.what;
        EXPECT_FALSE(table.HasGrid()) << c.what;  // released after pagination
    }
}

TEST_F(PaginationTest, ABodyBelowZeroStopsWithAMessage) {
    FixedTable table({10});
    CTableContainer container;
    container.AddTable(&table);
    EXPECT_EQ(paginate(container, -5), -1);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0],
              "Can not create pages because project contents can not be placed at required paper sheet. Select "
              "larger paper sheet.");
    // The status line is brought back to its resting text even though pagination stopped early.
    EXPECT_EQ(recorder.status.back(), "Report ready.");
}

TEST_F(PaginationTest, PageBreaksAfterATableFollowTheSetting) {
    CStoredSetting settings;
    g_pStoredSetting = &settings;
    // Without suppression the second table opens page 1 at top 0. With it the break is ignored,
    // and the table follows on page 0 at 10, right below the first one's single row of 10.
    for (const auto& [suppress, secondPage] : {std::pair{false, 1}, std::pair{true, 0}}) {
        settings.SetSupressPagebreak(suppress);
        FixedTable first({10}), second({10});
        first.SetPageBreakAfter(1);
        CTableContainer container;
        container.AddTable(&first);
        container.AddTable(&second);
        paginate(container, 100);
        ASSERT_EQ(container.GetPlacementCount(), 2);
        EXPECT_EQ(container.GetPlacement(1).page, secondPage) << suppress;
        EXPECT_EQ(container.GetPlacement(1).top, suppress ? 10.0f : 0.0f);
    }
}

TEST_F(PaginationTest, EmptyTablesAreLeftOutOnlyWhenHidden) {
    CStoredSetting settings;
    g_pStoredSetting = &settings;
    for (const bool hide : {true, false}) {
        settings.SetHideEmptyTables(hide);
        struct EmptyTable : FixedTable {
            EmptyTable() : FixedTable({10}) {}
            void FillFromProject(CProject* project) override {
                FixedTable::FillFromProject(project);
                // The flag is set after the normal filling, so this table has a row of 10 and
                // still counts as empty: the engine goes by the flag, not by the number of rows.
                m_bEmpty = 1;
            }
        } empty;
        FixedTable full({10});
        CTableContainer container;
        container.AddTable(&empty);
        container.AddTable(&full);
        paginate(container, 100);
        EXPECT_EQ(container.GetPlacementCount(), hide ? 1 : 2) << hide;
        // The record names the table by its position in the container. With the empty one hidden,
        // the full table is still number 1.
        EXPECT_EQ(container.GetPlacement(0).table, hide ? 1 : 0) << hide;
    }
}

TEST_F(PaginationTest, TablesArePlacedByAlignmentAndWidthPercent) {
    FixedTable table({10});
    CTableContainer container;
    container.AddTable(&table);
    container.SetBodyWidth(180.0f);
    container.SetBodyOrigin(15.0f, 20.0f);
    struct Case {
        int alignment, percent, full;
        float x, width;
    };
    // The body is 180 wide and starts at 15. Alignment 1 centres: 80 percent is 144, and half of
    // the remaining 36 moves the table in by 18. Alignment 2 puts it at the right, 180 - 90 = 90
    // in. The unknown value 7 behaves like 0, left. Full page width overrides both percent and
    // alignment.
    for (const Case& c : {Case{1, 80, 0, 15 + 18, 144}, Case{2, 50, 0, 15 + 90, 90}, Case{0, 50, 0, 15, 90},
                          Case{7, 50, 0, 15, 90}, Case{2, 50, 1, 15, 180}}) {
        // Filling again sets the two columns back to 50, so a case does not start from widths the
        // previous one has scaled.
        table.FillFromProject(nullptr);
        table.SetAlignment(c.alignment).SetWidthPercent(c.percent).SetFullPageWidth(c.full);
        container.PlaceTable(0);
        EXPECT_FLOAT_EQ(table.GetOriginX(), c.x) << c.alignment << " " << c.percent;
        EXPECT_FLOAT_EQ(table.GetOriginY(), 20.0f);
        EXPECT_NEAR(table.GetTableWidth(), c.width, 0.001f);
    }
    EXPECT_EQ(table.GetAlignment(), 0);  // full page width sets left for good
}

TEST_F(PaginationTest, ContentsEntriesForTitledTablesBelowLevelTwo) {
    FixedTable first({30}), second({30}), deep({10}), perPage({10});
    first.m_strTitle = "First";
    second.m_strTitle = "Second";
    deep.m_nContentsLevel = 2;
    perPage.m_nTableKind = 255;
    cont_desc collector;
    // The first number after the collector is the section key handed on to the entries. The next
    // two are added to the page of the table: page 0 is listed as 0 + 10 + 1 = 11.
    CContentsRequest request{&collector, 7, 10, 1, "Section"};
    CTableContainer container;
    for (CRpTable* table : {static_cast<CRpTable*>(&first), static_cast<CRpTable*>(&second),
                            static_cast<CRpTable*>(&deep), static_cast<CRpTable*>(&perPage)})
        container.AddTable(table);
    recorder.unattended = true;
    // The second table would end at 60, past 50, so it opens page 1. The two small tables behind
    // it do not cause a third page.
    EXPECT_EQ(paginate(container, 50, &request), 2);
    // Neither the table at contents level 2 nor the one of kind 255 leaves an entry; neither was
    // given a title here.
    ASSERT_EQ(collector.m_entries.size(), 2u);
    EXPECT_EQ(collector.m_entries[0]->m_strTitle, "First");
    EXPECT_EQ(collector.m_entries[0]->m_nPage, 0 + 10 + 1);
    EXPECT_EQ(collector.m_entries[1]->m_nPage, 1 + 10 + 1);
    EXPECT_EQ(collector.m_entries[1]->m_nSectionKey, 7);
    EXPECT_EQ(collector.m_entries[1]->m_strSectionCaption, "Section");
    EXPECT_EQ(second.GetFirstPage(), 1);
    EXPECT_EQ(recorder.progress.front(), "open contents");
    EXPECT_NE(std::find(recorder.progress.begin(), recorder.progress.end(), "Section 4, page 2"), recorder.progress.end());
    EXPECT_EQ(recorder.progress.back(), "close");
    EXPECT_NE(std::find(recorder.status.begin(), recorder.status.end(), "Repaginating report page 2"), recorder.status.end());
}

// The second table's first rows are kept together and do not fit below the
// first table: the table begins on the next page, and so does its entry.
TEST_F(PaginationTest, AContentsEntryFollowsItsTableToTheNextPage) {
    // Row 0 alone would fit, as 30 + 10 = 40, but it is tied to row 1 and together they would end
    // at 55, past 50.
    FixedTable first({30}), second({10, 15}, {0});
    first.m_strTitle = "First";
    second.m_strTitle = "Second";
    cont_desc collector;
    CContentsRequest request{&collector, 3, 4, 0, "Section"};
    CTableContainer container;
    container.AddTable(&first);
    container.AddTable(&second);
    EXPECT_EQ(paginate(container, 50, &request), 2);
    ASSERT_EQ(collector.m_entries.size(), 2u);
    EXPECT_EQ(collector.m_entries[0]->m_nPage, 0 + 4);
    // The entry must carry the page where the table really begins, 1 + 4 = 5, not the one where
    // the engine first tried it.
    EXPECT_EQ(collector.m_entries[1]->m_nPage, 1 + 4);
    EXPECT_EQ(second.GetFirstPage(), 1);
    EXPECT_EQ(records(container), (std::vector<std::vector<float>>{{0, 0, 0, 0, 0}, {0, 1, 1, 1, 0}}));
}

TEST_F(PaginationTest, ATableSpanningPagesIsFilledOnceWhileItsPagesAreDrawn) {
    FixedTable spanning({20, 20, 20, 20, 20, 20}), after({20, 20, 20, 20});
    CTableContainer container;
    container.AddTable(&spanning);
    container.AddTable(&after);
    // Two rows of 20 fit in 50, so the first table takes three pages. Its last page is used up to
    // 40, too far for another row, so the second table starts a page of its own and takes two.
    ASSERT_EQ(paginate(container, 50), 5);
    // Pagination fills the tables too, so the counters are set back to count just the fillings
    // caused by drawing.
    spanning.fills = after.fills = 0;
    const HDC screen = CreateCompatibleDC(nullptr);
    // DrawPage counts pages from 1, unlike the records, so these three are the pages of the first
    // table. Its grid has to survive from one page to the next, or it would be filled three times.
    for (int page = 1; page <= 3; ++page) {
        container.DrawPage(screen, page, nullptr);
        EXPECT_TRUE(spanning.HasGrid()) << page;
    }
    EXPECT_EQ(spanning.fills, 1);
    // The first table has no rows on page 5, so drawing that page lets its grid go and fills the
    // second table instead.
    container.DrawPage(screen, 5, nullptr);
    EXPECT_FALSE(spanning.HasGrid());
    EXPECT_EQ(after.fills, 1);
    // The last table drawn keeps its grid until it is released here, which also empties the list
    // of filled tables.
    container.ReleaseTables();
    EXPECT_FALSE(after.HasGrid());
    EXPECT_EQ(container.GetFilledTables().GetSize(), 0u);
    DeleteDC(screen);
}

}  // namespace
