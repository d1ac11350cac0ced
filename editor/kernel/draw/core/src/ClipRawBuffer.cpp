/*
 * Finds the sections of a raw clip block and hands out pointers into it without copying. A block
 * whose first word is 0 is a page block: header, cells, object headers, field block and closing
 * block follow one another, and each offset is computed from the one before, so a section that
 * does not fit makes the later ones fail too. Other blocks begin directly with a field or closing
 * block. The pointers are valid only as long as the memory behind the span.
 */
#include "drawcore/ClipRawBuffer.h"

#include <cstring>
#include <string>

namespace {

constexpr std::size_t kNone = std::string::npos;
constexpr std::size_t kOffsetA = 2;
constexpr std::size_t kOffsetB = 4;
constexpr std::size_t kOffsetObjectCount = 56;
constexpr std::size_t kOffsetC = 82;
constexpr std::size_t kFieldLengthOffset = 112;

}  // namespace

// An empty or one-byte block does not count as a page block, because its first word cannot be
// read.
CClipRawBuffer::CClipRawBuffer(std::span<const BYTE> block) : block_(block) {
    pageBlock_ = Holds(0, sizeof(WORD)) && WordAt(0) == 0;
}

bool CClipRawBuffer::Holds(std::size_t offset, std::size_t bytes) const {
    // Subtracting from the size, instead of adding offset and bytes, keeps a huge length from
    // wrapping round and passing the test.
    return offset != kNone && offset <= block_.size() && bytes <= block_.size() - offset;
}

// The caller must have checked the offset with Holds. Copying the bytes avoids a misaligned read,
// since cells and variable parts can leave a word at any address.
WORD CClipRawBuffer::WordAt(std::size_t offset) const {
    WORD value = 0;
    std::memcpy(&value, block_.data() + offset, sizeof value);
    return value;
}

DWORD CClipRawBuffer::DwordAt(std::size_t offset) const {
    DWORD value = 0;
    std::memcpy(&value, block_.data() + offset, sizeof value);
    return value;
}

const BYTE* CClipRawBuffer::At(std::size_t offset) const { return offset == kNone ? nullptr : block_.data() + offset; }

std::span<const BYTE> CClipRawBuffer::RestFrom(const BYTE* at) const {
    if (!at || at < block_.data() || at > block_.data() + block_.size()) return {};
    return block_.subspan(static_cast<std::size_t>(at - block_.data()));
}

std::size_t CClipRawBuffer::GetCellAreaSize() const {
    if (!pageBlock_ || !Holds(0, kRawPageHeaderSize)) return 0;
    // The size_t operands keep the product out of int arithmetic. Words of 1 at kOffsetA, 2 at
    // kOffsetB and 3 at kOffsetC give 3 x 2 x 3 = 18 cells.
    return (std::size_t{WordAt(kOffsetB)} + 1) * (std::size_t{WordAt(kOffsetA)} + 1) * WordAt(kOffsetC) * kRawCellSize;
}

std::size_t CClipRawBuffer::ObjectAreaOffset() const {
    if (!pageBlock_ || !Holds(0, kRawPageHeaderSize)) return kNone;
    const std::size_t cells = GetCellAreaSize();
    return Holds(kRawPageHeaderSize, cells) ? kRawPageHeaderSize + cells : kNone;
}

const BYTE* CClipRawBuffer::GetCellArea(std::size_t& size) const {
    if (ObjectAreaOffset() == kNone) return nullptr;
    size = GetCellAreaSize();
    return At(kRawPageHeaderSize);
}

const BYTE* CClipRawBuffer::GetObjectArea() const { return At(ObjectAreaOffset()); }

const BYTE* CClipRawBuffer::GetObjectHeaders(std::size_t& count) const {
    // This offset exists only if all the counted headers fit, so one check covers the whole array.
    // On failure count keeps its old value.
    if (FieldBlockOffset() == kNone) return nullptr;
    count = WordAt(kOffsetObjectCount);
    return At(ObjectAreaOffset());
}

std::size_t CClipRawBuffer::FieldBlockOffset() const {
    const std::size_t objects = ObjectAreaOffset();
    if (objects == kNone) return kNone;
    const std::size_t headers = std::size_t{WordAt(kOffsetObjectCount)} * kRawObjectHeaderSize;
    return Holds(objects, headers) ? objects + headers : kNone;
}

const BYTE* CClipRawBuffer::GetFieldBlock() const { return At(FieldBlockOffset()); }

const BYTE* CClipRawBuffer::GetFieldRecords(std::size_t& count) const {
    const std::size_t kindAt = pageBlock_ ? FieldBlockOffset() : 0;
    if (!Holds(kindAt, 2 * sizeof(WORD)) || WordAt(kindAt) != kRawFieldBlock) return nullptr;
    // The count comes straight from the block; AfterFieldRecordsOffset checks that so many records
    // really fit.
    count = WordAt(kindAt + sizeof(WORD));
    return At(kindAt + 2 * sizeof(WORD));
}

std::size_t CClipRawBuffer::AfterFieldRecordsOffset() const {
    std::size_t count = 0;
    const BYTE* records = GetFieldRecords(count);
    if (!records) return kNone;
    std::size_t at = static_cast<std::size_t>(records - block_.data());
    for (std::size_t i = 0; i < count; ++i) {
        if (!Holds(at, kRawFieldRecordSize)) return kNone;
        // A record with 10 variable bytes puts the next one kRawFieldRecordSize + 10 bytes further
        // on.
        const std::size_t variable = DwordAt(at + kFieldLengthOffset);
        if (!Holds(at + kRawFieldRecordSize, variable)) return kNone;
        at += kRawFieldRecordSize + variable;
    }
    return at;
}

const BYTE* CClipRawBuffer::GetAfterFieldRecords() const { return At(AfterFieldRecordsOffset()); }

const BYTE* CClipRawBuffer::GetClosingBlock(bool& standalone, DWORD* length) const {
    if (!pageBlock_) {
        if (!Holds(0, 2 * sizeof(DWORD)) || WordAt(0) != kRawClosingBlock) return nullptr;
        standalone = true;
        if (length) *length = DwordAt(sizeof(DWORD));
        // Here the result points at the kind word, in a page block just past it. Either way the
        // length lies 4 bytes after the returned pointer.
        return At(0);
    }
    const std::size_t kindAt = AfterFieldRecordsOffset();
    if (!Holds(kindAt, sizeof(WORD))) return nullptr;
    const std::size_t after = kindAt + sizeof(WORD);
    switch (WordAt(kindAt)) {
    case kRawClosingBlock:
        if (!Holds(after, 2 * sizeof(DWORD))) return nullptr;
        standalone = false;
        if (length) *length = DwordAt(after + sizeof(DWORD));
        return At(after);
    case kRawClosingBlockWithoutLength:
        // The length is not written, so the 0 that GetEnd starts with puts the end at the returned
        // pointer itself.
        standalone = false;
        return At(after);
    default: return nullptr;
    }
}

const BYTE* CClipRawBuffer::GetEnd() const {
    bool standalone = false;
    DWORD length = 0;
    const BYTE* closing = GetClosingBlock(standalone, &length);
    if (!closing) return nullptr;
    const std::size_t at = static_cast<std::size_t>(closing - block_.data());
    return Holds(at, length) ? closing + length : nullptr;
}
