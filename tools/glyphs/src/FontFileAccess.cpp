#include "FontFileAccess.h"

#include "glyphs/PanelFontFile.h"
#include "win32/file.h"
#include "win32/handle.h"

namespace glyphs {

FontFileAccess::~FontFileAccess() {
    if (handle_ != nullptr) CloseHandle(handle_);
}

bool FontFileAccess::open(const std::string& path, bool forWriting) {
    const DWORD access = forWriting ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ;
    HANDLE file = CreateFile(path.c_str(), access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    if (file == INVALID_HANDLE_VALUE || file == nullptr) return false;
    handle_ = file;
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    // Font files are small; one past 4 GiB is not one.
    if (low == INVALID_FILE_SIZE || high != 0) return false;
    size_ = low;
    return true;
}

int FontFileAccess::seek(std::uint64_t position) {
    if (position > size_) return kFontReadFailure;
    const DWORD reached = SetFilePointer(handle_, static_cast<LONG>(position), nullptr, FILE_BEGIN);
    if (reached == INVALID_SET_FILE_POINTER || reached != position) return kFontReadFailure;
    return kFontOk;
}

int FontFileAccess::readAt(std::uint64_t position, void* buffer, DWORD count) {
    if (const int status = seek(position); status != kFontOk) return status;
    DWORD done = 0;
    if (!ReadFile(handle_, buffer, count, &done, nullptr) || done != count) return kFontReadFailure;
    return kFontOk;
}

int FontFileAccess::writeAt(std::uint64_t position, const void* buffer, DWORD count) {
    if (const int status = seek(position); status != kFontOk) return status;
    // A save rewrites existing bytes only; it never grows the file.
    if (position + count > size_) return kFontWriteFailure;
    DWORD done = 0;
    if (!WriteFile(handle_, buffer, count, &done, nullptr) || done != count) return kFontWriteFailure;
    return kFontOk;
}

}  // namespace glyphs
