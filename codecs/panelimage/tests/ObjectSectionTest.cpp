// The object section's frame: the head with its pointer tables, the
// extension block with the internal variable list, and the two-pass order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ObjectSection.h"
#include "ObjectDirectoryFixture.h"

namespace saveget {
namespace {

// Builds small projects in memory, writes their object section into a zeroed image and checks the
// bytes at fixed offsets from the section's head. Section supplies the project and a stub record
// writer that logs where its records land; Buffer holds the image and reads pointers back out of
// it. A test first fills the project and its page lists, then calls the writer, and then compares
// the pointers in the tables with the logged addresses.
constexpr std::size_t kRecordSize = 40;

// The stub writer captures this, so a copied Section would go on logging into the records of the
// original.
class Section : public savegettest::ObjectDirectoryFixture {
public:
    Section() {
        // Returning false tells the section writer that no record was made. The address is logged
        // after KeepInPage, so it is the one the marker byte was written to; the marker is 0xA0
        // with the kind in its low bits, such as 0xA3 for kind 3.
        input.writeRecord = [this](sPROJECT&, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
            if (object[0] == 12) return false;  // a kind without a record layout
            end = start + kRecordSize;
            image.KeepInPage(start, end);
            image.put8(start, 0xA0 | object[0]);
            records.push_back(start);
            return true;
        };
    }

