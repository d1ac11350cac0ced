// The cells of a special page stored from its first to its last used row.
#include <gtest/gtest.h>

#include <vector>

#include "model/pages/CellLayerCodec.h"
#include "model/chunks/ProjectImage.h"
#include "shell/document/SpecialPageCells.h"
#include "shell/document/SpecialPageTable.h"
#include "win32/memory.h"

namespace {

// Stores a grid of cells as a special page of a project image, then checks the rows and planes of
// the resulting record. Each test gets a fresh locked image and a blank grid of 4 columns by 8
// rows, so row r, column c is cells[r * 4 + c]. Characters decodes a stored plane back for
// comparison.
class SpecialPageCellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = model::AllocProjectImage();
        project = static_cast<sPROJECT*>(GlobalLock(image));
        panel.columns = 4;
        panel.rows = 8;
        panel.pageRows = 8;
        cells.assign(32, model::EditCell{CELL_ORDINARY, ' ', 0, 0, 0, 0, 0});
    }
    void TearDown() override {
        GlobalUnlock(image);
        model::ReleaseProjectImage(image);
    }
    std::vector<BYTE> Characters(VADDR layer) {
        std::vector<model::EditCell> back(32, model::EditCell{});
        const std::size_t n = model::DecodeRleCells(layer, back, model::CellByte::Character);
        std::vector<BYTE> out;
        for (std::size_t i = 0; i < n; ++i) out.push_back(back[i].character);
        return out;
    }
    HGLOBAL image = 0;
    sPROJECT* project = nullptr;
    TextPanelShape panel;
    std::vector<model::EditCell> cells;
};

TEST_F(SpecialPageCellsTest, OnlyTheUsedRowsOfTheAreaAreCoded) {
    cells[3 * 4 + 1].character = 'a';
    cells[5 * 4 + 0].character = 'b';
    ASSERT_EQ(StoreSpecialPageCells(*project, panel, cells, 8, 0), 0);  // the alarm page
    const sOVLREC* record = GetSpecialPage(*project, 8);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(DWORD{record->firstRow}, 3u);
    EXPECT_EQ(DWORD{record->lastRow}, 5u);
    // Rows 3 to 5 give 3 * 4 = 12 characters counted from the start of row 3: 'a' at row 3, column
    // 1 is index 1, and 'b' at row 5, column 0 is index 8.
    EXPECT_EQ(Characters(record->charLayer), (std::vector<BYTE>{' ', 'a', ' ', ' ', ' ', ' ', ' ', ' ', 'b', ' ', ' ', ' '}));
    EXPECT_NE(VADDR{record->attributeLayer}, 0u);
}

TEST_F(SpecialPageCellsTest, ABlankPageLosesItsPlanesUnlessSomethingKeepsIt) {
    cells[4].character = 'x';  // row 1 is reserved on the command menu
    ASSERT_EQ(StoreSpecialPageCells(*project, panel, cells, 2, 0), 0);
    EXPECT_EQ(GetSpecialPage(*project, 2), nullptr);

    // A record with a plane is made by hand, so the blank store below has something to clear: the
    // plane goes, the record stays.
    CreateSpecialPage(*project, 2)->charLayer = model::EncodeRleCells(cells, model::CellByte::Character);
    ASSERT_EQ(StoreSpecialPageCells(*project, panel, cells, 2, 0), 0);
    EXPECT_EQ(VADDR{GetSpecialPage(*project, 2)->charLayer}, 0u);

    // With the flag set, even a blank page keeps its planes, reduced to its first unreserved row,
    // 2.
    ASSERT_EQ(StoreSpecialPageCells(*project, panel, cells, 2, 0, {-1, -1, true}), 0);
    EXPECT_NE(VADDR{GetSpecialPage(*project, 2)->charLayer}, 0u);
    EXPECT_EQ(DWORD{GetSpecialPage(*project, 2)->firstRow}, 2u);
    EXPECT_EQ(DWORD{GetSpecialPage(*project, 2)->lastRow}, 2u);

    // Five cells cannot fill the 4 by 8 grid, and code 10 has no record in the table; both return
    // 1.
    EXPECT_EQ(StoreSpecialPageCells(*project, panel, std::span(cells).first(5), 2, 0), 1);
    EXPECT_EQ(StoreSpecialPageCells(*project, panel, cells, 10, 0), 1);
}

TEST_F(SpecialPageCellsTest, TheFieldAreaWidensTheStoredRows) {
    cells[4 * 4].character = 'z';
    // The text alone would span row 4; the area stretches that to rows 2 to 6.
    ASSERT_EQ(StoreSpecialPageCells(*project, panel, cells, 7, 0, {2, 6, false}), 0);
    EXPECT_EQ(DWORD{GetSpecialPage(*project, 7)->firstRow}, 2u);
    EXPECT_EQ(DWORD{GetSpecialPage(*project, 7)->lastRow}, 6u);
}

}  // namespace
