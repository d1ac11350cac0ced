/*
 * Checks that CClipRawBuffer finds the sections of a raw clipboard block and refuses those the
 * bytes do not fully hold. Block appends and patches bytes, and PageBlock uses it to build a page
 * in the order header, cells, object headers, field block, closing block. Each section's place
 * follows from the sizes of those before it, so one bad count hides everything behind it. The
 * answers are pointers into the block's own bytes, so the vector has to stay alive and unchanged
 * while they are compared.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "drawcore/ClipRawBuffer.h"

namespace {

class Block {
public:
    // Appends the value's bytes as they lie in memory, without padding between values, so fields
    // can land on odd offsets. The returned reference lets calls be chained.
    template <typename T>
    Block& Put(T value) {
        const auto* bytes = reinterpret_cast<const BYTE*>(&value);
        data.insert(data.end(), bytes, bytes + sizeof value);
        return *this;
    }
    Block& Fill(std::size_t count, BYTE value = 0) {
        data.insert(data.end(), count, value);
        return *this;
    }
    // Overwrites bytes already there and never grows the block; offset plus the value's size must
    // lie within data.
    template <typename T>
    void Set(std::size_t offset, T value) {
        std::memcpy(data.data() + offset, &value, sizeof value);
    }
    std::vector<BYTE> data;
};

// A page block of a x b x c cells, `objects` object headers and the given
// field records' variable lengths, closed by a block of `closing` kind.
Block PageBlock(WORD a, WORD b, WORD c, WORD objects, std::vector<DWORD> fields, WORD closing) {
    Block block;
    block.Fill(kRawPageHeaderSize);
    block.Set<WORD>(2, a);
    block.Set<WORD>(4, b);
    block.Set<WORD>(56, objects);
    block.Set<WORD>(82, c);
    // The header holds a and b one below the factors used here: a = 1, b = 2, c = 3 gives 3 * 2 *
    // 3 = 18 cells, 144 bytes at 8 bytes each.
    block.Fill((b + 1u) * (a + 1u) * c * kRawCellSize, 0xCE);
    block.Fill(objects * kRawObjectHeaderSize, 0x0B);
    block.Put<WORD>(kRawFieldBlock).Put<WORD>(static_cast<WORD>(fields.size()));
    // The variable length is the last DWORD of the fixed record, and that many bytes follow
    // directly; a length of 10 makes the record take 116 + 10 bytes.
    for (DWORD variable : fields) block.Fill(kRawFieldRecordSize - 4, 0xF1).Put<DWORD>(variable).Fill(variable, 0xF2);
    block.Put<WORD>(closing);
    // The length counts from the end of the kind word.
    if (closing == kRawClosingBlock) block.Put<DWORD>(0).Put<DWORD>(14).Fill(6, 0xC5);
    return block;
}

TEST(ClipRawBufferTest, APageBlockAnswersEverySection) {
    const Block page = PageBlock(1, 2, 3, 0, {}, kRawClosingBlock);
    const CClipRawBuffer raw(page.data);
    const std::size_t cells = (2 + 1) * (1 + 1) * 3 * 8;
    EXPECT_EQ(raw.GetCellAreaSize(), cells);
    std::size_t size = 0;
    EXPECT_EQ(raw.GetCellArea(size), page.data.data() + 84);
    EXPECT_EQ(size, cells);
    EXPECT_EQ(raw.GetFieldBlock(), page.data.data() + 84 + cells) << "no objects: the fields follow the cells";

    const Block full = PageBlock(0, 0, 1, 2, {0, 10}, kRawClosingBlock);
    const CClipRawBuffer rawFull(full.data);
    std::size_t count = 0;
    EXPECT_EQ(rawFull.GetObjectHeaders(count), full.data.data() + 84 + 8);
    EXPECT_EQ(count, 2u);
    const BYTE* records = rawFull.GetFieldRecords(count);
    // Header 84, one cell of 8, two object headers of 111, then the field block's kind and count
    // words, 4 bytes together.
    EXPECT_EQ(records, full.data.data() + 84 + 8 + 2 * 111 + 4);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(rawFull.GetAfterFieldRecords(), records + 116 + 116 + 10);
    bool standalone = true;
    DWORD length = 0;
    const BYTE* closing = rawFull.GetClosingBlock(standalone, &length);
    // The records take 116 + 116 + 10 = 242 bytes. Inside a page the answer points behind the
    // closing kind word, hence the further 2.
    EXPECT_EQ(closing, records + 242 + 2);
    EXPECT_FALSE(standalone);
    EXPECT_EQ(length, 14u);
    EXPECT_EQ(rawFull.GetEnd(), full.data.data() + full.data.size());
}

TEST(ClipRawBufferTest, AClosingBlockWithoutLengthLeavesTheLengthAlone) {
    const Block page = PageBlock(0, 0, 1, 0, {}, kRawClosingBlockWithoutLength);
    const CClipRawBuffer raw(page.data);
    bool standalone = true;
    DWORD length = 0xABCD;
    // Nothing follows the kind word here, so the answer is the end of the data: a valid position,
    // but not one to read from.
    EXPECT_EQ(raw.GetClosingBlock(standalone, &length), page.data.data() + page.data.size());
    EXPECT_FALSE(standalone);
    EXPECT_EQ(length, 0xABCDu);
}

TEST(ClipRawBufferTest, SingleBlocksAnswerOnlyTheirOwnSection) {
    Block closing;
    closing.Put<WORD>(kRawClosingBlock).Put<WORD>(0).Put<DWORD>(3).Fill(3);
    const CClipRawBuffer raw(closing.data);
    bool standalone = false;
    DWORD length = 0;
    // A closing block on its own is answered from its kind word, not from behind it as in a page.
    // Its length of 3 counts just the bytes after the 8-byte head.
    EXPECT_EQ(raw.GetClosingBlock(standalone, &length), closing.data.data());
    EXPECT_TRUE(standalone);
    EXPECT_EQ(length, 3u);

    Block fields;
    fields.Put<WORD>(kRawFieldBlock).Put<WORD>(1).Fill(112).Put<DWORD>(0);
    const CClipRawBuffer rawFields(fields.data);
    std::size_t count = 0;
    EXPECT_EQ(rawFields.GetFieldRecords(count), fields.data.data() + 4);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(rawFields.GetAfterFieldRecords(), fields.data.data() + fields.data.size());
    std::size_t size = 0;
    // A lone field block has no page around it, so page sections give null or 0 instead of being
    // looked for at page offsets.
    EXPECT_EQ(rawFields.GetCellArea(size), nullptr);
    EXPECT_EQ(rawFields.GetObjectHeaders(count), nullptr);
    EXPECT_EQ(rawFields.GetClosingBlock(standalone), nullptr);
    EXPECT_EQ(rawFields.GetCellAreaSize(), 0u);
}

TEST(ClipRawBufferTest, BlocksCutShortGiveNothing) {
    // Sizes: 84 header, 32 cells, 111 object header, 140 field block and 16 closing block, 383
    // bytes in all.
    const Block page = PageBlock(1, 1, 1, 1, {20}, kRawClosingBlock);
    // Every cut of the page block gives null for the sections it lacks; no
    // answer ever points past the bytes there are.
    for (std::size_t cut = 0; cut < page.data.size(); ++cut) {
        const std::vector<BYTE> shortBlock(page.data.begin(), page.data.begin() + static_cast<long>(cut));
        const CClipRawBuffer raw(shortBlock);
        bool standalone = false;
        EXPECT_EQ(raw.GetEnd(), nullptr) << cut;
        const BYTE* closing = raw.GetClosingBlock(standalone);
        if (closing) {
            EXPECT_LE(closing, shortBlock.data() + shortBlock.size());
        }
        // The closing block takes the last 16 bytes, so the field records are complete from cut
        // 367 on and at no shorter one.
        EXPECT_EQ(raw.GetAfterFieldRecords() != nullptr, cut >= page.data.size() - 16) << cut;
    }
    // A field record claiming more than the block holds.
    Block huge;
    // The records end at 4 + 116 = 120. Adding 0xFFFFFFF0 in 32 bits would wrap to 104, which lies
    // inside the block, so a wrapped sum must not pass for a valid end.
    huge.Put<WORD>(kRawFieldBlock).Put<WORD>(1).Fill(112).Put<DWORD>(0xFFFFFFF0u);
    EXPECT_EQ(CClipRawBuffer(huge.data).GetAfterFieldRecords(), nullptr);
    // Counts that overrun: cells, objects.
    Block cells = PageBlock(0, 0, 1, 0, {}, kRawClosingBlock);
    // Claims 65535 cells, 524280 bytes, in a block of 112. The field block is refused too, since
    // its place depends on the cell area.
    cells.Set<WORD>(82, 0xFFFF);
    std::size_t size = 0;
    EXPECT_EQ(CClipRawBuffer(cells.data).GetCellArea(size), nullptr);
    EXPECT_EQ(CClipRawBuffer(cells.data).GetFieldBlock(), nullptr);
}

}  // namespace
