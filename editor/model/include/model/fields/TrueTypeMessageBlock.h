// The document's block of TrueType message texts: at commit every message
// field shown in a TrueType font (kind codes 38 and 39) gives an entry with
// the packed forms of its messages; after loading, the entries give the
// fields their texts back, matched by object number. The block and its parts
// live in the 32-bit address space; every count and packed length read from
// it is checked against the bytes that are there.
#pragma once

#include <cstddef>
#include <span>

#include "win32/types.h"
#include "pavimomodel_export.h"

class CFieldRec;

#pragma pack(push, 1)
struct sTTFMSGBLOCK {
    DWORD fieldCount;  // 0
    VADDR fields;      // 4: fieldCount x sTTFMSGFIELD
};
struct sTTFMSGFIELD {
    DWORD objectNumber;  // 0
    DWORD listCount;     // 4
    VADDR lists;         // 8: listCount x sTTFMSGLIST
};
struct sTTFMSGLIST {
    DWORD messageCount;  // 0
    DWORD byteSize;      // 4
    VADDR bytes;         // 8: the messages' packed forms end to end
};
#pragma pack(pop)
static_assert(sizeof(sTTFMSGBLOCK) == 8);
static_assert(sizeof(sTTFMSGFIELD) == 12);
static_assert(sizeof(sTTFMSGLIST) == 12);

namespace model {

// A new block for the TrueType message fields among `fields`; 0 when memory
// runs out (nothing is left allocated then).
PAVIMOMODEL_EXPORT VADDR BuildTrueTypeMessageBlock(std::span<CFieldRec* const> fields);
// Gives each field of the block its texts; the number of fields that took
// texts. A damaged entry is skipped, never read past.
PAVIMOMODEL_EXPORT int ApplyTrueTypeMessageBlock(VADDR block, std::span<CFieldRec* const> fields);
PAVIMOMODEL_EXPORT void FreeTrueTypeMessageBlock(VADDR block);

// The length of the packed form that starts with these two bytes.
inline std::size_t PackedTextLength(BYTE first, BYTE second) {
    return static_cast<std::size_t>(second & 0x7F) * 128 + (first >> 1) + 2;
}

}  // namespace model
