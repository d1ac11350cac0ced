// Item names and special display formats through a controller plug-in that
// shows what it was handed.
#include <gtest/gtest.h>

#include "Recipe.h"
#include "win32/module.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class RecipePlugin : public ::testing::Test {
protected:
    void SetUp() override {
        probe = LoadLibrary("RecipeProbePlugin.dll");
        ASSERT_NE(probe, nullptr);
    }
    void TearDown() override { FreeLibrary(probe); }
    HMODULE probe = nullptr;
};

CRecipeItemDescription item(std::uint8_t type, std::uint8_t subFormat, std::uint8_t display, std::uint8_t length,
                            std::uint8_t addressLength) {
    CRecipeItemDescription item;
    item.typeCode = type;
    item.subFormat = subFormat;
    item.displayFormat = display;
    item.length = length;
    item.decimals = 3;
    item.numerator = item.denominator = 1;
    item.addressLength = addressLength;
    item.address = {0x17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x12, 0};
    return item;
}

TEST_F(RecipePlugin, NamingFillsTheRecordsThePluginReads) {
    const struct {
        CRecipeItemDescription item;
        std::string name;
    } cases[] = {
        // A long address: its flags word in the three project words, bit 0 of the three bytes.
        {item(kRecipeWord, 1, 0x30, 0, 13), "A23 w1234.1234.1234 b111 tFFFF s1 f6.3.4 p2.1 c2 l1.13 W0"},
        // Ten bytes or fewer leave them 0.
        {item(kRecipeWord, 1, 0x30, 0, 10), "A23 w0000.0000.0000 b000 tFFFF s1 f6.3.4 p2.1 c2 l1.10 W0"},
        // Arrays count as code 4 and give their length as the second format byte.
        {item(kRecipeArray, 0, 0x40, 8, 5), "A23 w0000.0000.0000 b000 tFFFF s1 f6.3.4 p4.8 c2 l0.5 W8"},
    };
    for (auto c : cases) {
        EXPECT_TRUE(c.item.ResolveName(probe));
        EXPECT_EQ(c.item.name, c.name);
        EXPECT_EQ(c.item.projectAddress[0], 0x17) << "the converted address is kept";
    }
    CRecipeItemDescription refused = item(kRecipeWord, 1, 0x30, 0, 5);
    refused.address[0] = 0xEE;
    refused.name = "kept";
    EXPECT_FALSE(refused.ResolveName(probe));
    EXPECT_EQ(refused.name, "kept");
    EXPECT_FALSE(refused.ResolveName(nullptr));
}

TEST_F(RecipePlugin, SpecialFormatsGoToThePluginThatKnowsThem) {
    const Bytes value{0x01, 0x02};
    const RecipePlugins first{probe, nullptr};
    const struct {
        std::uint8_t display;
        std::uint8_t flags;
        RecipePlugins plugins;
        std::string text;
    } formats[] = {
        {0x81, 0, first, "sf0102"},
        {0x81, 0x20, first, "201"},               // the second protocol's plug-in is not loaded
        {0x81, 0x20, {nullptr, probe}, "sf0102"},  // ... and here it is
        {0x82, 0, first, "201"},                  // the plug-in refuses: the built-in text
        {0x30, 0, first, "513"},
    };
    for (const auto& c : formats) {
        CRecipeItemDescription word = item(kRecipeWord, 1, c.display, 0, 13);
        word.address[12] = c.flags;
        EXPECT_EQ(CRecipe::FormatValueByPlugin(word, value, c.plugins), c.text) << int(c.display);
    }

    const struct {
        std::uint8_t display;
        const char* line;
        Bytes stored;
        std::size_t next;
    } parses[] = {
        {0x81, "sf;9", {0xAB, 0xCD}, 2},
        {0x81, "12;9", {0x12, 0x00}, 2},  // the plug-in cannot read it: hexadecimal
        {0x80, "sf;9", {0x00, 0x00}, 2},  // 0x80 itself is read by the built-in rules
    };
    for (const auto& c : parses) {
        Bytes stored(2, 0);
        EXPECT_EQ(CRecipe::ParseValueByPlugin(item(kRecipeWord, 1, c.display, 0, 5), c.line, 0, ";", stored, first),
                  c.next);
        EXPECT_EQ(stored, c.stored) << c.line;
    }
}

}  // namespace
