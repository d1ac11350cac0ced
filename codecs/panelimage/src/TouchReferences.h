// The controller references behind the object sequence numbers of a page's
// touch objects, in the order in which the object writers hand the numbers
// out: reference j of a page belongs to its j-th referenced sequence number.
#pragma once

#include <span>

#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

inline constexpr WORD kSpecialObjectPage = 0xFFFF;
inline constexpr std::size_t kReferenceSize = 111;

// The number of references of page `page`'s touch objects (kSpecialObjectPage:
// the list of the eighth special page first).
WORD CountTouchReferences(sPROJECT& project, WORD page);
// Stores the references' addresses from out[first] on, never past `out`; the
// index after the last one stored.
DWORD CollectTouchReferences(sPROJECT& project, WORD page, std::span<const BYTE*> out, DWORD first);

}  // namespace saveget
