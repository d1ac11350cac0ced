// The GE Fanuc CCM controllers: the plug-in's tables over the framework.
#pragma once

#include "plcframework/DriverDescription.h"

namespace plc::ccm {

DriverDescription CcmDescription(WORD protocol);

}  // namespace plc::ccm
