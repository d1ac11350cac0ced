// The about box's geometry and the version line's text, without windows.
#include <gtest/gtest.h>

#include "AboutLayout.h"
#include "VersionText.h"

namespace {

using pavabout::Box;

TEST(AboutLayout, ControlsAreScaledToTheScreenResolution) {
    const struct {
        int dotsPerInch;
        Box expected;
    } cases[] = {
        {96, {20, 62, 264, 15}},   // the design resolution leaves them alone
        {120, {16, 49, 211, 12}},  // 80 %
        {144, {13, 41, 176, 10}},
        {0, {20, 62, 264, 15}},    // a resolution that cannot be right changes nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(pavabout::scaleToResolution(Box{20, 62, 264, 15}, c.dotsPerInch), c.expected) << c.dotsPerInch;
}

TEST(AboutLayout, NoticeVersionAndOkArePlacedFromTheVersionLine) {
    const auto layout = pavabout::layoutAroundVersionLine(Box{16, 62, 264, 22});
    EXPECT_EQ(layout.notice, (Box{16, 42, 310, 22}));
    EXPECT_EQ(layout.version, (Box{16, 60, 264, 22}));
    EXPECT_EQ(layout.okButton, (Box{187, 224, 130, 32}));
}

TEST(AboutLayout, SplashLinesSitAboveTheBottomRightAligned) {
    const auto lines = pavabout::splashTextLines(480, 350, 15);
    EXPECT_EQ(lines.version, (Box{0, 325, 465, 15}));  // bottom 10 above the window's bottom
    EXPECT_EQ(lines.notice, (Box{0, 300, 465, 15}));   // bottom 10 above the version line's top
}

TEST(VersionLine, TheTextFillsTheFirstPlaceholderAndIsNeverReadAsAFormat) {
    const struct {
        const char* templateText;
        const char* version;
        const char* expected;
    } cases[] = {
        {"%s", "6.10 (02) - Build 03", "6.10 (02) - Build 03"},
        {"Version %s.", "1.0", "Version 1.0."},
        {"%s", "100% %s %n", "100% %s %n"},
        {"%s and %s", "a", "a and %s"},
        {"no placeholder", "1.0", "no placeholder"},
        {"%s", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pavabout::formatVersionLine(c.templateText, c.version), c.expected) << c.templateText;
}

}  // namespace
