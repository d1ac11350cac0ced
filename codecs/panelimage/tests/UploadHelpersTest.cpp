// The upload helpers: protocol parameter sets, node usage marks, the area
// map and the recipe groups read from image bytes of the tests' own.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CodecSupport.h"
#include "CodecTestSupport.h"
#include "DriverBinding.h"
#include "ImageView.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "UploadFields.h"
#include "UploadHelpers.h"
#include "win32/memory.h"

namespace saveget {
namespace {

using savegettest::TestProject;

// A local converter that stores the entry's first byte as the set's node words.
DWORD fakeLocal(BYTE* entry, uPLCSETUP* record, void*) {
    // Entry byte 0 is widened to a word, so a set's protocol word tells which 13-byte entry it was
    // read from.
    writeField<WORD>(record->bytes, comm::kProtocolWord, entry[0]);
    record->bytes[0] = entry[1];
    return 1;
}

// Writes to out[1], next to the byte 0 that fakeLocal fills, so the two converters do not
// overwrite each other's result.
DWORD fakeComm(BYTE* in, BYTE* out) {
    out[1] = *in;
    return 1;
}

// Gives each test a fresh 64-byte record, the size of one parameter set, and clears the shared
// upload and run state, which would otherwise carry values such as addressLength from one test
// into the next.
class UploadHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCodecAllocator(&AppFmallocExport);
        CurrentUpload() = {};
        CurrentRun() = {};
    }
    std::vector<BYTE> record = std::vector<BYTE>(64);
};

TEST_F(UploadHelpersTest, ParameterSetsOfOneAndThreeEntries) {
    // Byte 57 and bit 0x08 of byte 44 are set beforehand because the extra sets must take them
    // over from this record.
    record[57] = 0x77;
    record[44] = 0x08;
    std::vector<BYTE> image(100);
    image[10] = 1;
    image[11] = 1;
    image[12] = 0x3C;
    image[13] = 5;
    image[14] = 0xAB;
    const DWORD at = 10;
    // The block at 10 holds the entry count, two more bytes and then the entries. Byte 12 reaches
    // fakeComm and ends in record[1]; the entry at 13 reaches fakeLocal.
    EXPECT_EQ(ReadProtocolParameterSets(ImageView(image), &at, record.data(), fakeLocal, fakeComm), 1);
    // The first entry goes into the record itself. The count and the table describe further sets
    // only, so one entry leaves both at 0, and 0x08 in byte 44 becomes 0x09.
    EXPECT_EQ(readField<WORD>(record.data(), comm::kSetCount), 0);
    EXPECT_EQ(readField<DWORD>(record.data(), comm::kSetTable), 0u);
    EXPECT_EQ(record[44], 0x09);
    EXPECT_EQ(record[1], 0x3C);
    EXPECT_EQ(readField<WORD>(record.data(), comm::kProtocolWord), 5);

    image[10] = 3;
    // Entries are 13 bytes long, so the second and third start at 26 and 39. Their first bytes 6
    // and 7 return as the keys of the two extra sets.
    image[13 + 13] = 6;
    image[13 + 26] = 7;
    EXPECT_EQ(ReadProtocolParameterSets(ImageView(image), &at, record.data(), fakeLocal, fakeComm), 1);
    ASSERT_EQ(readField<WORD>(record.data(), comm::kSetCount), 2);
    const HGLOBAL sets = readField<DWORD>(record.data(), comm::kSetTable);
    ASSERT_NE(sets, 0u);
    EXPECT_EQ(GlobalSize(sets), 128u);
    // The table must be handed over unlocked. It belongs to the caller, which is why the test
    // frees it below.
    EXPECT_EQ(GlobalFlags(sets) & GMEM_LOCKCOUNT, 0u);
    const BYTE* extra = win32::resolve(sets, 128).data();
    for (int i = 0; i < 2; ++i) {
        const BYTE* set = extra + 64 * i;
        EXPECT_EQ(set[57], 0x77);
        EXPECT_EQ(set[44] & 0x08, 0x08);
        EXPECT_EQ(readField<WORD>(set, comm::kSetKey), readField<WORD>(set, comm::kProtocolWord));
        EXPECT_EQ(readField<WORD>(set, comm::kSetKey), 6 + i);
    }
    GlobalFree(sets);

    // A null offset must also undo what the previous call left in the record: bit 0 of byte 44 and
    // the count of 2.
    EXPECT_EQ(ReadProtocolParameterSets(ImageView(image), nullptr, record.data(), fakeLocal, fakeComm), 0);
    EXPECT_EQ(record[44] & 1, 0);
    EXPECT_EQ(readField<WORD>(record.data(), comm::kSetCount), 0);
}

TEST_F(UploadHelpersTest, ParameterSetsThatLeaveTheImageAreNotRead) {
    // Three head bytes, one whole entry and 5 bytes of a second. The whole one fills the record,
    // so no extra set is counted.
    std::vector<BYTE> image(3 + 13 + 5);
    image[0] = 200;  // claims 200 entries; one is whole
    const DWORD at = 0;
    EXPECT_EQ(ReadProtocolParameterSets(ImageView(image), &at, record.data(), fakeLocal, fakeComm), 1);
    EXPECT_EQ(readField<WORD>(record.data(), comm::kSetCount), 0);
}

