// The read datagrams of P32MPLC212 as the image codec drives them: 9-byte
// items of one node, merged by tag index, within the frame of the node's
// model and the data bytes of the message length rule; the node override addresses stay
// plain addresses.
#include <gtest/gtest.h>

#include <cstring>

#include "DatagramFixture.h"

namespace {

// A 10-byte panel address: node, area code, byte offset, segment and format,
// native format, tag index.
struct Panel {
    BYTE bytes[10];
};
Panel panelOf(BYTE code, DWORD offset, WORD tagIndex, BYTE node = 1) {
    Panel p{};
    p.bytes[0] = node;
    p.bytes[1] = code;
    std::memcpy(p.bytes + 2, &offset, 4);
    p.bytes[6] = 0x40;  // segment 0, WORD(Bin)
    p.bytes[7] = 0x04;
    std::memcpy(p.bytes + 8, &tagIndex, 2);
    return p;
}

class CodesysEthDatagrams : public softplctest::DatagramFixture {
protected:
    void SetUp() override { load(212, 10); }
    WORD lengthField(DWORD at) const { return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8); }
};

TEST_F(CodesysEthDatagrams, TheLevel2FrameHoldsElevenItems) {
    for (WORD i = 0; i < 12; ++i) {
        const Panel p = panelOf(0, 10u * i, static_cast<WORD>(i + 1));
        ASSERT_EQ(place(p.bytes, 2), 1u) << i;
    }
    EXPECT_EQ(messages, 2) << "the twelfth item opens a second datagram";
    const DWORD end = write(4096);
    EXPECT_EQ(lengthField(4096), 3 + 9 * 11);
    EXPECT_EQ(bytes[4098], 11);
    EXPECT_EQ(end, 4096u + (3 + 9 * 11) + (3 + 9));
    // The sixth item's value lies after the five before it.
    const Panel sixth = panelOf(0, 50, 6);
    DWORD offset = 0;
    ASSERT_EQ(locate(0, sixth.bytes, &offset), 1u);
    EXPECT_EQ(offset, 10u);
}

// One-byte values, so the data bytes (60) never close a datagram: the
// request (header + 20 + 10 per item before the newest) does, in each
// model's frame: Level 2 8 + 20 + 10 x 10 = 128 of 136, Level 4
// 6 + 20 + 10 x 48 = 506 of 512, Level 2 Route 24 + 20 + 10 x 46 = 504 of 512.
TEST_F(CodesysEthDatagrams, EachModelsFrameBoundsTheItems) {
    const struct { WORD model; WORD items; } cases[] = {{1, 11}, {2, 49}, {3, 47}};
    for (const auto& c : cases) {
        restart(0);
        setup.common.model = c.model;
        for (WORD i = 0; i <= c.items; ++i) {
            const Panel p = panelOf(0, 10u * i, static_cast<WORD>(i + 1));
            ASSERT_EQ(place(p.bytes, 1), 1u) << "model " << c.model << " item " << i;
            EXPECT_EQ(messages, i < c.items ? 1 : 2) << "model " << c.model << " item " << i;
        }
    }
}

TEST_F(CodesysEthDatagrams, DataBytesKeepToTheMessageLength) {
    for (WORD i = 0; i < 8; ++i) {
        const Panel p = panelOf(0, 100u * i, static_cast<WORD>(i + 1));
        ASSERT_EQ(place(p.bytes, 8), 1u);
    }
    EXPECT_EQ(messages, 2) << "seven 8-byte values fill the 60 data bytes";
    write(4096);
    EXPECT_EQ(entry(0)[10], 56) << "the data bytes, in the byte behind the entry";
}

TEST_F(CodesysEthDatagrams, OneTagIndexIsOneItem) {
    const Panel word = panelOf(0, 20, 9);
    ASSERT_EQ(place(word.bytes, 2), 1u);
    ASSERT_EQ(place(word.bytes, 2), 1u);
    const Panel wider = panelOf(0, 20, 9);
    ASSERT_EQ(place(wider.bytes, 4), 1u);
    EXPECT_EQ(messages, 1);
    write(4096);
    EXPECT_EQ(bytes[4098], 1) << "one item";
    EXPECT_EQ(bytes[4096 + 3], 4) << "covering the wider value";
    WORD tag;
    std::memcpy(&tag, bytes + 4096 + 4, 2);
    EXPECT_EQ(tag, 9);
}

TEST_F(CodesysEthDatagrams, NodeOverrideAddressesAreNotPlaced) {
    for (const BYTE code : {BYTE{15}, BYTE{16}}) {
        const Panel p = panelOf(code, 3, 1);
        EXPECT_EQ(place(p.bytes, 4), 0u) << int{code};
    }
    const Panel enable = panelOf(13, 3, 2);
    EXPECT_EQ(place(enable.bytes, 0), 1u) << "the enable bits are read";
    EXPECT_EQ(messages, 1);
}

}  // namespace
