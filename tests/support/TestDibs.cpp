#include "testsupport/TestDibs.h"

#include <cstring>

#include "win32/memory.h"

namespace testsupport {
namespace {

constexpr DWORD kHeaderSize = 40;
constexpr DWORD kColourTableSize = 8;

// A zeroed 1-bit DIB of the size with its header filled in.
HGLOBAL OneBitDib(LONG width, LONG height, DWORD rowBytes) {
    const DWORD size = kHeaderSize + kColourTableSize + rowBytes * static_cast<DWORD>(height);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BYTE* bytes = win32::resolve(block).data();
    const WORD planes = 1, bits = 1;
    std::memcpy(bytes, &kHeaderSize, 4);
    std::memcpy(bytes + 4, &width, 4);
    std::memcpy(bytes + 8, &height, 4);
    std::memcpy(bytes + 12, &planes, 2);
    std::memcpy(bytes + 14, &bits, 2);
    return block;
}

}  // namespace

HGLOBAL SeededDib(BYTE seed) {
    const HGLOBAL block = OneBitDib(8, 8, 4);
    const auto bytes = win32::resolve(block);
    for (DWORD i = kHeaderSize; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(seed * 7 + i);
    return block;
}

HGLOBAL SeededRowDib(BYTE seed) {
    const HGLOBAL block = OneBitDib(8, 1, 4);
    win32::resolve(block)[kHeaderSize + kColourTableSize] = seed;
    return block;
}

}  // namespace testsupport
