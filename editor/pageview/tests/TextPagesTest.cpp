// Pages of a character panel in the image: plane coding and trimming, the
// plain page text, page links, generated names and password limits when
// pages come and go, and the keyboard translation of character planes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "StringFolder.h"
#include "model/CellLayerCodec.h"
#include "model/PageLayers.h"
#include "model/ProjectImage.h"
#include "pageview/TextPages.h"
#include "sPASSWORDREC.h"
#include "win32/memory.h"

namespace {

model::EditCell Blank() { return {CELL_ORDINARY, ' ', 0, 0, 0, 0, 0}; }

std::vector<BYTE> CodeBytes(VADDR layer) {
    auto block = win32::resolve(layer);
    return {block.begin(), block.end()};
}

class TextPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = model::AllocProjectImage();
        project = static_cast<sPROJECT*>(GlobalLock(image));
        panel.columns = 4;
        panel.rows = 2;
        panel.pageRows = 3;
    }
    void TearDown() override {
        GlobalUnlock(image);
        model::ReleaseProjectImage(image);
    }
    // n pages linked in order and named "Page 1" ... "Page n".
    void Pages(int n) {
        ASSERT_TRUE(model::AllocPageRecords(*project, static_cast<WORD>(n)));
        for (int i = 0; i < n; ++i) {
            SetPageLinks(*project, i, static_cast<WORD>(i + 1 < n ? i + 1 : i), static_cast<WORD>(i > 0 ? i - 1 : 0));
            Name(i, "Page " + std::to_string(i + 1));
        }
    }
    void Name(int index, const std::string& name) {
        sPAGEREC* record = model::GetPageRecord(*project, index + 1);
        if (record->nameText) RemoveString(record->nameText, project, nullptr, 0, TRUE);
        record->nameText = CheckStringIn(name.c_str(), project);
    }
    std::string NameOf(int index) {
        char text[64] = "";
        RemoveString(model::GetPageRecord(*project, index + 1)->nameText, project, text, sizeof text, FALSE);
        return text;
    }
    std::vector<model::EditCell> Grid(char fill = ' ') {
        std::vector<model::EditCell> cells(static_cast<std::size_t>(panel.PageCells()), Blank());
        for (auto& cell : cells) cell.character = static_cast<BYTE>(fill);
        return cells;
    }

    HGLOBAL image = 0;
    sPROJECT* project = nullptr;
    TextPanelShape panel;
};

TEST(CellPlaneCodingTest, CodesBlanksLoneMarkersAndAlternatingMarkers) {
    std::vector<model::EditCell> blanks(300, Blank());
    const VADDR coded = model::EncodeRleCells(blanks, model::CellByte::Character);
    EXPECT_EQ(CodeBytes(coded).size() >= 10u, true);
    const auto bytes = CodeBytes(coded);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 10),
              (std::vector<BYTE>{0x06, 0, 0, 0, 0xFF, 0xFE, 0x20, 0xFF, 0x2E, 0x20}));
    model::FreeLayer(coded);

    EXPECT_EQ(model::EncodeRleValues(std::vector<BYTE>{0xFF}), (std::vector<BYTE>{0xFF, 0x01, 0xFF}));
    EXPECT_EQ(model::EncodeRleValues(std::vector<BYTE>{7, 7, 8}), (std::vector<BYTE>{7, 7, 8}));

    // Every 0xFF costs three bytes: the worst case must fit and come back.
    std::vector<model::EditCell> alternating(501, Blank());
    for (std::size_t i = 0; i < alternating.size(); ++i) alternating[i].character = i % 2 ? 0x00 : 0xFF;
    const VADDR worst = model::EncodeRleCells(alternating, model::CellByte::Character);
    ASSERT_NE(worst, 0u);
    std::vector<model::EditCell> back(alternating.size(), Blank());
    EXPECT_EQ(model::DecodeRleCells(worst, back, model::CellByte::Character), alternating.size());
    for (std::size_t i = 0; i < back.size(); ++i) ASSERT_EQ(back[i].character, alternating[i].character) << i;
    model::FreeLayer(worst);
}

