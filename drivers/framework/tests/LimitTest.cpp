// Limit and scaling-factor texts through the driver manager's wrappers.
#include "PluginFixture.h"
#include "eCONSTRACTION.h"
#include "eSCALETYPE.h"

namespace {

// Sends limit and scaling texts through the driver manager to the plug-in and back, and checks how
// they are bounded by data format, sign, base, decimals and scale. Small helpers build the display
// format and the address, then make one conversion, so most cases are table rows. Values travel as
// 32-bit words whatever they mean: signed numbers are cast to LONG for comparison, and float
// limits are carried as their bit pattern.
constexpr BYTE kDecimalBase = 2 << 3;
// The base number starts at bit 3, giving 16 for decimal and 24 for hexadecimal. Flags of 0 select
// binary: "101" reads as 5.
constexpr BYTE kHexBase = 3 << 3;

// The default numerator and denominator of 1 make a neutral scale. The casts keep the bits of a
// negative factor.
sDISPFORMAT display(BYTE flags, BYTE decimals = 0, LONG numerator = 1, LONG denominator = 1) {
    sDISPFORMAT d{};
    d.flags = flags;
    d.decimals = decimals;
    d.numerator = static_cast<DWORD>(numerator);
    d.denominator = static_cast<DWORD>(denominator);
    return d;
}

}  // namespace

class LimitTest : public PluginTest {
protected:
    // The value starts as 0xDEADBEEF, so a call that writes nothing can be told from one that
    // writes 0. The action is a plain int so that numbers outside the enumeration can be passed
    // too.
    DWORD parse(sDISPFORMAT d, WORD format, const char* text, int action = 0) {
        uPLCADR address = addressOf(kData, 0, format);
        DWORD value = 0xDEADBEEF;
        driver.ConvertString2MaxMin(&d, &value, const_cast<char*>(text), &address, static_cast<eCONSTRACTION>(action));
        return value;
    }
    std::string write(sDISPFORMAT d, WORD format, DWORD value) {
        uPLCADR address = addressOf(kData, 0, format);
        char text[64];
        // The filler holds no zero, so the text ends where the wrapper ends it; an empty result
        // has to be written, not left over.
        std::memset(text, 'x', sizeof text);
        driver.ConvertMaxMin2String(&d, value, text, &address);
        return text;
    }
};

