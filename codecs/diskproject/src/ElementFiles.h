// The network element and the tag table element: two parts of a project saved
// and loaded on their own.
#pragma once

#include <span>
#include <vector>

#include "win32/types.h"

struct sPROJECT;

namespace mprj {

// Network element: the 75-byte image of record offsets 627-701, then the
// setup record lists of its 64-byte record (offset 3 of the image).
std::vector<BYTE> encodeNetworkElement(const BYTE* networkRecord);
// Fills the 75-byte record; its lists go into new global blocks. Throws
// BodyFault for an element that does not hold what it promises.
void decodeNetworkElement(std::span<const BYTE> element, BYTE* networkRecord);

// Tag table element: the 20-byte head, the 45-byte tag records, then the
// names of the tags that have one, zero-ended.
std::vector<BYTE> encodeTagElement(const BYTE* tagHead, sPROJECT* project);
// False when the tag list cannot be allocated.
bool decodeTagElement(std::span<const BYTE> element, BYTE* tagHead, sPROJECT* project);

}  // namespace mprj
