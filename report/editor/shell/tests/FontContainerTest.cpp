// Named text styles: the defaults, heights and line tops, selecting and
// releasing on a device context, and the stored form.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ArchiveBytes.h"
#include "reportshell/CFontContainer.h"
#include "reportshell/DeviceMapping.h"
#include "win32ui/application.h"

namespace {

// Checks a CFontContainer: its default styles, the line metrics it derives, its hold on a device
// context, and reading a stored set. SelectStyle puts a style's font and colour on a context and
// returns a table of character widths; ReleaseStyle puts back what was there before. The two calls
// belong together, and the container remembers one selected style at a time. The fixture gives
// each test a fresh memory context and sets the shared vertical resolution to 96, on which the
// expected millimetres rest.
class FontContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        GetReportDeviceMapping().verticalDpi = 96.0f;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 20, 20);
        // The former bitmap is kept because TearDown has to select it again: a bitmap still
        // selected in a context cannot be deleted.
        previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
    }
    void TearDown() override {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};

LOGFONT selectedFont(HDC dc) {
    LOGFONT font{};
    // The handle still belongs to the context and is only looked at, so it is not deleted here.
    GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
    return font;
}

TEST_F(FontContainerTest, ANewContainerHoldsTheEightDefaultsInOrder) {
    const CFontContainer styles;
    const char* names[] = {"Table title style", "Table level 1 subtitle style", "Table header row style",
                           "Table normal text style", "TOC Level 1", "TOC Level 2", "TOC Level 3",
                           "Table emphasized items style"};
    ASSERT_EQ(styles.GetCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(styles.GetStyle(i)->m_strName, names[i]);
        EXPECT_STREQ(styles.GetStyle(i)->m_logFont.lfFaceName, "Helvetica");
    }
    // A negative height asks for a character height of 30 units, not for a line height that
    // includes the leading.
    EXPECT_EQ(styles.GetStyle(0)->m_logFont.lfHeight, -30);
    EXPECT_EQ(styles.GetStyle(0)->m_logFont.lfWeight, FW_BOLD);
    EXPECT_TRUE(styles.GetStyle(6)->m_logFont.lfItalic);
    EXPECT_EQ(styles.GetStyle(6)->m_logFont.lfWeight, FW_NORMAL);
}

TEST_F(FontContainerTest, HeightsAndLineTopsFollowTheSpacing) {
    CFontContainer styles;
    // The last two arguments are a first line and the line to stop before, so 1 to 1 is nothing.
    // 3.704 mm is 14 pixels at 96 per inch.
    EXPECT_NEAR(styles.GetLinesHeightMm(3, 0, 1), 3.704f, 0.001f);
    EXPECT_EQ(styles.GetLinesHeightMm(3, 1, 1), 0.0f);
    // Two lines of 60 pixels: 120 / 96 * 25.4 = 31.75 mm.
    EXPECT_NEAR(styles.GetLinesHeightMm(0, 0, 2), 31.75f, 0.001f);
    EXPECT_NEAR(styles.GetLinesHeightMm(0, 1, 2), 15.875f, 0.001f);
    // The 30 pixel font sits in a line of 60, and half of the spare 30 lies above it. The tops are
    // therefore 15, 75 and 135.
    EXPECT_EQ(styles.GetLineTop(0, 0), 15);
    EXPECT_EQ(styles.GetLineTop(0, 1), 75);
    EXPECT_EQ(styles.GetLineTop(0, 2), 135);
    // A spacing number out of range, as a stored style could bring, falls back to the factor 1.5.
    for (int spacing : {6, -1}) {
        styles.GetStyles()[3]->m_nSpacing = spacing;
        EXPECT_FLOAT_EQ(styles.GetSpacingFactor(3), 1.5f) << spacing;
    }
}

