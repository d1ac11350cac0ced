// The time of a trigger as the triggers dialog edits it in its "hh:mm" box:
// arrow presses and digits typed at a caret position. Hours run to 99 for a
// cyclic trigger (its interval) and to 23 for a time of day.
#pragma once

#include <string>

#include "pavimoreportmodel_export.h"
#include "win32/types.h"

struct TriggerTime {
    WORD hours = 1;
    WORD minutes = 0;
    bool operator==(const TriggerTime&) const = default;
};

// 99 for a cyclic trigger, 23 for the others.
PAVIMOREPORTMODEL_EXPORT int TriggerHourLimit(int type);
// "%02d:%02d".
PAVIMOREPORTMODEL_EXPORT std::string FormatTriggerTime(const TriggerTime& time);
// One arrow press with the caret at `caret` (0 to 2 the hours, else the
// minutes); values are 16-bit, so 0 - 1 is 65535 and then out of range.
PAVIMOREPORTMODEL_EXPORT TriggerTime SpinTriggerTime(TriggerTime time, int caret, bool up, int type);
// A digit typed so that the caret now stands at `caret` (1 and 2 the hours'
// tens and units, 4 and 5 the minutes'); other positions change nothing but
// the range rules.
PAVIMOREPORTMODEL_EXPORT TriggerTime TypeTriggerTime(TriggerTime time, int caret, int digit, int type);
