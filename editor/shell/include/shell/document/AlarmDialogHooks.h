// The alarm dialogs as the project tree opens them on the current project.
#pragma once

class CAlarmBlock;
class CAlarmData;
class CPavimoDoc;
class CWnd;

// A block the project tree adds: 256 empty alarms and a one-second update
// cycle, before the block dialog shows it.
void PrepareNewAlarmBlock(CAlarmBlock& block, CAlarmData& alarms);

// The block dialog on block `number` of the current project's alarm set
// (a new block at that position when isNew); true on OK.
bool EditAlarmBlockInDocument(CAlarmBlock& block, int number, bool isNew);

// The alarm property sheet on a copy of the current project's alarm set;
// true on OK.
bool EditAlarmPropertiesInDocument(CAlarmData& copy, CWnd* parent);

// The project's alarm setup: the property sheet (the project tree's dialog
// hook) on a copy of the alarm set; OK makes the copy the project's through
// the alarm setup command, Cancel drops it.
void EditProjectAlarmSetup(CPavimoDoc* doc, CWnd* parent);