TEST_F(FontContainerTest, NumbersOutsideTheStylesSelectNothingAndKeepTheSelection) {
    CFontContainer styles;
    ASSERT_NE(styles.SelectStyle(dc, 2, 0), nullptr);
    // 8 is the first number after the eight defaults. A refused number leaves style 2 selected,
    // and GetStyleFont leaves the caller's colour at 7.
    for (int number : {-1, 8, 100}) {
        EXPECT_EQ(styles.SelectStyle(dc, number, 1), nullptr) << number;
        EXPECT_EQ(styles.GetSelectedStyle(), 2);
        LOGFONT font;
        COLORREF colour = 7;
        EXPECT_FALSE(styles.GetStyleFont(number, font, colour));
        EXPECT_EQ(colour, 7u);
    }
    // The style's font has to leave the context before TearDown deletes that context.
    styles.ReleaseStyle();
}

TEST_F(FontContainerTest, ReselectingReturnsTheTableWithoutMeasuringOrTouchingTheContext) {
    CFontContainer styles;
    const int* widths = styles.SelectStyle(dc, 3, 1);
    ASSERT_NE(widths, nullptr);
    const int average = styles.GetAverageCharWidth();
    const int space = widths[0];
    const HDC other = CreateCompatibleDC(nullptr);
    const HGDIOBJ otherFont = GetCurrentObject(other, OBJ_FONT);
    // The same number again is answered from the current selection, even for another context,
    // which does not get the font. To use a style on a second context, the caller must release it
    // first.
    EXPECT_EQ(styles.SelectStyle(other, 3, 1), widths);
    EXPECT_EQ(GetCurrentObject(other, OBJ_FONT), otherFont);
    EXPECT_EQ(widths[0], space);
    EXPECT_EQ(styles.GetAverageCharWidth(), average);
    styles.ReleaseStyle();
    DeleteDC(other);
}

TEST_F(FontContainerTest, SelectingAnotherStyleRestoresTheContextFirst) {
    CFontContainer styles;
    styles.GetStyles()[2]->m_colour = RGB(255, 0, 0);
    styles.GetStyles()[5]->m_colour = RGB(0, 0, 255);
    const HGDIOBJ original = GetCurrentObject(dc, OBJ_FONT);
    // This green is what must come back at the end. If the second selection saved the context
    // before undoing the first, the release would bring back red instead.
    SetTextColor(dc, RGB(0, 128, 0));
    styles.SelectStyle(dc, 2, 0);
    EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
    styles.SelectStyle(dc, 5, 0);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 255));
    EXPECT_EQ(selectedFont(dc).lfHeight, -14);
    EXPECT_EQ(selectedFont(dc).lfWeight, FW_BOLD);
    styles.ReleaseStyle();
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), original);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 128, 0));
    EXPECT_EQ(styles.GetSelectedStyle(), -1);
    styles.ReleaseStyle();  // nothing selected: nothing happens
}

TEST_F(FontContainerTest, TheAverageIsTheTruncatedMeanOfCharacters32To127) {
    CFontContainer styles;
    const int* widths = styles.SelectStyle(dc, 0, 1);
    ASSERT_NE(widths, nullptr);
    // Characters 32 to 128 make 97 entries, but the mean takes only the first 96; the width of 128
    // is in the table and not in the average.
    int expected[97] = {};
    // The style is still selected, so the context measures the same font that filled the table.
    ASSERT_TRUE(GetCharWidth(dc, 32, 128, expected));
    long sum = 0;
    for (int i = 0; i < 96; ++i) sum += expected[i];
    EXPECT_EQ(styles.GetAverageCharWidth(), sum / 96);
    EXPECT_TRUE(std::equal(expected, expected + 97, widths));
    // Entries past the measured characters must read as zero, not as leftovers.
    for (int i = 97; i < CFontContainer::kWidthEntries; ++i) EXPECT_EQ(widths[i], 0);
    styles.ReleaseStyle();
}

