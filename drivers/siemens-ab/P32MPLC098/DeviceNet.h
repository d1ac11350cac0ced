// What the tables, the setup dialog and the exports of P32MPLC098 share: the
// setup bytes of the connection and the sizes its areas follow.
#pragma once

#include <cstddef>

#include "uPLCSETUP.h"
#include "win32/types.h"

namespace plc::devicenet {

enum Area : WORD { IN = 1, OUT_BLOCKS, OUT, WB };
enum Format : WORD { BIT = 1, BYTE_BIN, BYTE_BCD, WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD, ASCII, WORD_INV,
                     DWORD_INV, FLOAT, ASCII_INV };

// Setup bytes of this plug-in.
inline constexpr std::size_t kPanelNodeByte = 3, kBaudByte = 4, kProducedByte = 5, kConsumedByte = 6;
inline constexpr BYTE kLargestSize = 254, kDefaultSize = 8, kHighestPanelNode = 63;

// The connection sizes the areas follow: the produced bytes are the
// controller's inputs (IN), the consumed bytes its outputs (OUT).
void UseSizes(BYTE produced, BYTE consumed);
void UseSizesOf(const uPLCSETUP& setup);
BYTE ProducedSize();
BYTE ConsumedSize();

}  // namespace plc::devicenet
