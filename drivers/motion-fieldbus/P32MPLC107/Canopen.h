// What the tables, the address text, the setup dialog and the exports of
// P32MPLC107 share: the two data blocks of the panel's CANopen node, the
// formats and the setup bytes.
#pragma once

#include <cstddef>

#include "plcframework/DriverDescription.h"

namespace plc::canopen {

enum Area : WORD { INT32_DB = 1, FLOAT_DB = 2 };
enum Format : WORD { BIT = 1, BYTE_BIN, BYTE_BCD, WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD, ASCII, WORD_INV, FLOAT,
                     FLOAT_INV };

// Setup bytes of this plug-in.
inline constexpr std::size_t kPanelNodeByte = 3, kBitRateByte = 4, kPdoAByte = 5, kPdoBByte = 6,
                             kTransmissionByte = 7, kTimeoutByte = 8, kHandshakeByte = 9;
inline constexpr BYTE kLowestPanelNode = 1, kHighestPanelNode = 127;
inline constexpr BYTE kBitRateCount = 9, kUnmatchedBitRate = 8;
inline constexpr BYTE kLowestTimeout = 1, kHighestTimeout = 10;
// Every data block entry is a 32-bit value.
inline constexpr int kEntrySize = 4;

// Address byte that the validation marks for the panel (the entry's block
// has a single PDO).
inline constexpr std::size_t kSinglePdoByte = 10;

BOOL ParseCanopenAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);
BOOL FormatCanopenAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                          int blockForm);

void CanopenDefaults(uPLCSETUP& setup);
void SetCanopenSetup(DriverDescription& description);

}  // namespace plc::canopen
