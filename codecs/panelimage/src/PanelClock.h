// The panel clock: seconds counted from 1995-01-01 00:00:00, turned into the
// date and time records of the project's objects.
#pragma once

#include "win32/types.h"

namespace saveget {

// {second, minute, hour, day, month, year low, year high}.
using PanelDateRecord = BYTE[7];
// {second, minute, hour}.
using PanelTimeRecord = BYTE[3];

// Fills `out` and returns the weekday, 1 = Monday .. 7 = Sunday.
BYTE SecondsToDateTime(DWORD seconds, PanelDateRecord& out);
// A duration: the hours keep their low 8 bits.
void SecondsToTime(DWORD seconds, PanelTimeRecord& out);

}  // namespace saveget
