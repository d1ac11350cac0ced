// The print selection built from a template, and the panel page list text
// written and read back.
#include "PrintFixture.h"
#include "reportlayout/ContentItems.h"

namespace {

// Neighbouring pages join into a run even when there are just two, so {1, 2} gives "1-2" while {1,
// 3} gives "1,3". A list of one page is written with a trailing comma, and an empty list gives
// empty text.
TEST(PageListTest, PagesAreWrittenAsRunsAndSinglePages) {
    const struct {
        std::vector<UINT> pages;
        const char* text;
    } cases[] = {
        {{1, 2, 3, 5}, "1-3,5"},
        {{4}, "4,"},
        {{2, 3, 4, 7, 9, 10}, "2-4,7,9-10"},
        {{}, ""},
        {{1, 2}, "1-2"},
        {{1, 3}, "1,3"},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(FormatPageList(c.pages).GetString()), c.text) << c.text;
}

// An accepted list comes back sorted and without duplicates: "3,1-2,2" gives 1, 2, 3. A backward
// run, page 0, a page above the count, a number too large to hold and text without any page are
// refused.
TEST(PageListTest, TypedListsAreReadOrRefusedKeepingThePages) {
    // The count is the last page allowed: "10" is accepted, while "11" and "9-11" are refused as a
    // whole and not cut to fit.
    constexpr int kCount = 10;
    const struct {
        const char* text;
        bool valid;
        std::vector<UINT> pages;
    } cases[] = {
        {"3,1-2,2", true, {1, 2, 3}},
        {"4,", true, {4}},
        {"2-4,7,9-10", true, {2, 3, 4, 7, 9, 10}},
        {"10", true, {10}},
        {"5-3", false, {}},
        {"0", false, {}},
        {"11", false, {}},
        {"9-11", false, {}},
        {"1-2-3", false, {}},
        {"", false, {}},
        {",", false, {}},
        {"-", false, {}},
        {"abc", false, {}},
        {"99999999999999999999", false, {}},
    };
    for (const auto& c : cases) {
        // Page 6 is put in beforehand to tell the outcomes apart. A refused list must leave it
        // there, and an accepted one must replace it rather than add to it.
        std::vector<UINT> pages{6};
        EXPECT_EQ(ParsePageList(c.text, kCount, pages), c.valid) << c.text;
        EXPECT_EQ(pages, c.valid ? c.pages : std::vector<UINT>{6}) << c.text;
    }
}

class PrintSelectionTest : public PrintFixture {};

TEST_F(PrintSelectionTest, TheTableSetsBodyBandGivesTheDataSets) {
    addTable(0);  // alarms
    CTableMirakPageViewItem* preview = addDisplayPreview();
    // With this flag off the expected kinds below go from 222 straight to 224.
    preview->GetDataSets().flags[CTableMirakPageViewItem::kVariables] = 0;
    body().AddItem(new CTextItem());               // no table: skipped
    addTable(17);                                  // obsolete: skipped
    addTable(4);                                   // draft page view
    EXPECT_EQ(BuildPrintSelection(selection, sources("C:\\Reports\\Plant.tpl"), true), kSelectionBuilt);

    // Stops the test here on a wrong count, since the loop below indexes three entries.
    ASSERT_EQ(selection->m_dataSets.size(), 3u);
    const struct {
        int kind, item;
        // The item index is the place on the band, skipped items included, so the third data set
        // has item 4 and not 2.
        const char* name;
    } sets[] = {{200, 0, "Alarms"}, {213, 1, "Panel display preview"}, {204, 4, "Draft Panel Pages View"}};
    for (std::size_t i = 0; i < 3; ++i) {
        const CItemDesc& set = *selection->m_dataSets[i];
        EXPECT_EQ(set.m_nKind, sets[i].kind);
        EXPECT_EQ(set.m_nSectionIndex, 1);
        EXPECT_EQ(set.m_nItemIndex, sets[i].item);
        EXPECT_EQ(std::string(set.m_strName.GetString()), sets[i].name);
        EXPECT_EQ(set.m_pTableItem, body().GetItem(sets[i].item));
        EXPECT_EQ(set.m_bChecked, 1);
    }
    // The display preview's sub data sets in printed order, variables off.
    std::vector<std::pair<int, std::string>> subs;
    for (const auto& sub : selection->m_dataSets[1]->m_subitems) subs.emplace_back(sub->m_nKind, sub->m_strName.GetString());
    EXPECT_EQ(subs, (std::vector<std::pair<int, std::string>>{{213, "Display Preview"},
                                                                {220, "Panel Key Macros"},
                                                                {221, "Pictures"},
                                                                {222, "Graphics Components"},
                                                                {224, "Recipes"}}));
    // The path was given in full; the file name alone is kept.
    EXPECT_EQ(std::string(selection->m_strTemplateName.GetString()), "Plant.tpl");
    ASSERT_EQ(selection->m_panelPageNames.size(), static_cast<std::size_t>(kProjectPages));
    EXPECT_EQ(selection->m_panelPageNames[2], project.GetPageName(2));
    EXPECT_EQ(selection->m_nPanelPageCount, kProjectPages);
    EXPECT_EQ(selection->m_nFirstReportPage, 1);
    EXPECT_EQ(selection->m_nLastReportPage, 1);
}

TEST_F(PrintSelectionTest, OnlyOrdinarySectionsCount) {
    // A table on the cover section's and the closing section's bands is no data set.
    report.GetSection(0)->GetPage(0)->GetElement(0)->AddItem(tableitems::CreateTableItem(0));
    // The closing section is the last but one, so one more section follows it.
    const int closing = report.GetSectionCount() - 2;
    report.GetSection(closing)->GetPage(0)->GetElement(0)->AddItem(tableitems::CreateTableItem(0));
    build();
    EXPECT_TRUE(selection->m_dataSets.empty());
}

TEST_F(PrintSelectionTest, ChosenPanelPagesComeFromThePanelPageList) {
    // Clearing each mark first makes the result independent of the marks the fixture starts with.
    for (auto& entry : pages.m_entries) entry.selected = 0;
    pages.m_entries[1].selected = pages.m_entries[4].selected = 1;
    build();
    // Entries count from 0 and pages from 1, so entries 1 and 4 are pages 2 and 5.
    EXPECT_EQ(selection->m_panelPages, (std::vector<UINT>{2, 5}));
}

TEST_F(PrintSelectionTest, RememberedMarksApplyToThePrintSelectionOnly) {
    addTable(0);
    addDisplayPreview();
    graph.SetPrintSelectionValid(1);
    // Alarms off; the preview on with its second sub data set off.
    graph.GetPrintSelection() = {0, 1, 1, 0, 1, 1, 1, 1};
    build();
    EXPECT_EQ(CheckStatesOf(*selection), (std::vector<BYTE>{0, 1, 1, 0, 1, 1, 1, 1}));

    std::unique_ptr<CPrintSelection> screen;
    // The last argument is false here, so the stored marks are ignored although they are valid,
    // and neither template name nor page names are filled in.
    BuildPrintSelection(screen, sources(), false);
    EXPECT_EQ(CheckStatesOf(*screen), std::vector<BYTE>(8, 1));
    EXPECT_TRUE(screen->m_strTemplateName.IsEmpty());
    EXPECT_TRUE(screen->m_panelPageNames.empty());

    // A list that is not valid is not used; a short one leaves the rest checked.
    graph.SetPrintSelectionValid(0);
    build();
    EXPECT_EQ(CheckStatesOf(*selection), std::vector<BYTE>(8, 1));
    graph.SetPrintSelectionValid(1);
    // One mark for eight entries: the first is unchecked and the other seven keep their default.
    graph.GetPrintSelection() = {0};
    build();
    EXPECT_EQ(CheckStatesOf(*selection), (std::vector<BYTE>{0, 1, 1, 1, 1, 1, 1, 1}));
}

}  // namespace
