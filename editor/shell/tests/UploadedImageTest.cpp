// The panel manager's touch level and the flags an uploaded image takes from
// the panel display setup; the model choice stored into the image and the
// exact model file lookup behind it.
#include <gtest/gtest.h>

#include <cstring>

#include "model/panel/PanelDisplayData.h"
#include "shell/app/Managers.h"
#include "shell/transfer/UploadedImage.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"

namespace {

// Byte positions in the panel's reply; a reply buffer in these tests must reach past the larger
// one.
constexpr std::size_t kReplyTouchScreen = 38;
constexpr std::size_t kReplyObjects = 58;

// The level and bit are static state that UpdateTouchLevel changes, so this test holds only while
// it runs before the others that call it. GoogleTest keeps the order of definition unless told to
// shuffle.
TEST(TouchLevelTest, StartsAtLevelThreeWithTheBitSet) {
    EXPECT_EQ(CPanelMgr::GetTouchLevel(), 3);
    EXPECT_EQ(CPanelMgr::GetTouchBit(), 1);
}

// With touch screen byte 1 and objects 0x10, flags 0x0200 become 0x1208: 0x1008 is added and
// 0x0200 stays. Capabilities 0x0038 become 0, because only objects with 0x20 set give level 3 and
// those three bits. Without a touch screen 0x1008 is removed, and 0x80B8 without 0x0038 leaves
// 0x8080.
TEST(TouchLevelTest, AReplySetsTheSetupTouchBitsAndTheLevel) {
    const struct {
        BYTE touchScreen;
        BYTE objects;
        WORD flagsBefore;
        WORD capabilitiesBefore;
        int level;
        int bit;
        WORD flagsAfter;
        WORD capabilitiesAfter;
    } cases[] = {
        {1, 0x20, 0x0000, 0x0000, 3, 1, 0x1008, 0x0038},
        {1, 0x30, 0x0000, 0x0000, 3, 1, 0x1008, 0x0038},
        {1, 0x10, 0x0200, 0x0038, 2, 1, 0x1208, 0x0000},
        {0, 0x00, 0x1208, 0x80B8, 2, 0, 0x0200, 0x8080},
        {0, 0x20, 0x1008, 0x0000, 3, 0, 0x0000, 0x0038},
    };
    for (const auto& c : cases) {
        // A reference to the shared setup record, so the checks below see what UpdateTouchLevel
        // wrote into it.
        sDISPLAYREC& display = model::CurrentDisplayRecord();
        display.displayFlags = c.flagsBefore;
        display.capabilities = c.capabilitiesBefore;
        BYTE reply[65] = {};
        reply[kReplyTouchScreen] = c.touchScreen;
        reply[kReplyObjects] = c.objects;
        CPanelMgr::UpdateTouchLevel(reply);
        EXPECT_EQ(CPanelMgr::GetTouchLevel(), c.level) << int(c.touchScreen) << "/" << int(c.objects);
        EXPECT_EQ(CPanelMgr::GetTouchBit(), c.bit) << int(c.touchScreen) << "/" << int(c.objects);
        EXPECT_EQ(display.displayFlags, c.flagsAfter) << int(c.touchScreen) << "/" << int(c.objects);
        EXPECT_EQ(display.capabilities, c.capabilitiesAfter) << int(c.touchScreen) << "/" << int(c.objects);
    }
}

// In these cases any capability bit of 0x0038 gives level 3, even beside flag 0x1000; without one,
// flag 0x1000 gives level 2, and otherwise the level is 0. The touch bit follows flag 0x0008
// alone, so 0x1000 with 0x0010 gives level 3 and bit 0.
TEST(TouchLevelTest, WithoutAReplyTheLevelFollowsTheSetup) {
    const struct {
        WORD flags;
        WORD capabilities;
        int level;
        int bit;
    } cases[] = {
        {0x0000, 0x0008, 3, 0}, {0x0000, 0x0020, 3, 0}, {0x1008, 0x0000, 2, 1},
        {0x0008, 0x0000, 0, 1}, {0x0000, 0x0080, 0, 0}, {0x1000, 0x0010, 3, 0},
    };
    for (const auto& c : cases) {
        sDISPLAYREC& display = model::CurrentDisplayRecord();
        display.displayFlags = c.flags;
        display.capabilities = c.capabilities;
        CPanelMgr::UpdateTouchLevel(nullptr);
        EXPECT_EQ(CPanelMgr::GetTouchLevel(), c.level) << std::hex << c.flags << "/" << c.capabilities;
        EXPECT_EQ(CPanelMgr::GetTouchBit(), c.bit) << std::hex << c.flags << "/" << c.capabilities;
        // Nothing of the setup changes.
        EXPECT_EQ(display.displayFlags, c.flags);
        EXPECT_EQ(display.capabilities, c.capabilities);
    }
}

// Level 3 has a code for bit 1 and another for bit 0, while levels 1 and 2 share code 3 and need
// bit 1. Other pairs, such as bit 5 or level 4, give 0.
TEST(TouchLevelTest, TouchFolderCodes) {
    const struct {
        int level, bit, code;
    } cases[] = {{3, 1, 1}, {3, 0, 2}, {3, 5, 0}, {2, 1, 3}, {2, 0, 0}, {1, 1, 3}, {1, 0, 0}, {0, 1, 0}, {4, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CPanelMgr::GetTouchFolderCode(c.level, c.bit), c.code) << c.level << "/" << c.bit;
}

// An image root with a panel model block.
struct ImageWithModelBlock {
    // The block starts zeroed. The project keeps the heap handle and the raw pointer looks into
    // the same block, so a test can write bytes directly and the code under test finds them
    // through the project.
    ImageWithModelBlock() {
        project.panelModel = win32::heapCalloc(PANEL_MODEL_BLOCK_SIZE);
        block = win32::resolve(project.panelModel, PANEL_MODEL_BLOCK_SIZE).data();
    }
    // Frees the block by its handle. A copy of this struct would hold the same handle and free it
    // a second time, so use one object per case.
    ~ImageWithModelBlock() { win32::heapFree(project.panelModel); }
    // Copies the bytes out, so the offset needs no WORD alignment.
    WORD word(std::size_t at) const {
        WORD value;
        std::memcpy(&value, block + at, sizeof value);
        return value;
    }
    sPROJECT project{};
    BYTE* block = nullptr;
};

// The row with 0x1008 and 0x0038 traces each bit: flag 0x1000 sets 0x40 and capability 0x0008 sets
// 0x80, so features1 goes from 0x06 to 0xC6; 0x0010 and 0x0020 set 1 and 2, so 0xF0 becomes 0xF3;
// flag 0x0008 turns model flags 0x8001 into 0x8009. The last row shows that cleared setup bits are
// cleared in the image too.
TEST(UploadedImageTest, PanelFlagsGoIntoTheImageAndOtherBitsStay) {
    const struct {
        WORD displayFlags;
        WORD capabilities;
        BYTE features1Before, features2Before;
        WORD modelFlagsBefore;
        BYTE features1, features2;
        WORD modelFlags;
    } cases[] = {
        {0x0000, 0x0000, 0x00, 0x00, 0x0000, 0x00, 0x00, 0x0000},
        {0x1000, 0x0000, 0x00, 0x00, 0x0000, 0x40, 0x00, 0x0000},
        {0x0008, 0x0000, 0x00, 0x00, 0x0000, 0x00, 0x00, 0x0008},
        {0x0000, 0x0008, 0x00, 0x00, 0x0000, 0x80, 0x00, 0x0000},
        {0x0000, 0x0010, 0x00, 0x00, 0x0000, 0x00, 0x01, 0x0000},
        {0x0000, 0x0020, 0x00, 0x00, 0x0000, 0x00, 0x02, 0x0000},
        {0x1008, 0x0038, 0x06, 0xF0, 0x8001, 0xC6, 0xF3, 0x8009},
        {0x0000, 0x0000, 0xFF, 0xFF, 0xFFFF, 0x3F, 0xFC, 0xFFF7},
    };
    for (const auto& c : cases) {
        ImageWithModelBlock image;
        image.project.targetSetup.features1 = c.features1Before;
        image.project.targetSetup.features2 = c.features2Before;
        std::memcpy(image.block + 112, &c.modelFlagsBefore, sizeof(WORD));
        sDISPLAYREC display{};
        display.displayFlags = c.displayFlags;
        display.capabilities = c.capabilities;
        CopyPanelFlagsIntoImage(image.project, display);
        EXPECT_EQ(image.project.targetSetup.features1, c.features1) << std::hex << c.displayFlags << "/" << c.capabilities;
        EXPECT_EQ(image.project.targetSetup.features2, c.features2) << std::hex << c.displayFlags << "/" << c.capabilities;
        EXPECT_EQ(image.word(112), c.modelFlags) << std::hex << c.displayFlags << "/" << c.capabilities;
    }
}

// The feature bytes lie in the project itself and are still written: flag 0x1000 gives 0x40. The
// model number lives in the block, so without one it reads as 0xFFFF, and storing a choice changes
// nothing.
TEST(UploadedImageTest, AnImageWithoutModelBlockTakesTheSetupFlagsAndNamesNoModel) {
    sPROJECT project{};
    sDISPLAYREC display{};
    display.displayFlags = 0x1008;
    CopyPanelFlagsIntoImage(project, display);
    EXPECT_EQ(project.targetSetup.features1, 0x40);
    EXPECT_EQ(PanelModelNumberOf(project), 0xFFFF);
    StorePanelModelChoice(project, PanelModelEntry{"MK40", "MK40.dat", 40, 1, 10});
    EXPECT_EQ(PanelModelNumberOf(project), 0xFFFF);
}

TEST(UploadedImageTest, TheChosenModelGoesIntoTheBlockWithItsNameCutBeforeTheCount) {
    ImageWithModelBlock image;
    // A marker in the word right behind the name field; it must still read 7 after an overlong
    // name.
    const WORD filled = 7;
    std::memcpy(image.block + 102, &filled, sizeof filled);
    // Fills the whole name field, bytes 20 to 101, so the comparison with "MG320" passes only if a
    // terminating zero is written as well.
    std::memset(image.block + 20, 'x', 82);
    StorePanelModelChoice(image.project, PanelModelEntry{"MG320", "MG320.dat", 320, 12, 20});
    EXPECT_EQ(PanelModelNumberOf(image.project), 320);
    EXPECT_STREQ(reinterpret_cast<const char*>(image.block + 20), "MG320");

    StorePanelModelChoice(image.project, PanelModelEntry{std::string(200, 'N'), "long.dat", 5, 1, 0});
    // Of 200 characters 81 stay, in bytes 20 to 100; the zero takes byte 101 and the count begins
    // at 102.
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(image.block + 20)), 81u);
    EXPECT_EQ(image.word(102), filled);
}

