// Pages of a character panel in the image: plane coding and trimming, the
// plain page text, page links, generated names and password limits when
// pages come and go, and the keyboard translation of character planes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "StringFolder.h"
#include "model/pages/CellLayerCodec.h"
#include "model/pages/PageLayers.h"
#include "model/chunks/ProjectImage.h"
#include "pageview/views/TextPages.h"
#include "sPASSWORDREC.h"
#include "win32/memory.h"

namespace {

// The cell that an empty page is made of: a space of the ordinary kind with the remaining bytes
// zero. Clearing marks is expected to lead back to exactly this.
model::EditCell Blank() { return {CELL_ORDINARY, ' ', 0, 0, 0, 0, 0}; }

// Returns a copy of the block, so it can still be compared after the plane was coded anew. The
// block may be longer than the code it holds, which is why a test compares just the leading bytes.
std::vector<BYTE> CodeBytes(VADDR layer) {
    auto block = win32::resolve(layer);
    return {block.begin(), block.end()};
}

class TextPagesTest : public ::testing::Test {
protected:
    // The panel shows 4 x 2 cells, but its page has 3 rows, or 12 cells; the extra row lets the
    // tests look at rows below the panel. The image stays locked for the whole test, which keeps
    // the project pointer valid until TearDown unlocks it.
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
        // The old name is taken out of the string folder before the new one goes in, otherwise it
        // would stay there with nothing referring to it. The final TRUE removes the string; NameOf
        // passes FALSE and merely reads it.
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

// A plane begins with the length of its code in four bytes, low byte first, here 6. A run is the
// marker 0xFF, a count and the value, with at most 254 in the runs seen here: 300 spaces become
// 0xFE = 254 and 0x2E = 46.
TEST(CellPlaneCodingTest, CodesBlanksLoneMarkersAndAlternatingMarkers) {
    std::vector<model::EditCell> blanks(300, Blank());
    const VADDR coded = model::EncodeRleCells(blanks, model::CellByte::Character);
    EXPECT_EQ(CodeBytes(coded).size() >= 10u, true);
    const auto bytes = CodeBytes(coded);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 10),
              (std::vector<BYTE>{0x06, 0, 0, 0, 0xFF, 0xFE, 0x20, 0xFF, 0x2E, 0x20}));
    model::FreeLayer(coded);

    // A lone 0xFF has to be written as a run of one, or the decoder would take it for a marker.
    // Two equal values stay as they are, since a run would need three bytes.
    EXPECT_EQ(model::EncodeRleValues(std::vector<BYTE>{0xFF}), (std::vector<BYTE>{0xFF, 0x01, 0xFF}));
    EXPECT_EQ(model::EncodeRleValues(std::vector<BYTE>{7, 7, 8}), (std::vector<BYTE>{7, 7, 8}));

    // Every 0xFF costs three bytes: the worst case must fit and come back.
    std::vector<model::EditCell> alternating(501, Blank());
    // Even places hold 0xFF and odd ones 0x00, so no two neighbours can share a run. 251 markers
    // of three bytes and 250 zeros make 1003 bytes of code for 501 cells.
    for (std::size_t i = 0; i < alternating.size(); ++i) alternating[i].character = i % 2 ? 0x00 : 0xFF;
    const VADDR worst = model::EncodeRleCells(alternating, model::CellByte::Character);
    ASSERT_NE(worst, 0u);
    std::vector<model::EditCell> back(alternating.size(), Blank());
    EXPECT_EQ(model::DecodeRleCells(worst, back, model::CellByte::Character), alternating.size());
    for (std::size_t i = 0; i < back.size(); ++i) ASSERT_EQ(back[i].character, alternating[i].character) << i;
    model::FreeLayer(worst);
}

// Row 2, the one below the panel's two rows, is kept only if something needs it: a character there
// or a field area that reaches it. The panel's own rows are stored even when they are blank, so
// the last used row does not drop below 1.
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
    // The same cells as in the first call would be cut after row 1; the last argument, 2, is what
    // keeps the third row.
    EXPECT_EQ(StorePageCells(*project, panel, cells, 0, 0, 2), 0);  // the field area reaches row 2
    EXPECT_EQ(model::GetPageRecord(*project, 1)->lastUsedRow, 2);

    // Five cells cannot fill a page of 12, and the result 1 tells the caller that the grid was
    // refused.
    EXPECT_EQ(StorePageCells(*project, panel, std::span(cells).first(5), 0, 0), 1);  // short grid refused
}

