// A bounds-checked view of a packed project image. The image comes from a
// project file, so every pointer and handle it holds is resolved through the
// platform's address table, and every read past the block it names answers
// the empty value instead of reading on.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "ProjectRecordOffsets.h"
#include "sPROJECT.h"
#include "win32/memory.h"
#include "win32/types.h"

namespace rpproject {

// The bytes of one block from a stored pointer or handle on; empty when the
// value names no live block.
class BlockView {
public:
    BlockView() = default;
    explicit BlockView(std::span<const BYTE> bytes) : bytes_(bytes) {}
    static BlockView at(VADDR address) { return BlockView(win32::resolve(address)); }

    bool empty() const { return bytes_.empty(); }
    std::size_t size() const { return bytes_.size(); }
    bool holds(std::size_t offset, std::size_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }

    template <typename T>
    T read(std::size_t offset) const {
        T value{};
        if (holds(offset, sizeof(T))) std::memcpy(&value, bytes_.data() + offset, sizeof(T));
        return value;
    }
    BYTE byte(std::size_t offset) const { return read<BYTE>(offset); }
    WORD word(std::size_t offset) const { return read<WORD>(offset); }
    DWORD dword(std::size_t offset) const { return read<DWORD>(offset); }

    // The block that the 32-bit value at offset points to.
    BlockView follow(std::size_t offset) const { return at(dword(offset)); }

    // Record `index` of `recordSize` bytes from offset; empty when it does not fit.
    BlockView record(std::size_t index, std::size_t recordSize, std::size_t offset = 0) const {
        if (recordSize == 0 || index > (bytes_.size() / recordSize)) return {};
        const std::size_t start = offset + index * recordSize;
        if (!holds(start, recordSize)) return {};
        return BlockView(bytes_.subspan(start, recordSize));
    }

    // A NUL-terminated text from offset, cut at `limit` bytes and at the block's end.
    std::string text(std::size_t offset, std::size_t limit) const {
        if (offset >= bytes_.size()) return {};
        const std::size_t room = std::min(limit, bytes_.size() - offset);
        const char* start = reinterpret_cast<const char*>(bytes_.data() + offset);
        return std::string(start, strnlen(start, room));
    }

    const BYTE* data() const { return bytes_.data(); }
    std::span<const BYTE> bytes() const { return bytes_; }

private:
    std::span<const BYTE> bytes_;
};

// The project root and what hangs from it. A null root reads as empty.
class ImageView {
public:
    ImageView() = default;
    explicit ImageView(const sPROJECT* project)
        : root_(project ? std::span<const BYTE>(reinterpret_cast<const BYTE*>(project), sizeof(sPROJECT))
                        : std::span<const BYTE>()) {}

    bool attached() const { return !root_.empty(); }
    const BlockView& root() const { return root_; }
    BYTE byte(std::size_t offset) const { return root_.byte(offset); }
    WORD word(std::size_t offset) const { return root_.word(offset); }
    DWORD dword(std::size_t offset) const { return root_.dword(offset); }
    BlockView follow(std::size_t offset) const { return root_.follow(offset); }

    // The panel setup folder; empty when the project has none or it is too short.
    BlockView panelFolder() const {
        BlockView folder = follow(projectrecord::kPanelInfo);
        return folder.holds(0, projectrecord::kPanelFolderSize) ? folder : BlockView();
    }
    bool hasPanelFolder() const { return dword(projectrecord::kPanelInfo) != 0; }

    // Entry `index` of a table whose count and pointer the root holds; the
    // count is checked against the block as well.
    BlockView tableEntry(std::size_t countOffset, bool wordCount, std::size_t pointerOffset,
                         std::size_t index, std::size_t entrySize) const {
        const std::size_t count = wordCount ? word(countOffset) : byte(countOffset);
        if (index >= count) return {};
        return follow(pointerOffset).record(index, entrySize);
    }

private:
    BlockView root_;
};

}  // namespace rpproject
