// The rank coder against the bit layout the panel reads, round trips, and
// damaged coded data.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Crc16.h"
#include "RankCoding.h"

namespace {

using xsg::BuildRankTable;
using xsg::CodeGraphicBlock;
using xsg::DecodeGraphicBlock;
using xsg::MaxCodedLength;
using xsg::RankTable;

// Codes byte streams with a rank table, compares the result with bit patterns worked out by hand,
// and decodes it again. BuildRankTable orders the 256 byte values by how often they occur, and
// coder and decoder must be given the same table. The decoder also needs an output of the wanted
// length, because that length tells it when to stop. The two code() helpers differ in whether the
// caller supplies the table or it is built from the stream itself.
std::vector<BYTE> code(const std::vector<BYTE>& stream, const RankTable& table) {
    std::vector<BYTE> coded(MaxCodedLength(stream.size()));
    coded.resize(CodeGraphicBlock(stream, table, coded));
    return coded;
}

std::vector<BYTE> code(const std::vector<BYTE>& stream) { return code(stream, BuildRankTable(stream)); }

// 0x41 occurs twice and takes rank 0, 0x42 once and takes rank 1. The other 254 values tie at zero
// and follow from the largest down, so 0xFF gets rank 2 and 0x00 rank 255.
TEST(XsgRankTable, OrdersByCountThenLargerValue) {
    const RankTable table = BuildRankTable(std::vector<BYTE>{0x41, 0x41, 0x42});
    EXPECT_EQ(table[0], 0x41);
    EXPECT_EQ(table[1], 0x42);
    EXPECT_EQ(table[2], 0xFF);
    EXPECT_EQ(table[3], 0xFE);
    EXPECT_EQ(table[254], 0x01);
    EXPECT_EQ(table[255], 0x00);
}

TEST(XsgRankTable, EmptyStreamCountsDown) {
    const RankTable table = BuildRankTable({});
    for (int rank = 0; rank < 256; ++rank) EXPECT_EQ(table[rank], 255 - rank);
}

// The ranks are 0, 0, 1, coded as 1, 1 and 01: four bits. The head is 256 - 4 = 0xFC, then flag 0
// and 1101 give 0110 1000 = 0x68 with three spare bits.
TEST(XsgRankCoding, WorkedExampleCodesToTwoBytes) {
    EXPECT_EQ(code({0x41, 0x41, 0x42}), (std::vector<BYTE>{0xFC, 0x68}));
}

TEST(XsgRankCoding, EqualBytesCodeInRunsOf254) {
    struct Case {
        std::size_t length;
        std::size_t codedBytes;
    };
    // A run of 254 takes 8 + 1 + 254 = 263 bits, or 33 bytes. For 300 bytes a second run of 46
    // adds 55 bits: 318 in all, or 40 bytes, because the second run starts at the next bit and not
    // at a new byte.
    for (const Case& c : {Case{300, 40}, Case{254, 33}, Case{0, 0}, Case{1, 2}}) {
        SCOPED_TRACE(c.length);
        const std::vector<BYTE> stream(c.length, 0x5A);
        const auto coded = code(stream);
        EXPECT_EQ(coded.size(), c.codedBytes);
        if (c.length == 254) {
            EXPECT_EQ(coded[0], 2);  // head 256 - 254
        }
    }
}

// Thirteen distinct values with the thirteenth rarest: ranks 0-11 take one
// byte each; the value of rank 12 starts a literal, but inside a run it is
// taken as a symbol of 13 bits.
TEST(XsgRankCoding, Rank12StartsALiteralButJoinsARun) {
    std::vector<BYTE> stream;
    // The values 100 to 111 occur three times each and fill ranks 0 to 11, with 111 first because
    // the larger value wins a tie.
    for (int value = 0; value < 12; ++value) stream.insert(stream.end(), 3, static_cast<BYTE>(100 + value));
    stream.push_back(7);  // rank 12: counted once
    const RankTable table = BuildRankTable(stream);
    ASSERT_EQ(table[12], 7);

    // As a literal the value takes 9 bits, the head 255 - 12 = 243 and the flag 1. A run of its
    // own would need 8 + 1 + 13 = 22.
    const auto literal = code({7}, table);
    ASSERT_EQ(literal.size(), 2U);
    EXPECT_EQ(literal[0], 255 - 12);
    EXPECT_EQ(literal[1] & 0x80, 0x80);  // flag 1

    const auto run = code({table[0], 7}, table);
    // Head 256 - (1 + 13) = 242, flag 0, then "1" and twelve 0s and a 1: 23 bits.
    EXPECT_EQ(run, (std::vector<BYTE>{242, 0x40, 0x02}));
}

TEST(XsgRankCoding, RunStopsAtTheStreamEnd) {
    const std::vector<BYTE> stream(3, 9);
    const auto coded = code(stream);
    EXPECT_EQ(coded[0], 256 - 3);
    std::vector<BYTE> out(3);
    EXPECT_TRUE(DecodeGraphicBlock(coded, BuildRankTable(stream), out));
    EXPECT_EQ(out, stream);
}

// The three bytes code to 8 + 1 + 4 = 13 bits, which leaves the low three bits of the second byte
// unused.
TEST(XsgRankCoding, SpareBitsOfTheLastByteAreZero) {
    const auto coded = code({0x41, 0x41, 0x42});
    EXPECT_EQ(coded.back() & 0x07, 0);
}

TEST(XsgRankCoding, TooSmallDestinationGetsNothing) {
    const std::vector<BYTE> stream(10, 1);
    // One byte less than the worst case is refused even though ten equal bytes need only 8 + 1 +
    // 10 = 19 bits, or 3 bytes. The 0xEE filling shows that nothing was written before the
    // refusal.
    std::vector<BYTE> coded(MaxCodedLength(stream.size()) - 1, 0xEE);
    EXPECT_EQ(CodeGraphicBlock(stream, BuildRankTable(stream), coded), 0U);
    EXPECT_EQ(coded[0], 0xEE);
}

TEST(XsgRankCoding, RandomStreamsRoundTrip) {
    // The fixed seed repeats the same streams in each run, so a failure can be reproduced.
    std::mt19937 random(26);
    for (std::size_t length : {0, 1, 2, 511, 512, 513, 1023, 1024, 1025, 1536, 4097, 20000}) {
        for (int spread : {1, 4, 14, 40, 256}) {
            SCOPED_TRACE(std::to_string(length) + " bytes, " + std::to_string(spread) + " values");
            std::vector<BYTE> stream(length);
            std::geometric_distribution<int> skewed(spread == 256 ? 0.01 : 1.0 / spread);
            for (BYTE& value : stream) value = static_cast<BYTE>(spread == 256 ? random() : skewed(random) % spread);
            const RankTable table = BuildRankTable(stream);
            const auto coded = code(stream, table);
            // The output starts as 0xAB, so that a byte the decoder leaves out does not pass as a
            // decoded zero.
            std::vector<BYTE> out(length, 0xAB);
            ASSERT_TRUE(DecodeGraphicBlock(coded, table, out));
            EXPECT_EQ(out, stream);
        }
    }
}

TEST(XsgRankDecoding, NothingToProduceReadsNothing) {
    std::vector<BYTE> none;
    EXPECT_TRUE(DecodeGraphicBlock({}, BuildRankTable({}), none));
}

// The first run holds 254 symbols but the output only 10 bytes. Decoding ends when the output is
// full and still counts as a success.
TEST(XsgRankDecoding, SurplusSymbolsOfTheLastRunAreDropped) {
    const std::vector<BYTE> stream(300, 4);
    const auto coded = code(stream);
    std::vector<BYTE> out(10);
    EXPECT_TRUE(DecodeGraphicBlock(coded, BuildRankTable(stream), out));
    EXPECT_EQ(out, std::vector<BYTE>(10, 4));
}

TEST(XsgRankDecoding, DamagedDataFailsInsideItsBytes) {
    const RankTable table = BuildRankTable({});
    struct Case {
        const char* what;
        std::vector<BYTE> coded;
        std::size_t expected;
    };
    // Two zero bytes announce a run of 256 bits with only 7 left after the flag. FC 68 holds three
    // items where four are wanted. The 34 zero bytes do hold the 8 + 1 + 256 = 265 bits needed,
    // but no 1 bit ever ends a symbol, so a length check alone would not catch them.
    const Case cases[] = {
        {"no bytes at all", {}, 1},
        {"head cut short", {0xFC}, 1},
        {"run longer than the data", {0x00, 0x00}, 1},
        {"fewer items than bytes asked for", {0xFC, 0x68}, 4},
        {"run of 256 zero bits", std::vector<BYTE>(34, 0x00), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> out(c.expected);
        EXPECT_FALSE(DecodeGraphicBlock(c.coded, table, out));
    }
}

TEST(XsgCrc16, CheckValue) {
    const std::string text = "123456789";
    // 0xBB3D is the well-known check value of CRC-16/ARC for these nine digits. The empty input
    // gives 0, the starting value.
    EXPECT_EQ(xsg::Crc16({reinterpret_cast<const BYTE*>(text.data()), text.size()}), 0xBB3D);
    EXPECT_EQ(xsg::Crc16({}), 0);
}

}  // namespace