TEST_F(TextPagesTest, StoringTrimsOnlyBlankRowsBelowThePanel) {
    Pages(1);
    panel.keepsAttributes = true;
    auto cells = Grid();
    EXPECT_EQ(StorePageCells(*project, panel, cells, 0, 0), 0);
    EXPECT_EQ(model::GetPageRecord(*project, 1)->lastUsedRow, 1);  // panel rows - 1
    EXPECT_NE(VADDR{model::GetPageRecord(*project, 1)->attributeLayer}, 0u);
    WORD stamped = 0;
    std::memcpy(&stamped, reinterpret_cast<BYTE*>(project) + 710, sizeof stamped);
    EXPECT_EQ(stamped, 1);

    cells[2 * 4 + 1].character = 'x';  // a character on the row below the panel
    EXPECT_EQ(StorePageCells(*project, panel, cells, 0, 0), 0);
    EXPECT_EQ(model::GetPageRecord(*project, 1)->lastUsedRow, 2);

    cells[2 * 4 + 1].character = ' ';
    EXPECT_EQ(StorePageCells(*project, panel, cells, 0, 0, 2), 0);  // the field area reaches row 2
    EXPECT_EQ(model::GetPageRecord(*project, 1)->lastUsedRow, 2);

    EXPECT_EQ(StorePageCells(*project, panel, std::span(cells).first(5), 0, 0), 1);  // short grid refused
}

TEST_F(TextPagesTest, PageTextIsDotsWithoutAPlaneAndTheCharactersWithOne) {
    Pages(1);
    EXPECT_EQ(GetPageText(*project, panel, 0, 0), std::string(12, '.'));
    auto cells = Grid('a');
    cells[5].character = 'Z';
    ASSERT_EQ(StorePageCells(*project, panel, cells, 0, 0), 0);
    EXPECT_EQ(GetPageText(*project, panel, 0, 0), "aaaaaZaaaaaa");
}

TEST_F(TextPagesTest, InsertingAPageShiftsTheLinksOfLaterPages) {
    Pages(5);
    ASSERT_TRUE(InsertTextPage(*project, panel, 2));
    ASSERT_EQ(project->pageCount, 6);
    const WORD next[] = {1, 2, 3, 4, 5, 5};
    const WORD previous[] = {0, 0, 1, 2, 3, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(GetNextPageLink(*project, i), next[i]) << i;
        EXPECT_EQ(GetPreviousPageLink(*project, i), previous[i]) << i;
    }
    // Generated names follow the places; the blank page got its planes.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(NameOf(i), "Page " + std::to_string(i + 1));
    EXPECT_NE(VADDR{model::GetPageRecord(*project, 3)->charLayer}, 0u);
    EXPECT_EQ(model::GetPageRecord(*project, 3)->lastUsedRow, 1);

    EXPECT_TRUE(InsertTextPage(*project, panel, 6));  // at the end
    EXPECT_EQ(GetNextPageLink(*project, 5), 6);
    EXPECT_EQ(GetNextPageLink(*project, 6), 6);
    EXPECT_EQ(GetPreviousPageLink(*project, 6), 5);
    EXPECT_FALSE(InsertTextPage(*project, panel, 9));
}

TEST_F(TextPagesTest, DeletingPagesKeepsLinksInsideTheTable) {
    Pages(1);
    EXPECT_FALSE(DeleteTextPage(*project, 0));  // the only page stays

    Pages(4);
    ASSERT_TRUE(DeleteTextPage(*project, 1));
    ASSERT_EQ(project->pageCount, 3);
    EXPECT_EQ(GetNextPageLink(*project, 0), 1);
    EXPECT_EQ(GetPreviousPageLink(*project, 1), 0);
    EXPECT_EQ(GetNextPageLink(*project, 1), 2);
    EXPECT_EQ(GetNextPageLink(*project, 2), 2);
    EXPECT_EQ(NameOf(1), "Page 2");

    ASSERT_TRUE(DeleteTextPage(*project, 2));  // the last page
    EXPECT_EQ(GetNextPageLink(*project, 1), 1);
    EXPECT_FALSE(DeleteTextPage(*project, 5));
}

TEST_F(TextPagesTest, MovedPagesTakeGeneratedNamesOfTheirNewPlace) {
    Pages(8);
    Name(5, "Line 6");
    ASSERT_TRUE(MoveTextPage(*project, 6, 2));  // "Page 7" becomes the third page
    EXPECT_EQ(NameOf(2), "Page 3");
    ASSERT_TRUE(MoveTextPage(*project, 6, 1));  // "Line 6" moves too
    EXPECT_EQ(NameOf(1), "Line 6");
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(GetNextPageLink(*project, i), i < 7 ? i + 1 : 7) << i;
        EXPECT_EQ(GetPreviousPageLink(*project, i), i > 0 ? i - 1 : 0) << i;
    }
    ASSERT_TRUE(MoveTextPage(*project, 0, 20));  // clamped to the last place
    EXPECT_EQ(GetNextPageLink(*project, 7), 7);
    EXPECT_EQ(GetNextPageLink(*project, 6), 7);
}

