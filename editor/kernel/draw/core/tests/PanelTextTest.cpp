/*
 * Checks wrapping, measuring, aligning and line break conversion of panel texts, and the storing
 * of text for one or several languages. The text functions ask the current PanelTextHost which
 * character ends a line, so the fixture installs a host that answers '~' before each test and
 * removes it afterwards. In wrapped results '|' is the break character passed in, which keeps it
 * apart from the panel's own separator.
 */
#include <gtest/gtest.h>

#include <string>

#include "CLightMLStringBasic.h"
#include "drawcore/PanelText.h"
#include "modelservices/PanelTextHost.h"

namespace {

// The panel of these tests ends its lines with '~'.
class TildeLines : public model::PanelTextHost {
public:
    char LineSeparator() const override { return '~'; }
};

class PanelTextTest : public ::testing::Test {
protected:
    // Installs a pointer to the fixture's member, which outlives both calls; TearDown clears it
    // before the member goes.
    void SetUp() override { model::SetCurrentPanelTextHost(&host); }
    void TearDown() override { model::SetCurrentPanelTextHost(nullptr); }
    TildeLines host;
};

TEST_F(PanelTextTest, WrappingFollowsThePanel) {
    struct Case {
        const char* text;
        int width;
        int maxLines;
        unsigned flags;
        const char* wrapped;
        int lines;
    };
    // Without flags nothing is lost at a soft break: the space stays at the end of its line, or
    // starts the next one if the word already fills the width. Text stopped by maxLines keeps the
    // break character after its last line, as in "abc |defgh|", and the empty text counts as one
    // line.
    const Case cases[] = {
        {"abc defgh", 5, 9, 0, "abc |defgh", 2},
        {"abc defgh", 5, 9, draw::kWrapDropSpace, "abc|defgh", 2},
        {"abcde fgh", 5, 9, 0, "abcde| fgh", 2},
        {"abcde fgh", 5, 9, draw::kWrapDropSpace, "abcde|fgh", 2},
        // A word longer than the line breaks hard.
        {"abcdefghijkl", 5, 9, 0, "abcde|fghij|kl", 3},
        // Explicit breaks: the panel's own and CR LF both become the panel's,
        // followed by the break character.
        {"ab~cd\r\nef", 5, 9, 0, "ab~|cd~|ef", 3},
        {"ab~cd", 5, 9, draw::kWrapDropLineBreaks, "ab|cd", 2},
        // One line allowed: the explicit break ends the text.
        {"ab~cd", 5, 1, 0, "ab~|", 1},
        {"abc defgh ijk", 5, 2, 0, "abc |defgh|", 2},
        {"", 5, 9, 0, "", 1},
    };
    for (const Case& c : cases) {
        const draw::WrappedText out = draw::WrapPanelText(c.text, c.width, c.maxLines, '|', c.flags);
        EXPECT_EQ(out.text, c.wrapped) << c.text;
        EXPECT_EQ(out.lines, c.lines) << c.text;
    }
}

TEST_F(PanelTextTest, LongTextsAreWrappedWhole) {
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "word ";
    const draw::WrappedText out = draw::WrapPanelText(text, 10, 100000, '|', 0);
    // Two words of five characters fill a width of 10, so 4000 words give 2000 lines with 1999
    // break characters between them.
    EXPECT_EQ(out.lines, 2000);
    EXPECT_EQ(out.text.size(), text.size() + 1999) << "nothing is cut at a work buffer's size";
}

TEST_F(PanelTextTest, MeasureCountsTheWidestLineAndTheLines) {
    struct Case {
        const char* text;
        int width;
        int maxLines;
        LONG widest;
        LONG lines;
    };
    // The separator adds nothing to the width: "ab~abcd" has lines of 2 and 4 and measures 4. The
    // third line of "ab~cd~ef" is not counted, since two are allowed.
    const Case cases[] = {
        {"abc defgh", 5, 9, 5, 2}, {"ab~abcd", 9, 9, 4, 2},     {"abcdefghijkl", 5, 9, 5, 3},
        {"ab~cd~ef", 9, 2, 2, 2},  {"abcde fgh", 5, 9, 5, 2},  {"", 5, 9, 0, 1},
    };
    for (const Case& c : cases) {
        const model::Size size = draw::MeasurePanelText(c.text, c.width, c.maxLines);
        EXPECT_EQ(size.cx, c.widest) << c.text;
        EXPECT_EQ(size.cy, c.lines) << c.text;
    }
}

TEST_F(PanelTextTest, AlignmentPadsEachLineOnTheLeft) {
    struct Case {
        const char* text;
        int alignment;
        int width;
        int maxIndex;
        const char* aligned;
        int lines;
    };
    // maxIndex is the index of the last line, so 1 allows two lines and 0 allows one. Centring
    // puts half the free space in front, rounded down: (5 - 2) / 2 = 1. A line longer than the
    // width is cut, and left alignment returns the text as it is with a line count of 0.
    const Case cases[] = {
        {"ab", draw::kAlignRight, 5, 0, "   ab", 1},
        {"ab", draw::kAlignCentre, 5, 0, " ab", 1},
        {"ab~abcd", draw::kAlignRight, 5, 3, "   ab~ abcd", 2},
        {"ab~cd~ef", draw::kAlignRight, 3, 1, " ab~ cd~", 2},
        {"abcdefg", draw::kAlignRight, 3, 0, "abc", 1},
        {"ab", draw::kAlignLeft, 5, 0, "ab", 0},
    };
    for (const Case& c : cases) {
        const draw::AlignedText out = draw::AlignPanelTextLines(c.text, c.alignment, c.width, c.maxIndex);
        EXPECT_EQ(out.text, c.aligned) << c.text;
        EXPECT_EQ(out.lines, c.lines) << c.text;
    }
}

TEST_F(PanelTextTest, LineBreaksConvertBothWays) {
    // CR LF and a lone LF each become one separator; a lone CR is dropped, which joins c and d.
    EXPECT_EQ(draw::ToPanelLineBreaks("a\r\nb\nc\rd"), "a~b~cd");
    EXPECT_EQ(draw::FromPanelLineBreaks(draw::ToPanelLineBreaks("a\nb\r\nc")), "a\r\nb\r\nc");
    const std::string many(6000, '~');
    // Each separator grows to CR LF, so the result is twice as long as the input.
    EXPECT_EQ(draw::FromPanelLineBreaks(many).size(), 12000u);
}

}  // namespace

