// The CIP plug-in's import of the controller's tag export into tag records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sP32TAG.h"
#include "win32/module.h"

namespace {

struct Tag {
    std::string group, name, address, format;
    bool operator==(const Tag&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Tag& t) {
    return out << "{" << t.group << ", " << t.name << ", " << t.address << ", " << t.format << "}";
}

class CipTags : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(159);
        ASSERT_TRUE(driver.IsValid());
        parse = reinterpret_cast<decltype(&ExpParseCustomTagFileExt)>(
            GetProcAddress(driver.GetHandle(), "ExpParseCustomTagFileExt"));
        ASSERT_NE(parse, nullptr);
    }
    void TearDown() override { driver.FreeDrivers(); }
    // The tags of the first `length` bytes of the text (all of it by default).
    std::vector<Tag> tagsOf(std::string text, LONG length = -1) {
        uPLCSETUP setup{};
        setup.common.model = 1;
        LONG count = -1;
        auto* block = static_cast<sP32TAG*>(
            parse(text.data(), &setup, nullptr, length < 0 ? static_cast<LONG>(text.size()) : length, &count, 0));
        std::vector<Tag> tags;
        for (LONG i = 0; i < count; ++i) tags.push_back({block[i].group, block[i].name, block[i].address, block[i].formatName});
        if (count == 0) {
            EXPECT_EQ(block, nullptr);
        }
        std::free(block);
        return tags;
    }
    MECPlcDriver driver;
    decltype(&ExpParseCustomTagFileExt) parse = nullptr;
};

TEST_F(CipTags, StructuredTypesGiveOneTagPerMember) {
    const auto size = reinterpret_cast<WORD (*)()>(GetProcAddress(driver.GetHandle(), "ExpGetSizeofP32Tag"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size(), 1437);
    const std::vector<Tag> timer = {
        {"ControllerTags", "Motor1.CTL", "TC", "DBLE WORD(Bin)"},
        {"ControllerTags", "Motor1.PRE", "TP", "DBLE WORD(Bin)"},
        {"ControllerTags", "Motor1.ACC", "TA", "DBLE WORD(Bin)"},
    };
    EXPECT_EQ(tagsOf("TAG,,Motor1,,TIMER"), timer);
    EXPECT_EQ(tagsOf("TAG,\"\",\"Motor1\",\"Start, stop\",\"TIMER\",\"\"\r\n"), timer) << "quoted fields";
    EXPECT_EQ(tagsOf("TAG;;Motor1;;TIMER"), timer);
    EXPECT_EQ(tagsOf("TAG,,Name,,STRING"), (std::vector<Tag>{{"ControllerTags", "Name.LEN", "SL", "DBLE WORD(Bin)"},
                                                             {"ControllerTags", "Name.DATA", "SD", "ASCII"}}));
    EXPECT_EQ(tagsOf("TAG,,Names,,STRING[5]"),
              (std::vector<Tag>{{"ControllerTags", "Names.LEN", "SLA0", "DBLE WORD(Bin)"},
                                {"ControllerTags", "Names.DATA", "SDA0", "ASCII"}}));
    EXPECT_EQ(tagsOf("TAG,,Loop,,CONTROL[4]"),
              (std::vector<Tag>{{"ControllerTags", "Loop.CTL", "KCA0", "DBLE WORD(Bin)"},
                                {"ControllerTags", "Loop.LEN", "KLA0", "DBLE WORD(Bin)"},
                                {"ControllerTags", "Loop.POS", "KPA0", "DBLE WORD(Bin)"}}));
}

TEST_F(CipTags, LinesAndTypesThatGiveOneTagOrNone) {
    // {line, tags}
    const struct { std::string text; std::vector<Tag> tags; } cases[] = {
        {"TAG,,Run,,BOOL", {{"ControllerTags", "Run", "BO", "BIT"}}},
        {"TAG,,Flags,,BOOL[32]", {{"ControllerTags", "Flags", "BOA0", "BIT"}}},
        {"TAG,,Small,,SINT", {{"ControllerTags", "Small", "SI", "BYTE(Bin)"}}},
        {"TAG,,Speeds,,INT[10]", {{"ControllerTags", "Speeds", "INA0", "WORD(Bin)"}}},
        {"TAG,,Total,,DINT", {{"ControllerTags", "Total", "LI", "DBLE WORD(Bin)"}}},
        {"TAG,,Level,,REAL", {{"ControllerTags", "Level", "FL", "Float"}}},
        {"TAG,MainProgram,Local,,INT", {{"MainProgram", "Local", "IN", "WORD(Bin)"}}},
        {"TAG,,\tSpaced\t,,INT", {{"ControllerTags", "Spaced", "IN", "WORD(Bin)"}}},
        {"TAG,," + std::string(40, 'A') + ",,INT", {{"ControllerTags", std::string(40, 'A'), "IN", "WORD(Bin)"}}},
        {"TAG,," + std::string(41, 'A') + ",,INT", {}},
        {"TAG,,Grid,,DINT[10,10]", {}},
        {"TAG,,Grid,,\"DINT[10,10]\"", {}},
        {"TAG,,Grid,,DINT[10][10]", {}},
        {"TAG,,Open,,DINT[10", {}},
        {"TAG,,Custom,,MOTOR_UDT", {}},
        {"TAG,,Short", {}},
        {"ALIAS,,Other,,INT", {}},
        {" TAG,,Indented,,INT", {}},
        {"remark\r\nTYPE,SCOPE,NAME,DESCRIPTION,DATATYPE\r\n", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(tagsOf(c.text), c.tags) << c.text;
}

TEST_F(CipTags, ReadingStopsAtTheGivenLength) {
    const std::string text = "TAG,,First,,DINT\nTAG,,Second,,DINT";
    EXPECT_EQ(tagsOf(text).size(), 2u);
    EXPECT_EQ(tagsOf(text, static_cast<LONG>(text.size()) - 3), (std::vector<Tag>{{"ControllerTags", "First", "LI", "DBLE WORD(Bin)"}}))
        << "\"DI\" names no type";
    EXPECT_TRUE(tagsOf(text, 0).empty());
    // Control characters and a NUL end lines; the bytes behind them still count.
    EXPECT_EQ(tagsOf(std::string("TAG,,A,,INT\0TAG,,B,,INT\x01TAG,,C,,INT", 35)).size(), 3u);
}

}  // namespace
