// A font file opened for explicit, bounded transfers: every position is
// checked against the file's size, and a write only rewrites bytes that exist.
// Opened for writing, the transfers go to a copy of the file in memory, which
// commit puts in place whole: a save that fails part way leaves the file as
// it was.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

namespace glyphs {

class FontFileAccess {
public:
    FontFileAccess() = default;
    ~FontFileAccess();
    FontFileAccess(const FontFileAccess&) = delete;
    FontFileAccess& operator=(const FontFileAccess&) = delete;

    // A writing access edits a copy that commit puts in place; mustBeWritable
    // refuses a file that could not be written where it lies (a save in place).
    bool open(const std::string& path, bool forWriting, bool mustBeWritable = true);
    DWORD size() const { return size_; }

    // Each answers 0 or the font file status of its failure.
    int readAt(std::uint64_t position, void* buffer, DWORD count);
    int writeAt(std::uint64_t position, const void* buffer, DWORD count);
    // Replaces the target with the written copy; 0 or kFontWriteFailure.
    int commit(const std::string& target);

private:
    int seek(std::uint64_t position);

    HANDLE handle_ = nullptr;
    DWORD size_ = 0;
    bool writing_ = false;
    std::vector<BYTE> copy_;
};

}  // namespace glyphs
