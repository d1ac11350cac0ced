// The ids the tables and the conversions of P32MPLC038 share.
#pragma once

#include "win32/types.h"

namespace plc::memobus {

enum Area : WORD { O = 1, N, I, Z, W };
enum Format : WORD { BIT = 1, BYTE_BIN, BYTE_BCD, WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD, ASCII };

// Area codes of the panel address record; output and internal coils share one.
inline constexpr BYTE kInputCode = 1, kCoilCode = 2;

}  // namespace plc::memobus
