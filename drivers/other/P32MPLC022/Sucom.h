// The K-M SUCOM A plug-in: PS 3 and PS 4 controllers on their programming
// port, addressed in the Suconet K family's syntax over tables of their own.
#pragma once

#include "SuconetFamily.h"

namespace plc::sucom {

// Setup byte 3: how the panel's clock values in the reserved data area are
// coded (0 BCD, 1 decimal).
inline constexpr std::size_t kClockCodingByte = 3;
inline constexpr BYTE kClockBcd = 0, kClockDecimal = 1;
inline constexpr int kClockCodingCombo = 534;
inline constexpr UINT kClockCodingNames = 1101;  // 1101 "BCD", 1102 "Decimal"

// The code of the model's family in byte 0 of the per-slave protocol record.
BYTE FamilyCode(WORD model);

void PackProtocolParams(const uPLCSETUP& setup, BYTE* record);
void UnpackProtocolParams(const BYTE* record, uPLCSETUP& setup);
void ShowSetupValues(HWND dialog, PlcSetupDlgRecord& record);
void ReadSetupValues(HWND dialog, PlcSetupDlgRecord& record);
bool SetupCommand(HWND dialog, PlcSetupDlgRecord& record, int id, int code);

}  // namespace plc::sucom

// The clock coding chosen in the setup dialog's combo 534 into setup byte 3;
// a text that names neither coding stores Decimal.
extern "C" void ReadClockCoding(HWND dialog, uPLCSETUP* setup);