TEST(UploadedImageTest, OnlyTheModelsOwnFileCountsAsInstalled) {
    testsupport::TempFolder program;
    program.write("Panels/Generic.dat", "[Model]\nModelName=Generic\nMfgCode=-1\n[Display]\nDisplayCode=1\n");
    program.write("Panels/B40.dat", "[Model]\nModelName=B40\nMfgCode=40\nDisplayOrder=5\n[Display]\nDisplayCode=1\n");
    program.write("Panels/A41.dat", "[Model]\nModelName=A41\nMfgCode=41\nDisplayOrder=5\n[Display]\nDisplayCode=1\n");
    program.write("Panels/Z12.dat", "[Model]\nModelName=Z12\nMfgCode=12\nDisplayOrder=1\n[Display]\nDisplayCode=12\n");
    const std::string folder = program.path().string();
    // The lookup takes the program folder and finds the files in its "Panels" folder, whereas
    // LoadPanelModelList below is given "Panels" itself.
    EXPECT_EQ(std::filesystem::path(FindInstalledPanelModelFile(40, folder)).filename(), "B40.dat");
    EXPECT_TRUE(FindInstalledPanelModelFile(99, folder).empty());
    // 0xFFFF is -1 as a WORD and also the number of an image without a model block; it must not
    // find Generic.dat, whose MfgCode is -1.
    EXPECT_TRUE(FindInstalledPanelModelFile(0xFFFF, folder).empty());

    const std::vector<PanelModelEntry> models = LoadPanelModelList((program.path() / "Panels").string());
    // A model file without "DisplayOrder" goes after every ordered one.
    ASSERT_EQ(models.size(), 4u);
    EXPECT_EQ(models[0].name, "Z12");
    // A41 and B40 share DisplayOrder 5, and A41 comes first despite its higher number, so the
    // model number does not settle the tie.
    EXPECT_EQ(models[1].name, "A41");
    EXPECT_EQ(models[2].name, "B40");
    EXPECT_EQ(models[3].name, "Generic");
    EXPECT_EQ(models[0].displayCode, 12);
    EXPECT_EQ(models[2].modelNumber, 40);
    EXPECT_EQ(models[3].modelNumber, -1);
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(LoadPanelModelList((program.path() / "Missing").string()).empty());
}

}  // namespace
