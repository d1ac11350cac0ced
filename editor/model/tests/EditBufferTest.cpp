/*
 * Checks the run-length code of page layers and the edit buffer that loads, changes, marks and
 * stores a page's cells through it. A layer is a heap block with a four-byte count and packed
 * values, one layer for each byte of a cell, and codec tests free the layers they make.
 * EditBufferTest sets a 40 by 16 colour panel and allocates the shared work buffer before any
 * CEditBuffer loads. StoreLanguage lets go of the cells, so a test has to load again before it
 * reads them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <random>

#include "ModelTestSupport.h"
#include "model/pages/CellLayerCodec.h"
#include "model/project/EditBuffer.h"
#include "model/text/FontData.h"
#include "sBITMAPENTRY.h"
#include "model/pages/PageLayers.h"
#include "model/chunks/ProjectImage.h"
#include "win32/memory.h"

namespace {

using model::CellByte;
using model::EditCell;
using model::LayerKind;

// Takes ints so that character literals and values such as 0xFF can stand in one list without
// casts.
std::vector<BYTE> Bytes(std::initializer_list<int> values) { return std::vector<BYTE>(values.begin(), values.end()); }

// A heap layer block holding the given packed values.
VADDR MakeLayer(const std::vector<BYTE>& values, DWORD count = 0xFFFFFFFF) {
    const VADDR layer = win32::heapAlloc(4 + values.size());
    BYTE* bytes = win32::resolve(layer).data();
    // 0xFFFFFFFF stands for the true size. Another count is written as given, which lets a test
    // claim more values than the block holds.
    const DWORD length = count == 0xFFFFFFFF ? static_cast<DWORD>(values.size()) : count;
    std::memcpy(bytes, &length, 4);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!values.empty()) std::memcpy(bytes + 4, values.data(), values.size());
    return layer;
}

TEST(CellLayerCodec, RunsAreWrittenAsTheirRulesSay) {
    struct Case {
        const char* name;
        std::vector<BYTE> values;
        std::vector<BYTE> packed;
    };
    // A run is 0xFF, a length and the value. The length stops at 0xFE, so 300 cells become 254 +
    // 46 (0x2E). Runs start at three equal cells, since two are shorter when written plainly. The
    // value 0xFF is the exception: even a single one needs a run of length 1, because plain it
    // would read as the start of a run.
    const Case cases[] = {
        {"300 equal cells", std::vector<BYTE>(300, 'v'), Bytes({0xFF, 0xFE, 'v', 0xFF, 0x2E, 'v'})},
        {"a lone 0xFF", Bytes({'a', 0xFF, 'b'}), Bytes({'a', 0xFF, 0x01, 0xFF, 'b'})},
        {"two equal stay plain", Bytes({'a', 'a', 'b'}), Bytes({'a', 'a', 'b'})},
        {"three equal", Bytes({'a', 'a', 'a', 'b'}), Bytes({0xFF, 0x03, 'a', 'b'})},
        {"254 is one run", std::vector<BYTE>(254, 0), Bytes({0xFF, 0xFE, 0})},
        {"255 leaves one plain", std::vector<BYTE>(255, 0), Bytes({0xFF, 0xFE, 0, 0})},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(model::EncodeRleValues(c.values), c.packed) << c.name;
}

TEST(CellLayerCodec, CellsRoundTripThroughALayer) {
    // The fixed seed makes the noise the same in every run.
    std::mt19937 random(7);
    std::vector<EditCell> cells(2000);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Runs and 0xFF values mixed with noise.
        cells[i].character = (i / 37) % 3 == 0 ? static_cast<BYTE>(random()) : static_cast<BYTE>(0xFF - (i / 300));
        // Stretches of 500 equal colours are longer than one run can state, so each has to split
        // into 254 + 246 and join again on decoding.
        cells[i].colour = static_cast<BYTE>(i / 500);
    }
    // Characters and colours go into separate layers, and each is decoded into fresh cells so that
    // one cannot hide a fault in the other.
    for (CellByte which : {CellByte::Character, CellByte::Colour}) {
        const VADDR layer = model::EncodeRleCells(cells, which);
        ASSERT_NE(layer, 0u);
        std::vector<EditCell> back(cells.size());
        EXPECT_EQ(model::DecodeRleCells(layer, back, which), cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const BYTE expected = which == CellByte::Character ? cells[i].character : cells[i].colour;
            const BYTE got = which == CellByte::Character ? back[i].character : back[i].colour;
            ASSERT_EQ(got, expected) << i;
        }
        model::FreeLayer(layer);
    }
}

TEST(CellLayerCodec, ALayerBlockIsItsCountAndItsCodeNothingMore) {
    struct Case {
        const char* name;
        std::vector<BYTE> characters;
        std::size_t codeSize;
    };
    std::vector<BYTE> markers(501);
    // Odd length with 0xFF on the even positions gives 251 markers and 250 zeros. No two
    // neighbours are equal, so each marker costs three bytes and each zero one.
    for (std::size_t i = 0; i < markers.size(); ++i) markers[i] = i % 2 ? 0x00 : 0xFF;
    // The blank grid needs 39 runs: 38 of 254 cells cover 9652 and one more takes the remaining
    // 68, which makes 117 bytes.
    const Case cases[] = {
        {"a blank grid of 9720 cells", std::vector<BYTE>(9720, ' '), 39 * 3},
        {"alternating 0xFF, the worst case", markers, 251 * 3 + 250},
        {"no cells", {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<EditCell> cells(c.characters.size());
        for (std::size_t i = 0; i < cells.size(); ++i) cells[i].character = c.characters[i];
        const VADDR layer = model::EncodeRleCells(cells, CellByte::Character);
        // A grid without cells still gets a block, made of the count alone. A handle of 0 would
        // mean that the page has no such layer.
        ASSERT_NE(layer, 0u) << c.name;
        EXPECT_EQ(win32::resolve(layer).size(), 4 + c.codeSize) << c.name;
        const auto code = model::LayerValues(layer);
        EXPECT_EQ(std::vector<BYTE>(code.begin(), code.end()), model::EncodeRleValues(c.characters)) << c.name;
        model::FreeLayer(layer);
    }
}

TEST(CellLayerCodec, DecodingStaysInsideTheGridAndTheBlock) {
    struct Case {
        const char* name;
        std::vector<BYTE> values;
        DWORD count;
        std::size_t written;
    };
    // The first run names 254 cells for a grid of 10. The second layer claims 5000 values but has
    // two. In the third the length 5 is there but the value is missing, so the run writes nothing
    // and just the 'a' before it counts.
    const Case cases[] = {
        {"a run past the grid stops at its end", Bytes({0xFF, 0xFE, 'x'}), 3, 10},
        {"a count past the block reads what is there", Bytes({'a', 'b'}), 5000, 2},
        {"a run cut by the end is dropped", Bytes({'a', 0xFF, 0x05}), 3, 1},
    };
    for (const Case& c : cases) {
        const VADDR layer = MakeLayer(c.values, c.count);
        std::vector<EditCell> cells(10);
        EXPECT_EQ(model::DecodeRleCells(layer, cells, CellByte::Character), c.written) << c.name;
        model::FreeLayer(layer);
    }
    std::vector<EditCell> cells(4);
    // Neither a handle of 0 nor one that resolves to no block is an error: both decode as a layer
    // without values.
    EXPECT_EQ(model::DecodeRleCells(0, cells, CellByte::Character), 0u);
    EXPECT_EQ(model::DecodeRleCells(0x12345678, cells, CellByte::Character), 0u);
}

TEST(CellLayerCodec, QuarterCodesMakeDoubleSizeCells) {
    // The high half of an attribute byte holds the quarter code of a double-size character and the
    // low half the attribute itself. 0x10 is quarter 1 without attributes and 0x41 is quarter 4
    // with attribute 1. The kind follows from the quarter code, so it needs no layer of its own.
    const VADDR layer = MakeLayer(Bytes({0x10, 0x00, 0x41}));
    std::vector<EditCell> cells(3, EditCell{CELL_ORDINARY});
    model::DecodeRleCells(layer, cells, CellByte::Attribute);
    EXPECT_EQ(cells[0].kind, CELL_DOUBLE_SIZE);
    EXPECT_EQ(cells[1].kind, CELL_ORDINARY);
    EXPECT_EQ(cells[2].kind, CELL_DOUBLE_SIZE);
    model::FreeLayer(layer);
}

// Holds the panel, the project image and the shared work buffer for one test. Tests change
// env.panel before they create or load a buffer, because the grid's size and the layers it can
// show come from there.
class EditBufferTest : public ::testing::Test {
protected:
    EditBufferTest() {
        env.panel.columns = 40;
        env.panel.rows = 16;
        env.panel.colour = true;
        env.panel.colourBits = 4;
        model::AllocWorkBuffer();
    }
    ~EditBufferTest() override { model::FreeWorkBuffer(); }

    VADDR Layer(LayerKind kind, int page = 1, int language = 0) {
        // Pages are counted from 1 here and from 0 in the slots. The result is the handle
        // currently stored, 0 if the page has no such layer, so comparing two results shows
        // whether a layer was rewritten.
        return model::PageLayerSlot(image.Project(), kind, page - 1, language).Get();
    }

    ModelEnvironment env;
    TestImage image{env.document};
};

TEST_F(EditBufferTest, APageWithoutLayersLoadsBlank) {
    CEditBuffer buffer(1);
    buffer.LoadLanguage(0);
    ASSERT_TRUE(buffer.IsLoaded());
    const EditCell blank = model::BlankCell();
    EXPECT_EQ(blank.character, ' ');
    EXPECT_EQ(blank.colour, 0x0F);
    std::size_t blanks = 0;
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 40; ++column) blanks += *buffer.CellAt(row, column) == blank;
    // 16 rows of 40 cells. The whole cell is compared, so a stray kind, colour or attribute would
    // lower the count too.
    EXPECT_EQ(blanks, 640u);
    EXPECT_FALSE(buffer.HasText(0));
    // Nothing is stored in this test, so the cells are released by hand.
    buffer.ReleaseCells();
}

TEST_F(EditBufferTest, AWideGridLoadsAllWorkCellsBlank) {
    env.panel.columns = 180;
    env.panel.rows = 54;
    CEditBuffer buffer(1);
    // 180 * 54, the largest grid used in these tests.
    EXPECT_EQ(buffer.CellCount(), 9720);
    buffer.LoadLanguage(0);
    std::size_t blanks = 0;
    for (int row = 0; row < 54; ++row)
        for (int column = 0; column < 180; ++column) blanks += buffer.CellAt(row, column)->character == ' ';
    EXPECT_EQ(blanks, 9720u);
    buffer.ReleaseCells();
}

TEST_F(EditBufferTest, HasTextJudgesRunsByTheirValue) {
    struct Case {
        const char* name;
        LayerKind kind;
        std::vector<BYTE> values;
        bool expected;
    };
    // The run lengths are chosen to look like text: 0x41 is also the letter 'A', so a scan that
    // took length bytes for characters would find text among spaces. For colours any layer value
    // counts, while an attribute layer is ignored because this panel shows no attributes.
    const Case cases[] = {
        {"runs of spaces", LayerKind::Characters, Bytes({0xFF, 0xFE, ' ', 0xFF, 0x10, ' ', ' '}), false},
        {"a run of letters", LayerKind::Characters, Bytes({0xFF, 0x20, 'A'}), true},
        {"a run of spaces counted 0x41", LayerKind::Characters, Bytes({0xFF, 0x41, ' '}), false},
        {"a colour layer of any other value", LayerKind::Colours, Bytes({0xFF, 0x20, 0x0F}), true},
        {"an attribute layer the panel cannot show", LayerKind::Attributes, Bytes({0x01}), false},
    };
    for (const Case& c : cases) {
        // The layer is put straight into the page's slot, and the buffer is asked without being
        // loaded, so the answer comes from the packed values.
        const model::LayerSlot slot = model::PageLayerSlot(image.Project(), c.kind, 0, 0);
        slot.Set(MakeLayer(c.values));
        CEditBuffer buffer(1);
        EXPECT_EQ(buffer.HasText(0) != FALSE, c.expected) << c.name;
        model::FreeLayer(slot.Get());
        // The slot must not keep the handle of a freed block, since the next case may use the same
        // slot and the image outlives the loop.
        slot.Set(0);
    }
}

TEST_F(EditBufferTest, StoredCellsLoadBack) {
    CEditBuffer buffer(2);
    buffer.LoadLanguage(0);
    EditCell cell = model::BlankCell();
    cell.character = 'H';
    // The high half is the background and the low half the foreground, so this is colour 4 behind
    // colour 1.
    cell.colour = 0x41;
    buffer.SetCell(3, 5, cell);
    buffer.SetForeColor(3, 6, 2);
    buffer.StoreLanguage(0);
    EXPECT_FALSE(buffer.IsLoaded());
    EXPECT_NE(Layer(LayerKind::Characters, 2), 0u);
    EXPECT_NE(Layer(LayerKind::Colours, 2), 0u);
    // Storing page 2 must leave the slots of page 1 empty.
    EXPECT_EQ(Layer(LayerKind::Characters, 1), 0u);

    buffer.LoadLanguage(0);
    EXPECT_EQ(buffer.CellAt(3, 5)->character, 'H');
    EXPECT_EQ(buffer.GetBackColor(3, 5), 4);
    EXPECT_EQ(buffer.GetForeColor(3, 6), 2);
    EXPECT_TRUE(buffer.HasText(0));
    // Row 16 and column 40 are the first ones outside the grid. They return null instead of a
    // neighbouring cell.
    EXPECT_EQ(buffer.CellAt(16, 0), nullptr);
    EXPECT_EQ(buffer.CellAt(0, 40), nullptr);
    buffer.ReleaseCells();
}

TEST_F(EditBufferTest, OnlyTheFirstLanguageStoresTheColourLayer) {
    image.AddLanguages(3);
    CEditBuffer buffer(1);
    buffer.LoadLanguage(0);
    buffer.StoreLanguage(0);
    const VADDR colours = Layer(LayerKind::Colours);
    ASSERT_NE(colours, 0u);
    buffer.LoadLanguage(2);
    buffer.StoreLanguage(2);
    // Colours are shared between languages. The unchanged handle shows that storing language 2 did
    // not touch the layer, while the last store, of language 0, replaces it with a new block.
    EXPECT_EQ(Layer(LayerKind::Colours), colours);
    EXPECT_NE(Layer(LayerKind::Characters, 1, 2), 0u);
    // With several languages the characters go into slots of their own and the page record's
    // character layer stays empty. The unary plus makes a plain value of the member, so the macro
    // does not bind a reference to it.
    EXPECT_EQ(+model::GetPageRecord(image.Project(), 1)->charLayer, 0u);
    buffer.LoadLanguage(0);
    buffer.StoreLanguage(0);
    EXPECT_NE(Layer(LayerKind::Colours), colours);
}

TEST_F(EditBufferTest, StoredRowsHoldThoseRowsAlone) {
    CEditBuffer buffer(1);
    buffer.LoadLanguage(0);
    for (int row = 0; row < 16; ++row) buffer.CellAt(row, 0)->character = static_cast<BYTE>('a' + row);
    // Both rows are included, so three rows of 40 cells make 120 values.
    buffer.StoreRows(2, 4, 0);
    // Larger than the 120 expected, so that a layer with surplus rows would be noticed. Cell 80
    // starts the third stored row, which is row 4 with the letter 'e'.
    std::vector<EditCell> cells(200);
    EXPECT_EQ(model::DecodeRleCells(Layer(LayerKind::Characters), cells, CellByte::Character), 120u);
    EXPECT_EQ(cells[0].character, 'c');
    EXPECT_EQ(cells[80].character, 'e');

    // The layer does not say which rows it came from, so the caller has to name the same first row
    // again. Rows outside the stored part come up blank.
    buffer.LoadRows(2, 0);
    EXPECT_EQ(buffer.CellAt(2, 0)->character, 'c');
    EXPECT_EQ(buffer.CellAt(4, 0)->character, 'e');
    EXPECT_EQ(buffer.CellAt(0, 0)->character, ' ');
    buffer.ReleaseCells();
}

TEST_F(EditBufferTest, AdaptingToTheSameSizeStillDropsWhatTheModelCannotShow) {
    env.panel.attributes = true;
    CEditBuffer buffer(1);
    buffer.LoadLanguage(0);
    buffer.CellAt(0, 0)->attribute = 0x01;
    buffer.CellAt(0, 1)->character = 'x';
    buffer.StoreLanguage(0);
    ASSERT_NE(Layer(LayerKind::Attributes), 0u);
    ASSERT_NE(Layer(LayerKind::Colours), 0u);
    const VADDR characters = Layer(LayerKind::Characters);

    // Differs from the current panel in its abilities alone. The layers for colours and attributes
    // go, and the character layer keeps its handle because its content still fits.
    FakePanel plain = env.panel;
    plain.attributes = false;
    plain.colour = false;
    EXPECT_TRUE(buffer.AdaptToPanelModel(plain));
    EXPECT_EQ(Layer(LayerKind::Attributes), 0u);
    EXPECT_EQ(Layer(LayerKind::Colours), 0u);
    EXPECT_EQ(Layer(LayerKind::Characters), characters);
}

TEST_F(EditBufferTest, NarrowingCutsDoubleSizeCharactersAndWideningPads) {
    env.panel.attributes = true;
    CEditBuffer buffer(1);
    buffer.LoadLanguage(0);
    // A double-size character over columns 29 and 30 of rows 0 and 1.
    const BYTE quarters[2][2] = {{0x10, 0x20}, {0x30, 0x40}};
    // Each cell of the character carries its own quarter code, so a cut through the middle leaves
    // quarters that no longer belong to anything.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            EditCell* cell = buffer.CellAt(r, 29 + c);
            cell->character = 'W';
            cell->attribute = quarters[r][c];
            cell->kind = CELL_DOUBLE_SIZE;
        }
    buffer.CellAt(2, 3)->character = 'k';
    buffer.StoreLanguage(0);

    FakePanel narrow = env.panel;
    // Columns 0 to 29 remain, which keeps the left half of the character and drops the right half.
    narrow.columns = 30;
    narrow.rows = 12;
    env.panel = narrow;  // the model now in use
    ASSERT_TRUE(buffer.AdaptToPanelModel(narrow));
    EXPECT_EQ(buffer.GetDimensions(), (model::Size{30, 12}));
    buffer.LoadLanguage(0);
    for (int r = 0; r < 2; ++r) {
        // The remaining half loses its quarter code and becomes an ordinary cell, but its letter
        // stays visible.
        EXPECT_EQ(buffer.CellAt(r, 29)->attribute, 0) << r;
        EXPECT_EQ(buffer.CellAt(r, 29)->kind, CELL_ORDINARY) << r;
        EXPECT_EQ(buffer.CellAt(r, 29)->character, 'W') << r;
    }
    EXPECT_EQ(buffer.CellAt(2, 3)->character, 'k');
    buffer.ReleaseCells();

    FakePanel wide = narrow;
    // Widening changes where a cell lies in the layer: row 2, column 3 moves from 2 * 30 + 3 = 63
    // to 2 * 50 + 3 = 103. The cells added on the right are blank.
    wide.columns = 50;
    env.panel = wide;
    ASSERT_TRUE(buffer.AdaptToPanelModel(wide));
    buffer.LoadLanguage(0);
    EXPECT_EQ(buffer.CellAt(2, 3)->character, 'k');
    EXPECT_EQ(buffer.CellAt(2, 45)->character, ' ');
    EXPECT_EQ(buffer.CellAt(0, 29)->character, 'W');
    buffer.ReleaseCells();
}

TEST_F(EditBufferTest, CopiesHoldTheirOwnCells) {
    CEditBuffer buffer(1);
    buffer.LoadLanguage(0);
    buffer.CellAt(1, 1)->character = 'q';
    CEditBuffer copy(buffer);
    // Changing and later releasing the original must both leave the copy alone, so the copy cannot
    // share the cell storage.
    buffer.CellAt(1, 1)->character = 'z';
    ASSERT_TRUE(copy.IsLoaded());
    EXPECT_EQ(copy.CellAt(1, 1)->character, 'q');
    buffer.ReleaseCells();
    EXPECT_EQ(copy.CellAt(1, 1)->character, 'q');
}

TEST_F(EditBufferTest, MarksFollowFieldsObjectsAndOtherLanguages) {
    image.AddLanguages(2);
    CEditBuffer buffer(1);
    buffer.LoadLanguage(1);
    buffer.CellAt(0, 0)->character = 'T';
    buffer.CellAt(0, 1)->character = 196;  // a line-drawing character
    buffer.StoreLanguage(1);

    buffer.LoadLanguage(0);
    buffer.MarkTranslatedCells(2);
    // The mark joins the kind in the same word. It shows that another language has text in this
    // cell, and line-drawing characters do not count as text.
    EXPECT_EQ(buffer.GetCellKind(0, 0), CELL_ORDINARY | CELL_MARK_OTHER_LANGUAGE);
    EXPECT_EQ(buffer.GetCellKind(0, 1), CELL_ORDINARY);

    tagFIELDREC fields[2] = {};
    fields[0].row = 2;
    fields[0].column = 3;
    // Field positions start at 0, so a width of 2 from column 3 covers columns 3 and 4.
    fields[0].width = 2;
    fields[0].height = 1;
    fields[0].fieldClass = 2;
    fields[1] = fields[0];
    fields[1].row = 5;
    fields[1].fieldClass = 3;  // attribute fields take no cells
    buffer.MarkFieldCells(fields);
    // Marks may be set in the same word, so the kind is compared through its mask.
    EXPECT_EQ(buffer.GetCellKind(2, 4) & CELL_KIND_MASK, CELL_FIELD);
    EXPECT_EQ(buffer.GetCellKind(2, 5) & CELL_KIND_MASK, CELL_ORDINARY);
    EXPECT_EQ(buffer.GetCellKind(5, 3) & CELL_KIND_MASK, CELL_ORDINARY);

    // Boxes count columns and rows from 1, unlike fields. The corner 39, 15 is therefore column
    // 38, row 14, and of the five columns and rows only two each lie on the grid.
    const CEditBuffer::CellBox boxes[] = {{39, 15, 5, 5}};  // runs off the grid
    buffer.MarkObjectCells(boxes);
    EXPECT_TRUE(buffer.GetCellKind(14, 38) & CELL_MARK_OBJECT);
    EXPECT_TRUE(buffer.GetCellKind(15, 39) & CELL_MARK_OBJECT);
    EXPECT_FALSE(buffer.GetCellKind(13, 38) & CELL_MARK_OBJECT);
    EXPECT_FALSE(buffer.GetCellKind(14, 37) & CELL_MARK_OBJECT);
    buffer.ReleaseCells();
}

// An 8 x 8 panel font whose glyph of code c has rows c ^ (r * 17), behind
// the 2-byte code prefix.
CFontData TestFont() {
    // Row 0 of a glyph is the code itself, so no two codes look alike and a drawn character can be
    // traced back to exactly one code. Each entry takes ten bytes, prefix included.
    std::vector<BYTE> table;
    for (int code = 0; code < 256; ++code) {
        table.push_back(static_cast<BYTE>(code));
        table.push_back(0);
        for (int r = 0; r < 8; ++r) table.push_back(static_cast<BYTE>(code ^ (r * 17)));
    }
    CFontData font;
    font.SetGlyphs(std::move(table), true, 8, 8, 127);
    return font;
}

TEST_F(EditBufferTest, LargeCharactersExpandAndCompressBack) {
    const CFontData font = TestFont();
    CEditBuffer buffer(1);
    buffer.LoadLanguage(0);
    // The three characters cover 8 by 8, 4 by 4 and 2 by 2 cells from their top left cell, and are
    // placed so that they neither overlap nor touch the page's edge.
    buffer.CellAt(0, 0)->character = 'q';
    buffer.CellAt(0, 0)->kind = CELL_LARGE_FULL;  // 8 x 8 cells
    buffer.CellAt(0, 10)->character = 'r';
    buffer.CellAt(0, 10)->kind = CELL_LARGE_BLOCK;  // 4 x 4 cells
    buffer.CellAt(10, 20)->character = 'W';
    buffer.CellAt(10, 20)->kind = CELL_DOUBLE_SIZE;
    buffer.CellAt(10, 20)->attribute = 0x02;

    ASSERT_TRUE(buffer.ExpandLargeCharacters(font));
    EXPECT_EQ(buffer.GetCellKind(0, 0), CELL_ORDINARY);
    EXPECT_TRUE(font.IsBlockGlyph(buffer.CellAt(0, 1)->character) || buffer.CellAt(0, 1)->character == ' ');
    // The bottom right cell receives quarter 4 in the high half and keeps attribute 2 in the low
    // half, which gives 0x42.
    EXPECT_EQ(buffer.CellAt(11, 21)->attribute, 0x42);
    EXPECT_EQ(buffer.CellAt(11, 21)->character, 'W');

    // Compressing has just the drawn cells to go by. It finds the character whose glyph matches,
    // restores it in the top left cell and blanks the rest of the area.
    ASSERT_TRUE(buffer.CompressLargeCharacters(font));
    EXPECT_EQ(buffer.GetCellKind(0, 0), CELL_LARGE_FULL);
    EXPECT_EQ(buffer.CellAt(0, 0)->character, 'q');
    EXPECT_EQ(buffer.CellAt(7, 7)->character, ' ');
    EXPECT_EQ(buffer.GetCellKind(0, 10), CELL_LARGE_BLOCK);
    EXPECT_EQ(buffer.CellAt(0, 10)->character, 'r');
    EXPECT_EQ(buffer.GetCellKind(10, 20), CELL_DOUBLE_SIZE);
    EXPECT_EQ(buffer.CellAt(10, 20)->attribute, 0x02);
    EXPECT_EQ(buffer.CellAt(11, 21)->character, ' ');
    buffer.ReleaseCells();
}

// A large character that the page's edge cuts cannot be drawn whole: it
// keeps its one cell instead of leaving a part of its blocks.
TEST_F(EditBufferTest, ALargeCharacterCutByThePageKeepsItsCell) {
    const CFontData font = TestFont();
    CEditBuffer buffer(1);
    buffer.LoadLanguage(0);
    const int lastRow = buffer.GetDimensions().cy - 1;
    const int lastColumn = buffer.GetDimensions().cx - 1;
    const struct {
        // A full character needs 8 rows and only one is left, and a block character needs 4
        // columns and only one is left.
        int row, column, kind;
    } cases[] = {{lastRow, 0, CELL_LARGE_FULL}, {0, lastColumn, CELL_LARGE_BLOCK}};
    for (const auto& c : cases) {
        EditCell* cell = buffer.CellAt(c.row, c.column);
        cell->character = 'q';
        cell->kind = static_cast<WORD>(c.kind);
        buffer.ExpandLargeCharacters(font);
        EXPECT_EQ(buffer.GetCellKind(c.row, c.column), c.kind) << c.row << "," << c.column;
        EXPECT_EQ(buffer.CellAt(c.row, c.column)->character, 'q') << c.row << "," << c.column;
        // Restores a blank cell, so that the second case does not meet the character of the first.
        cell->kind = CELL_ORDINARY;
        cell->character = ' ';
    }
    buffer.ReleaseCells();
}

TEST_F(EditBufferTest, BitmapRowsAreMarkedUnderTheirUses) {
    sBMPUSE uses[2] = {};
    uses[0] = {BMPUSE_PAGE_CODE_PAGE, 0, 0, 5, 2};  // page 1, column 5, row 2
    uses[1] = {BMPUSE_PAGE_CODE_PAGE, 0, 1, 9, 0};  // page 2
    const VADDR useBlock = win32::heapAlloc(sizeof uses);
    std::memcpy(win32::resolve(useBlock).data(), uses, sizeof uses);
    sBMPPLACEMENT placement{};
    placement.cellHeight = 3;
    // Reading has to stop at the end of the use block, which holds two entries.
    placement.useCount = 40;  // more than the block holds
    placement.uses = useBlock;
    const VADDR placements = win32::heapAlloc(sizeof placement);
    std::memcpy(win32::resolve(placements).data(), &placement, sizeof placement);
    const sBITMAPTABLE table{1, 1, 0, placements};

    CEditBuffer buffer(1);
    buffer.LoadLanguage(0);
    buffer.MarkBitmapRows(table, 1);
    // The use starts in row 2 and the bitmap is 3 cells high, so rows 2 to 4 are marked and the
    // rows on either side are not.
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ((buffer.GetCellKind(row, 5) & CELL_MARK_BITMAP_ROW) != 0, row >= 2 && row <= 4) << row;
    // The second use belongs to page 2 and must not mark row 0 of page 1.
    EXPECT_FALSE(buffer.GetCellKind(0, 9) & CELL_MARK_BITMAP_ROW);
    buffer.ReleaseCells();
    win32::heapFree(useBlock);
    win32::heapFree(placements);
}

}  // namespace
