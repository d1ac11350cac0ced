// Operand texts of the members that write an area's prefix, its block (a
// group) where the area has blocks, the offset and, behind a separator, the
// bit: "MW200,15,05", "P12.03". The members differ in the separator, in how
// a text field's width is checked and in what they keep beside the operand;
// each gives that as an OperandSyntax and a store.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "plcframework/TypedAddress.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace plc {

struct OperandSyntax {
    char separator = '.';
    // A text field's width counts only in a block field, and there within
    // the area's read/write range; otherwise it counts in every text field.
    bool widthOnlyInBlocks = false;
};

struct Operand {
    WORD format = 0;
    DWORD offset = 0;
    WORD block = 0;
    WORD bit = 0;
};

// The operand an upper-case `text` names in `area`: the area's first prefix,
// where the area has blocks the block number and one separator character,
// where it has offsets the decimal offset, only blanks up to the separator,
// the format (the address's, or the area's default for a block field or one
// the area's value fields do not show) and the bit behind the separator
// (ReadElementBit). None when the text names no place of the area where a
// value of the format fits.
std::optional<Operand> ReadOperand(const OperandSyntax& syntax, const std::string& text, WORD model, WORD area,
                                   const uPLCADR& address, int width, bool block);

// Reads a typed operand text (ReadOperand) in the first area that takes it
// and stores it (ParseAddressText); `store(operand)` writes what else the
// member keeps. The whole text is read: blanks may stand before the bit as
// far as it goes.
template <class Store>
BOOL ParseOperandAddress(const OperandSyntax& syntax, const char* text, const uPLCSETUP* setup, uPLCADR* address,
                         int width, int blockForm, Store store) {
    const auto read = [&](std::string_view work, WORD model, const uPLCADR& current, WORD area, int fieldWidth,
                          bool block) {
        return ReadOperand(syntax, std::string(work), model, area, current, fieldWidth, block);
    };
    return ParseAddressText(text, setup, address, width, blockForm, read, store, std::string::npos);
}

// Whether only blanks stand from `at` up to `separator` or the end of `text`.
bool BlanksUpTo(const std::string& text, std::size_t at, char separator);

}  // namespace plc
