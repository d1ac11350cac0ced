// Bounds-checked reading of an uploaded image. Uploaded images are hostile:
// every read names its bytes, and bytes outside the image read as absent.
#pragma once

#include <cstring>
#include <span>
#include <string>

#include "ImageOffsets.h"
#include "win32/types.h"

namespace saveget {

// Ends a decoding pass: the image holds an element whose bytes cannot be told
// from their neighbours', so whatever the pass would rebuild from it would
// be someone else's bytes.
struct UnplaceableElement {};

class ImageView {
public:
    explicit ImageView(std::span<const BYTE> bytes) : bytes_(bytes) {}

    DWORD size() const { return static_cast<DWORD>(bytes_.size()); }
    bool has(DWORD offset, DWORD count) const { return std::size_t{offset} + count <= bytes_.size(); }
    // `count` bytes at `offset`, or null when they leave the image.
    const BYTE* at(DWORD offset, DWORD count) const { return has(offset, count) ? bytes_.data() + offset : nullptr; }
    BYTE u8(DWORD offset) const { return has(offset, 1) ? bytes_[offset] : 0; }
    WORD u16(DWORD offset) const {
        WORD value = 0;
        if (has(offset, 2)) std::memcpy(&value, bytes_.data() + offset, 2);
        return value;
    }
    DWORD u32(DWORD offset) const {
        DWORD value = 0;
        if (has(offset, 4)) std::memcpy(&value, bytes_.data() + offset, 4);
        return value;
    }
    // The element the far pointer at `position` names: false when its page
    // byte is 0, the pointer lies outside, or its target does.
    bool farPtr(DWORD position, DWORD& linear) const {
        const BYTE* p = at(position, kFarPtrSize);
        if (!p || p[0] == 0) return false;
        linear = (DWORD{p[0]} - 1) * kImagePageSize + (p[1] | (DWORD{p[2]} << 8));
        return linear < bytes_.size();
    }
    // A length-prefixed text at `offset`; false when it runs past the image.
    bool text(DWORD offset, std::string& out) const {
        const BYTE* length = at(offset, 1);
        if (!length) return false;
        const BYTE* chars = at(offset + 1, *length);
        if (!chars) return false;
        out.assign(reinterpret_cast<const char*>(chars), *length);
        return true;
    }
    std::span<const BYTE> bytes() const { return bytes_; }

private:
    std::span<const BYTE> bytes_;
};

}  // namespace saveget
