#include "Image.h"

#include <algorithm>

#include "ImageOffsets.h"

namespace saveget {

ImageSizing SizingForMemoryCode(BYTE memoryCode) {
    if (memoryCode == 0) return {0x80000, 0x80000};
    const DWORD limit = DWORD{memoryCode} * kImagePageSize;
    return {limit, limit + 0x10000};
}

ImageSizing SizingForExtendedCode(BYTE extendedCode) {
    DWORD limit = 0x300000;
    switch (extendedCode) {
        case 1: limit = 0x100000; break;
        case 3: limit = 0x700000; break;
        case 4: limit = 0xF00000; break;
        case 5: limit = 0x1F00000; break;
        case 6: limit = 0x3F00000; break;
        case 7: limit = 0x7F00000; break;
        case 8: case 9: case 10: case 11: limit = 0xFF00000; break;
        default: break;
    }
    return {limit, limit + 0x10000};
}

void Image::overflow(DWORD end) { throw ImageOverflow{end + end / 10}; }

WORD Image::get16(DWORD offset) const {
    const BYTE* p = at(offset, 2);
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

void Image::clear(DWORD offset, DWORD count) {
    if (count == 0) return;
    if (std::size_t{offset} + count > bytes_.size()) overflow(static_cast<DWORD>(std::max<std::size_t>(offset, bytes_.size()) + 1));
    std::memset(bytes_.data() + offset, 0, count);
}

void Image::putBytes(DWORD offset, const void* data, DWORD count) {
    if (count) std::memcpy(at(offset, count), data, count);
}

void Image::putFarPtr(DWORD position, DWORD linear) { WriteImageFarPtr(at(position, 3), 0, linear); }

void Image::putPageOffset(DWORD position, DWORD linear) { WriteImagePageOffset(at(position, 2), 0, linear); }

DWORD Image::readFarPtr(DWORD position) const { return ReadImageFarPtr(at(position, 3)); }

WORD Image::KeepInPage(DWORD& start, DWORD& end) {
    // The exclusive end decides: an element that fills its page to the last
    // byte moves as well.
    if (start / kImagePageSize == end / kImagePageSize) return 0;
    if (end > limit_) overflow(end);
    const DWORD newStart = ImageNextPageStart(start);
    const DWORD shift = newStart - start;
    BYTE* base = at(start, end - start + 1 + shift);
    std::memmove(base + shift, base, end - start + 1);
    std::memset(base, 0xFF, shift);
    end += shift;
    start = newStart;
    return static_cast<WORD>(shift);
}

void Image::CheckImageLimit(DWORD offset) const {
    if (offset > limit_) overflow(offset);
}

namespace {

BYTE blockSum(const Image& image, DWORD block) {
    const BYTE* bytes = image.at(block * kChecksumBlock, kChecksumBlock);
    unsigned sum = 0;
    for (DWORD i = 0; i < kChecksumBlock; ++i) sum += bytes[i];
    return static_cast<BYTE>(sum);
}

}  // namespace

void WriteChecksumTrailer(Image& image, DWORD& cursor) {
    const DWORD end = cursor;
    DWORD blocks = (end + kChecksumBlock - 1) / kChecksumBlock;
    // The last byte of the last block keeps the 0 of the zero-filled buffer.
    if (end % kChecksumBlock != 0)
        for (DWORD i = end; i + 1 < blocks * kChecksumBlock; ++i) image.put8(i, 0xFF);
    DWORD start = blocks * kChecksumBlock;
    DWORD trailerEnd = start + blocks;
    if (image.KeepInPage(start, trailerEnd) != 0) blocks = start / kChecksumBlock;
    // The end pointer lies in block 0: it is final before any block is summed.
    image.putFarPtr(kHeadEndOfData, start);
    for (DWORD i = 0; i < blocks; ++i) image.put8(start + i, blockSum(image, i));
    cursor = start + blocks;
}

DWORD ImageSizeFromHead(const BYTE* head) {
    const DWORD page = head[kHeadEndOfData];
    const DWORD offset = head[kHeadEndOfData + 1] | (DWORD{head[kHeadEndOfData + 2]} << 8);
    if (page == 0 && offset == 0) return 0;
    const DWORD linear = (page - 1) * kImagePageSize + offset;  // 32-bit arithmetic, as the panel does
    return linear + linear / kChecksumBlock;
}

}  // namespace saveget
