/*
 * Checks the conversion of font records between 32-bit and 16-bit fields and the placing of a
 * centred dialog. A record is narrowed and the result widened again, so both directions are
 * checked on the same data.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "DialogPlacement.h"
#include "FontRecords.h"

namespace {

TEST(LogFont, NarrowsToTheLowSixteenBitsAndWidensWithSign) {
    sLOGFONT32 wide{};
    wide.height = -12;
    // Needs more than 16 bits: narrowing keeps 0x2345, and widening cannot bring the lost part
    // back.
    wide.width = 0x12345;
    wide.escapement = 900;
    wide.orientation = -900;
    wide.weight = 700;
    wide.italic = 1;
    wide.charSet = 238;
    wide.pitchAndFamily = 0x22;
    std::strcpy(wide.faceName, "Courier New");

    const sLOGFONT16* narrow = LogFont32to16(&wide);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->height, -12);
    EXPECT_EQ(narrow->width, 0x2345);
    EXPECT_EQ(narrow->orientation, -900);
    EXPECT_EQ(narrow->charSet, 238);
    EXPECT_EQ(narrow->pitchAndFamily, 0x22);
    EXPECT_STREQ(narrow->faceName, "Courier New");

    const sLOGFONT32* back = LogFont16to32(narrow);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->height, -12);
    EXPECT_EQ(back->width, 0x2345);
    EXPECT_EQ(back->escapement, 900);
    EXPECT_EQ(back->weight, 700);
    EXPECT_EQ(back->italic, 1);
    // Compares the whole field with the bytes after the name, which are zero because wide starts
    // zeroed.
    EXPECT_EQ(std::memcmp(back->faceName, wide.faceName, sizeof wide.faceName), 0);
}

TEST(LogFont, ANullRecordGivesNull) {
    EXPECT_EQ(LogFont32to16(nullptr), nullptr);
    EXPECT_EQ(LogFont16to32(nullptr), nullptr);
}

TEST(CentredDialog, LeftEdgeFallsOnAMultipleOfEight) {
    // The centre is rounded to the nearest multiple of 8, horizontally only: (800 - 790) / 2 = 5
    // gives 8, and (640 - 700) / 2 = -30 gives -32.
    const struct {
        int screenW, screenH, windowW, windowH, x, y;
    } cases[] = {
        {1024, 768, 300, 200, 360, 284},
        {1024, 768, 301, 201, 360, 283},
        {800, 600, 790, 100, 8, 250},
        {640, 480, 700, 500, -32, -10},
    };
    for (const auto& c : cases) {
        const auto origin = pavutil1::centredDialogOrigin(c.screenW, c.screenH, c.windowW, c.windowH);
        EXPECT_EQ(origin.x, c.x) << c.windowW;
        EXPECT_EQ(origin.y, c.y) << c.windowH;
        EXPECT_EQ(origin.x % 8, 0);
    }
}

}  // namespace
