/*
 * Moves bytes between a font file and its callers at given positions and reports failures as font
 * status codes. For reading, open keeps the handle and readAt seeks before each transfer; for
 * writing, open loads the whole file and closes the handle, so readAt and writeAt work on copy_
 * until commit. open has to succeed before any transfer.
 */
#include "FontFileAccess.h"

#include <cstring>
#include <string_view>

#include "glyphs/PanelFontFile.h"
#include "win32/file.h"
#include "win32/handle.h"

namespace glyphs {

FontFileAccess::~FontFileAccess() {
    if (handle_ != nullptr) CloseHandle(handle_);
}

bool FontFileAccess::open(const std::string& path, bool forWriting, bool mustBeWritable) {
    // Nothing is written through this handle; asking for write access makes a read-only file fail
    // here, before the copy is edited.
    const DWORD access = forWriting && mustBeWritable ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ;
    HANDLE file = CreateFile(path.c_str(), access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    if (file == INVALID_HANDLE_VALUE || file == nullptr) return false;
    // Stored before the size check so that the destructor closes the handle when that check fails.
    handle_ = file;
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    // Font files are small; one past 4 GiB is not one.
    if (low == INVALID_FILE_SIZE || high != 0) return false;
    size_ = low;
    writing_ = forWriting;
    if (!writing_) return true;
    copy_.resize(size_);
    DWORD done = 0;
    const bool read = size_ == 0 || (ReadFile(handle_, copy_.data(), size_, &done, nullptr) && done == size_);
    // The copy is all a writing access needs; the file must be free for commit to replace it.
    CloseHandle(handle_);
    handle_ = nullptr;
    return read;
}

int FontFileAccess::seek(std::uint64_t position) {
    if (position > size_) return kFontReadFailure;
    const DWORD reached = SetFilePointer(handle_, static_cast<LONG>(position), nullptr, FILE_BEGIN);
    if (reached == INVALID_SET_FILE_POINTER || reached != position) return kFontReadFailure;
    return kFontOk;
}

int FontFileAccess::readAt(std::uint64_t position, void* buffer, DWORD count) {
    if (writing_) {
        // Subtracting avoids a sum that could overflow, and the first test keeps the difference
        // from wrapping: at size 100, 20 bytes from position 90 fail because only 10 remain.
        if (position > size_ || count > size_ - position) return kFontReadFailure;
        std::memcpy(buffer, copy_.data() + position, count);
        return kFontOk;
    }
    if (const int status = seek(position); status != kFontOk) return status;
    DWORD done = 0;
    if (!ReadFile(handle_, buffer, count, &done, nullptr) || done != count) return kFontReadFailure;
    return kFontOk;
}

int FontFileAccess::writeAt(std::uint64_t position, const void* buffer, DWORD count) {
    if (!writing_ || position > size_) return kFontReadFailure;
    // A save rewrites existing bytes only; it never grows the file.
    if (count > size_ - position) return kFontWriteFailure;
    std::memcpy(copy_.data() + position, buffer, count);
    return kFontOk;
}

int FontFileAccess::commit(const std::string& target) {
    if (!writing_) return kFontWriteFailure;
    const std::string_view bytes(reinterpret_cast<const char*>(copy_.data()), copy_.size());
    return win32::replaceFileContents(target, bytes) ? kFontOk : kFontWriteFailure;
}

}  // namespace glyphs
