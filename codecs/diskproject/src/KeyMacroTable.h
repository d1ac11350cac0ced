// The key macro table in a body and in memory.
//
// Memory: a global block holding the marker 0x4C4D ("ML") and one 4-byte
// pointer per entry. An entry (10 bytes) is {u16 identifier, u16 key count,
// pointer to the array of key pointers}; a key (34 bytes) is {u16 key code,
// eight state list pointers, state n in slot n - 1}; a state list is its u16
// length and that many bytes: {u16 state 1-8, u16, u16 primitive count,
// primitives}. A primitive is {u16 code, u16 size, size bytes}; codes 143 and
// 144 hold at byte 104 of their parameters (their field record's panel
// variable name) a pointer to their own text.
//
// Body: {u16 0x4C4B, u16 stored count n}, one u16 size slot per live entry,
// then the n stored records (see KeyMacroTable.cpp).
#pragma once

#include <vector>

#include "Allocations.h"
#include "BodyStreams.h"
#include "StringFixups.h"

struct sPROJECT;

namespace mprj {

void writeKeyMacroTable(BodyOutput& out, std::span<const BYTE> record);

// Reads the table into the record (offsets 595 and 597). Code 81 primitives'
// references are left for later: their addresses go to `code81`.
void readKeyMacroTable(BodyCursor& in, std::span<BYTE> record, Allocations& blocks, const StringFixups& strings,
                       sPROJECT* project, std::vector<VADDR>& code81);

}  // namespace mprj
