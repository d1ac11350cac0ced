#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "model/text/TextLayout.h"
#include "model/text/TextOutUtil.h"

namespace {

class TextOutUtilTest : public ::testing::Test {
protected:
    TextOutUtilTest() { model::SetCurrentTextDeviceFactory(&factory); }
    ~TextOutUtilTest() override { model::SetCurrentTextDeviceFactory(nullptr); }

    static std::vector<std::string> Lines(const CTextOutUtil& out) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < out.GetLineCount(); ++i) lines.push_back(out.GetLine(i));
        return lines;
    }

    FixedWidthFactory factory;
    model::LogFontBytes font{};
};

TEST_F(TextOutUtilTest, LinesBreakAtWordsInsideWordsAndAtCarriageReturns) {
    struct Case {
        const char* name;
        const char* text;
        model::Rect rect;
        std::vector<std::string> lines;
    };
    // Seven characters take 70 of 75, so "one two" fits, while 45 holds four letters of a long
    // word. The first line is kept even at height 5; later lines need their full height, so height
    // 20 holds two.
    const Case cases[] = {
        {"three words, room for two", "one two six", {0, 0, 75, 100}, {"one two", "six"}},
        {"a word wider than the rectangle", "abcdefghij", {0, 0, 45, 100}, {"abcd", "efgh", "ij"}},
        {"CR LF", "a\r\nb", {0, 0, 100, 100}, {"a", "b"}},
        {"a lone CR", "a\rb", {0, 0, 100, 100}, {"a", "b"}},
        {"only the first line when nothing more fits", "one two six", {0, 0, 75, 5}, {"one two"}},
        {"lines up to the height", "a\r\nb\r\nc", {0, 0, 100, 20}, {"a", "b"}},
        {"empty", "", {0, 0, 100, 100}, {}},
    };
    for (const Case& c : cases) {
        CTextOutUtil out(c.text, c.rect, font);
        EXPECT_EQ(Lines(out), c.lines) << c.name;
    }
}

TEST_F(TextOutUtilTest, ChangingAnInputLaysOutAgain) {
    CTextOutUtil out("one two six", {0, 0, 200, 100}, font);
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"one two six"}));
    out.SetRect({0, 0, 75, 100});
    EXPECT_EQ(out.GetLineCount(), 2u);
    out.SetText("x");
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"x"}));
    // An index past the last line gives an empty string.
    EXPECT_EQ(out.GetLine(5), "");
}

TEST_F(TextOutUtilTest, WithoutADeviceNothingIsLaidOut) {
    // The factory has to be removed before the object is created, since the layout depends on it.
    model::SetCurrentTextDeviceFactory(nullptr);
    CTextOutUtil out("text", {0, 0, 100, 100}, font);
    EXPECT_EQ(out.GetLineCount(), 0u);
}

TEST_F(TextOutUtilTest, DrawingClipsAlignsAndSpacesWideLines) {
    CTextOutUtil out("ab\rabcdefgh", {10, 20, 50, 60}, font);
    ASSERT_EQ(out.GetLineCount(), 3u);  // "ab", "abcd", "efgh"
    FixedWidthDevice device;
    out.Draw(device, model::kTextAlignRight);
    ASSERT_EQ(device.drawn.size(), 3u);
    // Right-aligned text is placed at the right edge, 50; the second line lies one line height
    // below the top, at 20 + 10 = 30.
    EXPECT_EQ(device.drawn[0].x, 50);
    EXPECT_EQ(device.drawn[1].y, 30);
    EXPECT_TRUE(device.drawn[0].advances.empty());
    ASSERT_EQ(device.clips.size(), 1u);
    EXPECT_EQ(device.clips[0], (model::Rect{10, 20, 50, 60}));
    EXPECT_EQ(device.clearedClips, 1);
    EXPECT_EQ(device.alignment, 0u);  // restored

    CTextOutUtil narrow("abcdef", {0, 0, 5, 100}, font);
    FixedWidthDevice other;
    narrow.Draw(other, model::kTextAlignCenter);
    ASSERT_FALSE(other.drawn.empty());
    // The centre of a rectangle 5 wide is 5 / 2 = 2 in integers. A single character is already too
    // wide, so every character gets an explicit advance.
    EXPECT_EQ(other.drawn[0].x, 2);
    EXPECT_EQ(other.drawn[0].advances, std::vector<int>(other.drawn[0].text.size(), 9));
}

TEST(TextLayout, WrappingAndAlignment) {
    EXPECT_EQ(model::LayOutTextLines("AB", 5, 1, 3, '|'), "   AB");
    EXPECT_EQ(model::LayOutTextLines("one two|x", 4, 3, 1, '|'), "one|two|x");
    EXPECT_EQ(model::LayOutTextLines("one two three", 4, 2, 1, '|'), "one|two");
    // The explicit length 5 keeps the text after the embedded null character, where a plain
    // literal would end.
    EXPECT_EQ(model::WrapText("AB|CD", 2, 2, '\0', true, '|'), std::string("AB\0CD", 5));
    EXPECT_EQ(model::MeasureWrappedText("abc|de", 10, 5, '|'), (model::Size{3, 2}));
    EXPECT_EQ(model::WindowsLineBreaks("a|b", '|'), "a\r\nb");
    // The limit counts output characters and may cut between CR and LF.
    EXPECT_EQ(model::WindowsLineBreaks("a|b", '|', 2), "a\r");
    EXPECT_EQ(model::PanelLineBreaks("a\r\nb\n", '|'), "a|b|");
}

}  // namespace