namespace {

TEST(AssignMLTextTest, OneLanguageStoresTheTextAndCountsIt) {
    std::string target;
    std::size_t counter = 10;
    const char* text = "Pump";
    // Compares the pointers, not the characters: the function returns the very text it was given.
    EXPECT_EQ(draw::AssignMLText(text, target, &counter, 1), text);
    EXPECT_EQ(target, "Pump");
    // Four characters and the terminator are added to the 10 already counted. A null text below
    // changes neither target nor counter.
    EXPECT_EQ(counter, 15u);
    EXPECT_EQ(draw::AssignMLText(nullptr, target, &counter, 1), nullptr);
    EXPECT_EQ(target, "Pump");
    EXPECT_EQ(counter, 15u);
}

TEST(AssignMLTextTest, SeveralLanguagesAreNormalised) {
    std::string target;
    std::size_t counter = 0;
    draw::AssignMLText("Pump", target, &counter, 3);
    const CLightMLStringBasic stored(CString(target.c_str()), 3);
    EXPECT_EQ(stored.NumLanguages(), 3);
    EXPECT_EQ(std::string(stored.GetLanguage(0).GetString()), "Pump");
    // The count follows the stored multi-language form, not the length of the text passed in.
    EXPECT_EQ(counter, target.size() + 1);
}

}  // namespace
