// The ASIC/2 setup beside the framework's: the controller id ("Ctrl ID",
// 1 to 32255) and the message gap between requests (setup word 3, 0 to
// 3000 ms), which every configured controller shares.
#pragma once

#include "plcframework/DriverDescription.h"

namespace plc::asic {

void SetupDefaults(uPLCSETUP& setup);
void SerialSetup(DriverDescription& description);

}  // namespace plc::asic