// Widths are measured once per font: an edited style must get its new font's
// widths, and going back to the old font its old ones.
TEST_F(FontContainerTest, WidthsFollowTheFontOfTheStyleAfterItIsEdited) {
    CFontContainer styles;
    // Measures a font without the container, as an independent reference. The old font is selected
    // again before the new one is deleted, since a selected font must not be deleted.
    auto measuredNow = [&](const LOGFONT& font) {
        const HFONT made = CreateFontIndirect(&font);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(made));
        std::vector<int> widths(97);
        GetCharWidth(dc, 32, 128, widths.data());
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(made));
        return widths;
    };
    // The release matters: selecting a number that is still selected returns the table without
    // measuring, so an edit would go unseen. The widths are copied first because later selections
    // may fill the table anew.
    auto selected = [&](int number) {
        const int* widths = styles.SelectStyle(dc, number, 1);
        std::vector<int> copy(widths, widths + 97);
        styles.ReleaseStyle();
        return copy;
    };
    // A reference, so the changes below edit the style in place; the copy on the next line keeps
    // the old font.
    LOGFONT& font = styles.GetStyles()[3]->m_logFont;
    const LOGFONT original = font;
    const std::vector<int> before = selected(3);
    EXPECT_EQ(before, measuredNow(original));
    // The last height is the first one again, which catches a cache that hands out the widths of
    // the latest font.
    for (const LONG height : {LONG{-30}, LONG{-42}, original.lfHeight}) {
        font.lfHeight = height;
        EXPECT_EQ(selected(3), measuredNow(font)) << height;
    }
    font.lfWeight = FW_BOLD;
    EXPECT_EQ(selected(3), measuredNow(font));
    // Bold must really differ from the start, or the comparisons would also pass with stale
    // widths.
    EXPECT_NE(selected(3), before);
    font = original;
    EXPECT_EQ(selected(3), before);
}

TEST_F(FontContainerTest, AStoredSetReplacesTheDefaultsWhole) {
    CFontContainer three;
    three.GetStyles().resize(3);
    std::memset(three.GetStyles()[1]->m_logFont.lfFaceName, 'A', LF_FACESIZE);  // no terminator
    three.GetStyles()[2]->m_nSpacing = 5;
    const std::vector<BYTE> bytes = storedBytes(three);
    // Count (16 bits), then for the first style the new-class tag, schema, name length and name.
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 8 + 16), "CFontDescription");

    CFontContainer styles;
    loadBytes(styles, bytes);
    ASSERT_EQ(styles.GetCount(), 3);
    EXPECT_EQ(styles.GetStyle(2)->m_nSpacing, 5);
    // Of the 32 characters stored, 31 come back: the last place is given to the terminator.
    EXPECT_EQ(std::string(styles.GetStyle(1)->m_logFont.lfFaceName), std::string(31, 'A'));
    // These numbers were defaults before the load. None may remain behind the three styles that
    // were read.
    for (int number = 3; number < 8; ++number) EXPECT_EQ(styles.SelectStyle(dc, number, 1), nullptr);

    // A second style that refers back to the first would be owned twice.
    CFontContainer one;
    one.GetStyles().resize(1);
    std::vector<BYTE> twice = storedBytes(one);
    // The count becomes 2 and the added bytes name an object already read; number 1 is the class.
    twice[0] = 2;
    twice.push_back(2);  // the object read as number 2
    twice.push_back(0);
    CFontContainer repeated;
    try {
        loadBytes(repeated, twice);
        ADD_FAILURE() << "a style read twice";
    } catch (CException* e) {
        e->Delete();
    }
    // The container still has its eight defaults, so a failed read changes nothing, even after a
    // first style was read well.
    EXPECT_EQ(repeated.GetCount(), 8);

    CFontContainer damaged;
    // Ten bytes short, the last style is incomplete although the count still promises three.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 10);
    try {
        loadBytes(damaged, cut);
        ADD_FAILURE() << "a cut record was read";
    } catch (CException* e) {
        e->Delete();
    }
    EXPECT_EQ(damaged.GetCount(), 8);
}

}  // namespace
