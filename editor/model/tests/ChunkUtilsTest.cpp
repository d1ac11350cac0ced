/*
 * Tests the helpers that copy texts, raw buffers and device-independent bitmaps, archive them, and
 * combine rectangles. Archived() and Restore() run a serialising call through an in-memory file,
 * one storing and one loading, so that a test can check both the exact bytes and what comes back.
 * Copies are blocks of their own: the tests free texts with heapFree and bitmaps with GlobalFree.
 * Null input or a damaged bitmap is expected to give a null address or handle rather than a block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "afx/CMemFile.h"
#include "afx/Exceptions.h"
#include "model/chunks/ChunkUtils.h"
#include "win32/memory.h"

namespace {

// A failed EXPECT_GE does not stop the test, so the length is cut to the span to stay inside the
// block.
std::string HeapText(VADDR address, std::size_t bytes) {
    auto span = win32::resolve(address);
    EXPECT_GE(span.size(), bytes);
    return std::string(reinterpret_cast<const char*>(span.data()), std::min(bytes, span.size()));
}

TEST(ChunkUtils, SizedStringCopies) {
    // A fixed size gives exactly that many bytes: longer text is cut without a terminator, shorter
    // text is filled with zeros. kWholeText copies the terminator too, which makes 7 bytes of six
    // letters.
    const VADDR cut = model::DupSizedString("ABCDEF", 4);
    EXPECT_EQ(win32::resolve(cut).size(), 4u);
    EXPECT_EQ(HeapText(cut, 4), "ABCD");
    const VADDR padded = model::DupSizedString("AB", 4);
    EXPECT_EQ(HeapText(padded, 4), std::string("AB\0\0", 4));
    const VADDR whole = model::DupSizedString("ABCDEF", model::kWholeText);
    EXPECT_EQ(HeapText(whole, 7), std::string("ABCDEF\0", 7));
    EXPECT_EQ(model::DupSizedString("", model::kWholeText), 0u);
    EXPECT_EQ(model::DupSizedString(nullptr, 4), 0u);

    const VADDR terminated = model::DupSizedMbString("ABCDEF", 4);
    EXPECT_EQ(win32::resolve(terminated).size(), 5u);
    EXPECT_EQ(HeapText(terminated, 5), std::string("ABCD\0", 5));

    const BYTE raw[3] = {1, 0, 2};
    const VADDR buffer = model::DupBuffer(raw, 3);
    EXPECT_EQ(std::memcmp(win32::resolve(buffer).data(), raw, 3), 0);
    EXPECT_EQ(model::DupBuffer(nullptr, 3), 0u);
    for (VADDR block : {cut, padded, whole, terminated, buffer}) EXPECT_TRUE(win32::heapFree(block));
}

std::vector<BYTE> Archived(const std::function<void(CArchive&)>& store) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        // The archive buffers its output, so it must be closed before the file's length is read.
        ar.Close();
    }
    const DWORD length = static_cast<DWORD>(file.GetLength());
    BYTE* data = file.Detach();
    std::vector<BYTE> bytes(data, data + length);
    std::free(data);
    return bytes;
}

void Restore(std::vector<BYTE> bytes, const std::function<void(CArchive&)>& load) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    load(ar);
}

TEST(ChunkUtils, ArchivedTextsKeepTheirBytesAndEmptyReadsAsNone) {
    // The third entry is a block holding a single zero byte. It archives like the missing one, as
    // length 0, and both read back as null; a text is written as a four-byte length and its
    // characters without the terminator.
    VADDR texts[3] = {model::DupSizedString("Hello", model::kWholeText), 0, model::DupSizedString("", 1)};
    const auto bytes = Archived([&](CArchive& ar) { model::SerializeCharStringArray(texts, 3, ar); });
    EXPECT_EQ(bytes, (std::vector<BYTE>{5, 0, 0, 0, 'H', 'e', 'l', 'l', 'o', 0, 0, 0, 0, 0, 0, 0, 0}));

    VADDR back[3] = {};
    Restore(bytes, [&](CArchive& ar) { model::SerializeCharStringArray(back, 3, ar); });
    EXPECT_EQ(HeapText(back[0], 6), std::string("Hello\0", 6));
    EXPECT_EQ(back[1], 0u);
    EXPECT_EQ(back[2], 0u);
    for (VADDR block : {texts[0], texts[2], back[0]}) win32::heapFree(block);
}

TEST(ChunkUtils, ATextLongerThanTheArchiveRaisesEndOfFile) {
    VADDR text = 0;
    bool raised = false;
    try {
        // The length claims 0x7FFFFFFF characters while one byte follows. The target must stay
        // null, so that no partly read block is left behind.
        Restore({0xFF, 0xFF, 0xFF, 0x7F, 'A'}, [&](CArchive& ar) { model::SerializeCharString(text, ar); });
    } catch (CArchiveException* e) {
        raised = e->m_cause == CArchiveException::endOfFile;
        e->Delete();
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(text, 0u);
}

// A packed DIB with an info header: width, height, bits, used colours.
HGLOBAL MakeDib(LONG width, LONG height, WORD bits, DWORD used, DWORD compression = 0, std::size_t extra = 0) {
    // A given count wins; otherwise up to 8 bits have 2^bits colours, and 16 bits with compression
    // 3 carry three masks in place of a colour table. Rows are padded to four bytes: 4 pixels of
    // 24 bits give (96 + 31) / 32 * 4 = 12.
    const DWORD colours = used ? used : (bits <= 8 ? (1u << bits) : (bits == 16 && compression == 3 ? 3u : 0u));
    const DWORD row = (bits * width + 31) / 32 * 4;
    const std::size_t size = 40 + 4 * colours + row * height + extra;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    const DWORD header = 40;
    std::memcpy(bytes, &header, 4);
    std::memcpy(bytes + 4, &width, 4);
    std::memcpy(bytes + 8, &height, 4);
    bytes[12] = 1;
    std::memcpy(bytes + 14, &bits, 2);
    std::memcpy(bytes + 16, &compression, 4);
    std::memcpy(bytes + 32, &used, 4);
    // A running pattern, so that bytes copied from a wrong offset do not compare equal.
    for (std::size_t i = 40; i < size; ++i) bytes[i] = static_cast<BYTE>(i);
    GlobalUnlock(block);
    return block;
}

TEST(ChunkUtils, DibCopiesTakeHeaderColoursAndPixels) {
    struct Case {
        const char* name;
        WORD bits;
        DWORD used;
        DWORD compression;
        SIZE_T expected;
    };
    const Case cases[] = {
        {"8 bits, all colours", 8, 0, 0, 40 + 256 * 4 + 4 * 2},
        {"8 bits, 20 used", 8, 20, 0, 40 + 20 * 4 + 4 * 2},
        {"24 bits", 24, 0, 0, 40 + 12 * 2},
        {"16 bits with masks", 16, 0, 3, 40 + 12 + 8 * 2},
        {"4 bits, 8 used", 4, 8, 0, 40 + 8 * 4 + 4 * 2},
    };
    for (const Case& c : cases) {
        // The 7 extra bytes lie behind the pixels and must not be copied; the size of the copy
        // shows whether they were.
        HGLOBAL dib = MakeDib(4, 2, c.bits, c.used, c.compression, 7);
        HGLOBAL copy = model::CopyDibHandle(dib);
        ASSERT_NE(copy, 0u) << c.name;
        EXPECT_EQ(GlobalSize(copy), c.expected) << c.name;
        EXPECT_EQ(std::memcmp(GlobalLock(copy), GlobalLock(dib), c.expected), 0) << c.name;
        GlobalUnlock(copy);
        GlobalUnlock(dib);
        GlobalFree(copy);
        GlobalFree(dib);
    }
}

TEST(ChunkUtils, DamagedDibsAreNotCopied) {
    EXPECT_EQ(model::CopyDibHandle(0), 0u);
    HGLOBAL zeroWidth = MakeDib(0, 2, 8, 0);
    EXPECT_EQ(model::CopyDibHandle(zeroWidth), 0u);
    GlobalFree(zeroWidth);

    HGLOBAL shortBlock = MakeDib(4, 2, 24, 0);
    auto* bytes = static_cast<BYTE*>(GlobalLock(shortBlock));
    // 1000 rows of 12 bytes need 12000 bytes, but the block has room for 24.
    const LONG tall = 1000;
    std::memcpy(bytes + 8, &tall, 4);  // pixels would run past the block
    GlobalUnlock(shortBlock);
    EXPECT_EQ(model::CopyDibHandle(shortBlock), 0u);
    GlobalFree(shortBlock);
}

TEST(ChunkUtils, ArchivedDibsRoundTrip) {
    HGLOBAL dibs[2] = {MakeDib(3, 3, 8, 2), 0};
    const auto bytes = Archived([&](CArchive& ar) { model::SerializeDibArray(dibs, 2, ar); });
    // A length of 4 bytes, then 40 of header, 8 for two colours and 12 for three padded rows; the
    // null handle is a length alone.
    ASSERT_EQ(bytes.size(), 4 + (40 + 8 + 12) + 4u);
    HGLOBAL back[2] = {};
    Restore(bytes, [&](CArchive& ar) { model::SerializeDibArray(back, 2, ar); });
    ASSERT_NE(back[0], 0u);
    EXPECT_EQ(back[1], 0u);
    EXPECT_EQ(GlobalSize(back[0]), 60u);
    EXPECT_EQ(std::memcmp(GlobalLock(back[0]), GlobalLock(dibs[0]), 60), 0);
    GlobalUnlock(back[0]);
    GlobalUnlock(dibs[0]);
    GlobalFree(back[0]);
    GlobalFree(dibs[0]);
}

TEST(ChunkUtils, CombinedRectanglesCoverBoth) {
    struct Case {
        model::Rect first, second, expected;
    };
    // An empty first rectangle is replaced. With an inverted second one the edges move inwards
    // instead: left and top take the larger value, right and bottom the smaller.
    const Case cases[] = {
        {{0, 0, 0, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {{1, 2, 3, 4}, {0, 5, 2, 9}, {0, 2, 3, 9}},
        {{1, 1, 10, 10}, {5, 8, 3, 2}, {5, 8, 3, 2}},  // inverted: narrows
    };
    for (const Case& c : cases) {
        model::Rect rect = c.first;
        model::CombineRect(rect, c.second);
        EXPECT_EQ(rect, c.expected);
    }
}

}  // namespace
