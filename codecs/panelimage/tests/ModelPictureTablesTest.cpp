// The picture lookups of the image coder over a bitmap table as the editor's
// data model commits it: object records number pictures by the placement
// entries' names, and counting a decoded use leaves every field the model
// reads back as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CodecSupport.h"
#include "CodecTestSupport.h"
#include "model/pages/BitmapData.h"
#include "sBITMAPENTRY.h"
#include "testsupport/TestDibs.h"

namespace saveget {
namespace {

using savegettest::TestProject;

struct Placed {
    const char* name;
    BYTE seed;
    int page;
    model::Point cell;
};

// The bitmaps the model finds on a page, as name, column and row.
std::vector<std::string> pageBitmaps(const sBITMAPTABLE& table, int page) {
    CBitmapDataVector loaded;
    loaded.LoadPageBitmaps(table, page);
    std::vector<std::string> views;
    for (CBitmapData* bitmap : loaded) {
        const model::Point cell = bitmap->GetPositionInCells();
        views.push_back(bitmap->GetBitmapName() + "@" + std::to_string(cell.x) + "," + std::to_string(cell.y));
    }
    loaded.DeleteAll();
    return views;
}

class ModelPictureTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCodecAllocator(&AppFmallocExport);
        const Placed placed[] = {{"LOGO", 1, 1, {3, 2}}, {"LOGO", 1, 2, {5, 9}}, {"SIGN", 2, 2, {0, 12}}};
        CBitmapDataVector bitmaps;
        for (const Placed& p : placed) {
            auto* bitmap = new CBitmapData();
            bitmap->SetBitmapName(p.name);
            bitmap->SetText(p.name);
            bitmap->SetDibHandle(testsupport::SeededDib(p.seed));
            bitmap->SetPositionInCells(p.cell);
            bitmap->SetSizeInCells({1, 1});
            bitmap->SetPageNumber(p.page);
            bitmaps.push_back(bitmap);
        }
        bitmaps.PrepareAllForStore();
        ASSERT_TRUE(bitmaps.StoreAll(table()));
        bitmaps.DeleteAll();
        ASSERT_EQ(+table().placementCount, 2);
    }
    void TearDown() override { model::FreeBitmapTable(table()); }

    sBITMAPTABLE& table() { return project.project().bitmapTable; }
    const sBMPPLACEMENT* placements() { return win32::resolveAs<sBMPPLACEMENT>(table().placements); }

    TestProject project;
};

TEST_F(ModelPictureTablesTest, PicturesAreNumberedByTheirPlacementEntries) {
    EXPECT_EQ(FindPictureIndex(project.project(), 0, "LOGO"), 1);
    EXPECT_EQ(FindPictureIndex(project.project(), 0, "SIGN"), 2);
    EXPECT_EQ(FindPictureIndex(project.project(), 0, "PUMP"), 0xFFFF);
    for (WORD index : {1, 2}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(PictureEntryByIndex(project.project(), index),
                  reinterpret_cast<const BYTE*>(&placements()[index - 1]));
    }
    EXPECT_EQ(PictureEntryByIndex(project.project(), 3), nullptr);
}

TEST_F(ModelPictureTablesTest, CountingADecodedUseKeepsWhatTheModelReads) {
    const std::vector<std::string> page1 = pageBitmaps(table(), 1);
    const std::vector<std::string> page2 = pageBitmaps(table(), 2);
    ASSERT_EQ(page1, std::vector<std::string>{"LOGO@3,2"});
    const auto& logo = win32::resolveAs<sBITMAPENTRY>(table().bitmaps)[0];
    const sBITMAPENTRY before = logo;

    const BYTE name[8] = {'L', 'O', 'G', 'O', 0, 0, 0, 0};
    const VADDR text = ReferencePictureName(project.project(), name);
    ASSERT_NE(text, 0u);
    win32::heapFree(text);

    EXPECT_EQ(+logo.dib, +before.dib);
    EXPECT_EQ(+logo.width, +before.width);
    EXPECT_EQ(+logo.height, +before.height);
    EXPECT_EQ(+logo.placements, +before.placements);
    EXPECT_EQ(pageBitmaps(table(), 1), page1);
    EXPECT_EQ(pageBitmaps(table(), 2), page2);
    EXPECT_EQ(+placements()[0].useCount, 2);
}

}  // namespace
}  // namespace saveget