    ObjectSectionInput input;
    std::vector<DWORD> records;
};

// The image works on the bytes vector itself, so bytes has to be declared first, and a copied
// Buffer would still write into the vector of the original.
struct Buffer {
    std::vector<BYTE> bytes = std::vector<BYTE>(0x20000, 0);
    Image image{bytes, 0x20000};
    DWORD farPtr(DWORD at) const { return image.readFarPtr(at); }
    bool null(DWORD at, DWORD count) const {
        for (DWORD i = 0; i < count; ++i)
            if (bytes[at + i]) return false;
        return true;
    }
};

TEST(ObjectSection, HeadWithThePagesThatHaveLists) {
    Section section;
    section.project().pageCount = 3;
    section.directory()[8] = 0;
    // Page 1 gets no list on purpose: its pointer at head + 52 has to stay null while page 2 keeps
    // its own place at head + 55.
    section.pageLists({section.list(0, {section.object(2)}), section.list(2, {section.object(5), section.object(3)})});
    Buffer buffer;
    DWORD cursor = 0x100;
    const DWORD end = WriteObjectSection(section.project(), buffer.image, cursor, section.input);
    EXPECT_EQ(cursor, 0x100u);
    const DWORD head = cursor;
    EXPECT_EQ(buffer.bytes[head + 3], 4);
    EXPECT_TRUE(buffer.null(head + 52, 3));
    EXPECT_TRUE(buffer.null(head + 58, 9));
    EXPECT_TRUE(buffer.null(head + 46, 3));  // no extension
    // The head is 67 bytes: the first table follows it.
    const DWORD page0 = buffer.farPtr(head + 49);
    // Page pointers start at offset 49 and take 3 bytes apiece.
    EXPECT_EQ(page0, head + 67);
    const DWORD page2 = buffer.farPtr(head + 55);
    EXPECT_EQ(buffer.bytes[page2], 2);
    // A table is a two-byte count followed by three-byte pointers. Index 0 of the log is the
    // object of page 0, so page 2 starts at index 1.
    EXPECT_EQ(buffer.farPtr(page2 + 2), section.records[1]);
    EXPECT_EQ(buffer.farPtr(page2 + 5), section.records[2]);
    EXPECT_EQ(buffer.bytes[section.records[2]], 0xA3);
    EXPECT_NE(buffer.farPtr(head + 40), 0u);  // the field-reference table
    EXPECT_GT(end, section.records.back());
}

TEST(ObjectSection, AnObjectWithoutARecordLayoutIsLeftOut) {
    Section section;
    section.project().pageCount = 1;
    section.pageLists({section.list(0, {section.object(12), section.object(5), section.object(12)})});
    Buffer buffer;
    DWORD cursor = 0;
    WriteObjectSection(section.project(), buffer.image, cursor, section.input);
    const DWORD table = buffer.farPtr(49);
    EXPECT_EQ(buffer.bytes[table], 1);
    EXPECT_EQ(buffer.farPtr(table + 2), section.records[0]);
    // The table keeps room for all three listed objects, but the one that was written moves up
    // into the first slot; the two slots behind it, 6 bytes, stay null.
    EXPECT_TRUE(buffer.null(table + 5, 6));
}

TEST(ObjectSection, ExtensionBlockByLevel) {
    for (const BYTE level : {1, 5}) {
        Section section;
        section.directory()[8] = level;
        section.variables({{"Speed", 0x1234}, {"T", 7}});
        Buffer buffer;
        DWORD cursor = 0;
        WriteObjectSection(section.project(), buffer.image, cursor, section.input);
        const DWORD block = buffer.farPtr(46);
        ASSERT_NE(block, 0u) << int{level};
        if (level == 5) {
            // At level 5 the block exists but its leading word is zero, so there is no list to
            // follow.
            EXPECT_EQ(buffer.bytes[block] | buffer.bytes[block + 1], 0);
            continue;
        }
        EXPECT_EQ(buffer.bytes[block], 2);
        EXPECT_TRUE(buffer.null(block + 2, 3));
        const DWORD list = buffer.farPtr(block + 5);
        EXPECT_EQ(list, block + 8);
        // The names sit behind a 12-byte start, each led by its length: Speed takes 6 bytes from
        // list + 12, so T begins at list + 18. The values follow with the low byte first, which
        // makes 24 bytes in all.
        const std::vector<BYTE> expected = {1, 2, 0, 0, 0, 0, 2, 0, BYTE(list + 12), BYTE((list + 12) >> 8),
                                            BYTE(list + 18), BYTE((list + 18) >> 8), 5, 'S', 'p', 'e', 'e', 'd',
                                            1, 'T', 0x34, 0x12, 7, 0};
        EXPECT_EQ(std::vector<BYTE>(buffer.bytes.begin() + list, buffer.bytes.begin() + list + expected.size()),
                  expected);
        EXPECT_EQ(InternalVariableListSize(section.project()), expected.size());
    }
}

TEST(ObjectSection, ExtendedMemoryPutsEveryTableBeforeEveryRecord) {
    Section section;
    section.project().pageCount = 2;
    section.pageLists({section.list(0, {section.object(2), section.object(4)}), section.list(1, {section.object(9)})});
    section.specialList(1, section.list(0, {section.object(5)}));
    Buffer buffer;
    DWORD cursor = 0x40, reported = 0;
    WriteObjectSectionSplit(section.project(), buffer.image, cursor, section.input, 0x8000, reported);
    const std::vector<DWORD> tables = {buffer.farPtr(0x40 + 49), buffer.farPtr(0x40 + 52), buffer.farPtr(0x40 + 7)};
    ASSERT_EQ(section.records.size(), 4u);
    const DWORD firstRecord = *std::min_element(section.records.begin(), section.records.end());
    for (const DWORD table : tables) {
        ASSERT_NE(table, 0u);
        EXPECT_LT(table, firstRecord);
    }
    // The special list's table comes last and holds one object: 2 bytes of count and 3 of pointer.
    // The reported address is the end of the tables, where the first record begins.
    EXPECT_EQ(reported, tables[2] + 2 + 3);
    EXPECT_EQ(firstRecord, reported);

    Section over;
    over.project().pageCount = 1;
    over.pageLists({over.list(0, {over.object(2)})});
    DWORD start = 0x40;
    // The head alone needs 67 bytes from 0x40 and would end at 0x83, past the limit of 0x60, so
    // the call has to throw before the record writer is reached.
    EXPECT_THROW(WriteObjectSectionSplit(over.project(), buffer.image, start, over.input, 0x60, reported),
                 ImageOverflow);
    EXPECT_TRUE(over.records.empty());
}

}  // namespace
}  // namespace saveget