TEST_F(LimitTest, TextsReadIntoTheFormatsRange) {
    const BYTE decimalSigned = kDecimalBase | kDispSigned;
    const BYTE fixedSigned = decimalSigned | kDispFixedPoint;
    const BYTE scaled = kDecimalBase | kDispScaling;
    // An empty text gives the upper limit for action 1 and the lower one for action 2. Scaling
    // moves the limits: a byte at 10/1 reaches 255 * 10 = 2550, and at 1/100 it reaches 2.55, cut
    // to 2. With two decimals "12.5" is stored as 1250. The signed double word stops at
    // -2147483647, one above the type's lowest value.
    const struct { sDISPFORMAT d; WORD format; const char* text; int action; LONG expected; } cases[] = {
        {display(kDecimalBase), kWord, "", 1, 65535},
        {display(kDecimalBase), kWord, "", 2, 0},
        {display(kDecimalBase), kWord, "70000", 0, 65535},
        {display(kDecimalBase), kWord, "-1", 0, 65535},
        {display(kDecimalBase), kWord, "  1234abc", 0, 1234},
        {display(kDecimalBase), kWord, "no digits", 0, 0},
        {display(kDecimalBase), kWord, "99999999999999999999", 0, 65535},
        {display(decimalSigned), kDword, "", 2, -2147483647},
        {display(decimalSigned), kDword, "-99999999999", 0, -2147483647},
        {display(decimalSigned), kWordBcd, "", 1, 9999},
        {display(kDecimalBase), kWordBcd, "", 1, 9999},
        {display(fixedSigned, 2), kWord, "12.5", 0, 1250},
        {display(fixedSigned, 2), kWord, "12", 0, 1200},
        {display(fixedSigned, 2), kWord, ".5", 0, 50},
        {display(fixedSigned, 2), kWord, "-.05", 0, -5},
        {display(fixedSigned, 2), kWord, "12.345", 0, 1234},  // surplus decimals are cut, never 12345
        {display(scaled, 0, 10, 1), kByte, "", 1, 2550},
        {display(scaled, 0, 10, 1), kByte, "3000", 0, 2550},
        {display(scaled, 0, 10, 1), kByte, "2550", 0, 2550},
        {display(scaled, 0, 1, 100), kByte, "3", 0, 2},
        {display(kHexBase), kWord, "ff", 0, 255},
        {display(0), kWord, "101", 0, 5},
        {display(kDecimalBase), kSpecial, "12", 0, 0},  // special forms without a hook read 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<LONG>(parse(c.d, c.format, c.text, c.action)), c.expected)
            << "'" << c.text << "' action " << c.action << " format " << c.format;
}

TEST_F(LimitTest, UnknownActionLeavesTheValue) {
    EXPECT_EQ(parse(display(kDecimalBase), kWord, "12", 7), 0xDEADBEEFu);
}

// Negative fractions lose the zero before the point: 5 gives "0.05" but -5 gives "-.05". Writing
// does not bound the value to the format, so -1 in an unsigned word field shows all 32 bits as
// 4294967295.
TEST_F(LimitTest, ValuesWriteInTheFieldsBaseAndPoint) {
    const BYTE fixedSigned = kDecimalBase | kDispSigned | kDispFixedPoint;
    const struct { sDISPFORMAT d; WORD format; LONG value; const char* text; } cases[] = {
        {display(fixedSigned, 2), kWord, 1250, "12.50"},
        {display(fixedSigned, 2), kWord, 5, "0.05"},
        {display(fixedSigned, 2), kWord, -5, "-.05"},
        {display(fixedSigned, 2), kWord, -12, "-.12"},
        {display(fixedSigned, 3), kWord, 5, "0.005"},
        {display(kHexBase), kWord, 255, "FF"},
        {display(0), kWord, 5, "101"},
        {display(kDecimalBase), kWord, -1, "4294967295"},
        {display(kDecimalBase), kSpecial, 12, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(write(c.d, c.format, static_cast<DWORD>(c.value)), c.text) << c.value;
    // A decimals count far beyond 32 bits never writes past the text's size.
    const std::string wide = write(display(fixedSigned, 200), kWord, 5);
    // 49 characters and the closing zero take 50 of the helper's 64 bytes.
    EXPECT_EQ(wide.size(), 49u);
    EXPECT_TRUE(wide.starts_with("0.000"));
    // A written fixed-point text reads back as the same value.
    EXPECT_EQ(static_cast<LONG>(parse(display(fixedSigned, 2), kWord, "-.05")), -5);
}

TEST_F(LimitTest, FloatLimitsKeepSinglePrecisionBits) {
    const sDISPFORMAT d = display(kDecimalBase);
    uPLCADR address = addressOf(kTimers, 0, kFloat);
    sDISPFORMAT copy = d;
    DWORD value = 0;
    driver.ConvertString2MaxMin(&copy, &value, const_cast<char*>("1.5e3"), &address, CONSTR_CONVERT);
    float asFloat;
    // Copying the bytes reads the word as a float without converting its number.
    std::memcpy(&asFloat, &value, sizeof asFloat);
    EXPECT_FLOAT_EQ(asFloat, 1500.0f);
    char text[64] = {};
    driver.ConvertMaxMin2String(&copy, value, text, &address);
    EXPECT_STREQ(text, "1500");
    // A number too large for single precision becomes the largest finite float, not infinity.
    driver.ConvertString2MaxMin(&copy, &value, const_cast<char*>("1e999"), &address, CONSTR_CONVERT);
    std::memcpy(&asFloat, &value, sizeof asFloat);
    EXPECT_FLOAT_EQ(asFloat, 3.4028235e38f);
}

TEST_F(LimitTest, PairsAreOrderedAndNormalised) {
    sDISPFORMAT d = display(kDecimalBase | kDispSigned);
    uPLCADR address = addressOf(kData, 0, kWord);
    DWORD maximum = 10, minimum = 20;
    // The last argument picks the side that gives way when the limits cross: 0 lowers the minimum
    // to 10, 1 raises the maximum to 20.
    driver.ValidateMaxMin(&d, &maximum, &minimum, &address, 0, 0);
    EXPECT_EQ(minimum, 10u);
    // Set again because the call above changed the pair in place.
    maximum = 10, minimum = 20;
    driver.ValidateMaxMin(&d, &maximum, &minimum, &address, 0, 1);
    EXPECT_EQ(maximum, 20u);
    maximum = 40000, minimum = static_cast<DWORD>(-40000);
    driver.ValidateMaxMin(&d, &maximum, &minimum, &address, 0, 0);
    EXPECT_EQ(static_cast<LONG>(maximum), 32767);
    EXPECT_EQ(static_cast<LONG>(minimum), -32768);
    driver.ValidateMaxMin(&d, &maximum, &minimum, &address, 1, 0);
    EXPECT_EQ(static_cast<LONG>(minimum), -32768);
}

TEST_F(LimitTest, ScaleFactorsAreBoundedByTheFormat) {
    // Types 0 and 1 turn zero into 1, while type 2 keeps it. The bounds are signed although the
    // display flags are not: 40000 in a word becomes 32767 and -500 in a byte becomes -128.
    const struct { int type; WORD format; const char* text; LONG expected; } cases[] = {
        {0, kWord, "0", 1}, {1, kWord, "0", 1}, {2, kWord, "0", 0},
        {0, kWord, "40000", 32767}, {2, kByte, "-500", -128}, {0, kBit, "5", 1},
        {2, kDword, "-2147483648", -2147483647},
    };
    for (const auto& c : cases) {
        sDISPFORMAT d = display(kDecimalBase);
        uPLCADR address = addressOf(kData, 0, c.format);
        DWORD value = 0;
        driver.ConvertString2ScaleFac(static_cast<eSCALETYPE>(c.type), &d, &value, const_cast<char*>(c.text), &address);
        EXPECT_EQ(static_cast<LONG>(value), c.expected) << c.type << " '" << c.text << "'";
    }
    sDISPFORMAT d = display(kDecimalBase, 0, 7, 9);
    d.offset = 3;
    uPLCADR address = addressOf(kData, 0, kWord);
    DWORD untouched = 77;
    // A reset works on the display format, 7/9 with offset 3 becoming 1/1 with offset 0, and
    // leaves the value argument alone.
    driver.ConvertString2ScaleFac(SCALE_RESET, &d, &untouched, const_cast<char*>(""), &address);
    EXPECT_EQ(d.numerator, 1u);
    EXPECT_EQ(d.denominator, 1u);
    EXPECT_EQ(d.offset, 0u);
    EXPECT_EQ(untouched, 77u);
    DWORD value = 0;
    EXPECT_EQ(driver.ValidateScaleFac(SCALE_NUMERATOR, &d, 0, &address), 1u);
    // The wrapper above returns the corrected factor; the export corrects it in place through the
    // pointer.
    PLC_EXPORT(ExpValidateScaleFac)(0, &d, &value, &address);
    EXPECT_EQ(value, 1u);
}
