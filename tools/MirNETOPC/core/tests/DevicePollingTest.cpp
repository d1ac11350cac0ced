/*
 * Checks how tag reads are grouped into blocks and what a polling pass does with the replies. The
 * plan tests fill a tag list, run PlanBlocks into a work area and inspect its blocks and per-tag
 * reads, with no panel involved. The polling tests give the simulated panel its memory or faults
 * first, run a pass, then compare request counts, tag values and qualities. Server state is shared
 * through CServerState::Get(), so a test that installs a local link takes it out again at its end.
 */
#include "PanelFixture.h"

#include <gmock/gmock.h>

#include <win32/time.h>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Tags of one protocol planned without a panel.
class BlockPlanTest : public testing::Test {
protected:
    // Builds a tag from a raw address record. Format byte 0 takes the kind and byte 1 its
    // parameter, which is the bit number for a Bit. The tag itself belongs to owned, so the raw
    // pointers in tags stay valid while both vectors grow.
    OMirNETDemoTag* Add(const Bytes& record, BYTE kind, BYTE parameter = 0)
    {
        auto tag = std::make_unique<OMirNETDemoTag>();
        tag->m_Reference.m_Format[0] = kind;
        tag->m_Reference.m_Format[1] = parameter;
        std::copy(record.begin(), record.end(), tag->m_Reference.m_PlcAddress);
        owned.push_back(std::move(tag));
        tags.push_back(owned.back().get());
        return tags.back();
    }
    void Plan(BYTE protocol) { PlanBlocks(*area, tags, protocol); }
    // Reads are indexed by the tag's place in the list passed in, not by the order the plan sorts
    // them into.
    const CPollRead& ReadOf(std::size_t tag) const { return area->reads[tag]; }
    const CPollBlock& BlockOf(std::size_t tag) const { return area->blocks[area->reads[tag].block]; }

    std::unique_ptr<CPollWorkArea> area = std::make_unique<CPollWorkArea>();
    // Keeps the tags alive until the test ends; clearing tags between cases only drops the
    // pointers.
    std::vector<std::unique_ptr<OMirNETDemoTag>> owned;
    std::vector<OMirNETDemoTag*> tags;
};

// Words at 4, 0 and 2 touch one another, so they merge into one block over bytes 0 to 5 whatever
// their order in the list. Each read offset is counted from the start of the block.
TEST_F(BlockPlanTest, wordsCloseTogetherShareOneBlock)
{
    Add(Record22(4), CMirakTag::Word);
    Add(Record22(0), CMirakTag::Word);
    Add(Record22(2), CMirakTag::Word);
    Plan(22);
    ASSERT_EQ(area->blockCount, 1u);
    EXPECT_EQ(area->blocks[0].length, 6);
    EXPECT_EQ(ReadOf(0).offset, 4);
    EXPECT_EQ(ReadOf(1).offset, 0);
    EXPECT_EQ(ReadOf(2).offset, 2);
    EXPECT_EQ(area->blocks[0].address[2], 0);  // the block starts at its lowest tag
}

// The word covers bytes 0 and 1 and the bit lies in byte 1, so a block of 2 bytes holds both. Bit
// code 0 means byte access, which leaves the bit to be picked out of byte 1 after the read.
TEST_F(BlockPlanTest, aBitBesideAWordIsReadAsBytes)
{
    Add(Record22(0), CMirakTag::Word);
    Add(Record22(1), CMirakTag::Bit, 3);
    Plan(22);
    ASSERT_EQ(area->blockCount, 1u);
    EXPECT_EQ(area->blocks[0].length, 2);
    EXPECT_EQ(area->blocks[0].bitCode, 0);
    EXPECT_EQ(ReadOf(1).offset, 1);
}

TEST_F(BlockPlanTest, blocksEndAtTheProtocolsLargestBlock)
{
    // Protocol 27 keeps the offset at bytes 3-4 and reads at most 30 bytes.
    Add(Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, CMirakTag::Word);
    Add(Bytes{1, 0, 0, 40, 0, 0, 0, 0, 0, 0}, CMirakTag::Word);
    // Together the words would span bytes 0 to 41, which is 42 bytes against the limit of 30.
    Plan(27);
    EXPECT_EQ(area->blockCount, 2u);
}

