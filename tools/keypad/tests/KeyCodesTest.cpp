// The key-code list: which pairs of the file become entries, and where
// reading stops.
#include <gtest/gtest.h>

#include "keypad/KeyCodes.h"

namespace keypad {
namespace {

std::string describe(const std::vector<KeyCodeEntry>& entries) {
    std::string text;
    for (const auto& entry : entries) text += std::to_string(entry.code) + ":" + entry.name + " ";
    return text;
}

TEST(KeyCodesTest, PairsBecomeEntriesUntilOneCannotBeRead) {
    const std::string longName(52, 'n');
    const std::string longestName(51, 'n');
    struct Case {
        std::string file, entries;
    };
    const Case cases[] = {
        {"0x1234 F1", "4660:F1 "},
        {"13 Enter\n0X1b Esc\n", "13:Enter 27:Esc "},  // a final line break adds nothing
        {"  1\tA\r\n2 B\r\n", "1:A 2:B "},
        {"1 A 2", "1:A "},  // the last pair has no name
        {"1 A Two B 3 C", "1:A "},  // not a number
        {"1 A 0x F 3 C", "1:A "},
        {"1 A 99999999999 B", "1:A "},  // does not fit
        {"1 A 00000000000000000002 B", "1:A "},  // 20 characters
        {"0000000000000000002 B", "2:B "},  // 19 characters
        {"1 A 2 " + longName + " 3 C", "1:A "},
        {"1 " + longestName, "1:" + longestName + " "},
        {"-5 Minus", "-5:Minus "},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(describe(ParseKeyCodes(c.file)), c.entries);
    }
}

TEST(KeyCodesTest, AMissingFileGivesAnEmptyList) {
    EXPECT_TRUE(ReadKeyCodes("/nonexistent/KeyCodes.txt").empty());
}

}  // namespace
}  // namespace keypad
