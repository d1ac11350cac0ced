// What the SattCon COMLI plug-in adds to the family: the values and limit
// texts of its FLOAT and 10 Bit Analog formats, and its protocol bytes.
#pragma once

#include "plcframework/DriverDescription.h"

namespace plc::sattcon {

inline constexpr WORD kFloatForm = 129, kAnalogForm = 130;

void SattConValues(DriverDescription& d);

}  // namespace plc::sattcon