// The text has one character for each of the 12 cells, row after row with no separator, so cell 5,
// the second column of the second row, is the sixth character.
TEST_F(TextPagesTest, PageTextIsDotsWithoutAPlaneAndTheCharactersWithOne) {
    Pages(1);
    EXPECT_EQ(GetPageText(*project, panel, 0, 0), std::string(12, '.'));
    auto cells = Grid('a');
    cells[5].character = 'Z';
    ASSERT_EQ(StorePageCells(*project, panel, cells, 0, 0), 0);
    EXPECT_EQ(GetPageText(*project, panel, 0, 0), "aaaaaZaaaaaa");
}

// Inserting at index 2 moves the old pages 2 to 4 to 3 to 5, and links that point at them grow by
// one. The page in front still links to 2, which is now the new page, and the last page links to
// itself at its new index 5.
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

    // An index equal to the page count means appending. The former last page, which linked to
    // itself, must now lead on to 6, and the new page becomes the one that links to itself. An
    // index beyond the count, such as 9 with seven pages, is refused.
    EXPECT_TRUE(InsertTextPage(*project, panel, 6));  // at the end
    EXPECT_EQ(GetNextPageLink(*project, 5), 6);
    EXPECT_EQ(GetNextPageLink(*project, 6), 6);
    EXPECT_EQ(GetPreviousPageLink(*project, 6), 5);
    EXPECT_FALSE(InsertTextPage(*project, panel, 9));
}

// After removing index 1 of four pages, links to later pages drop by one and the old Page 3, now
// second, is renamed Page 2. A link must not be left pointing past the end, so when the last page
// goes, the one before it links to itself.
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
    // Links describe the order of the places, so after the moves they are a straight chain again,
    // whichever pages stand there.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(GetNextPageLink(*project, i), i < 7 ? i + 1 : 7) << i;
        EXPECT_EQ(GetPreviousPageLink(*project, i), i > 0 ? i - 1 : 0) << i;
    }
    ASSERT_TRUE(MoveTextPage(*project, 0, 20));  // clamped to the last place
    EXPECT_EQ(GetNextPageLink(*project, 7), 7);
    EXPECT_EQ(GetNextPageLink(*project, 6), 7);
}

// Page limits above the count are lowered to it, 9 and 7 both to 3, while a first page of 2 is
// within range and stays.
TEST_F(TextPagesTest, PasswordLevelsKeepNoPageBeyondTheCount) {
    Pages(3);
    project->passwordCount = 2;
    // GHND fills the block with zeros, so the fields that are not set below start at 0.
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

// The page is coded as a literal b followed by the run 0xFF, 11, a. Translation has to step
// through that code and map the run's value alone: mapping the marker or the count 11 would wreck
// the plane. The entries for 0xFF and 11 are there to catch that. The letter b has no entry and
// stays as it is.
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
    // Filling the tables is not enough; the call above had no effect because this flag was not
    // set.
    tables.flags = kKeyboardTablesInUse;
    TranslatePageKeyboardCodes(1, *project, tables);
    EXPECT_EQ(GetPageText(*project, panel, 0, 0), "b" + std::string(11, 'A'));
    TranslatePageKeyboardCodes(0, *project, tables);  // the reverse table is empty
    EXPECT_EQ(GetPageText(*project, panel, 0, 0), "b" + std::string(11, 'A'));
}

}  // namespace

namespace {

// The mark puts the low eight bits of the object number in the character and the rest in the
// attribute: 0x80 for a marked cell, 0x40 for the text's first column, the row within the text
// from bit 1 on, and the number's ninth bit in bit 0. For 300 the character is 44 and bit 0 is
// set, so the first cell of the second row holds 0x80 + 0x40 + 0x02 + 0x01 = 0xC3.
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

    // Nine bits hold numbers up to 511, so 600 cannot be stored and the cells stay unmarked.
    MarkLargeTextCells(grid, 4, 600, {0, 0, 4, 3}, true);  // too high a number: no mark
    EXPECT_EQ(grid[0].attribute, 0);
    // Removing covers the whole grid here and brings marked cells back to blanks, again without
    // touching the field's cell.
    MarkLargeTextCells(grid, 4, 300, {0, 0, 4, 3}, false);
    for (const auto& cell : grid)
        if (cell.kind != CELL_FIELD) EXPECT_EQ(cell, Blank());

    std::vector<model::EditCell> tall(1 * 40, Blank());
    MarkLargeTextCells(tall, 1, 5, {0, 0, 1, 40}, true);
    // The row within the text has five bits, so row 39 is held at 31. A larger value would run
    // into the 0x40 bit of the first column.
    EXPECT_EQ(tall[39].attribute, 0x80 | 0x40 | (31 << 1));
    // Rows 38 to 47 are asked for but the grid ends at 39; the marking must not write beyond the
    // vector.
    MarkLargeTextCells(tall, 1, 5, {0, 38, 1, 10}, true);  // cut at the grid's end
}

