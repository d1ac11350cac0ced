#include "FrameReader.h"

#include "Image.h"
#include "ImageOffsets.h"

namespace saveget {
namespace {

// A far pointer is valid when it is null or names a byte inside the data.
bool farPtrInside(const BYTE* at, DWORD endOfData) {
    const DWORD page = at[0];
    const DWORD offset = at[1] | (DWORD{at[2]} << 8);
    if (page == 0 && offset == 0) return true;
    if (page == 0 || offset >= kImagePageSize) return false;
    return (page - 1) * kImagePageSize + offset < endOfData;
}

bool checksumsMatch(std::span<const BYTE> bytes, DWORD endOfData, DWORD blocks) {
    for (DWORD block = 0; block < blocks; ++block) {
        unsigned sum = 0;
        for (DWORD i = 0; i < kChecksumBlock; ++i) sum += bytes[block * kChecksumBlock + i];
        // The end pointer is written after the sums: block 0 was summed without it.
        if (block == 0) sum -= bytes[kHeadEndOfData] + bytes[kHeadEndOfData + 1] + bytes[kHeadEndOfData + 2];
        if (static_cast<BYTE>(sum) != bytes[endOfData + block]) return false;
    }
    return true;
}

FrameStatus readEnd(std::span<const BYTE> bytes, ImageFrame& frame) {
    const BYTE* end = bytes.data() + kHeadEndOfData;
    const DWORD page = end[0];
    const DWORD offset = end[1] | (DWORD{end[2]} << 8);
    if (page == 0 && offset == 0) return FrameStatus::NoEndPointer;
    if (page == 0 || offset >= kImagePageSize) return FrameStatus::BadEndPointer;
    const DWORD endOfData = (page - 1) * kImagePageSize + offset;
    if (endOfData < kHeadSize || endOfData % kChecksumBlock != 0) return FrameStatus::BadEndPointer;
    const DWORD blocks = endOfData / kChecksumBlock;
    if (std::size_t{endOfData} + blocks > bytes.size()) return FrameStatus::BadEndPointer;
    frame.endOfData = endOfData;
    frame.blockCount = blocks;
    return FrameStatus::Good;
}

FrameStatus readHead(std::span<const BYTE> bytes, ImageFrame& frame) {
    const BYTE* head = bytes.data();
    for (DWORD near : {kHeadProjectInfo, kHeadPanelSetup, kHeadPasswords, kHeadMessages}) {
        const DWORD offset = head[near] | (DWORD{head[near + 1]} << 8);
        if (offset >= frame.endOfData || offset >= kImagePageSize) return FrameStatus::BadHeadOffset;
    }
    if ((head[kHeadPageTable] | (DWORD{head[kHeadPageTable + 1]} << 8)) >= kImagePageSize)
        return FrameStatus::BadHeadOffset;
    for (DWORD far : {kHeadReadMessages, kHeadCharacterSet, kHeadByteStrings, kHeadTextList})
        if (!farPtrInside(head + far, frame.endOfData)) return FrameStatus::BadHeadOffset;
    return FrameStatus::Good;
}

FrameStatus readDirectory(std::span<const BYTE> bytes, ImageFrame& frame) {
    const BYTE* slot = bytes.data() + kHeadDirectory;
    if (ReadImageFarPtr(slot) == 0 && slot[0] == 0) return FrameStatus::BadDirectory;
    if (!farPtrInside(slot, frame.endOfData)) return FrameStatus::BadDirectory;
    const DWORD directory = ReadImageFarPtr(slot);
    if (std::size_t{directory} + kDirectorySize > frame.endOfData) return FrameStatus::BadDirectory;
    for (DWORD at = 0; at + kFarPtrSize <= kDirectorySize - 2; at += kFarPtrSize)
        if (!farPtrInside(bytes.data() + directory + at, frame.endOfData)) return FrameStatus::BadDirectory;
    frame.directory = directory;
    return FrameStatus::Good;
}

}  // namespace

FrameStatus ReadImageFrame(std::span<const BYTE> bytes, ImageFrame& frame) {
    frame = {};
    if (bytes.size() < kHeadSize) return FrameStatus::TooShort;
    if (FrameStatus status = readEnd(bytes, frame); status != FrameStatus::Good) return status;
    if (!checksumsMatch(bytes, frame.endOfData, frame.blockCount)) return FrameStatus::BadChecksum;
    if (FrameStatus status = readHead(bytes, frame); status != FrameStatus::Good) return status;
    return readDirectory(bytes, frame);
}

}  // namespace saveget
