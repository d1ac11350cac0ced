/*
 * Copies strings, buffers and DIBs into new heap or global blocks, and moves them through an
 * archive as a DWORD length followed by that many bytes. Address or handle 0 stands for "nothing"
 * and travels as length 0. Loading overwrites the caller's slot without freeing what it held, so
 * releasing an earlier block stays with the caller. LockedBlock gives the DIB functions a bounded
 * view, which ReadDibLayout then measures.
 */
#include "model/chunks/ChunkUtils.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "afx/Exceptions.h"
#include "model/pages/DibLayout.h"
#include "win32/memory.h"

namespace model {
namespace {

BYTE* HeapBytes(VADDR address) {
    auto bytes = win32::resolve(address);
    return bytes.empty() ? nullptr : bytes.data();
}

// A new zero-filled heap block with `bytes` copied from `source` (at most
// `copy` of them).
VADDR HeapCopy(const void* source, std::size_t copy, std::size_t bytes) {
    // At least one byte is requested, so a zero size still gives a real address and 0 means only
    // failure.
    const VADDR block = win32::heapCalloc(std::max<std::size_t>(bytes, 1));
    if (block == 0) return 0;
    if (copy > 0) std::memcpy(HeapBytes(block), source, std::min(copy, bytes));
    return block;
}

// The DIB's span (whole block), locked while the guard lives.
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL block) : block_(block) {
        if (block_) data_ = static_cast<BYTE*>(GlobalLock(block_));
    }
    ~LockedBlock() {
        if (data_) GlobalUnlock(block_);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    // The span is empty when the lock failed, and its size comes from GlobalSize, which may exceed
    // the DIB itself.
    std::span<BYTE> Bytes() const { return data_ ? std::span<BYTE>(data_, GlobalSize(block_)) : std::span<BYTE>(); }

private:
    HGLOBAL block_;
    BYTE* data_ = nullptr;
};

// Reads `count` bytes that a length prefix announced. The bytes are taken in
// steps, so a damaged prefix ends at the archive's end instead of asking for
// gigabytes first.
std::vector<BYTE> ReadAnnounced(CArchive& ar, DWORD count) {
    constexpr DWORD kStep = 65536;
    std::vector<BYTE> bytes;
    while (bytes.size() < count) {
        // An announced 150000 is read as 65536, 65536 and 18928 bytes.
        const DWORD step = std::min<DWORD>(kStep, count - static_cast<DWORD>(bytes.size()));
        const std::size_t at = bytes.size();
        bytes.resize(at + step);
        if (ar.Read(bytes.data() + at, step) != step) AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    return bytes;
}

}  // namespace

VADDR DupSizedString(LPCSTR text, int size) {
    if (!text) return 0;
    const std::size_t length = std::strlen(text);
    // Empty text gives 0 here, not a block that holds a lone terminator.
    if (size == kWholeText) return length == 0 ? 0 : HeapCopy(text, length + 1, length + 1);
    if (size < 0) return 0;
    // The size is that of the whole block: "ABCDE" with 3 gives A, B, C and no terminator, with 8
    // it gives the five characters and three zeros.
    return HeapCopy(text, std::min<std::size_t>(length, static_cast<std::size_t>(size)), static_cast<std::size_t>(size));
}

VADDR DupSizedMbString(LPCSTR text, int count) {
    if (!text) return 0;
    if (count == kWholeText) return DupSizedString(text, kWholeText);
    if (count < 0) return 0;
    const std::size_t length = std::strlen(text);
    // Here the count leaves out the terminator: "ABCDE" with 3 gives a four-byte block, "ABC" and
    // a zero.
    return HeapCopy(text, std::min<std::size_t>(length, static_cast<std::size_t>(count)),
                    static_cast<std::size_t>(count) + 1);
}

VADDR DupBuffer(const void* source, std::size_t size) {
    if (!source) return 0;
    return HeapCopy(source, size, size);
}

DWORD DibBlockSize(HGLOBAL dib) {
    LockedBlock locked(dib);
    const auto layout = ReadDibLayout(locked.Bytes());
    if (!layout) return 0;
    // A header may describe more than the block holds; the clamp keeps the write in
    // SerializeDibArray inside the block.
    return static_cast<DWORD>(std::min<std::size_t>(layout->TotalSize(), locked.Bytes().size()));
}

HGLOBAL CopyDibHandle(HGLOBAL dib) {
    if (!dib) return 0;
    LockedBlock locked(dib);
    const auto layout = ReadDibLayout(locked.Bytes());
    // The size test must come before first(), which requires that many bytes in the span. Slack
    // behind the DIB is not copied.
    if (!layout || layout->rowSize == 0 || layout->TotalSize() > locked.Bytes().size()) return 0;
    return win32::globalCopy(locked.Bytes().first(layout->TotalSize()));
}

void SerializeCharString(VADDR& text, CArchive& ar) {
    if (ar.IsStoring()) {
        const BYTE* bytes = HeapBytes(text);
        const auto room = win32::resolve(text).size();
        // The search stops at the block's end, so text without a terminator is stored up to there.
        const DWORD length = bytes ? static_cast<DWORD>(strnlen(reinterpret_cast<const char*>(bytes), room)) : 0;
        ar << length;
        if (length) ar.Write(bytes, length);
        return;
    }
    DWORD length = 0;
    ar >> length;
    // Cleared before the bytes are read, so an archive exception leaves 0 in the slot and not the
    // old address.
    text = 0;
    if (length == 0) return;
    const std::vector<BYTE> bytes = ReadAnnounced(ar, length);
    // The archive holds no terminator; the extra zeroed byte supplies it.
    text = HeapCopy(bytes.data(), length, std::size_t{length} + 1);
}

void SerializeCharStringArray(VADDR* texts, int count, CArchive& ar) {
    // The count is not archived, so loading must pass the same count as storing did.
    for (int i = 0; texts && i < count; ++i) SerializeCharString(texts[i], ar);
}

void SerializeDibArray(HGLOBAL* dibs, int count, CArchive& ar) {
    for (int i = 0; dibs && i < count; ++i) {
        if (ar.IsStoring()) {
            // A DIB without a readable layout is written as length 0, which keeps the later
            // entries in step.
            const DWORD size = DibBlockSize(dibs[i]);
            ar << size;
            if (size) {
                LockedBlock locked(dibs[i]);
                ar.Write(locked.Bytes().data(), size);
            }
            continue;
        }
        DWORD size = 0;
        ar >> size;
        dibs[i] = 0;
        if (size == 0) continue;
        dibs[i] = win32::globalCopy(ReadAnnounced(ar, size));
    }
}

void CombineRect(Rect& rect, const Rect& other) {
    // A default Rect counts as empty; merging with it would wrongly pull in the origin.
    if (rect == Rect{}) {
        rect = other;
        return;
    }
    // An inverted span narrows instead of widening: 10..50 combined with 40..20 becomes 40..20.
    // Each axis is decided on its own.
    if (other.right >= other.left) {
        rect.left = std::min(rect.left, other.left);
        rect.right = std::max(rect.right, other.right);
    } else {
        rect.left = std::max(rect.left, other.left);
        rect.right = std::min(rect.right, other.right);
    }
    if (other.bottom >= other.top) {
        rect.top = std::min(rect.top, other.top);
        rect.bottom = std::max(rect.bottom, other.bottom);
    } else {
        rect.top = std::max(rect.top, other.top);
        rect.bottom = std::min(rect.bottom, other.bottom);
    }
}

}  // namespace model
