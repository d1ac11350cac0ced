/*
 * Checks how display descriptions are read from a DISPLAYS32.INI, both into the program-wide
 * tables and by lookups for a single display. The table tests write an ini text to a temporary
 * folder, load it with InitPanelData, then look at the records and at the message boxes caught on
 * the way. The lookup tests point the model code at a file of their own and ask CDisplaysFile. The
 * loaded tables, the box presenter and the displays file name outlive a test, so the fixtures free
 * or restore them in their destructors. The parser of number lists is tested on its own, without a
 * file.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "config/PanelData.h"
#include "model/panel/PanelFile.h"
#include "model/panel/DisplayTables.h"
#include "testsupport/TempFolder.h"
#include "win32/messagebox.h"

namespace {

using namespace panelfiles;

class DisplayTables : public ::testing::Test {
protected:
    DisplayTables() {
        previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            shown_.push_back(request.text);
            return IDOK;
        });
    }
    // The presenter captures this fixture, so the previous one must be back before the members go.
    ~DisplayTables() override {
        win32::setMessageBoxPresenter(previous_);
        FreePanelData();
    }

    std::string write(const std::string& text) { return folder_.write("DISPLAYS32.INI", text).string(); }

    // The result points into the loaded table, so it must not be kept across another InitPanelData
    // or FreePanelData.
    const sDISPLAYREC* find(const char* section) const {
        for (const sDISPLAYREC& record : GetPanelDisplays())
            if (std::string(record.sectionName) == section) return &record;
        return nullptr;
    }

    testsupport::TempFolder folder_;
    std::vector<std::string> shown_;
    win32::MessageBoxPresenter previous_;
};

// The array opens with two header slots, the number of groups split by semicolons and the size of
// the last group; the numbers follow. "1,2;3" has two groups and the last holds only the 3, which
// gives 2, 1 and then 1, 2, 3. A dot separates numbers as a comma does, and a value too large for
// a LONG stops at 2147483647.
TEST(RangeNumbers, GroupsCountsAndCapacity) {
    struct Case {
        const char* text;
        // Counts the header slots too: "20;15" just fits into 4, while "1,2" would need 4 and
        // fails with 3.
        int capacity;
        bool parses;
        std::vector<LONG> expected;  // the array as far as it is filled
    } cases[] = {
        {"1,2;3", 8, true, {2, 1, 1, 2, 3}},
        {"20;15", 4, true, {2, 1, 20, 15}},
        {"1.2.3", 5, true, {1, 3, 1, 2, 3}},
        {"7", 3, true, {1, 1, 7}},
        {"1,2", 3, false, {}},        // a second number would land at the capacity
        {"1,2,3,4", 5, false, {}},
        {"1", 2, false, {}},          // too small an array
        {"123456789012345678901234567890,1", 8, true, {1, 2, 2147483647, 1}},
        {"1234567890123456789012345678901234,1", 8, false, {}},  // a token of 34 characters
    };
    for (const Case& c : cases) {
        std::array<LONG, 8> out{};
        // Starts at -1 so that a parse that succeeds without setting the count is noticed.
        int count = -1;
        EXPECT_EQ(model::ParseRangeNumbers(c.text, out.data(), c.capacity, &count), c.parses) << c.text;
        if (!c.parses) continue;
        // The count covers the numbers only, hence the two header slots taken off.
        EXPECT_EQ(count, static_cast<int>(c.expected.size()) - 2) << c.text;
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(out[i], c.expected[i]) << c.text << " " << i;
    }
}

TEST_F(DisplayTables, FlagsGridAndTouchScreenOfEachDisplay) {
    const std::string file = write(
        "[Panel Model1]\n"
        "SG3=three\nSG4=four\nSG2=two\nGRID0=grid\nNOTOUCH=none\nTOUCH=touch\nWIDE=wide\nTOOLONGKEY=long\n"
        "[SG3]\nExtSemiGraphics=1,0,1\nAttributes=Highlight Reverse\nTSType=-1\n"
        "[SG4]\nExtSemiGraphics=1,0,1,1\n"
        "[SG2]\nExtSemiGraphics=1,0\n"
        "[GRID0]\nTSGrid=0,5\n"
        "[NOTOUCH]\nTSGrid=20;15\nTSType=-1\n"
        "[TOUCH]\nColumns=80\nRows=30\nTSType=2\n"
        "[WIDE]\nColumns=40\nRows=16\nTSType=3\n"
        "[Touchscreens]\nTS2=2,0,12,1\nTS3=3,10,8,0\n");
    ASSERT_TRUE(InitPanelData(nullptr, file.c_str()));
    EXPECT_TRUE(shown_.empty());

    // A key too long for the record's section name is left out rather
    // than cut to name another section.
    EXPECT_EQ(GetPanelDisplays().size(), 7u);
    EXPECT_EQ(find("TOOLONGKE"), nullptr);

    const sDISPLAYREC* sg3 = find("SG3");
    ASSERT_NE(sg3, nullptr);
    EXPECT_EQ(std::string(sg3->modelName), "three");
    EXPECT_EQ(sg3->displayFlags, kDisplayHighlight | kDisplayReverse | kDisplaySemiGraphics1 |
                                     kDisplaySemiGraphics3 | kDisplayGraphics);
    EXPECT_EQ(sg3->displayType, 1);  // defaults of a section without the keys
    EXPECT_EQ(sg3->rows, 2);
    EXPECT_EQ(sg3->columns, 40);
    EXPECT_EQ(sg3->charWidth, 6);
    EXPECT_EQ(sg3->charHeight, 8);
    EXPECT_EQ(find("SG4")->displayFlags,
              kDisplaySemiGraphics1 | kDisplaySemiGraphics3 | kDisplaySemiGraphics4 | kDisplayGraphics);
    // Two numbers are too few for the semigraphics list: no flag is set, although the first number
    // is 1. SG3 with three numbers and SG4 with four each get theirs.
    EXPECT_EQ(find("SG2")->displayFlags, 0);
    EXPECT_EQ(find("GRID0")->displayFlags, 0);
    EXPECT_EQ(find("GRID0")->touchColumns, 0);
    // A usable grid of 20;15 is given, but the touch type -1 keeps the display without touch.
    EXPECT_EQ(find("NOTOUCH")->displayFlags & kDisplayTouch, 0);

    const sDISPLAYREC* touch = find("TOUCH");
    // TSType=2 selects TS2=2,0,12,1, whose final 1 adds the second flag. WIDE selects TS3, which
    // ends in 0, and gets only the first.
    EXPECT_EQ(touch->displayFlags, kDisplayTouch | kDisplayTouchFlag);
    EXPECT_EQ(touch->touchType, 2);
    EXPECT_EQ(touch->touchColumns, 80);  // 0 in the description: the text columns
    EXPECT_EQ(touch->touchRows, 12);
    const sDISPLAYREC* wide = find("WIDE");
    EXPECT_EQ(wide->displayFlags, kDisplayTouch);
    EXPECT_EQ(wide->touchColumns, 10);
    EXPECT_EQ(wide->touchRows, 8);

    ASSERT_EQ(TouchScreens().size(), 2u);
    EXPECT_EQ(TouchScreens()[0].flags, 1);
}

TEST_F(DisplayTables, MissingSectionsStopOrWarn) {
    const std::string none = write("[Touchscreens]\nTS1=1,2,3,4\n");
    EXPECT_FALSE(InitPanelData(nullptr, none.c_str()));
    // One box only: a failed load of the models returns before the touch screens are tried.
    EXPECT_EQ(shown_, std::vector<std::string>{"Cannot find display definitions"});

    // The presenter appends, so the first box has to go before the second load.
    shown_.clear();
    const std::string noTouch = write("[Panel Model1]\nA=a\n");
    EXPECT_TRUE(InitPanelData(nullptr, noTouch.c_str()));
    EXPECT_EQ(shown_, std::vector<std::string>{"Cannot find touchscreen definitions."});
    EXPECT_EQ(GetPanelDisplays().size(), 1u);
}

TEST_F(DisplayTables, HostileValuesKeepTheDefaults) {
    // Forty digits exceed the token length the parser takes, so the lists that hold this number
    // are refused as a whole.
    const std::string longNumber(40, '7');
    const std::string file = write("[Panel Model1]\nX=" + std::string(200, 'n') +
                                   "\n[X]\nExtSemiGraphics=" + longNumber + ",1,1\nTSGrid=1,2,3,4,5,6\n"
                                   "[Touchscreens]\nTS1=" + longNumber + "\n");
    ASSERT_TRUE(InitPanelData(nullptr, file.c_str()));
    const sDISPLAYREC* x = find("X");
    ASSERT_NE(x, nullptr);
    // The name of 200 characters is cut to 79, unlike a section key, which is dropped when too
    // long.
    EXPECT_EQ(std::string(x->modelName), std::string(79, 'n'));
    EXPECT_EQ(x->displayFlags, 0);
    EXPECT_EQ(x->touchColumns, 0);
    // The unreadable description still has its entry in the table, with type 0.
    EXPECT_EQ(TouchScreens()[0].type, 0);
}

class DisplayFile : public ::testing::Test {
protected:
    DisplayFile() : saved_(model::DisplaysFileName()) {
        model::SetDisplaysFileName(folder_.write("DISPLAYS32.INI",
                                                 "[DTYPE5]\nColumns=40\nRows=16\nTSType=4\n"
                                                 "[DTYPE5 Fonts]\nSmall=6x8\nNone=?\n"
                                                 "[6x8 Font]\nCharacter Set=238\n"
                                                 "[DTYPE6]\nTSType=7\n"
                                                 "[Touchscreens]\nTS4=4,0,8,1\nTS7=9,10,8,0\n")
                                       .string());
    }
    // Runs before the temporary folder is removed, so the program-wide name does not outlast the
    // file it points to.
    ~DisplayFile() override { model::SetDisplaysFileName(saved_); }

    testsupport::TempFolder folder_;
    std::string saved_;
};

TEST_F(DisplayFile, TouchDescriptionAndFonts) {
    const model::CDisplaysFile five(5);
    EXPECT_EQ(five.GetTouchType(), 4);
    // TS4 gives 0 columns, so the 40 text columns of the display answer instead, while its 8 rows
    // are taken as they are.
    EXPECT_EQ(five.GetTouchColumns(), 40);
    EXPECT_EQ(five.GetTouchRows(), 8);
    EXPECT_EQ(five.GetTouchFlag(), 0);
    EXPECT_TRUE(five.HasGridlessTouch());
    // A description of another type than the display's does not answer.
    const model::CDisplaysFile six(6);
    EXPECT_FALSE(six.GetTouchType());
    EXPECT_FALSE(six.HasGridlessTouch());
    // A model file's own touch screen type overrides the display's.
    EXPECT_FALSE(model::CDisplaysFile(5, 7).GetTouchType());

    EXPECT_EQ(five.GetFontSectionKeys(), (std::vector<std::string>{"Small", "None"}));
    EXPECT_EQ(five.GetFontValue("Small"), "6x8");
    // The key is listed above, yet its value "?" counts as no font.
    EXPECT_FALSE(five.GetFontValue("None"));
    EXPECT_EQ(five.GetFontCharacterSet("6x8"), 238);
    // The font section has no such key, so the default passed in comes back.
    EXPECT_EQ(five.GetFontBigCharStart("6x8", 128), 128);
}

}  // namespace
