// What the Square D SY/MAX plug-in adds to the family: the routing flag of
// its setup, the per-slave protocol bytes and the FLOAT limit texts.
#pragma once

#include "plcframework/DriverDescription.h"

namespace plc::squared {

inline constexpr WORD kSquareDFloatForm = 128;

void SquareDSetup(DriverDescription& d);

}  // namespace plc::squared
