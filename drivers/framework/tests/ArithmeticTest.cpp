// Routines of the framework that need no plug-in tables: protocol numbers and
// the scaling arithmetic.
#include <gtest/gtest.h>

#include "plcframework/ProtocolNumbers.h"
#include "plcframework/Scaling.h"

using namespace plc;

TEST(ArithmeticTest, DriverOfAProtocol) {
    const struct { WORD protocol; WORD driver; } cases[] = {
        {238, 220}, {34, 16}, {20, 2}, {22, 5}, {28, 15}, {33, 13}, {2, 0},
        {25, 6}, {192, 174}, {0, kNoDriver}, {1, kNoDriver}, {19, kNoDriver}, {3, kNoDriver}};
    for (const auto& [protocol, driver] : cases) EXPECT_EQ(DriverNumberFromProtocol(protocol), driver) << protocol;
}

namespace {
sDISPFORMAT scaling(LONG numerator, LONG denominator, LONG offset, BYTE flags) {
    sDISPFORMAT d{};
    d.flags = flags;
    d.numerator = static_cast<DWORD>(numerator);
    d.denominator = static_cast<DWORD>(denominator);
    d.offset = static_cast<DWORD>(offset);
    return d;
}
}  // namespace

TEST(ArithmeticTest, ScaleAndUnscaleRoundAndBound) {
    const struct { LONG num, den, off; BYTE flags; LONG raw; LONG shown; } cases[] = {
        {10, 1, 0, 0, 255, 2550},
        {1, 100, 0, 0, 255, 3},            // 2.55 rounds up
        {1, 2, 0, 0, 3, 1},                // 1.5: exactly half does not round up
        {1, 3, 0, 0, 2, 1},                // 0.67 rounds up
        {-2, 1, 5, kDispSigned, -3, 11},   // two negatives, plus the offset
        {1, 0, 0, 0, 7, 2147483647},       // a zero denominator saturates, never divides
        {100000, 1, 0, 0, 100000, 2147483647},  // a product beyond 32 bits is out of range, not wrapped
        {3, 1, -10, kDispSigned, -1000000000, -2147483647},
    };
    for (const auto& c : cases) {
        const sDISPFORMAT d = scaling(c.num, c.den, c.off, c.flags);
        EXPECT_EQ(static_cast<LONG>(ScaleValue(static_cast<DWORD>(c.raw), d, false)), c.shown) << c.num << "/" << c.den;
    }
    const sDISPFORMAT byTen = scaling(10, 1, 0, 0);
    EXPECT_EQ(UnscaleValue(2550, byTen, false), 255u);
    EXPECT_EQ(UnscaleValue(static_cast<DWORD>(-20), byTen, false), 0u);  // unsigned raw: negative becomes 0
    EXPECT_EQ(UnscaleValue(5, scaling(0, 1, 0, 0), false), 0xFFFFFFFFu);  // zero numerator
    EXPECT_EQ(UnscaleValue(2147483647, scaling(1, 4, 0, kDispSigned), false), 0x7FFFFFFFu);
}

TEST(ArithmeticTest, FloatScalingGuardsTinyDivisors) {
    sDISPFORMAT d{};
    d.numerator = FloatBits(2.0f);
    d.denominator = FloatBits(0.0f);
    d.offset = FloatBits(0.0f);
    EXPECT_EQ(FloatOf(ScaleValue(FloatBits(-1.0f), d, true)), -kFloatLimit);
    d.denominator = FloatBits(4.0f);
    d.offset = FloatBits(1.0f);
    EXPECT_FLOAT_EQ(FloatOf(ScaleValue(FloatBits(3.0f), d, true)), 2.5f);
    EXPECT_FLOAT_EQ(FloatOf(UnscaleValue(FloatBits(2.5f), d, true)), 3.0f);
}
