// The length fields' rules alone: reading, clamping and spinning by the
// kinds' limits.
#include <gtest/gtest.h>

#include "reportitemdialogs/LengthField.h"

namespace {

// Checks the arithmetic of the length fields without any window. A number is read up to the first
// character that cannot belong to it, so "12,5" gives 12 because the comma is no decimal point in
// the C locale. Leading blanks are skipped, but text before the number makes the read fail.
TEST(LengthField, ReadsTheLeadingNumberInTheCLocale) {
    const struct {
        const char* text;
        bool read;
        float value;
    } cases[] = {{"12,5", true, 12.0f}, {"12.5 mm", true, 12.5f}, {"  7", true, 7.0f}, {"-3", true, -3.0f},
                 {"abc", false, 0.0f},  {"", false, 0.0f},         {"mm 4", false, 0.0f}};
    for (const auto& c : cases) {
        float value = 0;
        EXPECT_EQ(ReadLength(c.text, value), c.read) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }
    EXPECT_EQ(FormatLength(12.54f), "12.5 mm");
}

// The upper limit is extent less taken: 210 - 50 = 160 for a position, 297 - 20 = 277 for a page
// margin. Bitmap sizes have a floor of 0.1 instead of 0.
TEST(LengthField, ClampsTypedValuesAndNegativeLimitsToZero) {
    const struct {
        LengthKind kind;
        float extent, taken, typed, expected;
    } cases[] = {
        {LengthKind::Position, 210, 50, 500, 160},  {LengthKind::Position, 210, 50, -4, 0},
        {LengthKind::Size, 210, 20, 500, 190},      {LengthKind::InnerMargin, 8, 0, 10, 8},
        {LengthKind::PageMargin, 297, 20, 290, 277}, {LengthKind::BandHeight, 297, 0, 400, 297},
        {LengthKind::BitmapSize, 297, 0, 0.05f, 0.1f}, {LengthKind::BitmapSize, 297, 0, 0, 0.1f},
        // An item wider than the page: the limit is 0, never negative.
        {LengthKind::Position, 210, 250, 30, 0},    {LengthKind::Size, 210, 230, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ClampTyped(c.typed, LimitsFor(c.kind, c.extent, c.taken)), c.expected)
            << static_cast<int>(c.kind) << " " << c.typed;
    // Not a number comes out as the upper limit, 210 - 20 = 190.
    EXPECT_FLOAT_EQ(ClampTyped(std::numeric_limits<float>::quiet_NaN(), LimitsFor(LengthKind::Size, 210, 20)), 190);
}

// Positive steps go down and negative ones up, a tenth each.
TEST(LengthField, SpinsByTenthsUpToTheCapAndDownToTheFloor) {
    const LengthLimits position = LimitsFor(LengthKind::Position, 210, 50);
    EXPECT_NEAR(SpinLength(0.15f, 1, position), 0.1f, 1e-6);
    EXPECT_NEAR(SpinLength(10.0f, -3, position), 10.3f, 1e-5);
    // 160.05 would pass the typed limit of 160, and a position then goes to the whole extent of
    // 210, while the size below stops at its limit of 190.
    EXPECT_FLOAT_EQ(SpinLength(159.95f, -1, position), 210.0f) << "a position runs to the page edge";
    const LengthLimits width = LimitsFor(LengthKind::Size, 210, 20);
    EXPECT_FLOAT_EQ(SpinLength(189.95f, -1, width), 190.0f);
    const LengthLimits margin = LimitsFor(LengthKind::InnerMargin, 8, 0);
    EXPECT_FLOAT_EQ(SpinLength(0.05f, 1, margin), 0.0f);
    float value = 0.3f;
    for (int i = 0; i < 3; ++i) value = SpinLength(value, 1, LimitsFor(LengthKind::BitmapSize, 297, 0));
    EXPECT_NEAR(value, 0.1f, 1e-6);
}

}  // namespace
