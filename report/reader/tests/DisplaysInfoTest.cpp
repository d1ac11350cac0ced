#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "rpproject/CDisplaysInfo.h"
#include "testsupport/TempFolder.h"

namespace {

class DisplaysInfoTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = CDisplaysInfo::GetDisplaysIniPath(); }
    void TearDown() override { CDisplaysInfo::SetDisplaysIniPath(saved_); }

    // Writes the file and points a fresh CDisplaysInfo at it.
    int load(CDisplaysInfo& info, const std::string& contents) {
        const std::string path = folder_.path().string() + "/Displays32.ini";
        std::ofstream(path) << contents;
        CDisplaysInfo::SetDisplaysIniPath(path.c_str());
        return info.LoadModels();
    }

    testsupport::TempFolder folder_;
    CString saved_;
};

const char kModels[] =
    "[Panel Model]\n"
    "Mono 40=DTYPE7\n"
    "Color 40=DTYPE8\n"
    "Narrow=DTYPE9\n"
    "Twin=DTYPE7\n"
    "[DTYPE7]\nColumns=40\nRows=16\nFont=MIR\nScreenTextColor=255,0,0\nGridColor=255\nScreenDataColor=\n"
    "[DTYPE8]\nColumns=40\nRows=16\nExtSemiGraphics=0\n"
    "[DTYPE9]\nColumns=39\nRows=16\nCharHeight=8\nCharWidth=6\nTSType=2\n"
    "[MIR Font]\nKbdXlat=65,66;67,68\n"
    "[BAD Font]\nKbdXlat=65;67,68\n";

TEST_F(DisplaysInfoTest, ReadsModelsFlagsAndColours) {
    CDisplaysInfo info;
    ASSERT_EQ(load(info, kModels), 4);

    const CDisplayParam* mono = info.FindModel(7);
    ASSERT_NE(mono, nullptr);
    EXPECT_STREQ(mono->modelName, "Mono 40");  // the first of two with DTYPE7
    EXPECT_EQ(mono->coloured, 0);
    EXPECT_EQ(mono->semiGraphics, 1);
    EXPECT_STREQ(mono->fontFile, "MIR.FON");
    EXPECT_EQ(mono->screenTextColor, 0x0000FFu);
    EXPECT_EQ(mono->gridColor, 0x0000FFu);
    EXPECT_EQ(mono->screenDataColor, 0u);             // empty value: the default
    EXPECT_EQ(mono->screenBgrColor, 0xFFFFFFu);       // absent: the default
    EXPECT_EQ(mono->color(5), 0u);

    const CDisplayParam* colour = info.FindModel(8);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->coloured, 1);
    EXPECT_EQ(colour->semiGraphics, 1);
    EXPECT_STREQ(colour->fontFile, ".FON");

    const CDisplayParam* narrow = info.FindModel(9);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->semiGraphics, 0);
    EXPECT_EQ(narrow->charHeight, 8);
    EXPECT_EQ(narrow->charWidth, 6);
    EXPECT_EQ(narrow->touchScreenType, 2);
    EXPECT_EQ(info.FindModel(10), nullptr);
}

TEST_F(DisplaysInfoTest, MissingFileGivesNoModels) {
    CDisplaysInfo info;
    CDisplaysInfo::SetDisplaysIniPath((folder_.path().string() + "/none.ini").c_str());
    EXPECT_EQ(info.LoadModels(), 0);
}

TEST_F(DisplaysInfoTest, TranslatesCharactersOfAFont) {
    CDisplaysInfo info;
    load(info, kModels);
    info.LoadKbdXlat("MIR.FON");
    EXPECT_EQ(info.XlatChar('A'), 'B');
    EXPECT_EQ(info.XlatChar('C'), 'D');
    EXPECT_EQ(info.XlatChar('E'), 'E');
    info.LoadKbdXlat("BAD.FON");  // a malformed first entry: nothing translated
    EXPECT_EQ(info.XlatChar('C'), 'C');
    info.LoadKbdXlat("NONE.FON");
    EXPECT_EQ(info.XlatChar('A'), 'A');
}

TEST(IniColorTest, ParsesComponents) {
    const struct {
        const char* text;
        DWORD expected;
    } cases[] = {{"255,0,0", 0x0000FF}, {"255", 0x0000FF}, {"0,255", 0x00FF00}, {"1,2,3", 0x030201}, {"", 0x123456}};
    for (const auto& c : cases) EXPECT_EQ(parseIniColor(c.text, 0x123456), c.expected) << c.text;
}

}  // namespace
