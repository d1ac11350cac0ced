#include <gtest/gtest.h>

#include <algorithm>

#include "TestPanel.h"
#include "draw/PanelColours.h"
#include "model/services/PanelPalette.h"

namespace {

using drawtest::TestPanel;

DWORD Plain(DWORD colour) { return colour & 0xFFFFFF; }

class PanelColoursTest : public ::testing::Test {
protected:
    void SetUp() override { draw::SetDisplayColours({0, 0, 0, 0, 0xFFFFFF, 0, 0}); }
    void TearDown() override {
        draw::SetKeptPalette({});
        draw::SetPaletteDrawing(false);
        model::SetCurrentPanelPalette(nullptr);
    }
    TestPanel panel;
};

TEST_F(PanelColoursTest, IndexesOfColoursFollowThePanelOrderAndIgnoreTheTopByte) {
    struct Case {
        DWORD colour;
        int mode;
        int index;
    };
    const Case cases[] = {
        {0x00C0C0C0, 0, 8}, {0x00808080, 0, 7}, {0x02C0C0C0, 0, 8}, {0x00FFFFFF, 4, 7}, {0x00A0A0A0, 4, 5},
        // No exact match and no kept palette: 0.
        {0x00123456, 0, 0},
        // Mode 2 on a 16-colour panel reads the 16-colour table.
        {0x00FF0000, 2, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(draw::GetPaletteIndex(c.colour, c.mode), c.index) << std::hex << c.colour << " mode " << c.mode;
    const DWORD kept[] = {0x000000, 0x101010, 0xF0F0F0};
    draw::SetKeptPalette(kept);
    EXPECT_EQ(draw::GetPaletteIndex(0x00E0E0E0, 0), 2) << "an exact miss takes the kept palette's nearest entry";
}

TEST_F(PanelColoursTest, ColoursOfIndexesStayInsideTheirTable) {
    EXPECT_EQ(Plain(draw::GetPaletteColor(73, 2)), 0x805656u) << "level rule: 56,56,80";
    panel.capability = draw::kAlternative256Capability;
    EXPECT_EQ(Plain(draw::GetPaletteColor(73, 2)), 0x808080u) << "the alternative set's grey";
    EXPECT_EQ(draw::GetPaletteColor(16, 0), model::kNoColour);
    EXPECT_EQ(draw::GetPaletteColor(8, 4), model::kNoColour);
    EXPECT_EQ(draw::GetPaletteColor(2, 1), model::kNoColour);
    EXPECT_EQ(draw::GetPaletteColor(256, 2), model::kNoColour);
    // A mode outside the four: the 16-colour entry nearest to the 256 entry.
    panel.capability = 0;
    const DWORD entry20 = draw::Default256Colours()[20];
    EXPECT_EQ(static_cast<DWORD>(draw::GetPaletteColor(20, 3)), draw::FindNearestColor(entry20, draw::PanelOrder16Colours()));
    // The installed service answers the data model the same way.
    draw::InstallPanelPalette();
    EXPECT_EQ(model::CurrentPanelPalette().GetPaletteColor(16, 0), model::kNoColour);
    EXPECT_EQ(model::CurrentPanelPalette().GetPaletteIndex(0x00C0C0C0, 0), 8);
}

TEST_F(PanelColoursTest, SixteenBitRoundingSpreadsEachLevelOverTheFullRange) {
    struct Case {
        LONG colour;
        LONG shown;
    };
    const Case cases[] = {
        {0xC0C0C0, 0xC6C3C6}, {0x808080, 0x848284}, {0x010101, 0}, {0x0000FF, 0x0000FF}, {0xFFFFFF, 0xFFFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(model::RoundColorTo16Bit(c.colour), c.shown) << std::hex << c.colour;
    EXPECT_EQ(model::ToRGB565(0x0000FF), 0xF800);
}

TEST_F(PanelColoursTest, ModesOfImageDepthsDependOnThePanel) {
    struct Case {
        bool colour;
        int panelBits;
        int imageBits;
        int mode;
    };
    const Case cases[] = {
        {true, 3, 4, 4},  {true, 4, 4, 0},  {true, 16, 24, 2}, {true, 4, 24, 0}, {true, 8, 8, 2},
        {true, 4, 8, 0},  {true, 4, 1, 1},  {true, 4, 3, 4},   {false, 1, 8, 1},
    };
    for (const Case& c : cases) {
        panel.colour = c.colour;
        panel.bits = c.panelBits;
        EXPECT_EQ(draw::GetPaletteModeForDepth(c.imageBits), c.mode) << c.panelBits << "/" << c.imageBits;
    }
}

TEST_F(PanelColoursTest, MonochromePanelsDrawInTheirTwoDisplayColours) {
    panel.colour = false;
    panel.bits = 1;
    draw::SetDisplayColours({0x102030, 0, 0, 0, 0xE0E0C0, 0, 0});
    EXPECT_EQ(draw::GetDrawColor(2, 0), 0x102030u) << "even indexes show display colour 0";
    EXPECT_EQ(draw::GetDrawColor(3, 0), 0xE0E0C0u);
    EXPECT_EQ(draw::GetPanelColorRGB(2, 0), 0xE0E0C0u) << "any index but 0 shows display colour 4";
    EXPECT_EQ(draw::MonochromePair()[0], 0u);
    EXPECT_EQ(draw::MonochromePair()[1], 0xE0E0C0u);
    EXPECT_EQ(draw::GetContrastingMonoColor(0), 0xE0E0C0u);
    EXPECT_EQ(draw::DisplayColourIndex(4), 1);
    EXPECT_EQ(draw::DisplayColourIndex(0), 0);
    // A bright text colour swaps the pair round.
    draw::SetDisplayColours({0xF0F0F0, 0, 0, 0, 0x101010, 0, 0});
    EXPECT_EQ(draw::MonochromePair()[0], 0xF0F0F0u);
    EXPECT_EQ(draw::MonochromePair()[1], 0u);
}

TEST_F(PanelColoursTest, DisplayColoursMapToTheNearestPanelIndex) {
    panel.bits = 3;
    draw::SetDisplayColours({0x000000, 0, 0, 0, 0xF8F8F8, 0, 0});
    EXPECT_EQ(draw::DisplayColourIndex(4), 7) << "8-grey panels use the grey levels";
    panel.bits = 4;
    draw::UpdatePanelColorTables();
    EXPECT_EQ(draw::DisplayColourIndex(4), 15);
    draw::SetPaletteDrawing(true);
    EXPECT_EQ(draw::GetDrawColor(9, 0), draw::kPaletteIndexColour | 4);
    EXPECT_EQ(draw::GetDrawColor(0, 0), draw::kPaletteIndexColour);
}

TEST_F(PanelColoursTest, NearestColourPrefersTheLowerIndexOnATie) {
    const DWORD table[] = {0x000000, 0x000010, 0x000020};
    EXPECT_EQ(draw::FindNearestColorIndex(0x000008, table), 0);
    EXPECT_EQ(draw::FindNearestColorIndex(0x000000, {}), -1);
    for (DWORD colour : {0x123456u, 0xFEDCBAu, 0x7F7F7Fu}) {
        const DWORD grey = draw::NearestPaletteColor(colour, 4);
        EXPECT_NE(std::find(draw::GreyLevels().begin(), draw::GreyLevels().end(), grey), draw::GreyLevels().end());
    }
}

TEST_F(PanelColoursTest, CompatibilityColoursReplaceCurrentEntries) {
    EXPECT_EQ(draw::GetCompatPaletteColor(0x123456, 16), 0x123456u);
    EXPECT_EQ(Plain(draw::GetCompatPaletteColor(Plain(draw::Default256Colours()[219]), 256)), 0xC0C0C0u);
    EXPECT_EQ(draw::GetCompatPaletteColor(0, 256), 0u) << "index 0 gives 0";
}

}  // namespace
