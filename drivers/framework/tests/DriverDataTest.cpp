// The project's driver-data slots: which slot the protocol flags choose, what
// a load takes from it and what a save leaves in the project record.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <numeric>
#include <vector>

#include "ProjectRecordOffsets.h"
#include "plcframework/DriverData.h"
#include "win32/memory.h"

using namespace plc;

namespace {

// Forty consecutive values, so that blocks from different starts can be told apart: numbered(1)
// holds 1 to 40, numbered(100) holds 100 to 139.
std::array<BYTE, 40> numbered(BYTE first) {
    std::array<BYTE, 40> data;
    std::iota(data.begin(), data.end(), first);
    return data;
}

// The caller owns the block. The tests put it into the record or the pair, where TearDown finds
// and frees it.
HGLOBAL block(std::size_t size, BYTE first) {
    std::vector<BYTE> bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return win32::globalCopy(bytes);
}

// Reads by raw offset instead of by member, so a test also notices when a member has moved. The
// memcpy allows odd offsets.
DWORD recordWord(const sPROJECT& project, std::size_t at) {
    DWORD value;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&project) + at, sizeof value);
    return value;
}

#pragma pack(push, 1)
// What secondDriverData points to: the same size and handle that the record itself holds for the
// first protocol.
struct Pair {
    DWORD size;
    HGLOBAL handle;
};
#pragma pack(pop)

class DriverDataTest : public ::testing::Test {
protected:
    // The zeroed record has an empty first slot, while the pair exists from the start but holds no
    // block yet.
    void SetUp() override {
        std::memset(&project, 0, sizeof project);
        pair = win32::heapCalloc(sizeof(Pair));
        project.secondDriverData = pair;
    }
    void TearDown() override {
        if (project.driverData) GlobalFree(project.driverData);
        // The pair's block goes before the pair, since its handle can only be read from there.
        if (Pair* p = win32::resolveAs<Pair>(pair); p && p->handle) GlobalFree(p->handle);
        win32::heapFree(pair);
    }
    Pair& second() { return *win32::resolveAs<Pair>(pair); }

    sPROJECT project;
    VADDR pair = 0;
};

TEST_F(DriverDataTest, FlagsChooseTheSlot) {
    // 0x1234 shows that lower bits do not matter once 0x1000 is set, but 0x0001 alone chooses
    // nothing. 0x3000 names both protocols and so neither slot.
    const struct { WORD flags; DriverDataSlot slot; } cases[] = {
        {0, DriverDataSlot::First}, {0x1000, DriverDataSlot::First}, {0x1234, DriverDataSlot::First},
        {0x2000, DriverDataSlot::Second}, {0x2001, DriverDataSlot::Second}, {0x0001, DriverDataSlot::None},
        {0x3000, DriverDataSlot::None},
    };
    for (const auto& c : cases) EXPECT_EQ(DriverDataSlotOf(c.flags), c.slot) << std::hex << c.flags;
}

// The record's bytes 924 (size) and 967 (handle) carry the first protocol's
// block, and 991 the address of the second protocol's pair.
TEST_F(DriverDataTest, SavedBytesComeBackFromEachSlot) {
    const auto data = numbered(1);
    ASSERT_TRUE(SaveDriverData(project, 0x1000, data));
    EXPECT_EQ(recordWord(project, projectrecord::kRawLength), 40u);
    // DWORD{...} makes an aligned copy for the macro, which takes its arguments by reference; the
    // handle lies at an odd offset.
    EXPECT_EQ(recordWord(project, projectrecord::kRaw), DWORD{project.driverData});
    EXPECT_EQ(GlobalSize(project.driverData), 40u);
    std::array<BYTE, 40> back{};
    // Saved with 0x1000 and loaded with 0: both flags lead to the first slot.
    ASSERT_TRUE(LoadDriverData(project, 0, back));
    EXPECT_EQ(back, data);

    // With the first slot taken the second protocol keeps its own pair.
    const auto other = numbered(100);
    ASSERT_TRUE(SaveDriverData(project, 0x2000, other));
    // The save fills the pair in place; the address in the record stays the same.
    EXPECT_EQ(recordWord(project, projectrecord::kRemoteAccess), pair);
    EXPECT_EQ(DWORD{second().size}, 40u);
    ASSERT_TRUE(LoadDriverData(project, 0x2000, back));
    EXPECT_EQ(back, other);
    ASSERT_TRUE(LoadDriverData(project, 0x1000, back));
    EXPECT_EQ(back, data);
}

TEST_F(DriverDataTest, TheSecondProtocolUsesAnEmptyFirstSlot) {
    ASSERT_TRUE(SaveDriverData(project, 0x2000, numbered(7)));
    EXPECT_EQ(DWORD{project.driverDataSize}, 40u);
    EXPECT_NE(DWORD{project.driverData}, 0u);
    // The pair stays empty, so the slot a save uses depends on what the record already holds and
    // not on the flags alone.
    EXPECT_EQ(DWORD{second().handle}, 0u);
}

TEST_F(DriverDataTest, ASaveFreesOnlyTheBlockItReplaces) {
    ASSERT_TRUE(SaveDriverData(project, 0, numbered(1)));
    const HGLOBAL first = project.driverData;
    second().handle = block(40, 50);
    second().size = 40;
    const HGLOBAL untouched = second().handle;
    // Counted with both blocks in place. The save allocates one block and frees one, so an equal
    // count afterwards rules out a leak.
    const std::size_t live = win32::liveBlockCount();
    ASSERT_TRUE(SaveDriverData(project, 0, numbered(2)));
    EXPECT_EQ(win32::liveBlockCount(), live);
    EXPECT_TRUE(win32::resolve(first).empty());
    EXPECT_EQ(DWORD{second().handle}, untouched);
    EXPECT_FALSE(win32::resolve(untouched).empty());
}

TEST_F(DriverDataTest, ALoadTakesOnlyABlockLargeEnough) {
    project.driverData = block(39, 1);
    project.driverDataSize = 39;
    std::array<BYTE, 40> back;
    back.fill(0xAA);
    EXPECT_FALSE(LoadDriverData(project, 0, back));
    // A failed load clears the destination: the 0xAA filling must be gone, and none of the 39
    // bytes may have been copied.
    EXPECT_EQ(back, (std::array<BYTE, 40>{}));
    // A size that claims more than the block holds reads nothing either.
    project.driverDataSize = 4000;
    EXPECT_FALSE(LoadDriverData(project, 0, back));
    EXPECT_FALSE(LoadDriverData(project, 0x3000, back));
}

TEST_F(DriverDataTest, NoSlotNoSave) {
    EXPECT_FALSE(SaveDriverData(project, 0x3000, numbered(1)));
    ASSERT_TRUE(SaveDriverData(project, 0, numbered(1)));
    // Without a pair, and with the first slot taken, the second protocol has nowhere to save. The
    // first protocol's size and handle must survive the refusal.
    project.secondDriverData = 0;
    const DWORD size = project.driverDataSize;
    const HGLOBAL held = project.driverData;
    EXPECT_FALSE(SaveDriverData(project, 0x2000, numbered(2)));
    EXPECT_EQ(DWORD{project.driverDataSize}, size);
    EXPECT_EQ(DWORD{project.driverData}, held);
    project.secondDriverData = pair;
}

}  // namespace