TEST_F(TextPagesTest, PasswordLevelsKeepNoPageBeyondTheCount) {
    Pages(3);
    project->passwordCount = 2;
    project->passwords = GlobalAlloc(GHND, 2 * sizeof(sPASSWORDREC));
    auto* levels = static_cast<sPASSWORDREC*>(GlobalLock(project->passwords));
    levels[0].toPage = 9;
    levels[1].fromPage = 2;
    levels[1].toPage = 7;
    ClampPasswordPages(*project);
    EXPECT_EQ(levels[0].toPage, 3);
    EXPECT_EQ(levels[1].fromPage, 2);
    EXPECT_EQ(levels[1].toPage, 3);
    GlobalUnlock(project->passwords);
}

TEST_F(TextPagesTest, KeyboardTablesMapLiteralsAndRunValuesOnly) {
    Pages(1);
    auto cells = Grid('a');
    cells[0].character = 'b';
    ASSERT_EQ(StorePageCells(*project, panel, cells, 0, 0), 0);
    KeyboardTables tables;
    tables.forward['a'] = 'A';
    tables.forward[0xFF] = 'X';  // the run marker itself is never mapped
    tables.forward[11] = 'Y';    // nor is a run's count (11 'a')
    TranslatePageKeyboardCodes(1, *project, tables);
    EXPECT_EQ(GetPageText(*project, panel, 0, 0), std::string(12, 'a').replace(0, 1, "b"));  // tables not in use
    tables.flags = kKeyboardTablesInUse;
    TranslatePageKeyboardCodes(1, *project, tables);
    EXPECT_EQ(GetPageText(*project, panel, 0, 0), "b" + std::string(11, 'A'));
    TranslatePageKeyboardCodes(0, *project, tables);  // the reverse table is empty
    EXPECT_EQ(GetPageText(*project, panel, 0, 0), "b" + std::string(11, 'A'));
}

}  // namespace

namespace {

TEST(CellMarksTest, LargeTextsMarkTheirCellsAndLeaveFieldsAlone) {
    std::vector<model::EditCell> grid(4 * 3, Blank());
    grid[1 * 4 + 2].kind = CELL_FIELD;
    grid[1 * 4 + 2].character = '9';
    MarkLargeTextCells(grid, 4, 300, {1, 0, 3, 2}, true);
    EXPECT_EQ(grid[1].character, 300 & 0xFF);
    EXPECT_EQ(grid[1].attribute, 0x80 | 0x40 | 0x01);
    EXPECT_EQ(grid[2].attribute, 0x80 | 0x01);
    EXPECT_EQ(grid[1 * 4 + 1].attribute, 0x80 | 0x40 | 0x01 | (1 << 1));
    EXPECT_EQ(grid[1 * 4 + 2].character, '9');  // the field keeps its cell
    EXPECT_EQ(grid[0].attribute, 0);

    MarkLargeTextCells(grid, 4, 600, {0, 0, 4, 3}, true);  // too high a number: no mark
    EXPECT_EQ(grid[0].attribute, 0);
    MarkLargeTextCells(grid, 4, 300, {0, 0, 4, 3}, false);
    for (const auto& cell : grid)
        if (cell.kind != CELL_FIELD) EXPECT_EQ(cell, Blank());

    std::vector<model::EditCell> tall(1 * 40, Blank());
    MarkLargeTextCells(tall, 1, 5, {0, 0, 1, 40}, true);
    EXPECT_EQ(tall[39].attribute, 0x80 | 0x40 | (31 << 1));
    MarkLargeTextCells(tall, 1, 5, {0, 38, 1, 10}, true);  // cut at the grid's end
}

TEST(CellMarksTest, TouchAreasGetACheckerboard) {
    std::vector<model::EditCell> grid(4 * 2, Blank());
    MarkTouchAreaCells(grid, 4, {0, 0, 2, 2}, true);
    EXPECT_EQ(grid[0].attribute >> 4, 1);
    EXPECT_EQ(grid[1].attribute >> 4, 2);
    EXPECT_EQ(grid[4].attribute >> 4, 3);
    EXPECT_EQ(grid[5].attribute >> 4, 4);
    EXPECT_EQ(grid[2].attribute, 0);
    MarkTouchAreaCells(grid, 4, {0, 0, 2, 2}, false);
    EXPECT_EQ(grid[5].attribute, 0);
}

}  // namespace
