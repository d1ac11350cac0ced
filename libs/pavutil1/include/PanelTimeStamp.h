// The panel's seven-byte time stamp, in local time: second, minute, hour,
// day, month (1-12), then the year as a little-endian 16-bit word.
#pragma once

#include <ctime>

#include "p32pavutil1_export.h"
#include "win32/types.h"

constexpr int kPanelTimeStampSize = 7;

P32PAVUTIL1_EXPORT void PutPanelTimeStamp(BYTE* at, std::time_t time);
