/*
 * Computes table-driven CRC-32 values over strings, files and global memory blocks. Init must
 * build the table first; without it the string and file methods report CRC32_ERROR_NO_TABLE and
 * MemoryCrc32 returns 0. The string and file methods start from all ones, let Feed fold in the
 * bytes and complement the value at the end, on failure too. Feed keeps its state in the caller's
 * crc, so the block size does not affect the result.
 */
#include "model/chunks/Crc32Dynamic.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "win32/error.h"
#include "win32/file.h"
#include "win32/handle.h"
#include "win32/memory.h"

void CCrc32Dynamic::Init() {
    table_ = std::make_unique<DWORD[]>(256);
    for (DWORD i = 0; i < 256; ++i) {
        DWORD value = i;
        // Each entry is its index after eight shifts, with the polynomial applied whenever a 1 bit
        // drops out. Index 1 becomes the polynomial itself on the first shift.
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ CRC32_POLYNOMIAL : value >> 1;
        table_[i] = value;
    }
}

void CCrc32Dynamic::Free() { table_.reset(); }

void CCrc32Dynamic::Feed(const BYTE* bytes, std::size_t count, DWORD& crc) const {
    // Reads the table unchecked, so each caller tests table_ first.
    for (std::size_t i = 0; i < count; ++i) crc = (crc >> 8) ^ table_[(crc ^ bytes[i]) & 0xFF];
}

DWORD CCrc32Dynamic::StringCrc32(LPCSTR text, DWORD& crc) const {
    crc = 0xFFFFFFFFu;
    DWORD result = CRC32_ERROR_NO_TABLE;
    if (table_) {
        // Null text counts as empty: the result is success and crc ends as 0.
        if (text) Feed(reinterpret_cast<const BYTE*>(text), std::strlen(text), crc);
        result = ERROR_SUCCESS;
    }
    crc = ~crc;
    return result;
}

DWORD CCrc32Dynamic::FileCrc32Streams(LPCSTR fileName, DWORD& crc) const {
    crc = 0xFFFFFFFFu;
    DWORD result = CRC32_ERROR_NO_TABLE;
    if (table_) {
        std::ifstream file(fileName ? fileName : "", std::ios::in | std::ios::binary);
        if (!file.is_open()) {
            // A failed open reports the stream's state bits, not a Win32 error code.
            result = static_cast<DWORD>(file.rdstate() & (std::ios::failbit | std::ios::badbit));
        } else {
            std::vector<char> block(CRC32_READ_BLOCK);
            // A short last block makes read() fail although gcount() is above 0, so both are
            // tested. The next read delivers nothing and ends the loop.
            while (file.read(block.data(), static_cast<std::streamsize>(block.size())) || file.gcount() > 0)
                Feed(reinterpret_cast<const BYTE*>(block.data()), static_cast<std::size_t>(file.gcount()), crc);
            result = ERROR_SUCCESS;
        }
    }
    crc = ~crc;
    return result;
}

DWORD CCrc32Dynamic::FileThroughPlatform(LPCSTR fileName, DWORD& crc, DWORD blockSize) const {
    HANDLE file = CreateFile(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    std::vector<BYTE> block(blockSize);
    DWORD result = ERROR_SUCCESS;
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, block.data(), blockSize, &read, nullptr)) {
            result = GetLastError();
            break;
        }
        // A successful read of zero bytes marks the end of the file.
        if (read == 0) break;
        Feed(block.data(), read, crc);
    }
    CloseHandle(file);
    return result;
}

DWORD CCrc32Dynamic::FileCrc32Win32(LPCSTR fileName, DWORD& crc) const {
    crc = 0xFFFFFFFFu;
    const DWORD result = table_ ? FileThroughPlatform(fileName, crc, CRC32_READ_BLOCK) : CRC32_ERROR_NO_TABLE;
    crc = ~crc;
    return result;
}

// The platform has no file mapping; the file is read in views of the
// mapping's size, which gives the same bytes in the same order.
DWORD CCrc32Dynamic::FileCrc32Filemap(LPCSTR fileName, DWORD& crc) const {
    crc = 0xFFFFFFFFu;
    DWORD result = CRC32_ERROR_NO_TABLE;
    if (table_) {
        HANDLE file = CreateFile(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            result = GetLastError();
        } else {
            const DWORD size = GetFileSize(file, nullptr);
            CloseHandle(file);
            // GetFileSize answers 0xFFFFFFFF on failure. An empty file is settled here because the
            // size also limits the read block, which would otherwise have no room.
            if (size == 0xFFFFFFFFu) result = CRC32_ERROR_BAD_LENGTH;
            else if (size == 0) result = ERROR_SUCCESS;
            else result = FileThroughPlatform(fileName, crc, std::min<DWORD>(size, CRC32_MAP_VIEW));
        }
    }
    crc = ~crc;
    return result;
}

DWORD CCrc32Dynamic::FileCrc32Assembly(LPCSTR fileName, DWORD& crc) const { return FileCrc32Win32(fileName, crc); }

DWORD CCrc32Dynamic::MemoryCrc32(HGLOBAL block) const {
    if (!block || !table_) return 0;
    const SIZE_T size = GlobalSize(block);
    auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (!bytes) return 0;
    DWORD crc = 0xFFFFFFFFu;
    Feed(bytes, size, crc);
    GlobalUnlock(block);
    // Returned without the final complement, so the value is the bitwise inverse of what
    // StringCrc32 gives for the same bytes.
    return crc;
}
