/*
 * Checks the exchange of one request and its reply: the bytes that go out, the matching of replies
 * by sequence number, and the status a caller gets when no usable reply comes. The socket tests
 * set the simulated panel's memory and faults, call UpdateAddress before using the device's
 * socket, and then look at the data, the status and the requests the panel recorded. Replies pass
 * through the socket's m_Replies table, where some tests look for leftovers. The request tests
 * call BuildRequest directly and need no panel.
 */
#include "PanelFixture.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAreArray;

class MirNETSocketTest : public PanelFixture {
protected:
    // Reads one word of protocol 22 with byte access. A time-out of 0 does not mean no wait: reads
    // with 0 get their reply, while one with 9 fails at once.
    bool ReadWord(int offset, BYTE out[2], WORD& status, DWORD timeOut = 0, const std::atomic<LONG>* running = nullptr)
    {
        const Bytes record = Record22(offset);
        device.UpdateAddress();
        return device.m_Socket.ReadBlock(22, record.data(), 2, out, 0, status, timeOut, running);
    }
};

TEST_F(MirNETSocketTest, theFirstReadCarriesSequenceOneAndTheAddressRecordAsItIs)
{
    const Bytes record{7, 1, 4, 0, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x11};
    panel.setMemory(22, record, {0x34, 0x12});
    BYTE data[2] = {};
    // Starts at a value no good read leaves behind, so the 0 checked below must have been stored
    // by ReadBlock.
    WORD status = 0xFFFF;
    device.UpdateAddress();
    ASSERT_TRUE(device.m_Socket.ReadBlock(22, record.data(), 2, data, 0, status, 0, nullptr));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(data[0], 0x34);
    EXPECT_EQ(data[1], 0x12);
    // Index 13 is the sequence number, 14 the protocol, 15 the read command and 16 the access. The
    // ten record bytes follow unchanged from 17 to 26, and the length at 27 makes 28 bytes in all.
    Bytes expected{0x00, 0x03, 0x01, 0x00, 0x00, 0x03, 0x00, 0x01, 0x02, 0x01, 0x00, 0x00, 0x00, 0x01, 22, 0x05, 0x10};
    expected.insert(expected.end(), record.begin(), record.end());
    expected.push_back(2);
    ASSERT_EQ(panel.requestCount(), 1u);
    EXPECT_THAT(panel.requests()[0], ElementsAreArray(expected));
}

TEST_F(MirNETSocketTest, theSequenceNumberWrapsToZeroOnThe256thRequest)
{
    const Bytes record = Record22(0);
    BYTE sequence = 0;
    device.UpdateAddress();
    for (int k = 1; k <= 256; ++k) {
        // Only sends and waits for no reply, so the panel may lag behind this loop; its record has
        // to be awaited before it is indexed.
        ASSERT_TRUE(device.m_Socket.SendReadRequest(22, record.data(), 2, 0, sequence));
        EXPECT_EQ(sequence, static_cast<BYTE>(k));
    }
    ASSERT_TRUE(panel.waitUntil([&] { return panel.requestCount() == 256; }));
    // The record counts from 0, so index 254 is the 255th request. The next number, 256, no longer
    // fits in a byte and becomes 0.
    EXPECT_EQ(panel.requests()[254][13], 255);
    EXPECT_EQ(panel.requests()[255][13], 0);
}

