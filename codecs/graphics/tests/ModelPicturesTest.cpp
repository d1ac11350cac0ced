// The pictures of a bitmap table as the editor's data model commits it reach
// the graphics file: written, read back into a project and compared with the
// bitmaps and the cell sizes the model stored.
#include <gtest/gtest.h>

#include <vector>

#include "GraphicsTestProject.h"
#include "model/pages/BitmapData.h"
#include "sBITMAPENTRY.h"

namespace {

using namespace xsgtest;

struct Placed {
    const char* name;
    unsigned pattern;
    int page;
    model::Point cell;
    model::Size cells;
};

// A 1-bit picture of cells x 8 pixels whose pixels follow the pattern.
HGLOBAL picture(model::Size cells, unsigned pattern) {
    return makePicture(static_cast<DWORD>(cells.cx * 8), static_cast<DWORD>(cells.cy * 8), 1, 0,
                       [=](DWORD x, DWORD y) { return (x * pattern + y / 3) % 2; });
}

// What the file must give back for one entry of the committed table.
struct Expected {
    std::vector<BYTE> pixels;
    WORD width, height;          // the bitmap's pixels
    WORD cellWidth, cellHeight;  // cells
};

// Commits the bitmaps as the document does and lists, entry by entry, the
// picture and sizes the model wrote.
std::vector<Expected> commit(sBITMAPTABLE& table, const std::vector<Placed>& placed) {
    CBitmapDataVector bitmaps;
    for (const Placed& p : placed) {
        auto* bitmap = new CBitmapData();
        bitmap->SetBitmapName(p.name);
        bitmap->SetText(p.name);
        bitmap->SetDibHandle(picture(p.cells, p.pattern));
        bitmap->SetPositionInCells(p.cell);
        bitmap->SetSizeInCells(p.cells);
        bitmap->SetPageNumber(p.page);
        bitmaps.push_back(bitmap);
    }
    bitmaps.PrepareAllForStore();
    EXPECT_TRUE(bitmaps.StoreAll(table));
    bitmaps.DeleteAll();
    std::vector<Expected> expected;
    const auto* entries = win32::resolveAs<sBITMAPENTRY>(table.bitmaps);
    const auto* placements = win32::resolveAs<sBMPPLACEMENT>(table.placements);
    for (WORD i = 0; i < table.placementCount; ++i)
        expected.push_back({pixelsOf(entries[i].dib), static_cast<WORD>(widthOf(entries[i].dib)),
                            static_cast<WORD>(heightOf(entries[i].dib)), placements[i].cellWidth, placements[i].cellHeight});
    return expected;
}

// Two pages show the same picture (one entry with two uses) beside a picture
// of its own: both entries come back with their pixels, their size in pixels
// and their size in cells, whether the file keeps cells or pixels.
TEST(GraphicsModelPictures, CommittedPicturesReachTheFile) {
    struct Case {
        const char* what;
        DWORD flags;
        bool compress;
    };
    const Case cases[] = {
        {"cells, raw", 0, false},
        {"cells, coded", 0, true},
        {"pixels, coded", GFX_FLAG_PIXEL_FORMAT, true},
    };
    const std::vector<Placed> placed = {
        {"LOGO", 3, 1, {3, 2}, {2, 3}},
        {"LOGO", 3, 2, {5, 9}, {2, 3}},
        {"SIGN", 5, 2, {0, 12}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Coder coder;
        TestProject project;
        project.setFont(8, 8, 1);
        const std::vector<Expected> expected = commit(project.project().bitmapTable, placed);
        ASSERT_EQ(expected.size(), 2u);
        ASSERT_EQ(+win32::resolveAs<sBMPPLACEMENT>(project.project().bitmapTable.placements)[0].useCount, 2);
        auto p = coder.params(project, c.flags | GFX_FLAG_KEEP_7_AND_8, c.compress);
        const DWORD written = coder.saveProject(p);
        model::FreeBitmapTable(project.project().bitmapTable);
        ASSERT_NE(written, 0u);

        project.setSecondTable(std::vector<Slot>(expected.size()));
        project.setFirstTable(static_cast<WORD>(expected.size()));
        ASSERT_EQ(coder.getProject(p), 1u);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            const Slot first = project.firstRecord(i);
            ASSERT_NE(first.picture, 0u);
            EXPECT_EQ(pixelsOf(first.picture), expected[i].pixels);
            EXPECT_EQ(first.width, expected[i].width);
            EXPECT_EQ(first.height, expected[i].height);
            EXPECT_EQ(project.secondRecord(i).width, expected[i].cellWidth);
            EXPECT_EQ(project.secondRecord(i).height, expected[i].cellHeight);
        }
    }
}

}  // namespace
