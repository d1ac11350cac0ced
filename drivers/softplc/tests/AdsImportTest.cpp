// The project file (*.tpy) import of P32MPLC167: which symbols become tags
// and with what address, and what a hostile file gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AdsMember.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sP32TAG.h"
#include "win32/module.h"

namespace {

struct Tag {
    std::string group, name, address, format;
    AdsAddress member = {};
    // The member address takes no part in the comparison, so a test that cares about area, array
    // flag or index must check them separately.
    bool operator==(const Tag& o) const {
        return group == o.group && name == o.name && address == o.address && format == o.format;
    }
};

// Group and offset are decimal here but form one hexadecimal address in the tag: 16448 is 0x4040
// and 10 is 0x000A, which gives 4040000A. BitSize stays 16 for every type, so the BIT and DWORD
// formats expected below cannot come from it.
std::string symbol(const std::string& name, const std::string& type, const std::string& group = "16448",
                   const std::string& offset = "10") {
    return "<Symbol><Name>" + name + "</Name><Type>" + type + "</Type><IGroup>" + group + "</IGroup><IOffset>" +
           offset + "</IOffset><BitSize>16</BitSize></Symbol>";
}

std::string file(const std::string& symbols) {
    return "<?xml version=\"1.0\"?><PlcProjectInfo><DataTypes/><Symbols>" + symbols + "</Symbols></PlcProjectInfo>";
}

class AdsImport : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(167);
        ASSERT_TRUE(driver.IsValid());
        setup.common.model = 1;
    }
    void TearDown() override { driver.FreeDrivers(); }

    // The text is taken by value because the export wants a writable buffer.
    std::vector<Tag> import(std::string text) {
        auto parse = reinterpret_cast<decltype(&ExpParseCustomTagFileExt)>(
            GetProcAddress(driver.GetHandle(), "ExpParseCustomTagFileExt"));
        // Ownership of this block depends on the result. On null it stays with the caller, which
        // frees it; otherwise only the result is freed, as the import has taken the block over.
        void* block = std::malloc(1);
        // Starting at -1 lets the null branch prove that the import itself set the count to 0.
        LONG count = -1;
        void* result = parse(text.data(), &setup, block, static_cast<LONG>(text.size()), &count, 0);
        std::vector<Tag> tags;
        if (result == nullptr) {
            EXPECT_EQ(count, 0);
            std::free(block);
            return tags;
        }
        const auto* records = static_cast<const sP32TAG*>(result);
        for (LONG i = 0; i < count; ++i) {
            uPLCADR address{};
            // The member address begins at byte 1405 of the record, an odd offset, so its bytes
            // are copied into an aligned variable before they are read.
            std::memcpy(address.bytes, reinterpret_cast<const BYTE*>(&records[i]) + 1405, sizeof address);
            tags.push_back({records[i].group, records[i].name, records[i].address, records[i].formatName,
                            adsOf(address)});
        }
        std::free(result);
        return tags;
    }

    MECPlcDriver driver;
    uPLCSETUP setup{};
};

TEST_F(AdsImport, MakesATagOfEachSymbolOfAnIecType) {
    const auto tags = import(file(symbol(".bStart", "BOOL") +
                                  symbol("MAIN.aValues", "ARRAY [1..10] OF INT", "16416", "0") +
                                  symbol("MAIN.sText", "STRING(80)", "16416", "20") + symbol("nLoose", "DINT")));
    ASSERT_EQ(tags.size(), 4u);
    // The part before the dot becomes the group. An empty part, as in ".bStart", gives "Global
    // Variables", while a name without a dot, as in "nLoose", gives an empty group.
    EXPECT_EQ(tags[0], (Tag{"Global Variables", "bStart", "BOOL 4040000A.00", "BIT"}));
    EXPECT_EQ(tags[1], (Tag{"MAIN", "aValues", "INT[1..10] 40200000", "WORD (Bin)"}));
    EXPECT_EQ(tags[1].member.area, 20);
    EXPECT_EQ(tags[1].member.array, 1);
    EXPECT_EQ(tags[1].member.index, 1);
    EXPECT_EQ(tags[2], (Tag{"MAIN", "sText", "STRING 40200014", "ASCII"}));
    EXPECT_EQ(tags[3], (Tag{"", "nLoose", "DINT 4040000A", "DWORD (Bin)"}));
}

TEST_F(AdsImport, SkipsSymbolsItCannotAddress) {
    // Each symbol goes into a file of its own, so an empty result can be put down to that symbol.
    // The index group 65536 is the first value past 16 bits, and the padded array type is 12 + 50
    // + 7 = 69 characters long.
    const struct { const char* why; std::string symbol; } cases[] = {
        {"LREAL has no area of either model", symbol("a", "LREAL")},
        {"TIME has none", symbol("b", "TIME")},
        {"TIME has no array area", symbol("c", "ARRAY [0..3] OF TIME")},
        {"an unknown type", symbol("d", "ST_Motor")},
        {"an index group beyond 16 bits", symbol("e", "INT", "65536", "0")},
        {"an index offset beyond 16 bits", symbol("f", "INT", "16416", "70000")},
        {"a name longer than its field", symbol(std::string(300, 'n'), "INT")},
        {"a type longer than its field", symbol("g", "ARRAY [1..2]" + std::string(50, ' ') + " OF INT")},
        {"bounds in the wrong order", symbol("h", "ARRAY [5..2] OF INT")},
    };
    for (const auto& c : cases) EXPECT_TRUE(import(file(c.symbol)).empty()) << c.why;
}

TEST_F(AdsImport, ReadsOnlyTheFirstSymbolsElement) {
    // The first Symbols element in document order sits one level deeper than the second, so the
    // choice follows order and not depth.
    const std::string text = "<a><b><Symbols>" + symbol("x.first", "INT") + "</Symbols></b><Symbols>" +
                             symbol("x.second", "INT") + "</Symbols></a>";
    const auto tags = import(text);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].name, "first");
}

TEST_F(AdsImport, AFileThatIsNoDocumentGivesNothing) {
    // The head that file() writes is 58 characters long, so the cut at 60 ends the last text two
    // characters into the first Symbol tag.
    for (const std::string& text : {std::string(), std::string("<Symbols>"), std::string("\xEF\xBB\xBF<a"),
                                   file(symbol("a.b", "INT")).substr(0, 60)})
        EXPECT_TRUE(import(text).empty()) << text;
}

}  // namespace
