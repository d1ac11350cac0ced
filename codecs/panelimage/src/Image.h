// The image under construction: the head-relative bytes of the locked image
// buffer, the image limit and the two placement rules every writer applies.
// A write past the buffer or the limit ends the pass with an overflow.
#pragma once

#include <cstring>
#include <span>

#include "win32/types.h"

namespace saveget {

// Ends the pass: the image needs `neededSize` bytes.
struct ImageOverflow {
    DWORD neededSize;
};

// The image limit and the buffer size for a project's memory codes.
struct ImageSizing {
    DWORD limit;
    DWORD bufferSize;
};
ImageSizing SizingForMemoryCode(BYTE memoryCode);
ImageSizing SizingForExtendedCode(BYTE extendedCode);

class Image {
public:
    Image(std::span<BYTE> head, DWORD limit) : bytes_(head), limit_(limit) {}

    DWORD limit() const { return limit_; }
    DWORD capacity() const { return static_cast<DWORD>(bytes_.size()); }
    // `count` writable bytes at `offset`; an overflow when they leave the
    // buffer (a writer that ran past it would corrupt memory). Inline: every
    // byte the encoder writes goes through here.
    BYTE* at(DWORD offset, DWORD count = 1) {
        if (std::size_t{offset} + count > bytes_.size()) overflow(offset + count);
        return bytes_.data() + offset;
    }
    const BYTE* at(DWORD offset, DWORD count = 1) const {
        if (std::size_t{offset} + count > bytes_.size()) overflow(offset + count);
        return bytes_.data() + offset;
    }

    void put8(DWORD offset, BYTE value) { *at(offset) = value; }
    // Zeroes `count` bytes from `offset`. A run past the buffer ends the pass
    // as byte-by-byte writes would, with the size of the first byte that fails.
    void clear(DWORD offset, DWORD count);
    void put16(DWORD offset, WORD value) { std::memcpy(at(offset, 2), &value, 2); }
    void put32(DWORD offset, DWORD value) { std::memcpy(at(offset, 4), &value, 4); }
    BYTE get8(DWORD offset) const { return *at(offset); }
    WORD get16(DWORD offset) const;
    void putBytes(DWORD offset, const void* data, DWORD count);
    void putFarPtr(DWORD position, DWORD linear);
    void clearFarPtr(DWORD position) { putBytes(position, "\0\0\0", 3); }
    void putPageOffset(DWORD position, DWORD linear);
    DWORD readFarPtr(DWORD position) const;

    // Moves the element [start, end) to the next page when it would cross a
    // page boundary, filling the gap with 0xFF; returns the shift.
    WORD KeepInPage(DWORD& start, DWORD& end);
    // Ends the pass when the offset lies beyond the image limit.
    void CheckImageLimit(DWORD offset) const;

private:
    [[noreturn]] static void overflow(DWORD end);
    std::span<BYTE> bytes_;
    DWORD limit_;
};

// Head fields of the image frame.
inline constexpr DWORD kHeadSize = 37;
inline constexpr DWORD kHeadProjectInfo = 0;
inline constexpr DWORD kHeadPanelSetup = 2;
inline constexpr DWORD kHeadPasswords = 4;
inline constexpr DWORD kHeadMessages = 6;
inline constexpr DWORD kHeadPageTable = 8;
inline constexpr DWORD kHeadReadMessages = 10;
inline constexpr DWORD kHeadCharacterSet = 13;
inline constexpr DWORD kHeadByteStrings = 16;
inline constexpr DWORD kHeadTextList = 19;
inline constexpr DWORD kHeadDirectory = 25;
inline constexpr DWORD kHeadEndOfData = 34;
inline constexpr DWORD kDirectorySize = 257;
inline constexpr DWORD kPrefixSize = 36;
inline constexpr DWORD kChecksumBlock = 256;

// Pads the data that ends at `cursor`, writes one 8-bit sum per 256-byte
// block (moving the sums to the next page when they would cross one) and the
// end pointer at head byte 34. The cursor becomes the image size.
void WriteChecksumTrailer(Image& image, DWORD& cursor);

// The whole image size that head bytes 34-36 announce.
DWORD ImageSizeFromHead(const BYTE* head);

}  // namespace saveget
