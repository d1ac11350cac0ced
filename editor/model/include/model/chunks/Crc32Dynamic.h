// The standard CRC-32 (reflected polynomial 0xEDB88320, register started at
// 0xFFFFFFFF, result inverted) of a text, a file or a global memory block,
// through a lookup table built by Init.
#pragma once

#include <memory>

#include "win32/types.h"
#include "pavimomodel_export.h"

#define CRC32_POLYNOMIAL 0xEDB88320u
// Answer of every file and text operation while the table is not built.
#define CRC32_ERROR_NO_TABLE 23u
// Answer of FileCrc32Filemap when the file's size cannot be read.
#define CRC32_ERROR_BAD_LENGTH 24u
// Bytes read per step, and the largest view of the mapped route.
#define CRC32_READ_BLOCK 4096u
#define CRC32_MAP_VIEW 10485760u

class PAVIMOMODEL_EXPORT CCrc32Dynamic {
public:
    CCrc32Dynamic() = default;
    virtual ~CCrc32Dynamic() = default;
    CCrc32Dynamic(const CCrc32Dynamic&) = delete;
    CCrc32Dynamic& operator=(const CCrc32Dynamic&) = delete;

    // Builds the table (replacing an earlier one), and frees it.
    void Init();
    void Free();

    // Each sets crc to the checksum (0 when the operation fails, being the
    // inverted start value) and answers 0 or an error code.
    DWORD StringCrc32(LPCSTR text, DWORD& crc) const;
    // Through a file stream: the stream's fail and bad bits when the file
    // cannot be opened.
    DWORD FileCrc32Streams(LPCSTR fileName, DWORD& crc) const;
    // Through the platform's file calls: the last error when the file cannot
    // be opened.
    DWORD FileCrc32Win32(LPCSTR fileName, DWORD& crc) const;
    // In views of at most CRC32_MAP_VIEW bytes.
    DWORD FileCrc32Filemap(LPCSTR fileName, DWORD& crc) const;
    DWORD FileCrc32Assembly(LPCSTR fileName, DWORD& crc) const;

    // The register over a whole block without the final inversion: 0 for a
    // null handle or a block that cannot be locked, 0xFFFFFFFF for an empty
    // block.
    DWORD MemoryCrc32(HGLOBAL block) const;

private:
    void Feed(const BYTE* bytes, std::size_t count, DWORD& crc) const;
    DWORD FileThroughPlatform(LPCSTR fileName, DWORD& crc, DWORD blockSize) const;

    std::unique_ptr<DWORD[]> table_;
};
