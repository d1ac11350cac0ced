// The Lenze CAN member's own parts: the CAN bit rate in the setup dialog.
#pragma once

#include "plcframework/DriverDescription.h"

namespace plc::inverter {

void DescribeLenze(DriverDescription& d);

}  // namespace plc::inverter
