// The compatibility alarm list of the project image (root +448: u16 count,
// handle of 16-byte alarm entries), which projects of the old Simatic S5
// driver carry, and its conversion into the alarm block table (+454) that
// the editor's alarm set edits.
#pragma once

#include "sPROJECT.h"

namespace model {

// True when the image holds compatibility alarms.
bool HasCompatAlarms(const sPROJECT& project);
// Moves the list into one new alarm block: the block takes the entries (and
// their text references), the count, first alarm number 1, the poll time
// from root byte 219, the 32 bytes of root bytes 187-218 and the first
// protocol's controller setup; the list is left empty. True for an empty
// list; false, with nothing changed, when the table already has blocks, the
// list has no entries block or memory runs out.
bool ConvertCompatAlarmsToBlocks(sPROJECT& project);

}  // namespace model
