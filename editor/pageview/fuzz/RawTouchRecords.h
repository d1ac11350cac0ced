// Builds the older raw buffer of touch objects as the paste reads it: a
// leading word, then records of the common block of a touch object of a kind
// at cell (column, row), 4 x 2 cells, followed by its text and a zero.
#pragma once

#include <string>

#include "sTOUCHARCHIVE.h"

inline std::string RawWord(WORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

inline std::string RawTouchRecord(WORD kind, WORD column, WORD row, const std::string& text) {
    sTOUCHARCHIVE block{};
    block.kind = kind;
    block.column = column;
    block.row = row;
    block.width = 4;
    block.height = 2;
    return std::string(reinterpret_cast<const char*>(&block), sizeof block) + text + '\0';
}
