// Positions in the panel image: 32 KB pages counted from 1 and the 3-byte far
// pointer {page, u16 offset in page}; 00 00 00 means absent.
#pragma once

#include <cstdint>

#include "win32/types.h"

namespace saveget {

inline constexpr DWORD kImagePageSize = 0x8000;
inline constexpr DWORD kFarPtrSize = 3;
// A page record: its 11-byte head, then a u16 in-page offset per field object.
inline constexpr DWORD kPageHeadSize = 11;

inline DWORD ImagePageOf(DWORD offset) { return offset / kImagePageSize + 1; }
inline DWORD ImageNextPageStart(DWORD offset) { return (offset / kImagePageSize + 1) * kImagePageSize; }
inline DWORD ImagePageStart(DWORD offset) { return offset / kImagePageSize * kImagePageSize; }
// A far pointer packed as page in bits 0-7 and the offset in bits 8-23.
inline DWORD ImageLinearOffset(DWORD packed) {
    const DWORD page = packed & 0xFF;
    const DWORD offset = (packed >> 8) & 0xFFFF;
    return (page - 1) * kImagePageSize + offset;
}
// The linear offset that the far pointer at `at` designates; 0 for a null one.
inline DWORD ReadImageFarPtr(const BYTE* at) {
    const DWORD page = at[0];
    const DWORD offset = at[1] | (DWORD{at[2]} << 8);
    if (page == 0 && offset == 0) return 0;
    return (page - 1) * kImagePageSize + offset;
}
inline void WriteImageFarPtr(BYTE* buffer, DWORD position, DWORD linear) {
    buffer[position] = static_cast<BYTE>(ImagePageOf(linear));
    buffer[position + 1] = static_cast<BYTE>(linear % kImagePageSize);
    buffer[position + 2] = static_cast<BYTE>((linear % kImagePageSize) >> 8);
}
inline void WriteImagePageOffset(BYTE* buffer, DWORD position, DWORD linear) {
    buffer[position] = static_cast<BYTE>(linear % kImagePageSize);
    buffer[position + 1] = static_cast<BYTE>((linear % kImagePageSize) >> 8);
}
// Writes count zero bytes at buffer + length; length + count.
inline LONG PadZeros(BYTE* buffer, LONG length, LONG count) {
    for (LONG i = 0; i < count; ++i) buffer[length + i] = 0;
    return count > 0 ? length + count : length;
}

}  // namespace saveget