// The upper four bits of the attribute take 1 and 2 on even rows and 3 and 4 on odd ones, with the
// higher of each pair in the odd columns. Neighbouring cells therefore differ both ways, and 0 is
// left for cells without an area.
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

#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/pages/SpecialPages.h"
#include "model/text/StaticText.h"
#include "model/touch/PushTouchCellData.h"
#include "tagFIELDREC.h"

namespace {

// One page of a 4 x 3 character panel with attribute planes, holding the
// objects a test adds; the planes are stored from a grid and read back.
class PageMarksTest : public TextPagesTest {
protected:
    // The image must exist before the page is made, and the panel's shape is changed before
    // anything is stored. The page object gets number 1 so that it belongs to the single page
    // record.
    void SetUp() override {
        TextPagesTest::SetUp();
        panel.rows = panel.pageRows = 3;
        panel.keepsAttributes = true;
        Pages(1);
        pages.push_back(new CPageData(1));
    }
    void TearDown() override {
        // The page objects go first, while the image they describe is still there.
        pages.DeleteAllPages();
        TextPagesTest::TearDown();
    }
    void Store(const std::vector<model::EditCell>& cells) { ASSERT_EQ(StorePageCells(*project, panel, cells, 0, 0), 0); }
    // Rebuilds full cells from the two stored planes, starting from blanks, so a cell that a
    // trimmed plane leaves out reads as empty.
    std::vector<model::EditCell> Read() {
        auto cells = Grid();
        model::DecodeRleCells(model::GetPageRecord(*project, 1)->charLayer, cells, model::CellByte::Character);
        model::DecodeRleCells(model::GetPageRecord(*project, 1)->attributeLayer, cells, model::CellByte::Attribute);
        return cells;
    }
    // The page's list takes the raw pointer and deletes the object with the page or on DeleteAll,
    // so a test must not delete it. The box gives width and height in cells, which are turned into
    // right and bottom before the change to pixels.
    template <typename Object>
    Object* Place(Object* object, CellBox box, model::PageList list) {
        object->SetRectExact(model::CellRectToPixels({box.column, box.row, box.column + box.width, box.row + box.height}));
        pages[0]->GetList(list).push_back(object);
        return object;
    }
    CStaticText* LargeText(DWORD number, CellBox box, BYTE grid = CELL_LARGE_BLOCK) {
        auto* text = Place(new CStaticText("AB"), box, model::PageList::StaticTexts);
        text->GetRecord()->objectNumber = number;
        text->GetRecord()->gridCode = grid;
        return text;
    }
    // Gives the page record a single field: a second call puts its own in place of the earlier
    // one, since the count is set to 1 and not raised. The size bits go into byte 7 of the record.
    void Field(CellBox box, WORD fieldClass, BYTE sizeBits = 0) {
        tagFIELDREC field{};
        reinterpret_cast<BYTE*>(&field)[7] = sizeBits;
        field.column = static_cast<BYTE>(box.column);
        field.row = static_cast<BYTE>(box.row);
        field.width = static_cast<BYTE>(box.width);
        field.height = static_cast<BYTE>(box.height);
        field.fieldClass = fieldClass;
        sPAGEREC* record = model::GetPageRecord(*project, 1);
        const VADDR block = win32::heapAlloc(sizeof field);
        std::memcpy(win32::resolve(block).data(), &field, sizeof field);
        record->fields = block;
        record->fieldCount = 1;
    }

