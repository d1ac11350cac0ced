// The Yokogawa temperature controllers (UT2400, UT2800): parameters of eleven
// areas, each named by a parameter number, a CPU id, a channel and, in the
// setpoint areas, a setpoint group. The address text and the panel name a
// parameter by one register number composed of channel, setpoint group and
// parameter.
#pragma once

#include "plcframework/DriverDescription.h"

namespace plc::yokogawa {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
enum Area : WORD {
    kOperationData = 1, kSystem, kSetpointGroup, kBundleSetpoint, kOperationParams, kBundleOpParams, kSetupParams,
    kBundleSetup, kSetupParams2, kAlarms, kMode
};
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kModelCount = 2;
inline constexpr WORD kAreaCount = 11;

// A parameter's place inside its area.
struct Parameter {
    WORD parameter = 0, channel = 0, group = 0;
};
// The register number of a parameter of the area, and its parts; an area
// that numbers parameters alone keeps the channel and group it is given.
DWORD RegisterNumber(WORD area, const Parameter& p);
Parameter SplitRegisterNumber(WORD area, DWORD number, Parameter kept);

DriverDescription YokogawaDescription();

BOOL ParseYokogawaAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int special);
BOOL FormatYokogawaAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                           int special);

}  // namespace plc::yokogawa
