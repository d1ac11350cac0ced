/*
 * These tests write small display ini files into a temporary folder, point CDisplaysInfo at them
 * and check what it answers about panel models, colours and character translation. The path of the
 * file is static, so it is shared by all CDisplaysInfo objects and has to be put back after each
 * test. Constructing an object can change that path, so a test constructs first, sets the path
 * second and loads last. The later tests change the file between loads, to show that what was kept
 * from an earlier read is given up.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "rpproject/CDisplaysInfo.h"
#include "testsupport/TempFolder.h"
#include "win32/ini.h"

namespace {

class DisplaysInfoTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = CDisplaysInfo::GetDisplaysIniPath(); }
    void TearDown() override { CDisplaysInfo::SetDisplaysIniPath(saved_); }

    // Writes the file and points a fresh CDisplaysInfo at it.
    int load(CDisplaysInfo& info, const std::string& contents) {
        // The unnamed stream is destroyed at the end of its statement, which flushes and closes
        // the file before LoadModels opens it. The caller has constructed info already, so the
        // path set here is the one in force during the load.
        const std::string path = folder_.path().string() + "/Displays32.ini";
        std::ofstream(path) << contents;
        CDisplaysInfo::SetDisplaysIniPath(path.c_str());
        return info.LoadModels();
    }

    testsupport::TempFolder folder_;
    CString saved_;
};

// Four names lead to three type sections, since "Mono 40" and "Twin" share DTYPE7. The sections
// differ on purpose in the keys they leave out, so defaults and derived values show up. The first
// entry of [BAD Font] lacks its second number.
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
    // The result counts the entries of [Panel Model], not the distinct types, so "Twin" adds to
    // it.
    ASSERT_EQ(load(info, kModels), 4);

    const CDisplayParam* mono = info.FindModel(7);
    ASSERT_NE(mono, nullptr);
    EXPECT_STREQ(mono->modelName, "Mono 40");  // the first of two with DTYPE7
    EXPECT_EQ(mono->coloured, 0);
    // The flag does not follow from ExtSemiGraphics alone: DTYPE7 and DTYPE9 both lack the key,
    // yet 1 is expected here and 0 for the 39-column model, while DTYPE8 gets 1 although its key
    // says 0.
    EXPECT_EQ(mono->semiGraphics, 1);
    EXPECT_STREQ(mono->fontFile, "MIR.FON");
    // The ini text lists red first and a COLORREF keeps red in its lowest byte, so "255,0,0"
    // becomes 0x0000FF. GridColor has just the one number 255, which is taken as red with green
    // and blue zero.
    EXPECT_EQ(mono->screenTextColor, 0x0000FFu);
    EXPECT_EQ(mono->gridColor, 0x0000FFu);
    EXPECT_EQ(mono->screenDataColor, 0u);             // empty value: the default
    EXPECT_EQ(mono->screenBgrColor, 0xFFFFFFu);       // absent: the default
    EXPECT_EQ(mono->color(5), 0u);

    const CDisplayParam* colour = info.FindModel(8);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->coloured, 1);
    EXPECT_EQ(colour->semiGraphics, 1);
    // DTYPE8 names no font, so nothing but the suffix is left of the file name.
    EXPECT_STREQ(colour->fontFile, ".FON");

    const CDisplayParam* narrow = info.FindModel(9);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->semiGraphics, 0);
    EXPECT_EQ(narrow->charHeight, 8);
    EXPECT_EQ(narrow->charWidth, 6);
    EXPECT_EQ(narrow->touchScreenType, 2);
    EXPECT_EQ(info.FindModel(10), nullptr);
}

// The models are read once and kept while the file stays as it was; each
// change is seen by the next load, however the file was changed.
TEST_F(DisplaysInfoTest, ALoadAfterTheFileChangedReadsItAgain) {
    const std::string path = folder_.path().string() + "/Displays32.ini";
    // Each call uses a new object, so a result kept from one call to the next must live outside
    // the object. Without a model 7 the lambda gives -1, a value no case writes as a column count.
    const auto columns = [&] {
        CDisplaysInfo info;
        CDisplaysInfo::SetDisplaysIniPath(path.c_str());
        info.LoadModels();
        const CDisplayParam* model = info.FindModel(7);
        return model ? model->columns : -1;
    };
    std::ofstream(path) << "[Panel Model]\nMono=DTYPE7\n[DTYPE7]\nColumns=40\n";
    ASSERT_EQ(columns(), 40);
    // The cases run in order on one file and each starts from what the one before left: "made
    // again" needs the removal, and the profile functions edit the file that the rename brought
    // in.
    const struct {
        const char* name;
        std::function<void()> change;
        int columns;
    } cases[] = {
        {"written in place", [&] { std::ofstream(path) << "[Panel Model]\nMono=DTYPE7\n[DTYPE7]\nColumns=132\n"; }, 132},
        {"replaced under its name",
         [&] {
             // The text is as long as the one with 132, so comparing file sizes would not show
             // this change. The new file is closed before the rename puts it under the old name.
             std::ofstream(path + ".new") << "[Panel Model]\nMono=DTYPE7\n[DTYPE7]\nColumns=133\n";
             std::filesystem::rename(path + ".new", path);
         },
         133},
        {"written through the profile functions",
         [&] { WritePrivateProfileString("DTYPE7", "Columns", "134", path.c_str()); }, 134},
        {"removed", [&] { std::filesystem::remove(path); }, -1},
        {"made again", [&] { std::ofstream(path) << "[Panel Model]\nMono=DTYPE7\n[DTYPE7]\nColumns=41\n"; }, 41},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(columns(), c.columns) << c.name;
        // The second call meets an unchanged file and must give the same answer, also after the
        // removal, when there is still no model.
        EXPECT_EQ(columns(), c.columns) << c.name << ", kept";
    }
}

TEST_F(DisplaysInfoTest, MissingFileGivesNoModels) {
    CDisplaysInfo info;
    // The temporary folder is new and nothing is written to it, so this name leads to no file.
    // That counts as zero models.
    CDisplaysInfo::SetDisplaysIniPath((folder_.path().string() + "/none.ini").c_str());
    EXPECT_EQ(info.LoadModels(), 0);
}

TEST_F(DisplaysInfoTest, TranslatesCharactersOfAFont) {
    CDisplaysInfo info;
    load(info, kModels);
    info.LoadKbdXlat("MIR.FON");
    // The pairs are character codes: 65,66 turns 'A' into 'B' and 67,68 turns 'C' into 'D'. A
    // character without a pair, such as 'E', comes back as it is.
    EXPECT_EQ(info.XlatChar('A'), 'B');
    EXPECT_EQ(info.XlatChar('C'), 'D');
    EXPECT_EQ(info.XlatChar('E'), 'E');
    info.LoadKbdXlat("BAD.FON");  // a malformed first entry: nothing translated
    // The pair 67,68 is well formed but follows the broken entry, so it is dropped too. 'C'
    // staying 'C' also shows that the table of MIR.FON, which gave 'D', is gone.
    EXPECT_EQ(info.XlatChar('C'), 'C');
    info.LoadKbdXlat("NONE.FON");
    EXPECT_EQ(info.XlatChar('A'), 'A');
}

// The translation is kept between pictures and between project objects: a
// rewritten file, another file or another font is read anew.
TEST_F(DisplaysInfoTest, TranslationIsReadAgainWhenTheFileOrTheFontChanges) {
    const std::string path = (folder_.path() / "Displays32.ini").string();
    CDisplaysInfo info;
    load(info, kModels);
    info.LoadKbdXlat("MIR.FON");
    ASSERT_EQ(info.XlatChar('A'), 'B');
    {
        CDisplaysInfo another;  // takes the program folder's file
        CDisplaysInfo::SetDisplaysIniPath(path.c_str());
        another.LoadKbdXlat("MIR.FON");
        EXPECT_EQ(another.XlatChar('A'), 'B');
    }
    // Here 'A' goes to 'E' (69) instead of 'B', and 'G' gets a pair (71,72) that the old text did
    // not have.
    std::ofstream(path) << "[MIR Font]\nKbdXlat=65,69;67,70;71,72\n";
    {
        CDisplaysInfo another;
        CDisplaysInfo::SetDisplaysIniPath(path.c_str());
        another.LoadKbdXlat("MIR.FON");
        EXPECT_EQ(another.XlatChar('A'), 'E') << "another object after the rewrite";
    }
    // This object had loaded the font before the rewrite, and its next load must bring the new
    // pairs as well.
    info.LoadKbdXlat("MIR.FON");
    EXPECT_EQ(info.XlatChar('A'), 'E');
    EXPECT_EQ(info.XlatChar('G'), 'H');
    const std::string other = folder_.path().string() + "/Other.ini";
    // The same font name in another file has another pair (65 to 75, 'K'), so a kept table has to
    // be tied to the file as well as to the font.
    std::ofstream(other) << "[MIR Font]\nKbdXlat=65,75\n[ODD Font]\nKbdXlat=66,76\n";
    CDisplaysInfo::SetDisplaysIniPath(other.c_str());
    info.LoadKbdXlat("MIR.FON");
    EXPECT_EQ(info.XlatChar('A'), 'K');
    info.LoadKbdXlat("ODD.FON");
    // Loading a font replaces the table and does not add to it: 'A' loses the pair it had from
    // MIR.
    EXPECT_EQ(info.XlatChar('A'), 'A');
    EXPECT_EQ(info.XlatChar('B'), 'L');
    // Path and font stay the same and just the file goes, so 'B' must fall back to itself and not
    // to the kept 'L'.
    std::filesystem::remove(other);
    info.LoadKbdXlat("ODD.FON");
    EXPECT_EQ(info.XlatChar('B'), 'B');
}

TEST(IniColorTest, ParsesComponents) {
    const struct {
        const char* text;
        // The first number goes to the lowest byte: "1,2,3" gives 0x030201. Numbers left out count
        // as zero, while an empty text gives the default passed in.
        DWORD expected;
    } cases[] = {{"255,0,0", 0x0000FF}, {"255", 0x0000FF}, {"0,255", 0x00FF00}, {"1,2,3", 0x030201}, {"", 0x123456}};
    for (const auto& c : cases) EXPECT_EQ(parseIniColor(c.text, 0x123456), c.expected) << c.text;
}

}  // namespace
