/*
 * Checks lines, rectangles and ovals, in pixel form and in cell form, against a simulated panel:
 * their defaults, geometry, stored records, hit regions and adaptation to another panel. The
 * shapes consult the panel in the fixture's environment, so a test that needs another panel
 * changes that before it makes or adapts the shape. A line keeps a normalised box and holds its
 * direction apart from it in startAtLeft and startAtTop. Records are written to byte arrays or a
 * test image and read back from there.
 */
#include <gtest/gtest.h>

#include <array>

#include "ModelTestSupport.h"
#include "model/project/EditBuffer.h"
#include "model/pages/PageVector.h"
#include "model/pages/ShapeData.h"
#include "sPAGEITEMTABLE.h"
#include "win32/memory.h"

namespace {

using model::Rect;

// A 320 x 240 colour pixel panel with 8 x 8 cells.
class ShapeDataTest : public ::testing::Test {
protected:
    ShapeDataTest() {
        env.panel.pixelAddressed = true;
        env.panel.colour = true;
        env.panel.colourBits = 4;
        env.panel.columns = 40;
        env.panel.rows = 30;
        env.panel.charWidth = 8;
        env.panel.charHeight = 8;
    }
    // Changes only the addressing; the 8 x 8 cells and the 40 x 30 grid stay.
    void UseCharacterPanel() { env.panel.pixelAddressed = false; }

