// The scanner plug-in's own parts beside its tables: the setup dialog and the
// fast data transfer that copies scanner data straight into another
// controller of the project.
#pragma once

#include <cstddef>

#include "plcframework/DriverDescription.h"

namespace plc::datalogic {

// Setup bytes of the scanner.
inline constexpr std::size_t kFastTransferByte = 6;  // 1: fast data transfer on
inline constexpr std::size_t kByteCountByte = 7;     // bytes of one transfer, 1 to 60
inline constexpr BYTE kMinByteCount = 1, kMaxByteCount = 60;

// The setup dialog's controls of the scanner.
SetupDialogHooks SetupDialog();

}  // namespace plc::datalogic