TEST_F(UploadHelpersTest, NodeUsageWords) {
    std::vector<BYTE> table(3 * 64);
    // The keys are 4, 5 and 6, so a word with the low byte 5 names the second record and one with
    // 9 names none.
    for (int i = 0; i < 3; ++i) writeField<WORD>(table.data() + 64 * i, comm::kSetKey, static_cast<WORD>(4 + i));
    // A result of 1 does not imply a mark: 0x4305 and 0x8805 are accepted and leave byte 62 at 0,
    // and only 0x8305 sets 0x08 there.
    struct Case {
        WORD word;
        int result;
        BYTE usage;  // byte 62 of the second record afterwards
    } cases[] = {{0x8305, 1, 0x08}, {0x0005, 0, 0}, {0x4305, 1, 0}, {0x9305, 0, 0}, {0x8805, 1, 0}, {0x8309, 0, 0}};
    for (const Case& c : cases) {
        // Cleared for each case, or the mark of 0x8305 would still show in the later ones.
        table[64 + 62] = 0;
        EXPECT_EQ(MarkNodeProtocolUse(table.data(), table.data() + table.size(), &c.word), c.result) << std::hex << c.word;
        EXPECT_EQ(table[64 + 62], c.usage) << std::hex << c.word;
    }
}

TEST_F(UploadHelpersTest, AreaMapKeysUpToEight) {
    TestProject project;
    // The offsets below contain this length of 10, so both must change together.
    CurrentUpload().addressLength = 10;
    for (const BYTE c : {3, 11}) {
        std::vector<BYTE> image(200);
        image[0] = 1;
        image[25 + 10] = 5;        // area 5 value
        image[25 + 10 + 7] = 2;    // two module entries
        // The two module entries take 3 bytes each: 25 + 10 + 8 + 6 puts the second part at 49,
        // its value at 59 and the key list at 67.
        const DWORD part2 = 25 + 10 + 8 + 6;
        image[part2 + 10] = 7;     // area 6 value
        const DWORD keys = part2 + 10 + 8;
        // The length byte counts itself and two bytes per key: 7 for 3 keys, 23 for 11.
        image[keys] = static_cast<BYTE>(2 * c + 1);
        for (int i = 0; i < c; ++i) writeField<WORD>(image.data(), keys + 1 + 2 * i, static_cast<WORD>(0x100 + i));
        ReadAreaMap(project.project(), ImageView(image), 0);
        const BYTE* list = win32::resolve(projectDword(project.project(), project::kAreaList), 24).data();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list[0], 1);
        // Three keys are kept as they are; of eleven the first eight remain, still in order.
        EXPECT_EQ(list[1], std::min<BYTE>(c, 8));
        for (int i = 0; i < std::min<int>(c, 8); ++i) EXPECT_EQ(readField<WORD>(list, 2 + 2 * i), 0x100 + i);
        EXPECT_EQ(projectByte(project.project(), project::kArea5Cycle), 5);
        EXPECT_EQ(projectByte(project.project(), project::kArea6Value), 7);
    }
}

TEST_F(UploadHelpersTest, RecipeGroupsAndTheirPages) {
    TestProject project;
    std::vector<BYTE> image(64);
    writeField<WORD>(image.data(), 4, 2);
    // The first group starts at 12. Its 6 head bytes and three page words end at 24, where the
    // second group starts.
    DWORD p = 6 + 6;
    writeField<WORD>(image.data(), p + 4, 3);
    for (int i = 0; i < 3; ++i) writeField<WORD>(image.data(), p + 6 + 2 * i, static_cast<WORD>(10 + i));
    p += 6 + 6;
    writeField<WORD>(image.data(), p + 4, 1);
    writeField<WORD>(image.data(), p + 6, 20);
    ReadRecipeGroups(project.project(), ImageView(image), 0);
    const BYTE* head = win32::resolve(projectDword(project.project(), project::kRecipeGroups), 10).data();
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(readField<WORD>(head, 4), 2);
    const BYTE* groups = win32::resolve(readField<VADDR>(head, 6), 20).data();
    ASSERT_NE(groups, nullptr);
    // Decoded groups are 10 bytes each, with the page count at 4 and the page pointer at 6, so the
    // second group's are at 14 and 16.
    EXPECT_EQ(readField<WORD>(groups, 4), 3);
    EXPECT_EQ(readField<WORD>(groups, 14), 1);
    const BYTE* pages = win32::resolve(readField<VADDR>(groups, 6), 6).data();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(readField<WORD>(pages, 4), 12);
    EXPECT_EQ(readField<WORD>(win32::resolve(readField<VADDR>(groups, 16), 2).data(), 0), 20);

    // A group count that the image cannot hold keeps the groups that fit.
    writeField<WORD>(image.data(), 4, 0x7FFF);
    ReadRecipeGroups(project.project(), ImageView(image), 0);
    // Fetched again, since the second call may have stored another block than the one `head`
    // points into.
    head = win32::resolve(projectDword(project.project(), project::kRecipeGroups), 10).data();
    EXPECT_EQ(readField<WORD>(head, 4), 0);
}

}  // namespace
}  // namespace saveget