TEST(MirNETRequestTest, requestBytesFollowNodeProtocolAndAccess)
{
    const BYTE record[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const BYTE data[3] = {0xA, 0xB, 0xC};
    // The high byte of the node picks the routing first: 0x10 and 0x20 are taken over as they are.
    // Only without one of these does the protocol count, and 107 and 214 then give 0x80. Access is
    // 0x10 for reading bytes and 0x90 for writing them; with a bit code it is the code minus one,
    // plus 0x80 for a write, so code 8 written gives 0x87.
    struct Case {
        WORD node;
        BYTE protocol;
        bool write;
        BYTE bitCode;
        BYTE routing;
        BYTE access;
    } cases[] = {
        {0x1003, 107, false, 0, 0x10, 0x10},  // the double-protocol node wins over the gateway protocol
        {0x2003, 22, false, 0, 0x20, 0x10},
        {0x0003, 107, false, 0, 0x80, 0x10},
        {0x0003, 214, false, 0, 0x80, 0x10},
        {0x0003, 22, false, 0, 0x00, 0x10},
        {0x3003, 22, false, 0, 0x00, 0x10},  // any other high byte routes nothing
        {0x0003, 22, false, 4, 0x00, 3},     // bit code: bit number + 1
        {0x0003, 22, true, 0, 0x00, 0x90},
        {0x0003, 22, true, 1, 0x00, 0x80},
        {0x0003, 22, true, 8, 0x00, 0x87},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "node " << c.node << " protocol " << int(c.protocol) << " write " << c.write
                                        << " bit code " << int(c.bitCode));
        const auto request = CMirNET::BuildRequest(c.node, 9, c.protocol, c.write, record, 3, data, c.bitCode);
        // A read ends with its length byte at 27; a write appends its 3 data bytes at 28 to 30.
        ASSERT_EQ(request.size(), c.write ? 31u : 28u);
        EXPECT_EQ(request[1], 3);
        EXPECT_EQ(request[5], 3);
        EXPECT_EQ(request[6], c.routing);
        EXPECT_EQ(request[13], 9);
        EXPECT_EQ(request[14], c.protocol);
        EXPECT_EQ(request[15], c.write ? 7 : 5);
        EXPECT_EQ(request[16], c.access);
        EXPECT_EQ(request[27], 3);
        if (c.write) {
            EXPECT_EQ(request[30], 0xC);
        }
    }
}

// The length travels in one byte, so 255 is the most it can say and 256 would arrive as 0. An
// empty vector is the sign of refusal, also for a write without data.
TEST(MirNETRequestTest, aLengthTheLengthByteCannotCarryIsNotBuilt)
{
    const BYTE record[10] = {};
    const std::vector<BYTE> data(256, 1);
    EXPECT_TRUE(CMirNET::BuildRequest(3, 1, 22, true, record, 256, data.data(), 0).empty());
    EXPECT_TRUE(CMirNET::BuildRequest(3, 1, 22, true, record, 2, nullptr, 0).empty());
    EXPECT_EQ(CMirNET::BuildRequest(3, 1, 22, true, record, 255, data.data(), 0).size(), 28u + 255u);
}

TEST_F(MirNETSocketTest, anEmptyHostAddressDoesNotOpen)
{
    CTgMirNET socket;
    EXPECT_FALSE(socket.Open(CString(""), 6917, 3, 1000));
    EXPECT_FALSE(socket.IsCreated());
}

// A failed read does not mean that the panel saw nothing: the request is sent before the wait
// begins.
TEST_F(MirNETSocketTest, aTimeOutBelowOnePollFailsAtOnceWithNoReply)
{
    BYTE data[2] = {};
    WORD status = 0;
    EXPECT_FALSE(ReadWord(0, data, status, 9));
    EXPECT_EQ(status, kMirNETTimedOut);
    // The request went all the same.
    EXPECT_TRUE(panel.waitUntil([&] { return panel.requestCount() == 1; }));
}

