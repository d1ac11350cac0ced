// The tag parsers' line scanner and the soft-PLC name cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plcframework/TagImport.h"

using namespace plc;

TEST(TagLinesTest, SkipToNextLineStepsOverOneBreak) {
    const struct { const char* text; int result; std::size_t stop; } cases[] = {
        {"a\r\nb", 1, 3}, {"a\n\rb", 1, 3}, {"a\nb", 1, 2}, {"a\rb", 1, 2},
        {"a\n", 0, 2},    {"a\r\n", 0, 3},  {"a", 0, 1},    {"", 0, 0},
        {"a\n\nb", 1, 2},  // two LFs are two breaks: the empty line comes next
        {"a\r\rb", 1, 2}};
    for (const auto& c : cases) {
        const char* cursor = c.text;
        EXPECT_EQ(SkipToNextLine(&cursor), c.result) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(cursor - c.text), c.stop) << c.text;
    }
}

TEST(TagLinesTest, SkipToNextLineWalksEveryLine) {
    const char* text = "one\r\ntwo\nthree";
    std::vector<std::string> starts;
    const char* cursor = text;
    do starts.emplace_back(cursor, 1); while (SkipToNextLine(&cursor));
    EXPECT_EQ(starts, (std::vector<std::string>{"o", "t", "t"}));
    const char* none = nullptr;
    EXPECT_EQ(SkipToNextLine(&none), 0);
    EXPECT_EQ(SkipToNextLine(nullptr), 0);
}

TEST(TagLinesTest, NameCacheFindsCachesAndCuts) {
    const std::string longName(60, 'n');
    const TagNameCache::Variable table[] = {{3, "Motor"}, {7, longName.c_str()}, {3, "Second"}};
    TagNameCache cache;
    EXPECT_EQ(cache.Lookup(3, table), "Motor");
    // Cached: the table is no longer needed and gives the same answer.
    EXPECT_EQ(cache.Lookup(3, {}), "Motor");
    EXPECT_EQ(cache.Lookup(7, table), std::string(39, 'n'));
    EXPECT_EQ(cache.Lookup(7, {}), std::string(39, 'n'));
    EXPECT_EQ(cache.Lookup(9, table), "");
    cache.Add(3, "Other");  // an id already cached keeps its name
    EXPECT_EQ(cache.Lookup(3, {}), "Motor");
    cache.Clear();
    EXPECT_EQ(cache.Lookup(3, {}), "");
}