TEST_F(BlockPlanTest, tagsThatMayNotShareAreReadAlone)
{
    // The two records of a pair are close enough to merge by distance, so two blocks point to the
    // rule the case names.
    struct Case {
        const char* name;
        BYTE protocol;
        Bytes first, second;
    } cases[] = {
        {"protocol 101 with a1 5", 101, {1, 5, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 5, 2, 0, 0, 0, 0, 0, 0, 0}},
        {"a protocol without an area rule", 99, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 2, 0, 0, 0, 0, 0, 0, 0}},
        {"protocol 42 outside its area kind", 42, {1, 11, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 11, 0, 0, 2, 0, 0, 0, 0, 0}},
        {"different areas", 22, Record22(0, 1), Record22(2, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tags.clear();
        Add(c.first, CMirakTag::Word);
        Add(c.second, CMirakTag::Word);
        // The work area is reused from case to case, so a plan must start its block count over;
        // adding to the last plan would give 4 blocks in the second case.
        Plan(c.protocol);
        EXPECT_EQ(area->blockCount, 2u);
        EXPECT_NE(ReadOf(0).block, ReadOf(1).block);
    }
}

TEST_F(BlockPlanTest, aBitOpeningALaterBlockAloneKeepsItsBitAccess)
{
    Add(Record22(0, 1), CMirakTag::Bit, 2);
    Add(Record22(0, 2), CMirakTag::Bit, 5);
    Plan(22);
    ASSERT_EQ(area->blockCount, 2u);
    EXPECT_EQ(BlockOf(0).bitCode, 0);  // the first sorted tag is read as bytes
    // Bit number 5 plus one, which leaves 0 free to mean byte access.
    EXPECT_EQ(BlockOf(1).bitCode, 6);
}

// The words take bytes 0-1 and 20-21, so a joint block would carry bytes 2 to 19 for nothing: 18 *
// 10 / 4 = 45. Protocol 22 tolerates that, protocol 138 does not.
TEST_F(BlockPlanTest, theWasteLimitDecidesWhetherAGapIsReadThrough)
{
    // 18 bytes of gap for 4 useful ones: 45 tenths of waste.
    struct Case {
        BYTE protocol;
        std::size_t blocks;
    } cases[] = {{22, 1u}, {138, 2u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "protocol " << int(c.protocol));
        tags.clear();
        Add(Record22(0), CMirakTag::Word);
        Add(Record22(20), CMirakTag::Word);
        Plan(c.protocol);
        EXPECT_EQ(area->blockCount, c.blocks);
    }
    // The area still holds the plan of the last case, protocol 138, where the first block is the
    // word at 0 alone; a joint block would be 22 long.
    EXPECT_EQ(area->blocks[0].length, 2);
}

// Here low and high identify the area and offset is the place within it. For protocol 20, bytes 1
// and 2 hold 0x34 and 0x12, low byte first, giving offset 0x1234, while bytes 3 and 0 go into low
// beside the protocol number. For protocol 101 the 200 in byte 1 lands in the top byte of low and
// sets its highest bit, and high comes out as -1, the way a negative 32-bit value widens to 64
// bits.
TEST(AreaKeyTest, keysFollowTheProtocolsAddressLayout)
{
    struct Case {
        BYTE protocol;
        Bytes record;
        DWORD low;
        LONG high;
        LONG offset;
    } cases[] = {
        {20, {5, 0x34, 0x12, 7, 0, 0, 0, 0, 0, 0}, 20u << 16 | 7 << 8 | 5, 0, 0x1234},
        {26, {1, 2, 0x10, 0x20, 0x30, 0, 0, 0, 0, 0}, 26u << 16 | 1 << 8 | 2, 0, 0x302010},
        {29, {1, 0, 0, 3, 9, 0, 4, 0, 1, 0}, 29u << 16 | 1 << 8 | 9, 0, 1 + 2 * 4},
        {42, {1, 12, 2, 3, 8, 0, 0, 0, 0, 0}, 42u << 24 | 1 << 16 | 2 << 8 | 3, 0, 8},
        {43, {1, 0, 0, 0, 0, 0, 1, 6, 0, 0}, 43u << 24 | 1 << 16, 0, 6},
        {101, {1, 200, 4, 0, 2, 3, 5, 0, 0, 0}, 5u | 2 << 8 | 3 << 16 | 200u << 24, -1, 4},
        {107, {2, '2', 4, 0, 3, 0, 0, 0, 0, 0}, 107u << 16 | 2 << 8 | 0x31, 0, 4 + 12},
        {107, {2, '0', 4, 0, 3, 0, 0, 0, 0, 0}, 107u << 16 | 2 << 8 | 0x30, 0, 7},
        {214, {2, 0, 1, 0, 0, 0, 9, 0, 0, 0}, 214u << 16 | 2 << 8 | 9, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "protocol " << int(c.protocol));
        const CAreaKey key = MirNETAreaKey(c.protocol, c.record.data());
        EXPECT_EQ(key.low, c.low);
        EXPECT_EQ(key.high, c.high);
        EXPECT_EQ(key.offset, c.offset);
    }
    // With '7' in byte 1 a record of protocol 107 gets no area key. The temporary vector lives
    // until the end of the full expression, so its data pointer holds through the call.
    EXPECT_TRUE(MirNETAreaKey(107, Bytes{2, '7', 0, 0, 0, 0, 0, 0, 0, 0}.data()).IsNone());
}

class DevicePollingTest : public PanelFixture {};

TEST_F(DevicePollingTest, wordsOfOneAreaComeInOneRequest)
{
    OMirNETDemoTag* a = AddWord(0);
    OMirNETDemoTag* b = AddWord(2);
    OMirNETDemoTag* c = AddWord(4);
    // Low byte first: 01 00 is 1, 02 00 is 2 and 34 12 is 0x1234.
    panel.setMemory(22, Record22(0), {0x01, 0x00, 0x02, 0x00, 0x34, 0x12});
    ASSERT_TRUE(device.PollTags(tags, nullptr, 1, nullptr, false));
    ASSERT_EQ(panel.requestCount(), 1u);
    // Byte 27 of a request is the length asked for, here three words.
    EXPECT_EQ(panel.requests()[0][27], 6);
    EXPECT_EQ(a->m_Value.iVal, 1);
    EXPECT_EQ(b->m_Value.iVal, 2);
    EXPECT_EQ(c->m_Value.iVal, 0x1234);
    for (OMirNETDemoTag* tag : {a, b, c})
        EXPECT_EQ(tag->m_nQuality, kQualityGood);
}

// The word and the bit are neighbours that a plan could merge, so two requests show that none was
// made. They go out in list order, which puts the bit second.
TEST_F(DevicePollingTest, withoutOptimizedModeEveryTagIsItsOwnRequest)
{
    CServerState::Get().m_bOptimizedMode = FALSE;
    AddWord(0);
    OMirNETDemoTag* bit = AddTag(Record22(2), CMirakTag::Bit, 3);
    panel.setMemory(22, Record22(2), {0x08});
    ASSERT_TRUE(device.PollTags(tags, nullptr, 1, nullptr, false));
    ASSERT_EQ(panel.requestCount(), 2u);
    EXPECT_EQ(panel.requests()[1][16], 3);  // bit access: the bit number
    EXPECT_EQ(bit->m_Value.iVal, 1);
}

TEST_F(DevicePollingTest, moreTagsThanTheWorkAreaHoldsGoOneByOne)
{
    // The tags cycle through 20 words at offsets 0 to 38, which planning would merge into far
    // fewer blocks; one request per tag shows that the whole list went unplanned.
    for (int k = 0; k < 10001; ++k)
        AddWord(2 * (k % 20));
    ASSERT_TRUE(device.PollTags(tags, nullptr, 1, nullptr, false));
    EXPECT_EQ(panel.requestCount(), 10001u);
}

// A pass with nothing to read still succeeds, it just sends no request. Monitoring the device
// overrides the tag's own poll flag.
TEST_F(DevicePollingTest, tagsOffThePollListAreReadOnlyWhileTheDeviceIsMonitored)
{
    OMirNETDemoTag* tag = AddWord(0);
    tag->m_bPoll = 0;
    ASSERT_TRUE(device.PollTags(tags, nullptr, 1, nullptr, false));
    EXPECT_EQ(panel.requestCount(), 0u);
    device.m_bMonitored = TRUE;
    ASSERT_TRUE(device.PollTags(tags, nullptr, 1, nullptr, false));
    EXPECT_EQ(panel.requestCount(), 1u);
}

TEST_F(DevicePollingTest, aHeaderOnlyReplyReadsZerosOfGoodQuality)
{
    OMirNETDemoTag* tag = AddWord(0);
    // The memory is nonzero, so a zero in the tag cannot have come from it. A reply with good
    // status but no data still counts as a good read.
    panel.setMemory(22, Record22(0), {0x34, 0x12});
    simpanel::Misbehaviour cut;
    cut.headerOnly = 1;
    panel.misbehave(cut);
    ASSERT_TRUE(device.PollTags(tags, nullptr, 1, nullptr, false));
    EXPECT_EQ(tag->m_Value.iVal, 0);
    EXPECT_EQ(tag->m_nQuality, kQualityGood);
}

// The two tags lie in different areas and so make two blocks; each is sent, repeated once and
// given up, 2 * 2 = 4 requests. A failed block does not end this pass, which still returns true,
// and the failed tag keeps its old time stamp.
TEST_F(DevicePollingTest, aSilentPanelGetsTwoSendsPerBlockAndBadQuality)
{
    device.m_Params.m_nTimeOut = 30;
    simpanel::Misbehaviour silent;
    silent.alwaysSilent = true;
    panel.misbehave(silent);
    OMirNETDemoTag* first = AddWord(0);
    OMirNETDemoTag* other = AddTag(Record22(0, 9), CMirakTag::Word);
    const FILETIME before = first->m_TimeStamp;
    // The 0xAB turns up in each log line as the hexadecimal ab.
    ASSERT_TRUE(device.PollTags(tags, nullptr, 0xAB, nullptr, false));
    EXPECT_EQ(panel.requestCount(), 4u);
    EXPECT_EQ(first->m_nQuality, kQualityCommFailure);
    EXPECT_EQ(other->m_nQuality, kQualityCommFailure);
    EXPECT_EQ(first->m_TimeStamp.dwLowDateTime, before.dwLowDateTime);
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], testing::EndsWith("ab\tblock # 0: BAD quality"));
    EXPECT_THAT(lines[1], testing::EndsWith("ab\tblock # 1: BAD quality"));
}