TEST_F(MirNETSocketTest, repliesThatAreNotTheAwaitedOneAreNotTaken)
{
    panel.setMemory(22, Record22(0), {0x11, 0x22});
    struct Case {
        const char* name;
        simpanel::Misbehaviour fault;
        bool readable;  // the reply that does count still arrives
    };
    simpanel::Misbehaviour impostor, foreign, shortened, status, silent;
    (void)status;
    impostor.impostor = 1;
    // The reply with the wrong number comes first and the right one after it, so the read must
    // pass over the first and keep waiting.
    foreign.foreignSequence = 1;
    shortened.headerOnly = 1;
    shortened.cutShort = 1;  // 14 bytes: too short to name its request
    status.badStatus = 1;
    silent.silent = 1;
    const Case cases[] = {
        {"from another port", impostor, false},
        {"another sequence number first", foreign, true},
        {"under 15 bytes", shortened, false},
        {"silent", silent, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.misbehave(c.fault);
        BYTE data[2] = {};
        WORD result = 0;
        // A short time-out, since three of the four cases wait it out in full.
        const bool read = ReadWord(0, data, result, 300);
        EXPECT_EQ(read, c.readable);
        EXPECT_EQ(result, c.readable ? 0 : kMirNETTimedOut);
        if (c.readable) {
            EXPECT_EQ(data[1], 0x22);
        }
    }
    // Kept out of the table because this reply does count: the read fails with the panel's own
    // status, 3, and not with a time-out.
    panel.misbehave(status);
    BYTE data[2] = {};
    WORD result = 0;
    EXPECT_FALSE(ReadWord(0, data, result));
    EXPECT_EQ(result, 3);
}

// A reply that arrives after its read has given up stays in the table under its old number. The
// next read has to clear it, or it could later be taken for the reply to a request that reuses the
// number.
TEST_F(MirNETSocketTest, aLateReplyIsEmptiedByTheNextRead)
{
    panel.setMemory(22, Record22(0), {0x11, 0x22});
    simpanel::Misbehaviour hold;
    hold.holdBack = 1;
    panel.misbehave(hold);
    BYTE data[2] = {};
    WORD status = 0;
    EXPECT_FALSE(ReadWord(0, data, status, 50));
    ASSERT_EQ(panel.heldCount(), 1u);
    panel.releaseHeld();
    // Makes sure that reply 1 is in the table before the second read; otherwise its absence
    // afterwards would prove nothing.
    ASSERT_TRUE(device.m_Socket.WaitForReply(1, 30000, nullptr));
    EXPECT_TRUE(ReadWord(0, data, status));
    EXPECT_FALSE(device.m_Socket.m_Replies.Contains(1));
    EXPECT_FALSE(device.m_Socket.m_Replies.Contains(2));
}

// The flag is checked during the wait, so the read ends long before 60000. The status differs from
// a time-out, which lets a caller tell a stop from a silent panel.
TEST_F(MirNETSocketTest, aRunningFlagAtZeroCutsTheWaitShortWithNoReply)
{
    simpanel::Misbehaviour silent;
    silent.alwaysSilent = true;
    panel.misbehave(silent);
    std::atomic<LONG> running{0};
    BYTE data[2] = {};
    WORD status = 0;
    EXPECT_FALSE(ReadWord(0, data, status, 60000, &running));
    EXPECT_EQ(status, kMirNETNoReply);
}

// The second copy of reply 1 may land after the first read has taken its own. The second read
// waits for number 2 and must not be misled by it.
TEST_F(MirNETSocketTest, aRepeatedReplyLeavesNoTraceAfterTheNextRead)
{
    panel.setMemory(22, Record22(0), {0x11, 0x22});
    simpanel::Misbehaviour twice;
    twice.repeat = 1;
    panel.misbehave(twice);
    BYTE data[2] = {};
    WORD status = 0;
    EXPECT_TRUE(ReadWord(0, data, status));
    EXPECT_TRUE(ReadWord(0, data, status));
    EXPECT_EQ(data[0], 0x11);
}

TEST_F(MirNETSocketTest, aWriteSendsTheBytesAndTakesThePanelsStatus)
{
    OMirNETDemoTag* tag = AddWord(4);
    const BYTE value[2] = {0xD2, 0x04};
    WORD status = 0xFFFF;
    device.UpdateAddress();
    ASSERT_TRUE(device.m_Socket.WriteTag(22, tag->m_Reference, value, status, 0, nullptr));
    EXPECT_EQ(status, 0);
    EXPECT_THAT(panel.memory(22, Record22(4), 2), ElementsAreArray({0xD2, 0x04}));
    const Bytes sent = panel.requests().back();
    // The 28 bytes of a request plus two of data, which start at index 28.
    ASSERT_EQ(sent.size(), 30u);
    EXPECT_EQ(sent[16], 0x90);
    EXPECT_EQ(sent[28], 0xD2);

    simpanel::Misbehaviour refuse;
    refuse.badStatus = 1;
    panel.misbehave(refuse);
    // This is the socket's second request, hence number 2 in the check below.
    EXPECT_FALSE(device.m_Socket.WriteTag(22, tag->m_Reference, value, status, 0, nullptr));
    EXPECT_EQ(status, 3);
    // A write takes its reply away whatever the status.
    EXPECT_FALSE(device.m_Socket.m_Replies.Contains(2));
}

// A reply carries at most 60 data bytes. The buffer here does hold 61, so the refusal comes from
// the length, and the status says that nothing went out.
TEST_F(MirNETSocketTest, aBlockLongerThanAReplyCarriesIsNotSent)
{
    const Bytes record = Record22(0);
    BYTE data[61] = {};
    WORD status = 0;
    device.UpdateAddress();
    EXPECT_FALSE(device.m_Socket.ReadBlock(22, record.data(), 61, data, 0, status, 0, nullptr));
    EXPECT_EQ(status, kMirNETNotSent);
}

}  // namespace
