// The alarm dialogs as the project tree opens them on the current project.
#pragma once

class CAlarmBlock;

// The block dialog on block `number` of the current project's alarm set
// (a new block at that position when isNew); true on OK.
bool EditAlarmBlockInDocument(CAlarmBlock& block, int number, bool isNew);
