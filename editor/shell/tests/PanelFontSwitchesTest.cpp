// The panel font bitmap and colour plane switches of the panel setup.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/chunks/ProjectImage.h"
#include "shell/panel/PanelFontSwitches.h"
#include "shell/project/TouchFolder.h"
#include "win32/memory.h"

namespace {

// Checks the two panel font switches on a bare project image, with no editor running. A counting
// function stands in for the bitmap builder, so a test sees whether a switch asked for a rebuild.
// Many fields are written and read by byte offset from the start of the locked image.
class PanelFontSwitchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = model::AllocProjectImage();
        project = static_cast<sPROJECT*>(GlobalLock(image));
        project->pageCount = 0;
        SetPanelFontBitmapBuilder([this](sPROJECT&) { ++builds; });
    }
    void TearDown() override {
        // The builder captures this fixture, so it is removed before the object goes away.
        SetPanelFontBitmapBuilder(nullptr);
        GlobalUnlock(image);
        model::ReleaseProjectImage(image);
    }
    // Copies four bytes, so odd offsets such as 505 work.
    void Put(std::size_t at, DWORD value) { std::memcpy(reinterpret_cast<BYTE*>(project) + at, &value, 4); }
    HGLOBAL image = 0;
    sPROJECT* project = nullptr;
    int builds = 0;
};

TEST_F(PanelFontSwitchesTest, SwitchingTheBitmapOnDropsTheCharacterSet) {
    // Taken before the three allocations below; the same count afterwards proves that all three
    // were freed.
    const std::size_t before = win32::liveBlockCount();
    const WORD fontRecord = 3;
    std::memcpy(reinterpret_cast<BYTE*>(project) + 492, &fontRecord, 2);
    Put(505, GlobalAlloc(GHND, 16));
    Put(527, win32::heapCalloc(8));
    Put(531, win32::heapCalloc(8));
    reinterpret_cast<BYTE*>(project)[525] = 5;
    SetPanelFontBitmapMode(true, *project, 0);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(win32::liveBlockCount(), before);  // every block of the set is freed
    // Covers bytes 492 to 552, and so every field filled above.
    for (std::size_t at = 492; at < 553; ++at) EXPECT_EQ(reinterpret_cast<BYTE*>(project)[at], 0) << at;
}

TEST_F(PanelFontSwitchesTest, SwitchingTheBitmapOffRemovesAnObjectTouchFolder) {
    project->graphicFont = win32::heapCalloc(40);
    ASSERT_TRUE(CreateDefaultTouchFolder(*project, 3, 4, 3, 1));
    SetPanelFontBitmapMode(false, *project, 3);
    EXPECT_EQ(VADDR{project->graphicFont}, 0u);
    EXPECT_EQ(GetTouchFolder(*project), nullptr);
    EXPECT_EQ(GetPanelFontPages(*project), 0);
}

TEST_F(PanelFontSwitchesTest, SwitchingTheBitmapOffClearsTheFontNameButNotTheTouchBlock) {
    BYTE* record = reinterpret_cast<BYTE*>(project);
    std::memcpy(record + 734, "BLOCKFA\0", 8);
    // Each byte gets the low part of its own offset, 230 to 253. None is zero, so clearing or
    // shifting would show.
    for (std::size_t at = 742; at < 766; ++at) record[at] = static_cast<BYTE>(at);
    SetPanelFontBitmapMode(false, *project, 0);
    EXPECT_EQ(std::vector<BYTE>(record + 734, record + 742), std::vector<BYTE>(8, 0));
    for (std::size_t at = 742; at < 766; ++at) EXPECT_EQ(record[at], static_cast<BYTE>(at)) << at;
}

TEST_F(PanelFontSwitchesTest, TheColourPlaneRebuildsTheBitmapOnlyWhenItIsInUse) {
    SetColourPlaneMode(true, *project, false);
    EXPECT_TRUE(HasColourPlaneFlag(*project));
    EXPECT_EQ(builds, 1);
    // No rebuild comes when the last argument is true.
    SetColourPlaneMode(true, *project, true);
    EXPECT_EQ(builds, 1);
    project->pageCount = 2;
    SetColourPlaneMode(false, *project, false);  // the bitmap is not in use (710 is 0)
    EXPECT_FALSE(HasColourPlaneFlag(*project));
    EXPECT_EQ(builds, 1);
    project->pageCount = 0;
    // The flag is already off, yet the count rises to 2: without pages the rebuild does not depend
    // on a change of the flag.
    SetColourPlaneMode(false, *project, false);
    EXPECT_EQ(builds, 2);
}

}  // namespace