TEST_F(DevicePollingTest, aPassAfterAPollListAdditionStopsAtTheFirstFailedBlock)
{
    device.m_Params.m_nTimeOut = 30;
    OMirNETDemoTag* first = AddWord(0);
    OMirNETDemoTag* later = AddTag(Record22(0, 9), CMirakTag::Word);
    simpanel::Misbehaviour silent;
    // Silent for just the two sends of the first block. The panel would answer a third request, so
    // the count of 2 and the untouched quality of the second tag show that its block was not asked
    // for.
    silent.silent = 2;
    panel.misbehave(silent);
    // Must be stamped before the pass: a recent addition makes it break off, where the pass in the
    // test above goes on to its second block.
    CServerState::Get().m_dwLastPollListAddition = GetTickCount();
    device.ReadTags(tags, nullptr, 1, nullptr);
    EXPECT_EQ(panel.requestCount(), 2u);
    EXPECT_EQ(first->m_nQuality, kQualityCommFailure);
    EXPECT_EQ(later->m_nQuality, kQualityUncertain);  // never read
}

TEST_F(DevicePollingTest, aRunningFlagDroppedDuringTheReadsStoresNothing)
{
    OMirNETDemoTag* tag = AddWord(0);
    panel.setMemory(22, Record22(0), {0x05, 0x00});
    simpanel::Misbehaviour hold;
    hold.holdBack = 1;
    panel.misbehave(hold);
    std::atomic<LONG> running{1};
    // Starts as true so that the false checked below must have come from PollTags.
    bool completed = true;
    std::thread pass([&] { completed = device.PollTags(tags, nullptr, 1, &running, false); });
    // Once the panel holds a reply, the request is out and the pass is waiting. Clearing the flag
    // earlier could stop the pass before it sent anything, which is another path.
    ASSERT_TRUE(panel.waitUntil([&] { return panel.heldCount() == 1; }));
    running = 0;
    pass.join();
    EXPECT_FALSE(completed);
    EXPECT_EQ(tag->m_nQuality, kQualityUncertain);
    EXPECT_EQ(tag->m_Value.vt, VT_EMPTY);
}

