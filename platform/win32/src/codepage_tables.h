// The generated conversion tables of one code page and how to find them.
// Layout and sources: tools/gen_codepages.py.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32/types.h"

namespace win32::codepage {

// Marks an undefined entry in every table.
constexpr std::uint16_t kUndefined = 0xFFFF;

struct CodePageTable {
  UINT codePage;
  UINT maxCharSize;            // 1, or 2 for a double-byte page
  char16_t unicodeDefault;     // what an undefined byte sequence decodes to
  BYTE leadRanges[12];         // pairs of first/last lead byte, zero-terminated
  BYTE lowestTrail;            // a byte below this never follows a lead byte
  const char16_t* singles;     // [256] byte that is not a lead byte -> character
  const BYTE* isLead;          // [256]
  const std::uint16_t* leadBlock;   // [256] lead byte -> block of trailBlocks
  const char16_t* trailBlocks;      // blocks of 256, indexed by the trail byte
  const std::uint16_t* wideBlock;   // [256] high byte of a UTF-16 unit -> block
  const std::uint16_t* wideBlocks;  // blocks of 256 codes; below 0x100 one byte

  char16_t decodePair(BYTE lead, BYTE trail) const {
    return trailBlocks[std::size_t(leadBlock[lead]) * 256 + trail];
  }
  std::uint16_t encode(char16_t unit) const {
    return wideBlocks[std::size_t(wideBlock[unit >> 8]) * 256 + (unit & 0xFF)];
  }
};

extern const CodePageTable kCodePageTables[];
extern const std::size_t kCodePageTableCount;

// The tables of a concrete code page (not CP_ACP and friends), or null.
const CodePageTable* findTable(UINT codePage);

// CP_ACP, CP_OEMCP, CP_THREAD_ACP and CP_MACCP replaced by the page they stand for.
UINT resolveCodePage(UINT codePage);

}  // namespace win32::codepage
