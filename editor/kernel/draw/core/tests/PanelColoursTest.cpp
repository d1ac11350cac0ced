/*
 * Checks how colours and palette indexes are converted for the current panel, and what the fixed
 * colour tables contain. The functions work on global state: the installed panel, the display
 * colours, the kept palette and the palette drawing switch. The fixture's panel installs itself on
 * construction, and tests change its fields to stand for other panels before they ask. Colours are
 * COLORREF values with red in the low byte, and table entries carry 0x02 in the top byte, which
 * some checks mask off and others compare.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TestPanel.h"
#include "drawcore/PanelColours.h"
#include "modelservices/PanelPalette.h"

namespace {

using drawtest::TestPanel;

// Drops the top byte, so a table entry can be compared with a bare colour value.
DWORD Plain(DWORD colour) { return colour & 0xFFFFFF; }

// The panel member is built before SetUp and destroyed after TearDown, so both run with a panel
// installed. It starts as a 4-bit colour panel without capability flags; display colours 0 and 4
// start as black and white.
class PanelColoursTest : public ::testing::Test {
protected:
    void SetUp() override { draw::SetDisplayColours({0, 0, 0, 0, 0xFFFFFF, 0, 0}); }
    // Resets what the tests switch on globally, so no kept palette, drawing mode or installed
    // palette service reaches the next test.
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
    // The top byte plays no part: 0x02C0C0C0 finds the same entry 8 as 0x00C0C0C0. Mode 4 searches
    // eight greys, where white is 7.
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
    // 0xE0E0E0 is 0x10 per channel away from entry 2 and 0xD0 from entry 1. The result is an index
    // into the kept palette.
    EXPECT_EQ(draw::GetPaletteIndex(0x00E0E0E0, 0), 2) << "an exact miss takes the kept palette's nearest entry";
}

TEST_F(PanelColoursTest, ColoursOfIndexesStayInsideTheirTable) {
    // 73 is 010 010 01 in binary: step 2 of red and of green, step 1 of blue. Mode 2 reads the
    // 256-colour table here even though the panel has 16 colours; the search by colour in the test
    // above uses the 16-colour table in that case.
    EXPECT_EQ(Plain(draw::GetPaletteColor(73, 2)), 0x805656u) << "level rule: 56,56,80";
    panel.capability = draw::kAlternative256Capability;
    EXPECT_EQ(Plain(draw::GetPaletteColor(73, 2)), 0x808080u) << "the alternative set's grey";
    // These four ask for the first index past each table: 16 colours, 8 greys, 2 monochrome and
    // 256 colours.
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
    // Red and blue keep five bits, green six. 0xC0 becomes 24, shown as 24 * 8 + 24 / 4 = 198
    // (0xC6); in green it becomes 48, shown as 48 * 4 + 48 / 16 = 195 (0xC3). 0x01 loses all its
    // bits and gives 0.
    const Case cases[] = {
        {0xC0C0C0, 0xC6C3C6}, {0x808080, 0x848284}, {0x010101, 0}, {0x0000FF, 0x0000FF}, {0xFFFFFF, 0xFFFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(model::RoundColorTo16Bit(c.colour), c.shown) << std::hex << c.colour;
    // Red moves from the low byte of the colour to the top five bits of the 16-bit value.
    EXPECT_EQ(model::ToRGB565(0x0000FF), 0xF800);
}

TEST_F(PanelColoursTest, ModesOfImageDepthsDependOnThePanel) {
    struct Case {
        bool colour;
        int panelBits;
        int imageBits;
        int mode;
    };
    // In these cases the smaller of the two depths decides: 1 gives mode 1, 3 gives mode 4, 4
    // gives mode 0, and 8 or more gives mode 2. A 24-bit image on a 4-bit panel therefore gets
    // mode 0.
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
    // Called after the panel's fields are changed, so the colours are set for the monochrome
    // panel.
    draw::SetDisplayColours({0x102030, 0, 0, 0, 0xE0E0C0, 0, 0});
    EXPECT_EQ(draw::GetDrawColor(2, 0), 0x102030u) << "even indexes show display colour 0";
    EXPECT_EQ(draw::GetDrawColor(3, 0), 0xE0E0C0u);
    EXPECT_EQ(draw::GetPanelColorRGB(2, 0), 0xE0E0C0u) << "any index but 0 shows display colour 4";
    // In the pair the darker display colour becomes plain 0, while GetDrawColor above returns
    // 0x102030 as it was set.
    EXPECT_EQ(draw::MonochromePair()[0], 0u);
    EXPECT_EQ(draw::MonochromePair()[1], 0xE0E0C0u);
    EXPECT_EQ(draw::GetContrastingMonoColor(0), 0xE0E0C0u);
    EXPECT_EQ(draw::DisplayColourIndex(4), 1);
    EXPECT_EQ(draw::DisplayColourIndex(0), 0);
    // A bright text colour swaps the pair round.
    draw::SetDisplayColours({0xF0F0F0, 0, 0, 0, 0x101010, 0, 0});
    // Entry 0 still belongs to display colour 0, now the bright one, and the dark 0x101010 becomes
    // 0.
    EXPECT_EQ(draw::MonochromePair()[0], 0xF0F0F0u);
    EXPECT_EQ(draw::MonochromePair()[1], 0u);
}

TEST_F(PanelColoursTest, DisplayColoursMapToTheNearestPanelIndex) {
    panel.bits = 3;
    draw::SetDisplayColours({0x000000, 0, 0, 0, 0xF8F8F8, 0, 0});
    EXPECT_EQ(draw::DisplayColourIndex(4), 7) << "8-grey panels use the grey levels";
    panel.bits = 4;
    // The depth changed after the display colours were set, so the tables are updated before the
    // index is asked for again.
    draw::UpdatePanelColorTables();
    EXPECT_EQ(draw::DisplayColourIndex(4), 15);
    draw::SetPaletteDrawing(true);
    // With palette drawing on, the answer is a marked index instead of an RGB value. Index 9 comes
    // back as 4, so it is not simply the index passed in.
    EXPECT_EQ(draw::GetDrawColor(9, 0), draw::kPaletteIndexColour | 4);
    EXPECT_EQ(draw::GetDrawColor(0, 0), draw::kPaletteIndexColour);
}

TEST_F(PanelColoursTest, NearestColourPrefersTheLowerIndexOnATie) {
    const DWORD table[] = {0x000000, 0x000010, 0x000020};
    // 0x08 lies 8 away from both 0x00 and 0x10, and the first of the two wins.
    EXPECT_EQ(draw::FindNearestColorIndex(0x000008, table), 0);
    EXPECT_EQ(draw::FindNearestColorIndex(0x000000, {}), -1);
    for (DWORD colour : {0x123456u, 0xFEDCBAu, 0x7F7F7Fu}) {
        const DWORD grey = draw::NearestPaletteColor(colour, 4);
        // The search compares whole values, so the colour must come back with its table's top
        // byte.
        EXPECT_NE(std::find(draw::GreyLevels().begin(), draw::GreyLevels().end(), grey), draw::GreyLevels().end());
    }
}

TEST_F(PanelColoursTest, CompatibilityColoursReplaceCurrentEntries) {
    // With 16 colours the value passes through unchanged; the replacement shows only with 256.
    EXPECT_EQ(draw::GetCompatPaletteColor(0x123456, 16), 0x123456u);
    EXPECT_EQ(Plain(draw::GetCompatPaletteColor(Plain(draw::Default256Colours()[219]), 256)), 0xC0C0C0u);
    EXPECT_EQ(draw::GetCompatPaletteColor(0, 256), 0u) << "index 0 gives 0";
}

}  // namespace

namespace {

// A colour as the tables write it: red, green, blue, palette-relative.
constexpr DWORD Listed(DWORD rgb) { return 0x02000000 | (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16; }

// Sorts a copy, so comparing two results ignores order but still notices a colour that is missing
// or doubled.
std::vector<DWORD> Sorted(const model::ColourTable& table) {
    std::vector<DWORD> colours(table.begin(), table.end());
    std::sort(colours.begin(), colours.end());
    return colours;
}

// Expected values are written as red, green, blue and turned round by Listed: 0x2C0000 becomes
// 0x0200002C.
TEST(PanelColourTablesTest, TheFixedTablesHoldTheirListedColours) {
    const auto& panelOrder = draw::PanelOrder16Colours();
    const auto& systemOrder = draw::WindowsOrder16Colours();
    for (int i = 0; i < 16; ++i)
        if (i != 7 && i != 8) EXPECT_EQ(panelOrder[i], systemOrder[i]) << i;
    EXPECT_EQ(panelOrder[7], Listed(0x808080));
    EXPECT_EQ(systemOrder[7], Listed(0xC0C0C0));

    const auto& levels = draw::Reduction256Colours();
    EXPECT_EQ(levels[0], Listed(0x000000));
    EXPECT_EQ(levels[1], Listed(0x000055));
    // 0x24 is 001 001 00 in binary: one step of 0x24 in red and green, none in blue. The low two
    // bits are blue in steps of 0x55, as entries 1 and 2 show.
    EXPECT_EQ(levels[0x24], Listed(0x242400));
    EXPECT_EQ(levels[255], Listed(0xFFFFFF));
    EXPECT_EQ(levels[2], Listed(0x0000AA));
    EXPECT_EQ(draw::Alternative256Colours()[2], Listed(0x000080));
    EXPECT_EQ(draw::Alternative256Colours()[255], Listed(0xFFFFFF));

    struct Entry {
        const model::ColourTable* table;
        const char* name;
        int index;
        DWORD rgb;
    };
    // The box orders number their colours differently from the level table: in the 256 box, entry
    // 1 is a red and entry 2 a green, where the level table has two blues.
    const Entry entries[] = {
        {&draw::PanelColors256Box(), "256 box", 0, 0x000000},     {&draw::PanelColors256Box(), "256 box", 16, 0x000080},
        {&draw::PanelColors256Box(), "256 box", 32, 0x560000},    {&draw::PanelColors256Box(), "256 box", 1, 0x2C0000},
        {&draw::PanelColors256Box(), "256 box", 2, 0x002C00},     {&draw::PanelColors256Box(), "256 box", 255, 0xFFFFFF},
        {&draw::PanelColors332StdBox(), "332 box", 8, 0x008000},  {&draw::PanelColors332StdBox(), "332 box", 32, 0x000080},
        {&draw::PanelColors332StdBox(), "332 box", 40, 0x008080}, {&draw::PanelColors332StdBox(), "332 box", 68, 0x808080},
        {&draw::PanelColors332StdBox(), "332 box", 128, 0x912400}, {&draw::PanelColors332StdBox(), "332 box", 130, 0x800000},
        {&draw::PanelColors332StdBox(), "332 box", 136, 0x808000}, {&draw::PanelColors332StdBox(), "332 box", 160, 0x800080},
        {&draw::PanelColors332StdBox(), "332 box", 168, 0xC0C0C0}, {&draw::PanelColors332StdBox(), "332 box", 255, 0xFFFFFF},
    };
    for (const Entry& e : entries) EXPECT_EQ((*e.table)[e.index], Listed(e.rgb)) << e.name << " entry " << e.index;

    // Each box is its set in another order: every colour once, none lost.
    EXPECT_EQ(Sorted(draw::PanelColors256Box()), Sorted(draw::Default256Colours()));
    EXPECT_EQ(Sorted(draw::PanelColors332StdBox()), Sorted(draw::Alternative256Colours()));

    for (const model::ColourTable* table :
         {&panelOrder, &systemOrder, &draw::GreyLevels(), &draw::BlackAndWhite(), &levels, &draw::Default256Colours(),
          &draw::Alternative256Colours(), &draw::PanelColors256Box(), &draw::PanelColors332StdBox()})
        for (DWORD colour : *table) EXPECT_EQ(colour >> 24, 0x02u);
}

}  // namespace
