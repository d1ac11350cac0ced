// Altus AL2000 series controllers on a serial line, several on one line when
// "Access Multiple PLCs" is chosen. Seven memory areas: inputs, outputs,
// auxiliary relays, memory words, decimal double words and two table kinds,
// whose addresses name a table and a position in it ("TM10.5").
#pragma once

#include <cstddef>

#include "plcframework/DriverDescription.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"

namespace plc::altus {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kAltusBcd, kFloat };
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kAreaCount = 7;
inline constexpr WORD kMemory = 4;  // "Memoria": new fields, reserved data, block addresses
inline constexpr WORD kMemoryTable = 6, kDecimalTable = 7;

// The table index inside uPLCADR (the framework's block word).
inline constexpr std::size_t kTableIndexAt = 10, kAddressSize = 12;
// uPLCSETUP: RTS/CTS control, time-out in ms, repeats.
inline constexpr std::size_t kRtsCtsAt = 5, kTimeoutAt = 6, kRepeatsAt = 8;
inline constexpr WORD kDefaultTimeout = 9000, kMinTimeout = 50, kMaxTimeout = 20000;

bool IsTableArea(WORD area);

BOOL ParseAltusAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);
BOOL FormatAltusAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                        int blockForm);

// The setup's own values: defaults, protocol parameters and dialog controls.
void SetAltusSetup(DriverDescription& description);

}  // namespace plc::altus
