// The compatibility alarm list of the project image (root +448: u16 count,
// handle of 16-byte alarm entries), which projects of the old Simatic S5
// driver carry, and its conversion into the alarm block table (+454) that
// the editor's alarm set edits.
#pragma once

#include "sPROJECT.h"
#include "pavimomodel_export.h"

namespace model {

// True when the image holds compatibility alarms.
PAVIMOMODEL_EXPORT bool HasCompatAlarms(const sPROJECT& project);
// Moves the list into one new alarm block: the block takes the entries (and
// their text references), the count, first alarm number 1, the poll time
// from root byte 219, the 32 bytes of root bytes 187-218 and the first
// protocol's controller setup; the list is left empty. True for an empty
// list; false, with nothing changed, when the table already has blocks, the
// list has no entries block or memory runs out.
PAVIMOMODEL_EXPORT bool ConvertCompatAlarmsToBlocks(sPROJECT& project);

// Drops one text reference of every entry of a non-empty list, frees it and
// clears count and handle.
PAVIMOMODEL_EXPORT bool FreeStringEntryTable(sPROJECT& project);
// Removes every block (front to back, without compaction), frees the block
// array and clears the count, the handle and the word at 462; false when a
// removal failed.
PAVIMOMODEL_EXPORT bool ReleaseAlarmBlocks(sPROJECT& project);
// Drops the text references of the block at the 0-based position, frees its
// entries and zeroes it; with `compact` the blocks after it move down and
// are numbered again from their new places. The count shrinks by one
// either way. False when the block array or the block's entries cannot be
// reached (a block outside the array among them).
PAVIMOMODEL_EXPORT bool RemoveAlarmBlock(sPROJECT& project, int position, bool compact);
// The first alarm number less one of the block at a 0-based position: the
// sum of the sizes of the blocks before it, each rounded up to a multiple
// of 16 (0 for block 0).
PAVIMOMODEL_EXPORT int GetAlarmBlockStart(int position, const sPROJECT& project);
// Replaces the list by a copy of block 0's entries (each adding a text
// reference) and copies block 0's address bytes and controller setup back
// to the root record; the blocks stay as they are.
PAVIMOMODEL_EXPORT bool ConvertBlocksToCompatAlarms(sPROJECT& project);
// A table whose rounded block sizes add up to more than 256 alarms keeps
// block 0 only.
PAVIMOMODEL_EXPORT bool TrimAlarmBlocks(sPROJECT& project);

// The alarms as a commit leaves them: for the old S5 driver the list is
// made again from block 0, for any other driver a list beside the blocks is
// freed. While there are no blocks the list is the only copy of its alarms
// and stays as it is.
PAVIMOMODEL_EXPORT bool SettleCompatAlarmsForCommit(sPROJECT& project, bool oldS5Driver);

}  // namespace model
