// What the Festo FPC and IPC plug-in adds to the family: its image
// conversions and its per-slave protocol bytes.
#pragma once

#include "plcframework/DriverDescription.h"

namespace plc::fpc {

enum Area : WORD {
    kInput = 1, kInputHigh, kOutput, kOutputHigh, kFlag, kSimulationInput, kSimulationOutput, kTimerStatus,
    kCounterStatus, kTimerData, kTimerPreselect, kTimerAttribute, kCounterData, kCounterPreselect,
    kCounterAttribute, kDataRegister, kFunctionUnit, kString, kRunProgram, kStopProgram, kPasswordLock,
    kPasswordUnlock
};
inline constexpr WORD kAreaCount = 22;

enum Model : WORD { kFpc101 = 1, kSb202, kFpc404, kFpc405, kSf3, kIpcPs1, kIpcFec };
inline constexpr WORD kModelCount = 7;

// The member's per-slave protocol bytes.
void FpcProtocolParams(DriverDescription& d);

// Whether an image read back with the setup came from a driver that mirrored
// byte and bit positions within each word.
bool ImageIsMirrored(const uPLCSETUP* setup);

}  // namespace plc::fpc
