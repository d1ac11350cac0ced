// Text output options that the button legends rely on: opaque and clipped
// ExtTextOut, word-wrapped DrawText measuring, and fonts drawn without
// antialiasing.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <cstdlib>
#include <cstring>
#include <set>

#include "win32ui/application.h"
#include "win32ui/windows.h"
#include "win32/path.h"

namespace {

// Draws text on a white bitmap and judges the result by colour: black is the text, blue the
// background colour, and white whatever was not touched. The fixture selects a bitmap and a
// default-quality font, ColoursIn and InkIn read an area back, and tests that need another font
// make it with MakeFont. The last test uses no DC; it looks at the environment variable that is
// set when the application starts.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr int kWidth = 120, kHeight = 60;

class GdiTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
        previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        font = MakeFont(-16, DEFAULT_QUALITY);
        previousFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
        SetTextColor(dc, kBlack);
        SetBkColor(dc, kBlue);
    }
    void TearDown() override {
        // Font and bitmap leave the DC before they are deleted.
        SelectObject(dc, previousFont);
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteObject(reinterpret_cast<HGDIOBJ>(font));
    }
    // The caller owns the font and deletes it once it is no longer selected.
    static HFONT MakeFont(LONG height, BYTE quality) {
        LOGFONT logFont{};
        logFont.lfHeight = height;
        logFont.lfQuality = quality;
        std::strcpy(logFont.lfFaceName, "Arial");
        return CreateFontIndirect(&logFont);
    }
    // Right and bottom edges are left out, as in GDI's own rectangles, so the RECT given to a
    // drawing call can be checked unchanged.
    std::set<COLORREF> ColoursIn(RECT r) const {
        std::set<COLORREF> found;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) found.insert(GetPixel(dc, x, y));
        return found;
    }
    // Counts anything but the two plain background colours as ink, so the blended edge pixels of
    // smoothed text count too.
    bool InkIn(RECT r) const {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (GetPixel(dc, x, y) != kWhite && GetPixel(dc, x, y) != kBlue) return true;
        return false;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr, previousFont = nullptr;
};

TEST_F(GdiTextTest, OpaqueExtTextOutFillsItsRectangleInTheBackgroundColour) {
    // With a transparent background mode, the blue can come from ETO_OPAQUE alone.
    SetBkMode(dc, TRANSPARENT);
    const RECT band{10, 10, 100, 40};
    // No text at all: the rectangle alone, as the legends blank a row.
    ExtTextOut(dc, band.left, band.top, ETO_OPAQUE, &band, "", 0, nullptr);
    EXPECT_EQ(ColoursIn(band), std::set<COLORREF>{kBlue});
    EXPECT_EQ(GetPixel(dc, 9, 10), kWhite) << "nothing outside it";
    EXPECT_EQ(GetPixel(dc, 100, 39), kWhite) << "the right edge is outside";
    EXPECT_EQ(GetPixel(dc, 10, 40), kWhite) << "the bottom edge is outside";
}

TEST_F(GdiTextTest, ClippedExtTextOutKeepsTheTextInsideItsRectangle) {
    SetBkMode(dc, TRANSPARENT);
    const RECT clip{30, 0, 50, kHeight};
    // The text starts at x = 0, left of the clip, so its first part has to be cut away.
    ExtTextOut(dc, 0, 10, ETO_CLIPPED, &clip, "WWWWWWWW", 8, nullptr);
    EXPECT_TRUE(InkIn(clip));
    EXPECT_FALSE(InkIn(RECT{0, 0, 30, kHeight})) << "cut at the left";
    EXPECT_FALSE(InkIn(RECT{50, 0, kWidth, kHeight})) << "cut at the right";
    // Without the option the same call writes the whole text.
    PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
    // The rectangle is still passed, but without a flag it has no effect.
    ExtTextOut(dc, 0, 10, 0, &clip, "WWWWWWWW", 8, nullptr);
    EXPECT_TRUE(InkIn(RECT{0, 0, 30, kHeight}));
}

TEST_F(GdiTextTest, WordBreakMeasuringGivesTheHeightOfTheWrappedLines) {
    SIZE line{};
    GetTextExtentPoint32(dc, "ab cd", 5, &line);
    RECT wide{0, 0, 400, 0};
    const int one = DrawText(dc, "ab cd ef", 8, &wide, DT_CALCRECT | DT_WORDBREAK);
    // Two pixels more than "ab cd" needs: two words fit and the third does not. The bottom starts
    // at 0 and is filled in by the measuring.
    RECT narrow{0, 0, line.cx + 2, 0};
    const int two = DrawText(dc, "ab cd ef", 8, &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(one, line.cy);
    EXPECT_EQ(two, 2 * line.cy) << "the third word wraps";
    EXPECT_EQ(narrow.bottom, 2 * line.cy);
    EXPECT_LE(narrow.right, line.cx + 2) << "the measured box stays within the width";
    EXPECT_EQ(GetPixel(dc, 5, 5), kWhite) << "measuring draws nothing";
}

TEST_F(GdiTextTest, ANonAntialiasedFontDrawsInTheTextColourOnly) {
    // Gives the set of colours that a text leaves at one font quality. The bitmap is whitened on
    // each call, so the second result holds nothing from the first.
    const auto coloursOf = [this](BYTE quality) {
        const HFONT own = MakeFont(-20, quality);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(own));
        PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 2, 2, "Slow pump", 9);
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(own));
        return ColoursIn(RECT{0, 0, kWidth, kHeight});
    };
    // The transparent mode keeps blue out of the set, so hard edges leave exactly two colours;
    // smoothing adds blends of black and white.
    EXPECT_EQ(coloursOf(NONANTIALIASED_QUALITY), (std::set<COLORREF>{kBlack, kWhite}));
    EXPECT_GT(coloursOf(DEFAULT_QUALITY).size(), 2u) << "the default quality smooths its edges";
}

// The program folder's fontconfig file is in force before the first font, so
// "Helvetica" text uses the metric-compatible face on any machine. The tests'
// own configuration is set aside: a program started by a user names none.
TEST(ProgramFontConfiguration, IsNamedBeforeTheApplicationStarts) {
    ::unsetenv("FONTCONFIG_FILE");
    // The variable was removed just before, so a value found afterwards was put there by this
    // call.
    win32::ensureGuiApplication();
    const char* named = std::getenv("FONTCONFIG_FILE");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(std::string(named), win32::joinPath(win32::programFolder(), "fonts.conf"));
    // QFontInfo tells which font was really found, where QFont would just repeat the requested
    // name.
    EXPECT_TRUE(QFontInfo(QFont(QStringLiteral("Helvetica"))).family().startsWith(QStringLiteral("Nimbus Sans")));
}

}  // namespace
