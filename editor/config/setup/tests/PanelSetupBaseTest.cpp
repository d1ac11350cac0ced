// The model-file value forms and texts the page base reads.
#include <gtest/gtest.h>

#include "setup/PanelSetupPpg.h"

namespace {

// Besides the plain forms, the cases fix two edges: a default past the end of the list is returned
// as written, and a colon before the last bar stays in the item's text.
TEST(PanelSetupBase, ListValuesParseIntoItemsAndADefault) {
    const struct Case {
        const char* value;
        std::vector<std::pair<std::string, LONG>> items;
        int defaultIndex;
    } cases[] = {
        {"A;1|B;2:1", {{"A", 1}, {"B", 2}}, 1},
        {"X", {{"X", 0}}, 0},
        {"\"16 Colors\";4", {{"\"16 Colors\"", 4}}, 0},
        {"A;1|B;2:9", {{"A", 1}, {"B", 2}}, 9},
        {"a:b;3|c;4", {{"a:b", 3}, {"c", 4}}, 0},
    };
    for (const Case& c : cases) {
        setup::CStringDwordArray array;
        EXPECT_EQ(array.Parse(c.value), c.defaultIndex) << c.value;
        std::vector<std::pair<std::string, LONG>> items;
        for (const setup::StringDword& item : array.Items()) items.emplace_back(item.text, item.number);
        EXPECT_EQ(items, c.items) << c.value;
    }
}

TEST(PanelSetupBase, ModelTextsLoseBlanksAndQuotesAndGainLineBreaks) {
    EXPECT_EQ(setup::NormalizeModelText("  \"Two\\nlines\\tand a tab\"  "), "Two\r\nlines\tand a tab");
    // The text holds a single backslash followed by "s", which is no escape, so both characters
    // stay.
    EXPECT_EQ(setup::NormalizeModelText("back\\slash"), "back\\slash");
    EXPECT_EQ(setup::NormalizeModelText("\"\""), "");
}

TEST(PanelSetupBase, AnItemTextIsCutAtTheProfileLength) {
    setup::CStringDwordArray array;
    // Just the text is cut: the number is read from the full item, behind all 300 characters, and
    // is still 5.
    array.Parse(std::string(300, 'x') + ";5");
    ASSERT_EQ(array.GetSize(), 1);
    EXPECT_EQ(array.Items()[0].text.size(), 255u);
    EXPECT_EQ(array.Items()[0].number, 5);
}

}  // namespace
