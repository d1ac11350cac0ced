// A font file opened for explicit, bounded transfers: every position is
// checked against the file's size, and a write only rewrites bytes that exist.
#pragma once

#include <string>

#include "win32/types.h"

namespace glyphs {

class FontFileAccess {
public:
    FontFileAccess() = default;
    ~FontFileAccess();
    FontFileAccess(const FontFileAccess&) = delete;
    FontFileAccess& operator=(const FontFileAccess&) = delete;

    bool open(const std::string& path, bool forWriting);
    DWORD size() const { return size_; }

    // Each answers 0 or the font file status of its failure.
    int readAt(std::uint64_t position, void* buffer, DWORD count);
    int writeAt(std::uint64_t position, const void* buffer, DWORD count);

private:
    int seek(std::uint64_t position);

    HANDLE handle_ = nullptr;
    DWORD size_ = 0;
};

}  // namespace glyphs
