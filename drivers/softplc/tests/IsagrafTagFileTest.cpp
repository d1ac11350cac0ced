// The ISaGRAF tag file (*.utg) import and the binding of fields to tags,
// through the driver manager. The files are built here: a text header
// closed by 0x1A, the record count, 18 reserved bytes, 45-byte records and
// their NUL-terminated names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "IsagrafMember.h"
#include "MemberFixture.h"
#include "plcframework/PlcExports.h"
#include "sP32TAG.h"

namespace {

using namespace isagraf_test;

struct Entry {
    WORD number;       // a group's own number
    WORD group;        // a tag's group
    bool isGroup;
    Fields address;
    std::string name;
};

std::string utg(const std::vector<Entry>& entries, WORD count) {
    std::string image = "ISaGRAF tag file\r\n";
    image += '\x1A';
    image += static_cast<char>(count & 0xFF);
    image += static_cast<char>(count >> 8);
    image.append(18, '\0');
    for (const Entry& e : entries) {
        std::string record(45, '\0');
        std::memcpy(record.data(), &e.number, 2);
        const uPLCADR address = addressOf(e.address);
        std::memcpy(record.data() + 4, address.bytes, 32);
        std::memcpy(record.data() + 36, &e.group, 2);
        record[38] = e.isGroup ? 1 : 0;
        image += record;
    }
    for (const Entry& e : entries) image += e.name + '\0';
    return image;
}
std::string utg(const std::vector<Entry>& entries) { return utg(entries, static_cast<WORD>(entries.size())); }

const std::vector<Entry> kFile = {
    {0, 2, false, {kDword, kInteger, 0, 0, 0, 0x1A}, "Speed"},   // listed before its group
    {1, 0, true, {}, "Inputs_b"},
    {2, 0, true, {}, "Vars_a"},
    {0, 1, false, {kBit, kBoolean, 3, 0, 0, 0x100}, "Start"},
    {0, 9, false, {kFloat, kReal, 0, 0, 0, 0x30}, "Lost"},      // no such group
};

class IsagrafTags : public plctest::MemberFixture {
protected:
    void SetUp() override { load(89); }
    void TearDown() override {
        std::free(block);
        MemberFixture::TearDown();
    }
    LONG parse(std::string image, BYTE classMode) {
        LONG count = -1;
        block = static_cast<sP32TAG*>(exportOf<decltype(&ExpParseCustomTagFileExt)>("ExpParseCustomTagFileExt")(
            image.data(), &setup, block, static_cast<LONG>(image.size()), &count, classMode));
        return count;
    }

    uPLCSETUP setup = setupOf(1);
    sP32TAG* block = nullptr;
};

TEST_F(IsagrafTags, ReadsTagsWithTheirGroups) {
    ASSERT_EQ(parse(utg(kFile), 0), 3);
    EXPECT_STREQ(block[0].name, "Speed");
    EXPECT_STREQ(block[0].group, "Vars_a");
    EXPECT_STREQ(block[0].address, "I_1A 0");
    EXPECT_STREQ(block[0].formatName, "DBLE WORD(Bin)");
    EXPECT_TRUE(fieldsOf(block[0].plcAddress) == (Fields{kDword, kInteger, 0, 0, 0, 0x1A}));
    EXPECT_STREQ(block[1].group, "Inputs_b");
    EXPECT_STREQ(block[1].address, "B_100 3");
    EXPECT_STREQ(block[2].group, "");
    std::free(block);
    block = nullptr;

    ASSERT_EQ(parse(utg(kFile), 1), 3);
    EXPECT_STREQ(block[0].group, "Int-Real");
    EXPECT_STREQ(block[1].group, "Boolean");
    EXPECT_STREQ(block[2].group, "Default");
}

TEST_F(IsagrafTags, TheOlderEntryTakesClassModeFromTheCount) {
    std::string image = utg(kFile);
    LONG count = 1;
    block = static_cast<sP32TAG*>(exportOf<decltype(&ExpParseCustomTagFile)>("ExpParseCustomTagFile")(
        image.data(), &setup, nullptr, static_cast<LONG>(image.size()), &count));
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(block[1].group, "Boolean");
}

TEST_F(IsagrafTags, RefusesImagesThatDoNotHoldWhatTheyAnnounce) {
    const std::string whole = utg(kFile);
    std::string noEnd = whole;
    noEnd[whole.find('\x1A')] = ' ';
    std::string unterminated = whole;
    unterminated.pop_back();
    const std::string cases[] = {
        utg({}, 0),                                  // no records
        noEnd,                                       // no 0x1A
        utg(kFile, 200),                             // records past the end
        whole.substr(0, whole.find("Speed")),        // names missing
        unterminated,                                // the last name runs out
        "\x1A",                                      // no count
        std::string("\x1A\x01\x00", 3),              // a count and nothing else
    };
    for (const std::string& image : cases) {
        block = static_cast<sP32TAG*>(std::malloc(sizeof(sP32TAG)));
        std::memset(block, 'x', sizeof(sP32TAG));
        sP32TAG* const before = block;
        EXPECT_EQ(parse(image, 0), 0) << image.size();
        EXPECT_EQ(block, before);
        EXPECT_EQ(block->name[0], 'x');
        std::free(block);
        block = nullptr;
    }
}

TEST_F(IsagrafTags, BindsFieldsToTags) {
    auto compatible = exportOf<BOOL (*)(char*, WORD, uPLCSETUP*, uPLCADR*)>("ExpIsCompatibleTag");
    uPLCADR tag = addressOf({kDword, kInteger, 0, 0, 0, 0x1A});
    char same[] = "I_1A 0", lower[] = "i_1a 0";
    EXPECT_TRUE(compatible(same, kDword, &setup, &tag));
    EXPECT_FALSE(compatible(lower, kDword, &setup, &tag));
    EXPECT_FALSE(compatible(same, kWord, &setup, &tag));

    // A text of another area moves only the field's offset.
    auto update = exportOf<BOOL (*)(char*, WORD, uPLCSETUP*, uPLCADR*)>("ExpUpdateFieldFromTagDb");
    uPLCADR field = addressOf({kDword, kInteger, 2, 0, 0, 0x1A});
    char other[] = "R_30 7";
    EXPECT_EQ(update(other, 0, &setup, &field), 7);
    EXPECT_TRUE(fieldsOf(field) == (Fields{kDword, kInteger, 7, 0, 0, 0x1A}));

    // A field takes the tag's whole member.
    auto bind = exportOf<decltype(&SetToTagAddress)>("SetToTagAddress");
    uPLCADR bound{};
    bound.record.tagIndex = 5;
    bind(&bound, &tag, &setup);
    EXPECT_TRUE(fieldsOf(bound) == fieldsOf(tag));
    EXPECT_EQ(bound.record.tagIndex, 5);
}

}  // namespace
