// The page object base and the object-list operations, on oval chunks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../../kernel/draw/core/tests/TestPanel.h"
#include "DrawCanvas.h"
#include "afxui/Gdi.h"
#include "model/pages/ShapeData.h"
#include "kernel/objects/PanelWindow.h"
#include "kernel/objects/PavOb.h"
#include "kernel/objects/PavObList.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/gdi_dib.h"

namespace {

// A chunk that keeps text rows below its picture.
class RowsChunk : public COvalData {
public:
    int GetReservedRows() const override { return rows; }
    int rows = 0;
};

// Draws a black cross so that a rendered picture is not blank.
class CrossOb : public CPavOb {
public:
    using CPavOb::CPavOb;
    void Draw(CDC* dc, const model::Rect* target, int flags) override {
        const model::Rect r = DrawRect(target);
        ::MoveToEx(*dc, r.left, r.top, nullptr);
        ::LineTo(*dc, r.right, r.bottom);
    }
};

// Objects built earlier in the same process may have used up ids, so the first is held to a lower
// bound only, while the second, built right after it, must get exactly one more.
TEST(PavOb, IdsStartAt100AndGrow) {
    CrossOb first, second;
    EXPECT_GE(first.GetId(), 100u);
    EXPECT_EQ(second.GetId(), first.GetId() + 1);
}

// At a corner the longer side sets the square and the opposite corner stays put: 30 x 10 pulled at
// its top left keeps bottom 10 and gets top 10 - 30 = -20. At an edge the dimension that this edge
// changes wins, even when it is the shorter one: the right edge of 10 x 30 gives 10 x 10. An
// inverted rectangle keeps its direction, so a width of -30 puts the bottom at 30 - 30 = 0. The
// middle handle changes nothing.
TEST(PavOb, ConstrainSquareKeepsTheLargerSideAtCornersAndTheOtherAtEdges) {
    struct Case {
        const char* name;
        int handle;
        model::Rect before, after;
    } cases[] = {
        {"bottom-right of 30 x 10", kHandleBottomRight, {0, 0, 30, 10}, {0, 0, 30, 30}},
        {"bottom-right of 10 x 30", kHandleBottomRight, {0, 0, 10, 30}, {0, 0, 30, 30}},
        {"top-left of 30 x 10", kHandleTopLeft, {0, 0, 30, 10}, {0, -20, 30, 10}},
        {"top-right of 10 x 30", kHandleTopRight, {0, 0, 10, 30}, {0, 0, 30, 30}},
        {"bottom-left of 10 x 30", kHandleBottomLeft, {20, 0, 30, 30}, {0, 0, 30, 30}},
        {"inverted bottom-right", kHandleBottomRight, {30, 30, 0, 20}, {30, 30, 0, 0}},
        {"right edge of 10 x 30", kHandleRight, {0, 0, 10, 30}, {0, 0, 10, 10}},
        {"left edge of 25 x 5", kHandleLeft, {0, 0, 25, 5}, {0, 0, 25, 25}},
        {"top edge of 10 x 30", kHandleTop, {0, 0, 10, 30}, {0, 0, 30, 30}},
        {"bottom edge of 40 x 12", kHandleBottom, {0, 0, 40, 12}, {0, 0, 12, 12}},
        {"middle", kHandleMiddle, {0, 0, 40, 12}, {0, 0, 40, 12}},
    };
    CrossOb object;
    for (const Case& c : cases) {
        model::Rect r = c.before;
        object.ConstrainSquare(c.handle, &r);
        EXPECT_EQ(r.left, c.after.left) << c.name;
        EXPECT_EQ(r.top, c.after.top) << c.name;
        EXPECT_EQ(r.right, c.after.right) << c.name;
        EXPECT_EQ(r.bottom, c.after.bottom) << c.name;
    }
    // Squaring this corner drag would give 30 x 30, so a bottom still at 10 shows that nothing was
    // constrained.
    model::Rect unchanged{0, 0, 30, 10};
    EXPECT_EQ(object.AdjustTrackRect(kHandleBottomRight, &unchanged), 0) << "without Shift";
    EXPECT_EQ(unchanged.bottom, 10);
}

TEST(PavObList, FindsNeighboursOverlapsAndInsertsInOrder) {
    drawtest::TestPanel panel;
    COvalData a, b, c;
    a.SetRectExact({0, 0, 10, 10});
    b.SetRectExact({5, 5, 15, 15});
    c.SetRectExact({50, 50, 60, 50});  // no height
    a.SetZOrder(3);
    b.SetZOrder(1);
    c.SetZOrder(2);
    CrossOb oa(&a), ob(&b), oc(&c);
    CrossOb absent;

    PavObList lone{&oc};
    EXPECT_EQ(CollectOverlapping(lone, &oc, false, nullptr), 1) << "an object alone overlaps itself";
    PavObList list{&oa, &ob, &oc};
    PavObList overlapping;
    // The two are the object itself and ob, which shares the square from 5 to 10 with it; oc lies
    // far off and has no height.
    EXPECT_EQ(CollectOverlapping(list, &oa, true, &overlapping), 2);

    // The two searches treat an absent object differently: the previous one is the last in the
    // list, the next one is null. Code that walks the list must not expect them to mirror each
    // other.
    EXPECT_EQ(FindPrevious(list, &absent), &oc) << "an absent object's previous is the last";
    EXPECT_EQ(FindPrevious(list, &oa), nullptr);
    EXPECT_EQ(FindNext(list, &oc), nullptr);
    EXPECT_EQ(FindNext(list, &absent), nullptr);
    EXPECT_EQ(FindNext(list, &oa), &ob);
    EXPECT_EQ(InsertAfter(list, &absent, &absent), -1);
    EXPECT_EQ(list.size(), 3u) << "nothing inserted beside an absent anchor";

    // Sorting goes by rising Z order, 1, 2, 3, which turns a, b, c into b, c, a.
    SortByOrder(list);
    EXPECT_EQ(list, (PavObList{&ob, &oc, &oa}));
    EXPECT_EQ(FindByChunk(list, &c), &oc);
}

class PavObDrawing : public ::testing::Test {
protected:
    // The body runs after panel and canvas are built, so nothing in their constructors can
    // overwrite the red that Marked looks for.
    PavObDrawing() { PanelWindow().colours[PANEL_GRID] = {255, 0, 0}; }
    bool Marked(int x, int y) const { return canvas.At(x, y) == RGB(255, 0, 0); }