// The value is converted to the tag's form before it is sent: 1234 is 0x04D2 and goes out as D2
// 04, and the double 1.0 becomes the 4-byte real 0x3F800000, low byte first. The tag takes the
// value once the panel has accepted it.
TEST_F(DevicePollingTest, aWrittenValueReachesThePanelAndTheTagOnlyWhenTaken)
{
    CMirNETDeviceLink link;
    CServerState::Get().m_pDeviceLink = &link;
    OMirNETDemoTag* word = AddWord(4);
    word->m_vtDataType = VT_I2;
    OMirNETDemoTag* real = AddTag(Record22(8), CMirakTag::DoubleWord, 3);
    real->m_vtDataType = VT_R8;
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 1234;
    EXPECT_TRUE(CServerState::Get().WriteTag(device, *word, value));
    EXPECT_THAT(panel.memory(22, Record22(4), 2), ElementsAre(0xD2, 0x04));
    EXPECT_EQ(word->m_Value.iVal, 1234);
    EXPECT_EQ(word->m_nQuality, kQualityGood);

    value.vt = VT_R8;
    value.dblVal = 1.0;
    EXPECT_TRUE(CServerState::Get().WriteTag(device, *real, value));
    EXPECT_THAT(panel.memory(22, Record22(8), 4), ElementsAre(0x00, 0x00, 0x80, 0x3F));

    // Refused twice: written once more, then given up; the tag keeps its value.
    simpanel::Misbehaviour refuse;
    refuse.badStatus = 2;
    panel.misbehave(refuse);
    value.vt = VT_I4;
    value.lVal = 77;
    // Earlier writes are already in the count, so the two refused sends are measured from here.
    const std::size_t sent = panel.requestCount();
    EXPECT_FALSE(CServerState::Get().WriteTag(device, *word, value));
    EXPECT_EQ(panel.requestCount(), sent + 2);
    EXPECT_EQ(word->m_Value.iVal, 1234);
    // The link is a local object, and the shared state must not point to it after the test.
    CServerState::Get().m_pDeviceLink = nullptr;
}

TEST_F(DevicePollingTest, theServerReachesDevicesThroughTheMirNETLink)
{
    CMirNETDeviceLink link;
    CServerState::Get().m_pDeviceLink = &link;
    OMirNETDemoTag* tag = AddWord(6);
    // Low byte first, 2A 00 is 42; the value reaches the tag by way of CServerState and the
    // installed link.
    panel.setMemory(22, Record22(6), {0x2A, 0x00});
    CServerState::Get().ReadTags(device, tags, nullptr);
    EXPECT_EQ(tag->m_Value.iVal, 42);
    EXPECT_EQ(tag->m_nQuality, kQualityGood);
    ODevice unaddressed;
    unaddressed.m_Params.m_strIPAddress = "";
    EXPECT_FALSE(CServerState::Get().OpenDevice(unaddressed));
    CServerState::Get().m_pDeviceLink = nullptr;
}

}  // namespace
