// Builds the older raw buffer of touch objects as the paste reads it: a
// stand-alone closing block holding one record, or a page block (no cells,
// objects or fields) whose closing block holds a count of records. A record
// is the common block of a touch object of a kind at cell (column, row),
// 4 x 2 cells, followed by its text and a zero.
#pragma once

#include <string>

#include "sTOUCHARCHIVE.h"

inline std::string RawWord(WORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

inline std::string RawDword(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

// The section head's length counts from its first word to the records' end.
inline std::string RawStandaloneTouchSection(const std::string& record) {
    return RawWord(5) + RawWord(0) + RawDword(static_cast<DWORD>(8 + record.size())) + record;
}

inline std::string RawPageTouchBlock(WORD count, const std::string& records) {
    const std::string header(84, '\0');
    const std::string noFields = RawWord(3) + RawWord(0);
    return header + noFields + RawWord(5) + RawWord(count) + RawWord(0) +
           RawDword(static_cast<DWORD>(8 + records.size())) + records;
}

inline std::string RawTouchRecord(WORD kind, WORD column, WORD row, const std::string& text) {
    sTOUCHARCHIVE block{};
    block.kind = kind;
    block.column = column;
    block.row = row;
    block.width = 4;
    block.height = 2;
    return std::string(reinterpret_cast<const char*>(&block), sizeof block) + text + '\0';
}
