#include "FrameReader.h"

#include "Image.h"
#include "ImageOffsets.h"

namespace saveget {
namespace {

unsigned blockSum(std::span<const BYTE> bytes, DWORD block) {
    unsigned sum = 0;
    for (DWORD i = 0; i < kChecksumBlock; ++i) sum += bytes[block * kChecksumBlock + i];
    return sum;
}

bool checksumsMatch(std::span<const BYTE> bytes, DWORD endOfData, DWORD blocks) {
    for (DWORD block = 0; block < blocks; ++block) {
        const unsigned sum = blockSum(bytes, block);
        const BYTE stored = bytes[endOfData + block];
        if (static_cast<BYTE>(sum) == stored) continue;
        // Images written before the end pointer was final summed block 0 without it.
        const unsigned endPointer = bytes[kHeadEndOfData] + bytes[kHeadEndOfData + 1] + bytes[kHeadEndOfData + 2];
        if (block == 0 && static_cast<BYTE>(sum - endPointer) == stored) continue;
        return false;
    }
    return true;
}

FrameStatus readEnd(std::span<const BYTE> bytes, ImageFrame& frame) {
    const BYTE* end = bytes.data() + kHeadEndOfData;
    const DWORD page = end[0];
    const DWORD offset = end[1] | (DWORD{end[2]} << 8);
    // Page 0 names no byte of the image, whatever the offset says.
    if (page == 0) return FrameStatus::NoEndPointer;
    if (offset >= kImagePageSize) return FrameStatus::BadEndPointer;
    const DWORD endOfData = (page - 1) * kImagePageSize + offset;
    // Only whole blocks in front of the end have a sum, all of them tested.
    const DWORD blocks = endOfData / kChecksumBlock;
    if (std::size_t{endOfData} + blocks > bytes.size()) return FrameStatus::BadEndPointer;
    frame.endOfData = endOfData;
    frame.blockCount = blocks;
    return FrameStatus::Good;
}

DWORD directoryOf(std::span<const BYTE> bytes) {
    const BYTE* slot = bytes.data() + kHeadDirectory;
    if (slot[0] == 0) return 0;
    const DWORD directory = ReadImageFarPtr(slot);
    return std::size_t{directory} + kDirectorySize <= bytes.size() ? directory : 0;
}

}  // namespace

FrameStatus ReadImageFrame(std::span<const BYTE> bytes, ImageFrame& frame) {
    frame = {};
    if (bytes.size() < kHeadSize) return FrameStatus::TooShort;
    frame.directory = directoryOf(bytes);
    if (FrameStatus status = readEnd(bytes, frame); status != FrameStatus::Good) return status;
    if (!checksumsMatch(bytes, frame.endOfData, frame.blockCount)) return FrameStatus::BadChecksum;
    return FrameStatus::Good;
}

}  // namespace saveget
