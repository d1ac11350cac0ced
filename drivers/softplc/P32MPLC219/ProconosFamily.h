// The ProConOS member of the CoDeSys v3 family: the IEC types as memory
// areas whose 32-bit offset is a key of the variable (the checksum of its
// name), arrays that carry their bounds and an element index, and node
// areas whose offset is a node of the node list.
#pragma once

#include <string_view>

#include "CodesysFamily.h"

namespace plc::proconos {

enum Area : WORD {
    kBoolean = 1, kReal = 8, kString = 11, kWordArea = 13, kFirstArray = 15, kStringArray = 25, kLastArray = 28,
    kNodeIp = 29, kNodeEnabled = 30, kNodeControl = 31,
};
inline constexpr WORD kAreaCount = 31, kFormatCount = 28, kNamedFormats = 14;
enum Format : WORD { kWordInv = 12, kDwordInv = 13, kRealInv = 14 };

constexpr bool IsArrayArea(WORD area) { return area >= kFirstArray && area <= kLastArray; }
constexpr bool IsNodeArea(WORD area) { return area >= kNodeIp && area <= kNodeControl; }

// Bits 3 and 4 of the address's flags byte.
inline constexpr BYTE kInputVariable = 0x08, kOutputVariable = 0x10;

BOOL FormatProconosAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                           int useDefaultFormat);
BOOL ParseProconosAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width,
                          int useDefaultFormat);

void SetProconosPage(DriverDescription& description);

// The key of a variable: CRC-32 of its name (reflected polynomial
// 0xEDB88320, starting from 0, no final inversion).
DWORD VariableKey(std::string_view name);
// The CSV variable list import (the framework's tag file hook).
sP32TAG* ParseVariableList(const char* text, std::size_t length, const uPLCSETUP* setup, sP32TAG* block, LONG& count,
                           BYTE option);
void SetProconosSetup(DriverDescription& description);
void SetProconosDatagrams(DriverDescription& description);

}  // namespace plc::proconos
