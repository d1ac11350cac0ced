// The controller references behind the object sequence numbers of a page's
// touch objects, in the order in which the object writers hand the numbers
// out: reference j of a page belongs to its j-th referenced sequence number.
#pragma once

#include <span>
#include <vector>

#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

inline constexpr WORD kSpecialObjectPage = 0xFFFF;
inline constexpr std::size_t kReferenceSize = 111;

// The two orders in which a touch record's controller references are taken:
// that of its object sequence numbers, and that of the field-reference table
// (which puts an illuminated button's second field first and gives a trend
// buffer's history a second entry).
enum class ReferenceOrder { SequenceNumbers, FieldReferenceTable };
struct TouchReference {
    BYTE* field;               // a 111-byte field record
    bool historyCopy = false;  // the trend buffer's second entry of its field
};
// The references of one packed touch record; a field that would run past
// the record's block is left out.
std::vector<TouchReference> TouchRecordReferences(std::span<BYTE> object, ReferenceOrder order);

// The number of references of page `page`'s touch objects (kSpecialObjectPage:
// the list of the eighth special page first).
WORD CountTouchReferences(sPROJECT& project, WORD page);
// Stores the references' addresses from out[first] on, never past `out`; the
// index after the last one stored.
DWORD CollectTouchReferences(sPROJECT& project, WORD page, std::span<const BYTE*> out, DWORD first);

}  // namespace saveget