    ModelEnvironment env;
};

// The pixel and cell forms of a shape share signature and subKind. They differ in kind, style and
// record size: 188 bytes for pixel shapes, 515 for cell shapes.
TEST_F(ShapeDataTest, KindsHaveTheirSignaturesAndDefaults) {
    CLineData line;
    CCharLineData charLine;
    CRectData rect;
    CCharRectData charRect;
    COvalData oval;
    EXPECT_EQ(line.GetClassSignature(), 0x4C4F0045u);
    EXPECT_EQ(charLine.GetClassSignature(), 0x4C4F0045u);
    EXPECT_EQ(rect.GetClassSignature(), 0x52470054u);
    EXPECT_EQ(charRect.GetClassSignature(), 0x52470054u);
    EXPECT_EQ(oval.GetClassSignature(), 0x4F57004Cu);

    struct Case {
        const char* name;
        CSVGDataChunk* shape;
        BYTE kind, type, level, style;
        UINT recordSize;
    };
    const Case cases[] = {
        {"line", &line, 33, 4, 4, 0, 188},
        {"cell line", &charLine, 10, 4, 8, 128, 515},
        {"rectangle", &rect, 33, 2, 4, 0, 188},
        {"cell rectangle", &charRect, 10, 2, 3, 128, 515},
        {"oval", &oval, 0, 3, 4, 0, 188},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sOBHDR* head = c.shape->GetRecord();
        // A zero in the table means that the kind is not checked, as for the oval here; the next
        // test does check it, after SetDefaults.
        if (c.kind) EXPECT_EQ(head->type, c.kind);
        EXPECT_EQ(head->subKind, c.type);
        EXPECT_EQ(head->drawingLevel, c.level);
        EXPECT_EQ(c.shape->RecordByte(SVG_STYLE_OFFSET), c.style);
        EXPECT_EQ(c.shape->GetRecordSize(), c.recordSize);
        EXPECT_EQ(head->gridCode, 1);
    }
    EXPECT_EQ(rect.GetDrawMode(), CHARSHAPE_MODE_FILLED);
    EXPECT_EQ(line.gapLimit, 3);
    EXPECT_TRUE(line.acceptOpenBoxes);
    EXPECT_EQ(rect.gapLimit, CHARSHAPE_DEFAULT_GAP_LIMIT);
    EXPECT_EQ(line.GetCapabilities(), 10u);
    EXPECT_EQ(charLine.GetCapabilities(), 8u);
    EXPECT_EQ(charRect.GetCapabilities(), 0u);
    EXPECT_EQ(oval.GetTypeName(), "SVG");
    EXPECT_EQ(line.GetTypeName(), "CharShape");
}

// The insertion tools set the defaults again on a new object: each kind must
// keep its own form, or a cell shape comes back as a pixel one and an oval
// as an object of no shape kind.
TEST_F(ShapeDataTest, DefaultsSetAgainKeepEachKindsForm) {
    CLineData line;
    CCharLineData charLine;
    CRectData rect;
    CCharRectData charRect;
    COvalData oval;
    const struct {
        const char* name;
        CSVGDataChunk* shape;
        BYTE kind, type, level, style;
    } cases[] = {
        {"line", &line, 33, 4, 4, 0},
        {"cell line", &charLine, 10, 4, 8, 128},
        {"rectangle", &rect, 33, 2, 4, 0},
        {"cell rectangle", &charRect, 10, 2, 3, 128},
        {"oval", &oval, 33, 3, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called through the base pointer on a finished object, so the values seen below are those
        // that the object's own class puts back.
        c.shape->SetDefaults();
        const sOBHDR* head = c.shape->GetRecord();
        EXPECT_EQ(head->type, c.kind);
        EXPECT_EQ(head->subKind, c.type);
        EXPECT_EQ(head->drawingLevel, c.level);
        EXPECT_EQ(c.shape->RecordByte(SVG_STYLE_OFFSET), c.style);
        EXPECT_EQ(head->gridCode, 1);
    }
}

TEST_F(ShapeDataTest, MonochromeRectangleIsNotFilled) {
    // Has to come before the rectangle is made, as the draw mode is read from a newly built
    // object.
    env.panel.colour = false;
    EXPECT_EQ(CRectData().GetDrawMode(), CHARSHAPE_MODE_OUTLINE);
}

// The extra thickness is split unevenly when it is odd. For 3 the left and top move out by 1 and
// the right and bottom by 2, so 10, 20, 50, 20 becomes 9, 19, 52, 22. The flat box also shows that
// zero height survives the way back.
TEST_F(ShapeDataTest, ThicknessInflationIsUndoneByDeflation) {
    const Rect r{10, 20, 50, 20};
    for (int t : {1, 2, 3, 8}) {
        const Rect outer = model::InflateRectByThickness(r, t);
        EXPECT_EQ(outer.Width(), r.Width() + t);
        EXPECT_EQ(model::DeflateRectByThickness(outer, t), r);
    }
    EXPECT_EQ(model::InflateRectByThickness(r, 3), (Rect{9, 19, 52, 22}));
}

// The box is given from 50, 60 to 10, 20. Its edges are swapped into order, and the two flags
// record that the line began at the right and the bottom.
TEST_F(ShapeDataTest, NewLineWithNegativeExtentStartsAtRightAndBottom) {
    CLineData line;
    line.SetRect({50, 60, 10, 20});
    EXPECT_EQ(line.startAtLeft, 0);
    EXPECT_EQ(line.startAtTop, 0);
    EXPECT_EQ(line.GetRect(), (Rect{10, 20, 50, 60}));
}

TEST_F(ShapeDataTest, DraggingAnEndPastTheOtherFlipsTheDirection) {
    CLineData line;
    line.SetRect({10, 20, 50, 60});
    ASSERT_EQ(line.startAtLeft, 1);
    // The right end dragged to the left of the left end.
    line.SetRect({10, 20, 5, 60});
    EXPECT_EQ(line.startAtLeft, 0);
    EXPECT_EQ(line.startAtTop, 1);
    EXPECT_EQ(line.GetRect(), (Rect{5, 20, 10, 60}));
}

TEST_F(ShapeDataTest, CellLineOrientationFollowsItsShape) {
    CCharLineData line;
    line.SetRect({0, 0, 5 * 8, 8});
    EXPECT_EQ(line.vertical, 0);
    EXPECT_EQ(line.GetShapeStyle(), 128);
    line.SetRect({0, 0, 8, 4 * 8});
    EXPECT_EQ(line.vertical, 1);
    EXPECT_EQ(line.GetShapeStyle(), 129);
    // A box of 8 x 8 is neither wide nor high, so the answer depends on the previous call, which
    // left the line vertical.
    line.SetRect({0, 0, 8, 8});
    EXPECT_EQ(line.vertical, 1) << "a single cell keeps the orientation";
}

TEST_F(ShapeDataTest, PixelLineImageFormHoldsTheOuterBox) {
    CLineData line;
    line.GetRecord()->gridCode = 3;
    // Thickness 3 widens this box to 9, 19, 52, 22 in the record, hence the width 52 - 9 = 43 and
    // the height 22 - 19 = 3. Loading takes the thickness off again.
    line.SetRect({10, 20, 50, 20});
    line.startAtLeft = 0;
    std::array<BYTE, SVG_RECORD_SIZE> image{};
    line.StoreObjectRecord(image, nullptr, 1);
    const auto* stored = reinterpret_cast<const sOBHDR*>(image.data());
    EXPECT_EQ(LONG{stored->x}, 9);
    EXPECT_EQ(LONG{stored->y}, 19);
    EXPECT_EQ(LONG{stored->width}, 43);
    EXPECT_EQ(LONG{stored->height}, 3);
    // startAtLeft was cleared and startAtTop is still set, so only the top flag remains.
    EXPECT_EQ(stored->alignment, LINE_FLAG_START_TOP);

    CLineData loaded;
    loaded.LoadObjectRecord(image, nullptr, 1);
    EXPECT_EQ(loaded.GetRect(), (Rect{10, 20, 50, 20}));
    EXPECT_EQ(loaded.startAtLeft, 0);
    EXPECT_EQ(loaded.startAtTop, 1);
}

TEST_F(ShapeDataTest, StoredCoordinateBeyondThePanelIsNegative) {
    std::array<BYTE, SVG_RECORD_SIZE> image{};
    auto* stored = reinterpret_cast<sOBHDR*>(image.data());
    stored->type = 33;
    stored->gridCode = 1;
    // Read as a signed 16-bit value, 65531 is 65531 - 65536 = -5: the line begins five pixels left
    // of the panel.
    stored->x = 65531;
    stored->y = 10;
    stored->width = 20;
    stored->height = 1;
    CLineData line;
    line.LoadObjectRecord(image, nullptr, 1);
    EXPECT_EQ(LONG{line.GetRecord()->x}, -5);
    EXPECT_EQ(line.GetRect().left, -5);
}

TEST_F(ShapeDataTest, ArchiveKeepsTheDirection) {
    CLineData line;
    line.SetRect({10, 20, 50, 60});
    // Set against the value that SetRect gave it, so a copy that merely worked out the direction
    // from the box would fail.
    line.startAtTop = 0;
    line.vertical = 1;
    CLineData copy;
    SerializeFromBytes(copy, SerializeToBytes(line));
    EXPECT_EQ(copy.startAtLeft, 1);
    EXPECT_EQ(copy.startAtTop, 0);
    EXPECT_EQ(copy.vertical, 1);
}

TEST_F(ShapeDataTest, AdaptingToACharacterPanelGivesCellStyles) {
    UseCharacterPanel();
    struct Case {
        Rect rect;
        BYTE style;
    };
    for (const Case& c : {Case{{0, 0, 40, 0}, 128}, Case{{0, 0, 0, 40}, 129}}) {
        // The previous pass left the panel in character mode, and each line has to start as a
        // pixel line.
        env.panel.pixelAddressed = true;
        CLineData line;
        line.SetRect(c.rect);
        env.panel.pixelAddressed = false;
        // The cell size of the panel that the line comes from, here equal to the new one, so the
        // position is not scaled.
        env.editor.previous = {8, 8};
        line.AdaptToPanelModel(&env.document, env.panel, false);
        EXPECT_EQ(line.GetStyle(), c.style);
        EXPECT_EQ(line.GetRecord()->type, SHAPE_KIND_CELLS);
        // The pixel line had no extent in one direction; on cells it must cover at least one whole
        // cell of 8 x 8.
        EXPECT_GE(line.GetRect().Width(), 8);
        EXPECT_GE(line.GetRect().Height(), 8);
    }
}

// With thickness 3 both sides need 2 x 3 = 6 pixels, so a height of 5 fails and 6 passes. The snap
// of 8 then rules out a width of 7. A line is exempt and may have no extent at all.
TEST_F(ShapeDataTest, SizeNeedsTwiceTheThickness) {
    COvalData oval;
    oval.GetRecord()->gridCode = 3;
    EXPECT_FALSE(oval.IsSizeValid({0, 0, 20, 5}));
    EXPECT_TRUE(oval.IsSizeValid({0, 0, 20, 6}));
    env.editor.snap = 8;
    EXPECT_FALSE(oval.IsSizeValid({0, 0, 7, 20}));
    CCharRectData cells;
    EXPECT_FALSE(cells.IsSizeValid({0, 0, 8, 7}));
    EXPECT_TRUE(CLineData().IsSizeValid({0, 0, 0, 0}));
}

// The point 20, 20 lies on both diagonals and so cannot tell them apart; the points near the
// corners do. The region is used again for each shape, and 5, 5, which was on the first diagonal,
// must be gone after the flip.
TEST_F(ShapeDataTest, HitRegionsFollowTheShape) {
    CLineData line;
    line.GetRecord()->gridCode = 2;
    line.SetRect({0, 0, 40, 40});
    model::Region region;
    line.GetRegion(region);
    EXPECT_TRUE(region.Contains({20, 20}));
    EXPECT_FALSE(region.Contains({35, 5}));
    line.startAtLeft = 0;  // now from top-right to bottom-left
    line.GetRegion(region);
    EXPECT_TRUE(region.Contains({20, 20}));
    EXPECT_FALSE(region.Contains({5, 5}));

    COvalData oval;
    oval.SetRect({0, 0, 40, 20});
    oval.GetRegion(region);
    EXPECT_TRUE(region.Contains({20, 10}));
    // A corner of the oval's box: inside the rectangle, outside the curve.
    EXPECT_FALSE(region.Contains({1, 1}));
}

TEST_F(ShapeDataTest, RunEntryCarriesTheDirection) {
    UseCharacterPanel();
    CCharLineData line;
    // The cells run from column 2 to 7 in row 3. The entry holds the row first, then the column,
    // and the length 7 - 2 = 5.
    line.SetRectInCells({2, 3, 7, 4});
    line.startAtTop = 0;
    BYTE entry[RUN_ENTRY_SIZE] = {};
    // Bits already present in this byte must survive; the direction flags are only added to them.
    entry[6] = 0x50;
    line.StoreRunEntry(entry);
    EXPECT_EQ(entry[0], RUN_ENTRY_LINE);
    EXPECT_EQ(entry[2], 3);
    EXPECT_EQ(entry[3], 2);
    EXPECT_EQ(entry[5], 5);
    EXPECT_EQ(entry[6], 0x50 | LINE_FLAG_START_LEFT);

    CCharLineData read;
    // Without an entry the character decides the orientation; with one, as below, the entry does,
    // and it brings the direction flags too.
    read.ReadLineFromCells(nullptr, 0xBA);
    EXPECT_EQ(read.vertical, 1);
    read.ReadLineFromCells(entry, 0);
    EXPECT_EQ(read.vertical, 0);
    EXPECT_EQ(read.startAtTop, 0);
}

TEST_F(ShapeDataTest, OvalColoursFollowThePalette) {
    COvalData oval;
    oval.GetRecord()->paletteKind = 0;
    oval.GetRecord()->colour1 = 3;
    env.panel.colourBits = 8;
    env.panel.objects256 = true;
    oval.SetRect({0, 0, 16, 16});
    EXPECT_TRUE(oval.AdaptToPanelModel(&env.document, env.panel, false));
    EXPECT_EQ(oval.GetRecord()->paletteKind, 2);
    // The index stays although the mode changes from 0 to 2, as the test palette maps colour and
    // index differently from the doubling one.
    EXPECT_EQ(oval.GetRecord()->colour1, 3);  // the test palette's nearest index

    env.panel.colour = false;
    oval.GetRecord()->colour1 = 9;
    oval.AdaptToPanelModel(&env.document, env.panel, false);
    EXPECT_EQ(oval.GetRecord()->paletteKind, 1);
    // In monochrome the palette kind changes but the colour index stays as it was.
    EXPECT_EQ(oval.GetRecord()->colour1, 9);
}

// Both shapes join the same page, yet the stored table counts one item: the pixel rectangle is
// passed over when the cell items are collected.
TEST_F(ShapeDataTest, OnlyCellShapesBecomeCellItemsOfTheirPage) {
    TestImage image{env.document};
    CPageVector pages;
    pages.LoadPages(image.Project());
    model::AllocWorkBuffer();
    CPageData* page = pages.FindPage(1);
    ASSERT_NE(page, nullptr);
    auto* cells = new CCharRectData();
    cells->SetRectInCells({1, 1, 5, 4});
    auto* pixels = new CRectData();
    pixels->SetRect({100, 100, 140, 130});
    ASSERT_TRUE(page->AddObject(nullptr, cells, false, false));
    ASSERT_TRUE(page->AddObject(nullptr, pixels, false, false));

    ASSERT_TRUE(pages.StoreCharObjects(image.Project()));
    const auto* table = win32::resolveAs<sPAGEITEMTABLE>(image.Project().charObjectTable);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->entryCount, 1);
    const auto* entry = win32::resolveAs<sPAGEITEMENTRY>(table->entries);
    EXPECT_EQ(entry->itemCount, 1);
    // The data file and the panel image carry the lists, as 10-byte items.
    EXPECT_EQ(table->word0, model::kPageItemListsFollow);
    // One item of 10 bytes, so the size also shows that the rectangle in pixels left no trace
    // here.
    EXPECT_EQ(win32::resolve(entry->items).size(), 10u);
    // The pages go first, while the work buffer is still allocated.
    pages.DeleteAllPages();
    model::FreeWorkBuffer();
}

}  // namespace
