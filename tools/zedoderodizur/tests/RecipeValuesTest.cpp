// Recipe values as text and back, by type code, sub-format, display format
// and scaling.
#include <gtest/gtest.h>

#include <bit>

#include "Recipe.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns recipe bytes into text and text into bytes by tables of cases, using
// CRecipe::FormatValue() and CRecipe::ParseValue() with hand-made item descriptions. item() builds
// such a description with neutral scaling, so a row spells out just what it tests. Formatting
// multiplies by the numerator, divides by the denominator and adds the offset, and parsing goes
// the opposite way. Parsing also returns where the next column's separator stands.
CRecipeItemDescription item(std::uint8_t type, std::uint8_t subFormat, std::uint8_t display,
                            std::uint32_t numerator = 1, std::uint32_t denominator = 1, std::uint32_t offset = 0,
                            std::uint8_t decimals = 0, std::uint8_t length = 0) {
    CRecipeItemDescription d;
    d.typeCode = type;
    d.subFormat = subFormat;
    d.displayFormat = display;
    d.numerator = numerator;
    d.denominator = denominator;
    d.scaleOffset = offset;
    d.decimals = decimals;
    d.length = length;
    return d;
}

// The bytes are one item's part of a data set in panel order. They may be shorter than the type
// needs, which is how the "cut by the data set" rows work.
struct FormatCase {
    const char* what;
    CRecipeItemDescription item;
    Bytes bytes;
    std::string text;
};

