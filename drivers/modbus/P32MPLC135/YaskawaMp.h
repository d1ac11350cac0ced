// The ids the tables and the tag import of P32MPLC135 share.
#pragma once

#include "win32/types.h"

namespace plc::yaskawa_mp {

enum Area : WORD { INP = 1, OUTP, M, I, INTV, LLIM };
enum Format : WORD { BIT = 1, BYTE_BIN, BYTE_BCD, WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD, ASCII, FLOAT };

}  // namespace plc::yaskawa_mp
