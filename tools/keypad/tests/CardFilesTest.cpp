// The card's file table and the card program's keyboard listing, both read
// from outside: well-formed input, rejected tables and input cut short.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "keypad/CardFiles.h"

using namespace keypad;

namespace {

// A keypad image head with the name and the field kinds.
std::vector<uint8_t> keyboardHead(const std::string& name, std::vector<uint8_t> kinds) {
    std::vector<uint8_t> head(13, 0);
    // Byte 12 holds the name length and the name starts at byte 13.
    head[12] = static_cast<uint8_t>(name.size());
    head.insert(head.end(), name.begin(), name.end());
    // Zeros fill the gap up to the kind count, whose place moves with the name length. For
    // "Numbers" the count is at 56 + 7 = 63 and the kinds start at 64.
    head.resize(56 + name.size(), 0);
    head.push_back(static_cast<uint8_t>(kinds.size()));
    head.insert(head.end(), kinds.begin(), kinds.end());
    return head;
}

void addRecord(std::vector<uint8_t>& table, uint8_t type, uint8_t number, const std::vector<uint8_t>& data) {
    // The length byte includes the five head bytes, so data may hold at most 250 bytes. "Numbers"
    // with one kind has 65 bytes of data and is stored with length 70.
    table.push_back(static_cast<uint8_t>(data.size() + 5));
    table.insert(table.end(), {type, number, 0, 0});
    table.insert(table.end(), data.begin(), data.end());
}

std::vector<uint8_t> withLength(std::vector<uint8_t> records, int32_t length) {
    // The length is written low byte first, and a negative one keeps its two's complement bytes:
    // -5 becomes FB FF FF FF.
    std::vector<uint8_t> table{uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
    table.insert(table.end(), records.begin(), records.end());
    return table;
}

TEST(FileTable, recordsCarryTypeNumberAndTheKeyboardsNameAndKinds) {
    std::vector<uint8_t> records;
    addRecord(records, kCardKeyboardFile, 1, keyboardHead("Numbers", {1, 3}));
    // A record of another type sits between the keyboards, so the parser has to step over its data
    // by length to reach the third record.
    addRecord(records, kCardCodeFile, 9, {1, 2, 3});
    addRecord(records, kCardKeyboardFile, 4, keyboardHead("Text", {4}));
    const auto table = ParseFileTable(withLength(records, int32_t(records.size())));
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->size(), 3u);
    EXPECT_EQ((*table)[0].Name(), "Numbers");
    EXPECT_EQ((*table)[0].FieldKinds(), (std::vector<uint8_t>{1, 3}));
    EXPECT_EQ((*table)[1].type, kCardCodeFile);
    EXPECT_EQ((*table)[1].number, 9);
    EXPECT_EQ((*table)[2].number, 4);
    EXPECT_EQ((*table)[2].Name(), "Text");
}

TEST(FileTable, badHeadsRejectTheTableAndShortInputEndsIt) {
    std::vector<uint8_t> good;
    addRecord(good, kCardKeyboardFile, 1, keyboardHead("Numbers", {1}));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int records;  // -1: rejected
    } cases[] = {
        {"empty file", {}, 0},
        {"empty table", withLength({}, 0), 0},
        {"zero length ends the table", withLength({0, 6, 1, 0, 0}, 5), 0},
        {"fourth head byte set", withLength({6, 6, 1, 1, 0, 0}, 6), -1},
        {"fifth head byte set", withLength({6, 6, 1, 0, 1, 0}, 6), -1},
        {"record shorter than its head", withLength({3, 6, 1, 0, 0}, 5), -1},
        {"stated length stops before the second record", withLength([&] {
             // Both records are present, but the stated length is that of the first alone, 70
             // bytes, so the second must not be read.
             auto two = good;
             addRecord(two, kCardKeyboardFile, 2, keyboardHead("B", {}));
             return two;
         }(), int32_t(good.size())), 1},
        {"stated length beyond the data", withLength(good, 100000), 1},
        {"negative stated length", withLength(good, -5), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto table = ParseFileTable(c.bytes);
        // Rejection is an empty optional, distinct from a valid table without records, which the
        // cases expecting 0 cover.
        if (c.records < 0) {
            EXPECT_FALSE(table.has_value());
            continue;
        }
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(int(table->size()), c.records);
    }
}

TEST(FileTable, aHeadCutShortIsReadOnlyAsFarAsItGoes) {
    std::vector<uint8_t> head = keyboardHead("Numbers", {1, 2, 3});
    // The cuts fall around the field borders: 12 loses the name length, 13 keeps it without any
    // name, 16 leaves "Num", 63 ends just before the kind count, 64 just after it, and 65 keeps
    // one kind.
    for (std::size_t keep : {0u, 12u, 13u, 16u, 63u, 64u, 65u}) {
        SCOPED_TRACE(keep);
        // The record is built directly, without ParseFileTable, so only the accessors' own bounds
        // handling is tested.
        CardFileRecord record{kCardKeyboardFile, 1, std::vector<uint8_t>(head.begin(), head.begin() + keep)};
        // For the longer cuts keep - 13 exceeds the name, and substr stops at its end. The
        // conditions here and below prevent the unsigned subtraction from wrapping.
        EXPECT_EQ(record.Name(), std::string("Numbers").substr(0, keep > 13 ? keep - 13 : 0));
        const std::size_t kinds = keep > 64 ? keep - 64 : 0;
        EXPECT_EQ(record.FieldKinds().size(), kinds);
    }
}

TEST(KeyboardListing, linesOfKeyboardsGiveNumberAndName) {
    // Only lines starting with 6 yield keyboards, and a first line of another kind ends the
    // reading, so "after" is not found. Leading blanks, CRLF and a missing final newline are
    // accepted; a missing quoted name gives an empty one, and the oversized number comes out as
    // 999999.
    struct Case {
        const char* listing;
        std::vector<std::pair<int, std::string>> keyboards;
    } cases[] = {
        {"6 123 \"Numbers\"\n", {{123, "Numbers"}}},
        {"  6 1 \"A\"\r\n6 2 \"B b\"\n6  4 \"C\"", {{1, "A"}, {2, "B b"}, {4, "C"}}},
        {"6 7 no quotes\n", {{7, ""}}},
        {"4 1 \"code\"\n6 2 \"after\"\n", {}},  // the listing starts with another kind
        {"", {}},
        {"6 99999999999999 \"huge\"", {{999999, "huge"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        std::vector<std::pair<int, std::string>> got;
        // Collecting pairs lets one comparison cover the count, the order and both members.
        for (const CardKeyboard& k : ParseKeyboardListing(c.listing)) got.emplace_back(k.number, k.name);
        EXPECT_EQ(got, c.keyboards);
    }
}

}  // namespace
