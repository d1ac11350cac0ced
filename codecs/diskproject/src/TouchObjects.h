// The touch objects of a descriptor's object lists (layouts 3 and 4) between
// their stored form and the touch records the editor reads.
//
// In memory an object is the packed touch record of its kind (the common
// part of sTOUCHREC.h and the kind's own region), of the kind's record size,
// with its texts and its trend curves in blocks of their own. A layout 4
// object also fills the page-object head (bytes 0-51) from its base part;
// its types without a touch part (13, 23-34, 36) are that head alone, type 36
// followed by 14 stored bytes at 172 and 12 text pointers at 186.
//
// Stored, an object is the 54-byte base part (layout 4), then for types 0-11
// (and the TrueType text, type 37, of layout 4) the 85-byte common head in
// the touch archive form, the object's name (the record's text), its type's
// fixed part and its texts. Numbers that the
// record holds wider are stored narrower, fonts in their 50-byte form, and
// older object versions are converted when they are read.
#pragma once

#include <span>

#include "Allocations.h"
#include "BodyStreams.h"

namespace mprj {

// A new record for a stored object (after its length word), or 0 for a type
// the layout does not keep. Throws BodyFault when the object does not hold
// what its type needs or memory runs out.
VADDR readTouchObject(std::span<const BYTE> stored, WORD layoutValue, Allocations& blocks);

// Whether the record at `record` is written in the layout; then the stored
// object, without its length word.
bool touchObjectWritable(VADDR record, WORD layoutValue);
std::vector<BYTE> writeTouchObject(VADDR record, WORD layoutValue);

// Seconds since 1995-01-01 00:00:00 of a date record {second, minute, hour,
// day, month, year - 1900}; 0 for a year outside 1995-2062. And back; 0 gives
// an empty record.
DWORD secondsOfDate(std::span<const BYTE> date);
void dateOfSeconds(DWORD seconds, std::span<BYTE> date);

}  // namespace mprj
