// One entry of a project's string folder table. The table is a global memory
// block of entry count x 8 bytes; other programs read it directly, so the
// layout is fixed.
#pragma once

#include "win32/types.h"

#pragma pack(push, 1)
struct sSTRINGFOLDERENTRY {
    WORD hash;      // hash of the text; 0 marks a free entry
    WORD refCount;  // references, plus the marks of the keep-or-release pass
    VADDR text;     // the entry's own heap copy of the zero-terminated text; 0 when free
};
#pragma pack(pop)
static_assert(sizeof(sSTRINGFOLDERENTRY) == 8);

namespace pavutil2mfc {

// Reference count bits. Bit 15 marks an entry kept by the marked pass, bit 12
// an entry seen in the current pass; plain references use the bits below.
inline constexpr WORD kKeptMark = 0x8000;
inline constexpr WORD kSeenMark = 0x1000;
inline constexpr WORD kMarkedReference = kKeptMark | kSeenMark;
// Plain references stop here, so that counting up never reaches the mark
// bits. A count that got this far stays put (it is never counted down again):
// the text then lives as long as the table, instead of being freed while
// holders still name it.
inline constexpr WORD kSaturatedCount = 0x0FFF;

// The table holds at most this many entries, the header included.
inline constexpr DWORD kMaxFolderEntries = 0xFFFF;

}  // namespace pavutil2mfc
