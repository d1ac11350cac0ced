// What the tables, the address text, the neutral form, the page and the
// read datagrams of P32MPLC064 share: the controller's areas, the AS-i
// network number in address byte 10 and the byte addresses of the panel.
#pragma once

#include <cstddef>
#include <string>

#include "plcframework/DriverDescription.h"

namespace plc::asi {

enum Area : WORD { INPUT = 1, OUTPUT, SERIAL_INPUT, SERIAL_OUTPUT, MEMORY, STATUS_FLAG, MASTER_FLAG, START, STOP,
                   CYCLE };
enum Format : WORD { BIT = 1, BYTE_BIN, BYTE_BCD, WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD, ASCII };
inline constexpr WORD kAreaCount = 10, kFormatCount = 14;
// Address byte of the AS-i network (0 in areas without networks).
inline constexpr std::size_t kNetworkByte = 10;
// The neutral address: node, area code, network, a spare byte and the
// 16-bit byte address of the panel.
inline constexpr std::size_t kNeutralNetwork = 2, kNeutralAddress = 4, kNeutralSize = 6;
// Areas with codes up to this one lie in the panel's byte space.
inline constexpr BYTE kLastByteSpaceCode = 4;

// Offsets of areas 1 to 5 count bytes, written in values of the format's size.
bool CountsInValues(WORD area);
// The size a value of the format takes in the offset's steps (BIT and ASCII: 1).
int StepSize(WORD area, WORD format);
// The offset stepped (0 up, 1 down, other none) and kept to a start of a
// whole value inside the area; `width` is the length of an ASCII text.
LONG StepAsiOffset(WORD model, WORD area, WORD format, int width, LONG offset, int step);
// The panel's byte address of the area's first byte on the network.
DWORD NeutralBase(WORD area, BYTE network);

BOOL ParseAsiAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);
BOOL FormatAsiAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                      int blockForm);

void SetAsiPage(DriverDescription& description);
DatagramRules AsiDatagrams();

}  // namespace plc::asi
