// How protocol numbers and driver (plug-in file) numbers relate.
#pragma once

#include "win32/types.h"

namespace plc {

inline constexpr WORD kNoDriver = 0xFFFF;

// Drivers 16 and up: protocol = driver + 18; drivers 2 to 15 have fixed
// protocols 20 to 33; the panel-network client, driver 0, has protocol 2.
// kNoDriver when no driver has the protocol.
WORD DriverNumberFromProtocol(WORD protocol);

}  // namespace plc
