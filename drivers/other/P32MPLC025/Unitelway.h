// The UNITELWAY plug-in: the TSX plug-in's tables and address texts with the
// controller's full bus address (network, station, gate, module, channel) in
// the setup and in every neutral address, and the panel's own node on a
// multipoint line.
#pragma once

#include "Tsx.h"

namespace plc::unitelway {

// Setup bytes.
inline constexpr std::size_t kMultipointByte = 3, kPanelNodeByte = 4, kStationByte = 5, kNetworkByte = 6,
                             kGateByte = 7, kModuleByte = 8, kChannelByte = 9;
inline constexpr BYTE kHighestNetwork = 64, kHighestStation = 254;
inline constexpr WORD kHighestSlave = 31;

void SetModelDefaults(uPLCSETUP& setup);
void FillLocalProtocParams(const uPLCSETUP& setup, BYTE* record);
void ReadLocalProtocParams(const BYTE* record, uPLCSETUP& setup);
void ShowUnitelwaySetup(HWND dialog, PlcSetupDlgRecord& record);
void ApplyUnitelwaySetup(HWND dialog, PlcSetupDlgRecord& record);
bool UnitelwaySetupCommand(HWND dialog, PlcSetupDlgRecord& record, int id, int code);

}  // namespace plc::unitelway
