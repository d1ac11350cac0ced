/*
 * Checks the parser that turns a text of numbers into a flat array, either from a given text or
 * from the value of an ini key. The array starts with the number of groups and the count of values
 * in the first group; the values of all groups follow. A return value of 0 means success and 1
 * failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IniRangeNumbers.h"
#include "testsupport/TempFolder.h"

namespace {

// Fills the output beforehand, so an element the parser did not write cannot pass for a parsed 0.
constexpr LONG kUntouched = -99;

struct ParseCase {
    const char* text;
    DWORD length;
    DWORD result;
    std::vector<LONG> expected;  // leading elements of the output
};

std::vector<LONG> parse(const char* text, DWORD length, DWORD& result) {
    std::vector<LONG> out(length, kUntouched);
    // With no file, section or key the default text itself is parsed.
    result = GetIniRangeNumbers(nullptr, nullptr, nullptr, text, out.data(), length);
    return out;
}

TEST(GetIniRangeNumbers, ParsesGroupsAndValues) {
    // Fifty digits are the longest token accepted. The string must outlive the table, which keeps
    // just a pointer to its characters.
    const std::string fiftyDigits(50, '1');
    const ParseCase cases[] = {
        {"30.30.64", 8, 0, {1, 3, 30, 30, 64}},
        // The second group has no comma, so element 1 keeps the first group's count.
        {"1,2;3", 8, 0, {2, 2, 1, 2, 3}},
        {"", 8, 0, {1, 1, 0}},
        {"0x1F,10", 8, 0, {1, 2, 31, 10}},
        {"0X1f", 8, 0, {1, 1, 31}},
        {"abc,-5", 8, 0, {1, 2, 0, -5}},
        {" 12 ,+3", 8, 0, {1, 2, 12, 3}},
        {"1,,2", 8, 0, {1, 3, 1, 0, 2}},
        {"0xFFFFFFFF", 8, 0, {1, 1, -1}},
        {"99999999999", 8, 0, {1, 1, 2147483647}},
        // The third separator fills the last element of five.
        {"1,2,3,4", 5, 1, {}},
        {"1,2,3", 5, 0, {1, 3, 1, 2, 3}},
        {"1;2;3", 3, 1, {}},
        {fiftyDigits.c_str(), 4, 0, {1, 1, 2147483647}},
    };
    for (const ParseCase& c : cases) {
        DWORD result = 0;
        const auto out = parse(c.text, c.length, result);
        EXPECT_EQ(result, c.result) << c.text;
        // Cases that must fail have an empty list, so their output is not compared.
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(out[i], c.expected[i]) << c.text << " [" << i << "]";
    }
}

TEST(GetIniRangeNumbers, RefusesATokenLongerThanItsBuffer) {
    const std::string tooLong(51, '7');
    DWORD result = 0;
    parse(tooLong.c_str(), 8, result);
    EXPECT_EQ(result, 1u);
    // The zeros would read as a plain 0, so it is the length of the token alone that is refused.
    const std::string longThenShort = std::string(200, '0') + ",5";
    parse(longThenShort.c_str(), 8, result);
    EXPECT_EQ(result, 1u);
}

TEST(GetIniRangeNumbers, RefusesBadArguments) {
    LONG out[8] = {};
    // The two leading counts and one value need three elements, so a length of 2 is too short for
    // any text.
    EXPECT_EQ(GetIniRangeNumbers(nullptr, nullptr, nullptr, "1", out, 2), 1u);
    EXPECT_EQ(GetIniRangeNumbers(nullptr, nullptr, nullptr, nullptr, out, 8), 1u);
    EXPECT_EQ(GetIniRangeNumbers(nullptr, nullptr, nullptr, "1", nullptr, 8), 1u);
}

TEST(GetIniRangeNumbers, ReadsTheValueOfAnIniKey) {
    testsupport::TempFolder folder;
    const std::string ini = folder.write("numbers.ini", "[Ranges]\nBaud=9600,19200;1\nEmpty=\n").string();
    LONG out[8] = {};
    ASSERT_EQ(GetIniRangeNumbers(ini.c_str(), "Ranges", "Baud", "0", out, 8), 0u);
    // Two groups, with two values in the first. The 1 of the second group follows directly as
    // element 4, without a count of its own.
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 9600);
    EXPECT_EQ(out[3], 19200);
    EXPECT_EQ(out[4], 1);

    // A missing key takes the default text; a key that reads as nothing fails.
    ASSERT_EQ(GetIniRangeNumbers(ini.c_str(), "Ranges", "Missing", "4.5", out, 8), 0u);
    EXPECT_EQ(out[2], 4);
    EXPECT_EQ(out[3], 5);
    EXPECT_EQ(GetIniRangeNumbers(ini.c_str(), "Ranges", "Empty", "", out, 8), 1u);
}

}  // namespace
