// The touch descriptor of a body (block 16) and its 70-byte form in memory,
// reached through the record's pointer at 706.
//
// Memory: bytes 0-15 the descriptor head values (A, B, C, layout at 6, the
// extra-list byte at 8, D at 14); at 16 + 4i a pointer to main list i; at 56
// the number of further lists and at 58 a pointer to their list records; at
// 62 a pointer to the extra object list; at 66 a pointer to the tag name list.
// A list record is 10 bytes {u16 value, u16 value, u16 entry count, pointer to
// the array of entry pointers}. A key entry is held as its 28 or 12 stored
// bytes; an object as the touch record of its kind (TouchObjects.h). The tag
// name list is the panel's internal-variable block (sINTVARBLOCK.h): the
// names with their use counts.
#pragma once

#include "Allocations.h"
#include "BodyStreams.h"
#include "StringFixups.h"

struct sPROJECT;

namespace mprj {

// True when the descriptor can be written; false clears the record's touch
// bits in the written image (no descriptor, or one whose value B or C is 0).
bool touchDescriptorWritable(std::span<const BYTE> record);
void writeTouchDescriptor(BodyOutput& out, std::span<const BYTE> record);

void readTouchDescriptor(BodyCursor& in, std::span<BYTE> record, Allocations& blocks, const StringFixups& strings,
                         sPROJECT* project);

}  // namespace mprj
