// Parts of the project image that the editor's data model fills at a commit
// and reads back when it builds its chunks, taken through a saved body and
// read again: the bitmap table with its placements and uses, and the panel
// model block.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestProject.h"
#include "model/pages/BitmapData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/chunks/ProjectChunks.h"
#include "model/chunks/ProjectImage.h"
#include "sBITMAPENTRY.h"
#include "sDISPLAYREC.h"
#include "sPROJECT.h"
#include "win32/memory.h"
#include "testsupport/TestDibs.h"

using namespace mprjtest;

namespace {

struct Placed {
    const char* name;
    BYTE seed;
    int page;
    model::Point cell;
    model::Size cells;
    WORD attribute;
};

// What the model makes of a loaded bitmap, in a form that compares.
struct BitmapView {
    std::string name;
    int page;
    LONG column, row;
    LONG width, height;  // cells
    WORD attribute;
    bool operator==(const BitmapView&) const = default;
};
void PrintTo(const BitmapView& v, std::ostream* os) {
    *os << "{" << v.name << " p" << v.page << " " << v.column << "," << v.row << " " << v.width << "x" << v.height
        << " a" << v.attribute << "}";
}

std::vector<BitmapView> LoadedBitmaps(const sPROJECT& project, int pages) {
    std::vector<BitmapView> views;
    for (int page = 1; page <= pages; ++page) {
        CBitmapDataVector loaded;
        loaded.LoadPageBitmaps(project.bitmapTable, page);
        for (CBitmapData* bitmap : loaded) {
            const model::Point cell = bitmap->GetPositionInCells();
            const model::Size cells = bitmap->GetSizeInCells();
            views.push_back({bitmap->GetBitmapName(), bitmap->GetPageNumber(), cell.x, cell.y, cells.cx, cells.cy,
                             bitmap->GetPlacement().attribute});
        }
        loaded.DeleteAll();
    }
    return views;
}

struct Released {
    void operator()(HGLOBAL* project) const {
        model::ReleaseProjectImage(*project);
        delete project;
    }
};
using Project = std::unique_ptr<HGLOBAL, Released>;
Project Own(HGLOBAL project) { return Project(new HGLOBAL(project)); }

sPROJECT& Image(const Project& project) { return *win32::resolveAs<sPROJECT>(*project); }

class ModelImageTest : public ::testing::Test {
protected:
    // A loaded project's body, read and written again, stays byte for byte
    // (the first body of a built project differs in its string numbers).
    void ExpectStableBody(HGLOBAL loaded) {
        const std::vector<BYTE> body = Save(codec, loaded);
        const Project again = Own(Load(codec, body));
        ASSERT_NE(*again, 0u);
        EXPECT_EQ(Save(codec, *again), body);
    }

    Codec codec;
};

// The model stores the bitmaps of two pages; the table read back from the body
// gives the model the same bitmaps, each on its page at its cell with its size
// and attribute word, and the placements keep their name, pixel size and uses.
// The body keeps no size in cells: the model takes it from the pixel size.
TEST_F(ModelImageTest, BitmapUsesSurviveTheBody) {
    const Placed placed[] = {
        {"LOGO", 1, 1, {3, 2}, {2, 3}, 0},
        {"LOGO", 1, 2, {5, 9}, {2, 3}, 0},
        {"SIGN", 2, 2, {0, 12}, {1, 1}, BMPUSE_ATTR_DITHER},
    };
    const Project project = Own(BuildProject({2, 1, false, false}));
    CBitmapDataVector bitmaps;
    for (const Placed& p : placed) {
        auto* bitmap = new CBitmapData();
        bitmap->SetBitmapName(p.name);
        bitmap->SetText(p.name);
        bitmap->SetDibHandle(testsupport::SeededDib(p.seed));
        bitmap->SetPositionInCells(p.cell);
        bitmap->SetSizeInCells(p.cells);
        bitmap->SetPageNumber(p.page);
        bitmap->SetAttributeFlag(p.attribute, true);
        bitmaps.push_back(bitmap);
    }
    bitmaps.PrepareAllForStore();
    ASSERT_TRUE(bitmaps.StoreAll(Image(project).bitmapTable));
    bitmaps.DeleteAll();
    const std::vector<BitmapView> stored = LoadedBitmaps(Image(project), 2);
    ASSERT_EQ(stored.size(), 3u);

    const std::vector<BYTE> body = Save(codec, *project);
    ASSERT_FALSE(body.empty());
    const Project loaded = Own(Load(codec, body));
    ASSERT_NE(*loaded, 0u);
    const sBITMAPTABLE& before = Image(project).bitmapTable;
    const sBITMAPTABLE& after = Image(loaded).bitmapTable;
    ASSERT_EQ(+after.placementCount, +before.placementCount);
    for (WORD i = 0; i < after.placementCount; ++i) {
        SCOPED_TRACE(i);
        const auto& was = win32::resolveAs<sBMPPLACEMENT>(before.placements)[i];
        const auto& is = win32::resolveAs<sBMPPLACEMENT>(after.placements)[i];
        EXPECT_STREQ(is.text, was.text);
        EXPECT_EQ(+is.width, +was.width);
        EXPECT_EQ(+is.height, +was.height);
        ASSERT_EQ(+is.useCount, +was.useCount);
        EXPECT_EQ(std::memcmp(win32::resolve(is.uses, is.useCount * sizeof(sBMPUSE)).data(),
                              win32::resolve(was.uses, was.useCount * sizeof(sBMPUSE)).data(),
                              is.useCount * sizeof(sBMPUSE)),
                  0);
    }
    EXPECT_EQ(LoadedBitmaps(Image(loaded), 2), stored);
    ExpectStableBody(*loaded);
}

// The model writes the panel model block at a commit and reads it when it
// builds its chunks; the block of a reopened project must be one it can read,
// holding the firmware version and the display it was saved with.
TEST_F(ModelImageTest, PanelModelBlockSurvivesTheBody) {
    const Project project = Own(BuildProject({2, 1, false, false}));
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, PANEL_MODEL_BLOCK_SIZE);
    Image(project).panelModel = block;
    sDISPLAYREC saved{};
    std::strcpy(saved.sectionName, "DTYPE7");
    std::strcpy(saved.modelName, "Line 40");
    saved.rows = 16;
    saved.columns = 40;
    saved.firmwareMajor = 5;
    saved.firmwareMinor = 12;
    CPanelDisplayData(&saved).StoreIntoProject(model::GetPanelModelBlock(Image(project)));

    const std::vector<BYTE> body = Save(codec, *project);
    ASSERT_FALSE(body.empty());
    const Project loaded = Own(Load(codec, body));
    ASSERT_NE(*loaded, 0u);
    const BYTE* info = model::GetPanelModelBlock(Image(loaded));
    ASSERT_NE(info, nullptr);
    sDISPLAYREC read{};
    CPanelDisplayData(&read).LoadFromProject(info);
    EXPECT_EQ(+read.firmwareMajor, 5);
    EXPECT_EQ(+read.firmwareMinor, 12);
    EXPECT_EQ(+read.rows, 16);
    EXPECT_STREQ(read.modelName, "Line 40");
    ExpectStableBody(*loaded);
}

}  // namespace
