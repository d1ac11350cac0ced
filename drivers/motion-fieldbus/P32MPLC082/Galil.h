// What the tables, the address text, the page and the setup of P32MPLC082
// share: the controller's command areas and the axis index in address byte 10.
#pragma once

#include <cstddef>

#include "plcframework/DriverDescription.h"

namespace plc::galil {

enum Format : WORD { BIT = 1, BYTE_BIN, BYTE_BCD, WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD, ASCII };
enum Model : WORD { AXIS_LETTERS = 1, AXIS_INDEX = 2 };
inline constexpr WORD kAreaCount = 62, kFormatCount = 14, kModelCount = 2;
inline constexpr WORD kVariables = 1, kPanelArray = 2, kStatusByte = 36, kMacro = 45, kSpeed = 57, kInputs = 59;
// Address byte of the axis index (the input set of Tell Input).
inline constexpr std::size_t kIndexByte = 10;
// Setup bytes: the multipoint word at 3 (no control: OK clears it) and RTS/CTS at 5.
inline constexpr std::size_t kMultipointByte = 3, kRtsCtsByte = 5;

// An area has an axis index when its bounds differ (1-0 counts as one).
bool HasIndex(WORD model, WORD area);

BOOL ParseGalilAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);
BOOL FormatGalilAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                        int blockForm);
void SetGalilPage(DriverDescription& description);
void SetGalilSetup(DriverDescription& description);

}  // namespace plc::galil
