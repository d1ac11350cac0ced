// The font's settings in the panel model description file.
#include <gtest/gtest.h>

#include "glyphs/FontSettings.h"
#include "testsupport/TempFolder.h"
#include "win32/ini.h"

namespace glyphs {
namespace {

// TEST is listed with its file in mixed case under DTYPE1, the one display here with
// "DownloadChar". The models are deliberately out of numeric and alphabetical order, so a sorted
// result would show.
const char* const kDisplays =
    "[Panel Model]\nMODEL8=DTYPE1\nMODEL11=DTYPE11\nMODEL4=DTYPE4\n"
    "[DTYPE1]\nCharWidth=8\nCharHeight=8\nDownloadChar=32,127;160,255\nFont=FONT1\n"
    "[DTYPE1 Fonts]\nFONT1=font1.fon\nTEST=Test.FON\n"
    "[DTYPE11]\nCharWidth=8\nCharHeight=8\n"
    "[DTYPE11 Fonts]\nONLY=only.fon\n"
    "[DTYPE4]\nCharWidth=6\nCharHeight=8\n"
    "[DTYPE4 Fonts]\nNORANGE=norange.fon\n"
    "[TEST Font]\nBargraphStart=200\nBigCharStart=100\n";

// The folder must be declared before the settings: members are built in that order, and the
// settings' initializer writes the file into the folder.
struct SettingsFixture {
    testsupport::TempFolder folder;
    FontSettings settings{folder.write("DISPLAYS32.INI", kDisplays).string()};
};

TEST(FontSettingsTest, DownloadRangesOfTheFirstDisplayThatListsTheFile) {
    SettingsFixture f;
    // The file is stored as "Test.FON", so the match has to ignore case.
    const DownloadRanges ranges = f.settings.findInstallation("TEST.fon");
    ASSERT_TRUE(ranges.installed());
    EXPECT_EQ(ranges.count, 2);
    // Both ends of a range belong to it: 127 and 160 are in, 128 and 159 are out.
    for (int code : {32, 100, 127, 160, 255}) EXPECT_TRUE(ranges.contains(code)) << code;
    for (int code : {0, 31, 128, 140, 159}) EXPECT_FALSE(ranges.contains(code)) << code;
    // Listed without "DownloadChar", or not listed: not installed.
    EXPECT_FALSE(f.settings.findInstallation("norange.fon").installed());
    EXPECT_FALSE(f.settings.findInstallation("other.fon").installed());
}

TEST(FontSettingsTest, CodesHaveTheirDefaultsAndAreCarriedOver) {
    SettingsFixture f;
    const FontCodes test = f.settings.readCodes("TEST");
    EXPECT_EQ(test.bargraph, 200);
    // The [TEST Font] section has no entries for these two, so they come back as kNoCode.
    EXPECT_EQ(test.lineFeed, kNoCode);
    EXPECT_EQ(test.blank, kNoCode);
    EXPECT_EQ(test.bigChars, 100);
    f.settings.carryCodesOver("NEWNAME", test);
    const FontCodes copied = f.settings.readCodes("NEWNAME");
    EXPECT_EQ(copied.bargraph, 200);
    EXPECT_EQ(copied.lineFeed, kNoCode);
    EXPECT_EQ(copied.bigChars, 100);
    // A code that is not set must leave no entry behind. The default "absent" comes back only if
    // the key is missing.
    f.settings.carryCodesOver("NOBIG", FontCodes{});
    char text[16] = {};
    GetPrivateProfileString("NOBIG Font", "BigCharStart", "absent", text, sizeof text, f.settings.iniPath().c_str());
    EXPECT_STREQ(text, "absent");
}

TEST(FontSettingsTest, FitsDisplay) {
    // A 16-row font on 8 x 8 characters fits DTYPE11 but not DTYPE1, so the display type decides
    // as well as the size. The width has to match even on DTYPE11.
    EXPECT_TRUE(fontFitsDisplay(8, 16, 8, 8, "DTYPE11"));
    EXPECT_FALSE(fontFitsDisplay(8, 16, 8, 8, "DTYPE1"));
    EXPECT_TRUE(fontFitsDisplay(8, 8, 8, 8, "DTYPE1"));
    EXPECT_FALSE(fontFitsDisplay(6, 8, 8, 8, "DTYPE11"));
}

TEST(FontSettingsTest, TypedCodes) {
    struct Case {
        const char* text;
        int highest;
        int value;
        // A number above the limit is kept but raises the question: 300 against 243 stays 300.
        // Blanks around a number are ignored, and text that gives no valid code becomes 0 with the
        // question.
        bool question;
    } cases[] = {{"300", 243, 300, true}, {"243", 243, 243, false}, {" 12 ", 255, 12, false},
                 {"abc", 255, 0, true},   {"", 255, 0, true},       {"-5", 255, 0, true}};
    for (const auto& c : cases) {
        const TypedCode code = checkTypedCode(c.text, c.highest);
        EXPECT_EQ(code.value, c.value) << c.text;
        EXPECT_EQ(code.needsQuestion, c.question) << c.text;
    }
    EXPECT_EQ(highestBargraphStart(6, 8), 243);
    EXPECT_FALSE(isBigCharStart(241));
    EXPECT_FALSE(isBigCharStart(0));
    EXPECT_TRUE(isBigCharStart(240));
}

TEST(FontSettingsTest, InstallAndRemove) {
    SettingsFixture f;
    const auto models = f.settings.models();
    ASSERT_EQ(models.size(), 3u);
    // Index 1 is MODEL11 only if the models keep the order of the file.
    EXPECT_EQ(models[1].name, "MODEL11");
    EXPECT_EQ(models[1].displayType, "DTYPE11");
    EXPECT_TRUE(f.settings.install("DTYPE11", "NEWFONT", "newfont.fon"));
    EXPECT_EQ(f.settings.installedFonts("DTYPE11"), (std::vector<std::string>{"ONLY", "NEWFONT"}));
    // The third argument is the font that the display's "Font" entry must name afterwards, as the
    // last check reads back.
    EXPECT_TRUE(f.settings.remove("DTYPE11", "ONLY", "NEWFONT"));
    EXPECT_EQ(f.settings.installedFonts("DTYPE11"), (std::vector<std::string>{"NEWFONT"}));
    char text[16] = {};
    GetPrivateProfileString("DTYPE11", "Font", "", text, sizeof text, f.settings.iniPath().c_str());
    EXPECT_STREQ(text, "NEWFONT");
}

}  // namespace
}  // namespace glyphs
