/*
 * Runs GetNextToken over sample texts until it returns null and compares the collected pieces with
 * the expected lists; the cursor it moves through the text must be null at the end.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Tokens.h"

namespace {

std::vector<std::string> tokensOf(std::string text, const char* delimiters, int maximum) {
    std::vector<std::string> tokens;
    // One char more than maximum, for the terminator; the 'X' fill leaves no terminator there by
    // chance.
    std::vector<char> token(maximum + 1, 'X');
    LPSTR cursor = text.data();
    while (LPSTR t = GetNextToken(token.data(), &cursor, delimiters, maximum)) tokens.emplace_back(t);
    EXPECT_EQ(cursor, nullptr);
    return tokens;
}

// With maximum 3, "abcdefgh,ij" gives "abc" and then "ij": the cut-off rest is skipped, not
// returned as a further token.
TEST(GetNextToken, SplitsAtEveryDelimiter) {
    const struct {
        const char* text;
        const char* delimiters;
        int maximum;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a,,b", ",", 10, {"a", "", "b"}},
        {"a,b,", ",", 10, {"a", "b"}},
        {",a", ",", 10, {"", "a"}},
        {"one two;three", " ;", 10, {"one", "two", "three"}},
        {"abcdefgh,ij", ",", 3, {"abc", "ij"}},
        {"", ",", 10, {}},
        {"plain", "", 10, {"plain"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tokensOf(c.text, c.delimiters, c.maximum), c.tokens) << c.text;
}

TEST(GetNextToken, ANullCursorGivesNothing) {
    std::array<char, 8> token{};
    LPSTR cursor = nullptr;
    EXPECT_EQ(GetNextToken(token.data(), &cursor, ",", 7), nullptr);
    EXPECT_EQ(GetNextToken(token.data(), nullptr, ",", 7), nullptr);
}

}  // namespace
