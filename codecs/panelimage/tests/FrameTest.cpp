// The image frame: far pointers, the placement rules, the checksum trailer,
// the size query and the reader's checks of uploaded frames.
#include <gtest/gtest.h>

#include <vector>

#include "FrameReader.h"
#include "Image.h"
#include "ImageOffsets.h"

namespace saveget {
namespace {

// Pages count from 1 and hold 0x8000 bytes. 0x12345 lies 0x2345 into the third page, so it is
// stored as 03 45 23: the page, then the offset low byte first.
TEST(ImageFarPointer, WritesPageAndOffsetInPage) {
    BYTE bytes[5] = {};
    WriteImageFarPtr(bytes, 1, 0x12345);
    EXPECT_EQ(bytes[1], 0x03);
    EXPECT_EQ(bytes[2], 0x45);
    EXPECT_EQ(bytes[3], 0x23);
    EXPECT_EQ(ReadImageFarPtr(bytes + 1), 0x12345u);
    // Writes the offset alone, without a page. It overwrites the page byte of the pointer above,
    // so it has to come after that pointer's checks.
    WriteImagePageOffset(bytes, 0, 0x12345);
    EXPECT_EQ(bytes[0], 0x45);
    EXPECT_EQ(bytes[1], 0x23);
    // The packed form has the page in its low byte and the offset above it, as the three stored
    // bytes read low byte first.
    EXPECT_EQ(ImageLinearOffset(0x234503), 0x12345u);
    EXPECT_EQ(ImagePageOf(0x7FFF), 1u);
    // An offset already on a page start gives the following page, not itself.
    EXPECT_EQ(ImageNextPageStart(0x8000), 0x10000u);
}

// The size is the end of data plus one sum for each 256-byte block. Page 2, offset 0x100 is
// 0x8100, which has 0x81 blocks, giving 0x8181. A null pointer gives 0.
TEST(ImageSize, FromEndPointer) {
    struct Case {
        BYTE end[3];
        DWORD size;
    } cases[] = {{{0, 0, 0}, 0}, {{2, 0x00, 0x01}, 0x8181}, {{1, 0x00, 0x01}, 0x101}};
    for (const Case& c : cases) {
        BYTE head[37] = {};
        std::copy(c.end, c.end + 3, head + 34);
        EXPECT_EQ(ImageSizeFromHead(head), c.size);
    }
}

// The limit and the buffer size are separate values: for code 4 the buffer is 0x10000 bytes larger
// than the limit. Among the extended codes, 0, 2 and 12 share 0x300000, while 8 and 11 share the
// largest limit.
TEST(ImageSize, LimitsFromMemoryCodes) {
    EXPECT_EQ(SizingForMemoryCode(0).limit, 0x80000u);
    EXPECT_EQ(SizingForMemoryCode(0).bufferSize, 0x80000u);
    EXPECT_EQ(SizingForMemoryCode(4).limit, 0x20000u);
    EXPECT_EQ(SizingForMemoryCode(4).bufferSize, 0x30000u);
    const std::pair<BYTE, DWORD> extended[] = {{1, 0x100000}, {3, 0x700000}, {4, 0xF00000}, {5, 0x1F00000},
                                               {6, 0x3F00000}, {7, 0x7F00000}, {8, 0xFF00000}, {11, 0xFF00000},
                                               {0, 0x300000}, {2, 0x300000}, {12, 0x300000}};
    for (auto [code, limit] : extended) EXPECT_EQ(SizingForExtendedCode(code).limit, limit) << int(code);
}

// The end is exclusive, so this element fits page 1 to its last byte and is moved all the same.
// KeepInPage returns the distance, 0x10, and updates start and end through its references.
TEST(KeepInPage, MovesAnElementThatReachesThePageEnd) {
    std::vector<BYTE> buffer(0x10100, 0);
    Image image(buffer, 0x10000);
    DWORD start = 0x7FF0, end = 0x8000;  // ends on the last byte of page 1
    for (DWORD i = start; i < end; ++i) buffer[i] = 0x11;
    EXPECT_EQ(image.KeepInPage(start, end), 0x10);
    EXPECT_EQ(start, 0x8000u);
    EXPECT_EQ(end, 0x8010u);
    // The bytes left behind become 0xFF filler, not zeros.
    for (DWORD i = 0x7FF0; i < 0x8000; ++i) EXPECT_EQ(buffer[i], 0xFF);
    for (DWORD i = 0x8000; i < 0x8010; ++i) EXPECT_EQ(buffer[i], 0x11);

    // One byte less is enough to stay: with end 0x7FFF the last byte of the page remains free.
    DWORD inside = 0x100, insideEnd = 0x7FFF;
    EXPECT_EQ(image.KeepInPage(inside, insideEnd), 0);
}

// The buffer is larger than the limit on purpose, so that the limit is what fails in KeepInPage,
// not the buffer.
TEST(KeepInPage, BeyondTheLimitIsAnOverflow) {
    std::vector<BYTE> buffer(0x9000, 0);
    Image image(buffer, 0x8000);
    DWORD start = 0x7F00, end = 0x8100;
    try {
        image.KeepInPage(start, end);
        FAIL();
    } catch (const ImageOverflow& overflow) {
        // The size asked for is the end before any move plus a tenth: 33024 + 3302 = 36326.
        EXPECT_EQ(overflow.neededSize, 0x8100u + 0x8100u / 10);
    }
    // The limit itself is still allowed; the first size refused is one above it.
    EXPECT_THROW(image.CheckImageLimit(0x8001), ImageOverflow);
    EXPECT_NO_THROW(image.CheckImageLimit(0x8000));
    EXPECT_THROW(image.put8(0x9000, 1), ImageOverflow);  // past the buffer
}

// A zeroed run asks for the size the byte-by-byte writes it stands for asked
// for: the first byte past the buffer decides, wherever the run starts.
TEST(ImageClear, ARunPastTheBufferNeedsWhatItsFirstFailingByteNeeds) {
    // The cases sit around the buffer end at 0x100: 0xF0 + 0x10 just fits, 0x11 bytes fail at
    // 0x100, and a run from 0x180 fails at its own first byte. An empty run writes nothing, so
    // even 0x200 passes.
    struct Case {
        DWORD offset, count;
        bool fits;
    } cases[] = {{0x10, 0x20, true}, {0xF0, 0x10, true}, {0xF0, 0x11, false}, {0x100, 4, false}, {0x180, 4, false}, {0x200, 0, true}};
    for (const Case& c : cases) {
        // Filled with 0xAA so that cleared bytes stand out from untouched ones.
        std::vector<BYTE> buffer(0x100, 0xAA);
        Image image(buffer, 0x100);
        DWORD needed = 0;
        try {
            image.clear(c.offset, c.count);
        } catch (const ImageOverflow& overflow) {
            needed = overflow.neededSize;
        }
        std::vector<BYTE> byByte(0x100, 0xAA);
        Image reference(byByte, 0x100);
        DWORD expected = 0;
        try {
            for (DWORD i = 0; i < c.count; ++i) reference.put8(c.offset + i, 0);
        } catch (const ImageOverflow& overflow) {
            expected = overflow.neededSize;
        }
        EXPECT_EQ(needed, expected) << c.offset << "+" << c.count;
        EXPECT_EQ(expected == 0, c.fits) << c.offset << "+" << c.count;
        // Contents are compared only for runs that fit. What a failing run has already cleared is
        // left open.
        if (c.fits) EXPECT_EQ(buffer, byByte) << c.offset << "+" << c.count;
    }
}

// The trailer of data ending at `end`: padding, sums and the end pointer.
std::vector<BYTE> imageEndingAt(DWORD end, DWORD& size) {
    // Data starts at 37, behind the head, and follows i * 7 so that a test can recompute any byte.
    // The size parameter goes in as the end of data and comes out as the size of the whole image.
    std::vector<BYTE> buffer(0x20000, 0);
    for (DWORD i = 37; i < end; ++i) buffer[i] = static_cast<BYTE>(i * 7);
    Image image(buffer, 0x18000);
    size = end;
    WriteChecksumTrailer(image, size);
    return buffer;
}

// Each block costs 257 bytes, 256 of data and one sum. An end of 0x301 is rounded up to 0x400,
// four blocks, so the image takes 1028 bytes.
TEST(ChecksumTrailer, PadsAndSumsEveryBlock) {
    struct Case {
        DWORD end;
        DWORD blocks;
    } cases[] = {{0x200, 2}, {0x1FF, 2}, {0x180, 2}, {0x301, 4}};
    for (const Case& c : cases) {
        DWORD size = 0;
        const auto buffer = imageEndingAt(c.end, size);
        ASSERT_EQ(size, c.blocks * 257) << c.end;
        const DWORD trailer = c.blocks * 256;
        EXPECT_EQ(ImageSizeFromHead(buffer.data()), size);
        // Padding is 0xFF except for its last byte, which is 0. With end 0x1FF the single padding
        // byte is that 0; with end 0x200 there is none, and the last data byte stays.
        EXPECT_EQ(buffer[trailer - 1], c.end % 256 ? 0 : static_cast<BYTE>((trailer - 1) * 7));
        for (DWORD i = c.end; i + 1 < trailer; ++i) EXPECT_EQ(buffer[i], 0xFF) << c.end;
        for (DWORD block = 0; block < c.blocks; ++block) {
            unsigned sum = 0;
            // Block 0 is summed with its end pointer, as a reader of the frame sums it.
            for (DWORD i = 0; i < 256; ++i) sum += buffer[block * 256 + i];
            EXPECT_EQ(buffer[trailer + block], static_cast<BYTE>(sum));
        }
    }
}

// 0x7F80 lies in the last block of page 1, so the padded data ends at 0x8000 with 128 blocks. The
// end pointer must then read page 2, offset 0, not page 1, offset 0x8000.
TEST(ChecksumTrailer, MovesToTheNextPageWithTheGapSummed) {
    DWORD size = 0;
    const auto buffer = imageEndingAt(0x7F80, size);  // 128 sums would cross the page
    EXPECT_EQ(size, 0x8000u + 0x80u);
    EXPECT_EQ(buffer[34], 2);
    EXPECT_EQ(buffer[35], 0);
    EXPECT_EQ(buffer[36], 0);
    unsigned sum = 0;
    for (DWORD i = 0x7F00; i < 0x8000; ++i) sum += buffer[i];
    EXPECT_EQ(buffer[0x8000 + 127], static_cast<BYTE>(sum));
}

// A small valid frame: head, a directory at 37 with one pointer, data, trailer.
std::vector<BYTE> validFrame() {
    // Two blocks of data make a frame of 514 bytes, with the sums at 0x200 and 0x201. The trailer
    // is written last, since it covers the pointers set before it.
    std::vector<BYTE> buffer(0x1000, 0);
    Image image(buffer, 0x1000);
    image.putFarPtr(kHeadDirectory, 40);
    image.putFarPtr(40 + 6, 300);
    DWORD size = 0x200;
    WriteChecksumTrailer(image, size);
    buffer.resize(size);
    return buffer;
}

TEST(FrameReader, AcceptsAValidFrame) {
    const auto bytes = validFrame();
    ImageFrame frame;
    ASSERT_EQ(ReadImageFrame(bytes, frame), FrameStatus::Good);
    // The end of data leaves out the two sums.
    EXPECT_EQ(frame.endOfData, 0x200u);
    EXPECT_EQ(frame.directory, 40u);
}

// The undamaged end pointer is 01 00 02, that is 0x200. Setting byte 35 to 0x10 makes it 0x210,
// and page 9 puts it at 0x40200, far past the image. Flipping one bit always changes a byte sum,
// so each such case must be noticed.
TEST(FrameReader, RefusesDamagedFrames) {
    struct Mutation {
        const char* what;
        void (*apply)(std::vector<BYTE>&);
        FrameStatus expected;
    } mutations[] = {
        {"cut below the head", [](std::vector<BYTE>& b) { b.resize(20); }, FrameStatus::TooShort},
        {"one byte short of the head", [](std::vector<BYTE>& b) { b.resize(36); }, FrameStatus::TooShort},
        {"no end pointer", [](std::vector<BYTE>& b) { b[34] = b[35] = b[36] = 0; }, FrameStatus::NoEndPointer},
        {"end pointer in page 0", [](std::vector<BYTE>& b) { b[34] = 0; }, FrameStatus::NoEndPointer},
        {"end off a block, trailer past the image", [](std::vector<BYTE>& b) { b[35] = 0x10; }, FrameStatus::BadEndPointer},
        {"end past the image", [](std::vector<BYTE>& b) { b[34] = 9; }, FrameStatus::BadEndPointer},
        {"end offset out of page", [](std::vector<BYTE>& b) { b[36] = 0x80; }, FrameStatus::BadEndPointer},
        {"truncated trailer", [](std::vector<BYTE>& b) { b.pop_back(); }, FrameStatus::BadEndPointer},
        {"flipped data byte", [](std::vector<BYTE>& b) { b[100] ^= 1; }, FrameStatus::BadChecksum},
        {"flipped block 0 sum", [](std::vector<BYTE>& b) { b[0x200] ^= 1; }, FrameStatus::BadChecksum},
        {"flipped block 1 sum", [](std::vector<BYTE>& b) { b[0x201] ^= 1; }, FrameStatus::BadChecksum},
    };
    for (const Mutation& m : mutations) {
        // Each mutation gets a new frame, so damage does not add up.
        auto bytes = validFrame();
        m.apply(bytes);
        ImageFrame frame;
        EXPECT_EQ(ReadImageFrame(bytes, frame), m.expected) << m.what;
    }
}

// Images written before the end pointer was final summed block 0 without it;
// both forms load, and only block 0 has two.
TEST(FrameReader, AcceptsBlockZeroSummedWithOrWithoutTheEndPointer) {
    const auto written = validFrame();
    auto older = written;
    // Takes the end pointer's bytes, 1 + 0 + 2 = 3, out of the sum. The same change to block 1
    // below must be refused.
    older[0x200] = static_cast<BYTE>(older[0x200] - older[34] - older[35] - older[36]);
    auto olderBlockOne = written;
    olderBlockOne[0x201] = static_cast<BYTE>(olderBlockOne[0x201] - written[34] - written[35] - written[36]);
    ImageFrame frame;
    EXPECT_EQ(ReadImageFrame(written, frame), FrameStatus::Good);
    EXPECT_EQ(ReadImageFrame(older, frame), FrameStatus::Good);
    EXPECT_EQ(ReadImageFrame(olderBlockOne, frame), FrameStatus::BadChecksum);
}

// An image without a directory, or whose directory leaves the image, still
// decodes (its elements read as absent): the frame names no directory then.
TEST(FrameReader, NamesTheDirectoryOnlyWhenItLiesInTheImage) {
    // A bad directory pointer does not change the status: every row is Good, and directory 0
    // stands for none. Offset 0x1F0 lies before the end at 0x200, but a directory starting there
    // would run past it.
    struct Case {
        const char* what;
        BYTE pointer[3];
        DWORD directory;
    } cases[] = {
        {"at 40", {1, 40, 0}, 40},
        {"none", {0, 0, 0}, 0},
        {"page 0", {0, 40, 0}, 0},
        {"running past the image", {1, 0xF0, 0x01}, 0},
        {"past the image", {2, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> buffer(0x1000, 0);
        // The raw bytes are copied in because some rows hold pointers that no valid offset would
        // produce, such as page 0 with an offset.
        std::copy(c.pointer, c.pointer + 3, buffer.begin() + kHeadDirectory);
        Image image(buffer, 0x1000);
        DWORD size = 0x200;
        WriteChecksumTrailer(image, size);
        buffer.resize(size);
        ImageFrame frame;
        EXPECT_EQ(ReadImageFrame(buffer, frame), FrameStatus::Good) << c.what;
        EXPECT_EQ(frame.directory, c.directory) << c.what;
    }
}

}  // namespace
}  // namespace saveget
