// The scanner plug-in's own parts beside its tables: the setup dialog and the
// fast data transfer that copies scanner data straight into another
// controller of the project.
#pragma once

#include <cstddef>

#include "plcframework/DriverDescription.h"

struct PlcSetupDlgRecord;

namespace plc::datalogic {

// Setup bytes of the scanner.
inline constexpr std::size_t kFastTransferByte = 6;  // 1: fast data transfer on
inline constexpr std::size_t kByteCountByte = 7;     // bytes of one transfer, 1 to 60
inline constexpr BYTE kMinByteCount = 1, kMaxByteCount = 60;

// The setup dialog's controls of the scanner.
SetupDialogHooks SetupDialog();

// Which address of the fast transfer the Reference window edits.
enum class TransferEntry : BYTE { Destination = 0, Source = 1 };

// Whether the project offers a destination (an active second protocol or
// the internal controller); when it does not, tells the user so.
bool DestinationOffered(HWND dialog, const PlcSetupDlgRecord& record);
// Opens the Reference window on the entry and returns once it is closed.
void ChooseTransferAddress(HWND dialog, PlcSetupDlgRecord& record, TransferEntry entry);

}  // namespace plc::datalogic
