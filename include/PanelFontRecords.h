// The records of a panel font file (".FON") that the font editor and the
// project reader read: the DOS header, the NE header and the resource table's
// type and name records, and the fields of a raster font's header. All
// numbers are little-endian.
#pragma once

#include <cstddef>

#include "win32/sysinfo.h"
#include "win32/types.h"

namespace panelfont {

#pragma pack(push, 1)
struct DosHeader {
    WORD signature;  // "MZ"
    BYTE unused[58];
    DWORD neOffset;  // file offset of the NE header
};
struct NeHeader {
    WORD signature;  // "NE"
    BYTE unused1[34];
    WORD resourceTableOffset;  // relative to the NE header
    BYTE unused2[16];
    BYTE targetSystem;  // 2: Windows
    BYTE unused3[7];
    WORD expectedVersion;  // major in the high byte
};
struct ResourceTypeRecord {
    WORD typeId;
    WORD count;
    DWORD reserved;
};
struct ResourceNameRecord {
    WORD dataOffset;  // in units of 2^shift
    WORD length;
    WORD flags;
    WORD id;
    WORD handle;
    WORD usage;
};
#pragma pack(pop)
static_assert(sizeof(DosHeader) == 64);
static_assert(sizeof(NeHeader) == 64);
static_assert(sizeof(ResourceTypeRecord) == 8);
static_assert(sizeof(ResourceNameRecord) == 12);

constexpr WORD kMzSignature = 0x5A4D;
constexpr WORD kNeSignature = 0x454E;
constexpr BYTE kWindowsTarget = 2;
constexpr WORD kLowestFontSystemVersion = 0x0300;
constexpr WORD kFontDirectoryType = 0x8007;
constexpr WORD kFontType = 0x8008;
constexpr WORD kLargestAlignmentShift = 16;

// The system version a font file's expected version is compared with: major
// in the high byte, minor in the low byte (GetVersion answers them the other
// way round).
inline WORD runningWindowsVersion() {
    const DWORD version = GetVersion();
    return static_cast<WORD>((LOBYTE(version) << 8) | HIBYTE(LOWORD(version)));
}

// The font header block of a font resource, and bit 0 of its type: a vector font.
constexpr std::size_t kFontHeaderSize = 154;
constexpr WORD kVectorFontType = 0x0001;

// Fields of the font header block.
constexpr std::size_t kFontVersionField = 0;
constexpr std::size_t kFontTypeField = 66;
constexpr std::size_t kInternalLeadingField = 76;
constexpr std::size_t kExternalLeadingField = 78;
constexpr std::size_t kCharacterSetField = 85;
constexpr std::size_t kPixelHeightField = 88;
constexpr std::size_t kMaximumWidthField = 93;
constexpr std::size_t kFirstCodeField = 95;
constexpr std::size_t kLastCodeField = 96;
constexpr std::size_t kDefaultCodeField = 97;
constexpr std::size_t kFaceNameOffsetField = 105;
// Where the character table starts, and the size of its entries, by version.
constexpr DWORD kVersion2HeaderSize = 118;
constexpr DWORD kVersion3HeaderSize = 148;
// The font directory block: count, ordinal, the 113-byte entry, then the
// device name and the face name.
constexpr std::size_t kDirectoryNamesOffset = 117;

}  // namespace panelfont