    drawtest::TestPanel panel;
    DrawCanvas canvas{40, 40};
};

// The arm from corner (10, 10) covers 10 to 13 in both directions. (26, 30) lies on the bottom
// edge, on the arm that runs left from the right-hand corner.
TEST_F(PavObDrawing, CropMarksHaveFourPixelArmsAndAreLeftOutForGroupMembers) {
    COvalData oval;
    oval.SetRectExact({10, 10, 30, 30});
    CrossOb object(&oval);
    object.DrawCropMarks(&canvas.dc, nullptr);
    EXPECT_TRUE(Marked(10, 10));
    EXPECT_TRUE(Marked(10, 13));
    EXPECT_TRUE(Marked(13, 10));
    EXPECT_FALSE(Marked(10, 15)) << "the arm ends at 4 pixels";
    EXPECT_FALSE(Marked(20, 10));
    EXPECT_TRUE(Marked(26, 30));

    // Without clearing, the marks of the first drawing would still be there and hide whether the
    // second one drew anything.
    canvas.Clear();
    oval.GetRecord()->ownerGroup = 3;
    object.DrawCropMarks(&canvas.dc, nullptr);
    EXPECT_FALSE(Marked(10, 10)) << "the group draws its own marks";
}

// Leaves the block locked, so the caller must call GlobalUnlock once it has finished with the
// header.
const BITMAPINFOHEADER& HeaderOf(HGLOBAL dib) {
    return *static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
}

// Frees the picture at the end of the scope, also when a failed ASSERT leaves the test early. A
// null handle is skipped.
struct OwnedDib {
    explicit OwnedDib(HGLOBAL h) : dib(h) {}
    ~OwnedDib() {
        if (dib) GlobalFree(dib);
    }
    HGLOBAL dib;
};

TEST(PavObRendering, DepthsOfThePanelImage) {
    win32::ensureGuiApplication();
    drawtest::TestPanel panel;
    panel.cellHeight = 8;
    RowsChunk chunk;
    chunk.SetRectExact({0, 0, 20, 30});
    CrossOb object(&chunk);

    panel.bits = 16;
    OwnedDib high(object.RenderToDib(0, 0, 1));
    ASSERT_NE(high.dib, 0u);
    const BITMAPINFOHEADER& h16 = HeaderOf(high.dib);
    EXPECT_EQ(h16.biBitCount, 16);
    EXPECT_EQ(h16.biCompression, static_cast<DWORD>(BI_BITFIELDS));
    DWORD masks[3];
    // With BI_BITFIELDS three colour masks follow the header directly: five bits of red, six of
    // green and five of blue.
    std::memcpy(masks, reinterpret_cast<const BYTE*>(&h16) + sizeof(BITMAPINFOHEADER), sizeof masks);
    EXPECT_EQ(masks[0], 0xF800u);
    EXPECT_EQ(masks[1], 0x07E0u);
    EXPECT_EQ(masks[2], 0x001Fu);
    GlobalUnlock(high.dib);

    panel.bits = 3;
    OwnedDib grey(object.RenderToDib(0, 0, 1));
    ASSERT_NE(grey.dib, 0u);
    const BITMAPINFOHEADER& h3 = HeaderOf(grey.dib);
    EXPECT_EQ(h3.biBitCount, 4);
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(&h3) + sizeof(BITMAPINFOHEADER));
    // Eight greys in steps of 0x20, except that the last is full white, 0xFF, and not 0xE0.
    const BYTE levels[8] = {0x00, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0, 0xFF};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(table[i].rgbRed, levels[i]) << i;
        EXPECT_EQ(table[i].rgbBlue, levels[i]) << i;
    }
    GlobalUnlock(grey.dib);

    panel.bits = 4;
    chunk.rows = 2;
    OwnedDib shorter(object.RenderToDib(0, 0, 0));
    ASSERT_NE(shorter.dib, 0u);
    EXPECT_EQ(HeaderOf(shorter.dib).biHeight, 30 - 2 * 8);
    GlobalUnlock(shorter.dib);

    // Four reserved rows of 8 pixels need 32, more than the 30 the object is high.
    chunk.rows = 4;
    EXPECT_EQ(object.RenderToDib(0, 0, 0), 0u) << "no rows left for the picture";
    chunk.rows = 0;
    chunk.SetRectExact({0, 0, 0, 30});
    // The chunk was resized after the object was built, so the object has to take over the new
    // rectangle first. Rows are back at 0, which leaves the missing width as the reason for the
    // empty result.
    object.UpdateFromData();
    EXPECT_EQ(object.RenderToDib(0, 0, 0), 0u) << "a zero-sized object renders nothing";
}

}  // namespace