TEST(RecipeValues, FormatByCodingAndScaling) {
    // Some rows traced: 5 / 2 = 2.5 is rounded away from zero to 3. D2 04 is 0x04D2 = 1234, shown
    // with two decimals as 12.34. With the offset 0xFFFE a signed word adds -2, so FF FF gives -1
    // - 2 = -3. The byte numerator 0x102 counts as 2, and 3 * 2 = 6.
    const FormatCase cases[] = {
        {"byte halved rounds away", item(kRecipeByte, 1, 0x30, 1, 2), {5}, "3"},
        {"signed byte halved", item(kRecipeByte, 0, 0x30, 1, 2), {0xFB}, "-3"},
        {"fixed point", item(kRecipeWord, 1, 2, 1, 1, 0, 2), {0xD2, 0x04}, "12.34"},
        {"hex lower case", item(kRecipeByte, 1, 0x10), {0xFF}, "ff"},
        {"bcd", item(kRecipeByte, 2, 0x30), {0x42}, "42"},
        {"bcd word high first", item(kRecipeWordHighFirst, 2, 0x30), {0x12, 0x34}, "1234"},
        {"word high first", item(kRecipeWordHighFirst, 1, 0x30), {0x01, 0x02}, "258"},
        {"dword little", item(kRecipeDword, 1, 0x30), {1, 0, 1, 0}, "65537"},
        {"dword big", item(kRecipeDwordHighFirst, 1, 0x30), {0, 1, 0, 2}, "65538"},
        {"dword halves big-endian, low first", item(kRecipeDwordWordSwapped, 1, 0x30), {0, 1, 0, 2}, "131073"},
        {"dword high half first", item(kRecipeDwordHalvesSwapped, 1, 0x30), {1, 0, 2, 0}, "65538"},
        {"signed word with offset", item(kRecipeWord, 0, 0x30, 1, 1, 0xFFFE), {0xFF, 0xFF}, "-3"},
        {"byte scaling takes low 8 bits", item(kRecipeByte, 1, 0x30, 0x102, 1), {3}, "6"},
        {"zero denominator counts as one", item(kRecipeByte, 1, 0x30, 1, 0), {7}, "7"},
        {"sub-format 4 on a byte", item(kRecipeByte, 4, 0x30), {9}, "0"},
        {"sub-format 4 on a dword", item(kRecipeDword, 4, 0x30), {9, 0, 0, 0}, ""},
        {"bit 2", item(kRecipeBit, 2, 0x30), {0x04}, "1"},
        {"bit 1", item(kRecipeBit, 1, 0x30), {0x04}, "0"},
        {"text stops at zero", item(kRecipeText, 0, 0x40, 1, 1, 0, 0, 6), {'A', 'B', 0, 'C', 'D', 'E'}, "AB"},
        {"array keeps zeros", item(kRecipeText, 0, 0x30, 1, 1, 0, 0, 3), {'A', 0, 'B'}, std::string("A\0B", 3)},
        {"text cut by the data set", item(kRecipeText, 0, 0x30, 1, 1, 0, 0, 9), {'A', 'B'}, "AB"},
        {"other code fixed point", item(kRecipeArray, 0, 2, 1, 1, 0, 2, 2), {1, 2}, "0.00"},
        {"other code", item(kRecipeArray, 0, 0x30, 1, 1, 0, 0, 2), {1, 2}, "0"},
        {"word cut by the data set", item(kRecipeWord, 1, 0x30), {1}, ""},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(CRecipe::FormatValue(c.item, c.bytes), c.text) << c.what;
}

TEST(RecipeValues, FloatsScaleAsSingles) {
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    // For floats the scaling fields hold the bit patterns of singles and not integers. The stored
    // 3.0 becomes 3 * 2 / 4 + 1 = 2.5, and parsing gets back (2.5 - 1) * 4 / 2 = 3.
    const CRecipeItemDescription f = item(kRecipeDword, 3, 0x30, bits(2.0f), bits(4.0f), bits(1.0f));
    const std::uint32_t stored = bits(3.0f);
    const Bytes bytes{std::uint8_t(stored), std::uint8_t(stored >> 8), std::uint8_t(stored >> 16),
                      std::uint8_t(stored >> 24)};
    EXPECT_EQ(CRecipe::FormatValue(f, bytes), "2.500000");
    Bytes back(4, 0);
    CRecipe::ParseValue(f, "2.5", 0, ",", back);
    EXPECT_EQ(back, bytes);
}

struct ParseCase {
    const char* what;
    CRecipeItemDescription item;
    std::string line;
    // The old content matters because a bit item changes one bit and keeps the others: setting bit
    // 3 in 0x01 gives 0x09. In the other rows it shows that old bytes are replaced.
    Bytes before;
    Bytes after;
    // A position in the line, or npos when no further column follows. For "12.34,9" it is 5.
    std::size_t next;  // where the next separator was found
};

TEST(RecipeValues, ParseStoresInTheTypesByteOrderAndFindsTheNextColumn) {
    const std::size_t none = std::string_view::npos;
    // A text item ends at the separator and is filled with spaces. An array item takes its full
    // length, separators included, so "a;b;c" with length 3 stores "a;b" and the next separator is
    // at 3. Text that is no number stores 0.
    const ParseCase cases[] = {
        {"fixed point", item(kRecipeWord, 1, 2, 1, 1, 0, 2), "12.34,9", {0, 0}, {0xD2, 0x04}, 5},
        {"hex upper case", item(kRecipeByte, 1, 0x10), "FF", {0}, {0xFF}, none},
        {"halved back", item(kRecipeByte, 1, 0x30, 1, 2), "3", {0}, {6}, none},
        {"negative", item(kRecipeWordHighFirst, 0, 0x30), "-2", {0, 0}, {0xFF, 0xFE}, none},
        {"bcd", item(kRecipeWord, 2, 0x30), "1234", {0, 0}, {0x34, 0x12}, none},
        {"dword halves swapped", item(kRecipeDwordHalvesSwapped, 1, 0x30), "65538", Bytes(4), {1, 0, 2, 0}, none},
        {"bit sets", item(kRecipeBit, 3, 0x30), "1;0", {0x01}, {0x09}, 1},
        {"bit clears", item(kRecipeBit, 0, 0x30), "0;1", {0x03}, {0x02}, 1},
        {"text padded", item(kRecipeText, 0, 0x40, 1, 1, 0, 0, 8), "AB;x", Bytes(8), {'A', 'B', ' ', ' ', ' ', ' ', ' ', ' '}, 2},
        {"array takes separators", item(kRecipeText, 0, 0x30, 1, 1, 0, 0, 3), "a;b;c", Bytes(3), {'a', ';', 'b'}, 3},
        {"short array gets zeros", item(kRecipeText, 0, 0x30, 1, 1, 0, 0, 4), "ab", {9, 9, 9, 9}, {'a', 'b', 0, 0}, none},
        {"not a number", item(kRecipeByte, 1, 0x30), "x7;", {5}, {0}, 2},
        {"empty", item(kRecipeByte, 1, 0x30), ";", {5}, {0}, 0},
    };
    for (const ParseCase& c : cases) {
        // ParseValue() changes the buffer in place, so it starts as a copy of the row's old
        // content.
        Bytes value = c.before;
        // A row that contains a semicolon is parsed with it, and the others with a comma.
        EXPECT_EQ(CRecipe::ParseValue(c.item, c.line, 0, c.line.find(';') != std::string::npos ? ";" : ",", value),
                  c.next)
            << c.what;
        EXPECT_EQ(value, c.after) << c.what;
    }
}

TEST(RecipeValues, OutOfRangeTextsStayDefined) {
    // Checked by the sanitizers: no float-to-integer overflow.
    Bytes value(4, 0);
    // No result is compared for these texts. They matter when the test runs with sanitizers, which
    // report an undefined conversion.
    for (const char* text : {"1e300", "-1e300", "inf", "nan"})
        CRecipe::ParseValue(item(kRecipeDword, 0, 0x30), text, 0, ",", value);
    // A zero denominator counts as one here too, so 5 stays 5.
    CRecipe::ParseValue(item(kRecipeDword, 0, 0x30, 1, 0), "5", 0, ",", value);
    EXPECT_EQ(value, (Bytes{5, 0, 0, 0}));
}

TEST(RecipeValues, TypeNames) {
    // Sub-format 3 turns a double word into FLOAT whatever its byte order. Display format 0x81
    // replaces the type's name by SF:81, while 0x80 does not. A type code without a name gives an
    // empty string.
    struct {
        CRecipeItemDescription item;
        const char* name;
    } cases[] = {{item(kRecipeBit, 0, 0x30), "BIT"},
                 {item(kRecipeWordHighFirst, 0, 0x30), "WORD"},
                 {item(kRecipeDwordHalvesSwapped, 3, 0x30), "FLOAT"},
                 {item(kRecipeDwordHalvesSwapped, 1, 0x30), "DWORD"},
                 {item(kRecipeArray, 0, 0x30, 1, 1, 0, 0, 12), "ARRAY[12]"},
                 {item(kRecipeWord, 0, 0x81), "SF:81"},
                 {item(kRecipeWord, 0, 0x80), "WORD"},
                 {item(7, 0, 0x30), ""}};
    for (const auto& c : cases) EXPECT_EQ(c.item.GetTypeName(), c.name);
}

}  // namespace