    CPageVector pages;
};

// The expected attributes follow from the place within the text, not on the page. In the second
// case the box starts at row 1, so cell 9 on row 2 is the text's second row and gets 1 << 1.
// Numbers from 512 on and texts of the ordinary grid kind leave the plane untouched.
TEST_F(PageMarksTest, LargeTextsMarkTheirCellsWithTheObjectNumber) {
    struct Case {
        const char* what;
        DWORD number;
        CellBox box;
        BYTE grid;
        int cell;           // a cell of the object
        BYTE character;     // what it holds after marking
        BYTE attribute;
    };
    const Case cases[] = {
        {"first column at column 0", 7, {0, 0, 2, 2}, CELL_LARGE_BLOCK, 0, 7, 0x80 | 0x40},
        {"second row further right", 7, {1, 1, 2, 2}, CELL_LARGE_FULL, 2 * 4 + 1, 7, 0x80 | 0x40 | (1 << 1)},
        {"second column", 7, {1, 0, 2, 1}, CELL_LARGE_BLOCK, 2, 7, 0x80},
        {"number 256 and more", 300, {0, 0, 2, 1}, CELL_LARGE_BLOCK, 0, 300 & 0xFF, 0x80 | 0x40 | 0x01},
        {"number 512 and more: no mark", 512, {0, 0, 2, 1}, CELL_LARGE_BLOCK, 0, ' ', 0},
        {"ordinary text: no mark", 7, {0, 0, 2, 1}, CELL_ORDINARY, 0, ' ', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The page is shared by the cases, so the text of the case before and its marks have to go
        // first.
        pages[0]->GetList(model::PageList::StaticTexts).DeleteAll();
        Store(Grid());
        LargeText(c.number, c.box, c.grid);
        RebuildPageMarks(true, *project, panel, pages, nullptr);
        auto cells = Read();
        EXPECT_EQ(cells[c.cell].character, c.character);
        EXPECT_EQ(cells[c.cell].attribute, c.attribute);
        EXPECT_EQ(cells[11].attribute, 0);  // the bottom right cell is no object's

        // Taking the marks away restores both planes: the attribute is 0 again and the object
        // number in the character gives way to a space.
        RebuildPageMarks(false, *project, panel, pages, nullptr);
        for (const auto& cell : Read()) EXPECT_EQ(cell.attribute, 0);
        EXPECT_EQ(Read()[c.cell].character, ' ');
    }
}

// The text covers columns 0 to 2 of rows 0 and 1, cells 0 to 2 and 4 to 6. The x in cell 2 keeps
// its cell, and the data field keeps cells 5 and 6, so what remains to be marked is cells 0, 1 and
// 4.
TEST_F(PageMarksTest, FieldCellsAndOtherCharactersStayOutOfALargeText) {
    auto grid = Grid();
    grid[2].character = 'x';  // a character of the page inside the text's second column
    Store(grid);
    Field({1, 1, 2, 1}, 2);   // a data field over the second row of the text
    LargeText(9, {0, 0, 3, 2});
    RebuildPageMarks(true, *project, panel, pages, nullptr);
    auto cells = Read();
    EXPECT_EQ(cells[1].attribute, 0x80);
    EXPECT_EQ(cells[2].character, 'x');
    EXPECT_EQ(cells[2].attribute, 0);
    EXPECT_EQ(cells[4].attribute, 0x80 | 0x40 | (1 << 1));  // column 0 is always the text's
    EXPECT_EQ(cells[5].attribute, 0);                       // the field's cells
    EXPECT_EQ(cells[6].attribute, 0);

    // Same place, but of class 3: this kind does not claim its cells, so cell 5 now gets the mark
    // of the text's second row.
    Field({1, 1, 2, 1}, 3);  // an attribute field does not hold its cells
    RebuildPageMarks(true, *project, panel, pages, nullptr);
    EXPECT_EQ(Read()[5].attribute, 0x80 | (1 << 1));

    // Cells 1 and 5 still carry marks from the round before. They are cleared first, so a 0 found
    // below cannot be hidden by a leftover.
    RebuildPageMarks(false, *project, panel, pages, nullptr);
    // The field is one cell in size, but the 0xC0 bits double it both ways, so it holds cells 1,
    // 2, 5 and 6. Counting just its stored width and height would leave three of them open to
    // marks.
    Field({1, 0, 1, 1}, 2, 0xC0);  // double width and height: columns 1-2 of rows 0-1
    RebuildPageMarks(true, *project, panel, pages, nullptr);
    cells = Read();
    EXPECT_EQ(cells[1].attribute, 0);
    EXPECT_EQ(cells[5].attribute, 0);
    EXPECT_EQ(cells[6].attribute, 0);
    EXPECT_EQ(cells[4].attribute, 0x80 | 0x40 | (1 << 1));
}

// The kind alone does not decide: it must be 192 or more, and the area must not belong to an
// attribute field. Both the limit, 191 against 192, and the field class are tried with the rest
// kept equal.
TEST_F(PageMarksTest, TouchAreasOfHighKindsGetTheCheckerboardOnEvenAndOddRows) {
    struct Case {
        const char* what;
        BYTE areaKind;
        WORD fieldClass;
        int row;
        bool marked;
    };
    const Case cases[] = {
        {"kind 192 on an even row", 192, 2, 0, true},
        {"kind 192 on an odd row", 192, 2, 1, true},
        {"kind 191", 191, 2, 0, false},
        {"kind 192 of an attribute field", 192, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pages[0]->GetList(model::PageList::TouchCells).DeleteAll();
        Store(Grid());
        auto* touch = Place(new CPushTouchCellData, {1, c.row, 2, 1}, model::PageList::TouchCells);
        // The kind and the class sit inside the area's field reference, the class as a word at
        // byte 4 and the kind at byte 7.
        touch->GetRecord()->fieldRef[7] = c.areaKind;
        std::memcpy(touch->GetRecord()->fieldRef + 4, &c.fieldClass, sizeof c.fieldClass);
        RebuildTouchAreaMarks(true, *project, panel, pages, nullptr);
        auto cells = Read();
        const int first = c.row * 4 + 1;
        // The area covers columns 1 and 2. On an even row they get 2 and 1, on an odd row 4 and 3,
        // so the pattern hangs on the page's columns and not on where the area begins.
        const int even = c.row % 2 == 0;
        EXPECT_EQ(cells[first].attribute >> 4, c.marked ? (even ? 2 : 4) : 0);  // column 1: odd
        EXPECT_EQ(cells[first + 1].attribute >> 4, c.marked ? (even ? 1 : 3) : 0);
        EXPECT_EQ(cells[first - 1].attribute, 0);

        RebuildTouchAreaMarks(false, *project, panel, pages, nullptr);
        for (const auto& cell : Read()) EXPECT_EQ(cell.attribute, 0);
    }
}

// Two conditions must hold before a plane is changed: the panel is not a graphic one, and it keeps
// attributes. The last call meets both with the same text and does change the plane, which shows
// that the first two were held back and did not simply lack something to mark.
TEST_F(PageMarksTest, GraphicPanelsAndPanelsWithoutAttributesKeepTheirPlanes) {
    Store(Grid());
    LargeText(7, {0, 0, 2, 2});
    const std::vector<BYTE> before = CodeBytes(model::GetPageRecord(*project, 1)->charLayer);
    UpdateTextModeCells(true, *project, true, panel, pages, nullptr);
    EXPECT_EQ(CodeBytes(model::GetPageRecord(*project, 1)->charLayer), before);
    panel.keepsAttributes = false;
    UpdateTextModeCells(true, *project, false, panel, pages, nullptr);
    EXPECT_EQ(CodeBytes(model::GetPageRecord(*project, 1)->charLayer), before);
    panel.keepsAttributes = true;
    UpdateTextModeCells(true, *project, false, panel, pages, nullptr);
    EXPECT_NE(CodeBytes(model::GetPageRecord(*project, 1)->charLayer), before);
}

// A special page stores its rows from the first row of its area on: the
// marks land on the page's rows, not the plane's.
TEST_F(PageMarksTest, SpecialPagesAreMarkedOverTheirStoredRows) {
    const int code = 3;
    sOVLREC* record = model::CreateSpecialPage(*project, code);
    ASSERT_NE(record, nullptr);
    // The area starts at page row 1, so page row 2 is row 2 - 1 = 1 of the plane. Taking the page
    // row as it is would place the mark at cell 2 * 4 + 1 = 9, outside the eight stored cells.
    record->firstRow = 1;
    std::vector<model::EditCell> rows(2 * 4, Blank());  // page rows 1 and 2
    record->charLayer = model::EncodeRleCells(rows, model::CellByte::Character);
    record->attributeLayer = model::EncodeRleCells(rows, model::CellByte::Attribute);
    CSpecialPageVector specials;
    auto* special = new CSpecialPageData(model::CommandFromSpecialPageCode(code));
    specials.push_back(special);
    auto* text = new CStaticText("AB");
    text->SetRectExact(model::CellRectToPixels({1, 2, 3, 3}));
    text->GetRecord()->objectNumber = 5;
    text->GetRecord()->gridCode = CELL_LARGE_BLOCK;
    // The list now owns the text, and DeleteAllPages at the end frees it together with the special
    // page.
    special->GetList(model::PageList::StaticTexts).push_back(text);

    RebuildPageMarks(true, *project, panel, pages, &specials);
    std::vector<model::EditCell> back(rows.size(), Blank());
    // The layer is read from the record again, since marking may store a newly coded block. The
    // count of 8 shows that the plane kept its two rows.
    EXPECT_EQ(model::DecodeRleCells(record->charLayer, back, model::CellByte::Character), rows.size());
    model::DecodeRleCells(record->attributeLayer, back, model::CellByte::Attribute);
    EXPECT_EQ(back[1 * 4 + 1].character, 5);  // page row 2 is the plane's second row
    EXPECT_EQ(back[1 * 4 + 1].attribute, 0x80 | 0x40);
    // Page row 1 lies above the text and has to stay clear; a mark here would mean that the rows
    // were shifted too far.
    EXPECT_EQ(back[1].attribute, 0);
    specials.DeleteAllPages();
}

}  // namespace
