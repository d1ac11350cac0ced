// What the address readers of the mnemonic-addressed members (IFM ASI,
// Galil/Yaskawa, Yaskawa Indexer) share: numbers of at most six digits, a
// leading number (an axis index or a network) before the offset, the end
// of the numbers, and the bit named after them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "win32/types.h"

namespace plc::fieldbus {

// A number of `radix` at the start of `text` and its `digits`; none without
// a digit or with more digits than any number these texts hold.
std::optional<DWORD> ReadMnemonicNumber(std::string_view text, int radix, std::size_t& digits);

// The numbers behind a prefix, each where the area has it: the leading
// number (stored as read; the page brings it into range) with the character
// behind it, then the offset (at most 65535). `rest` moves past them; false
// when a number is missing or the offset too large.
bool ReadLeadAndOffset(std::string_view& rest, int radix, bool hasLead, bool hasOffset, BYTE& lead, DWORD& offset);

// After the numbers: a format that neither numeric nor ASCII fields of the
// area show becomes the area's default, and only blanks or the separator
// may follow. False when something else follows.
bool EndOfNumbers(std::string_view rest, WORD model, WORD area, char separator, WORD& format);

// Whether the offset is a start the area's fields of the format may use
// (`checked`: the field's format, or ASCII for a restricted block field).
bool OffsetFits(WORD model, WORD area, WORD checked, DWORD offset, int width, bool restricted);

// The hexadecimal number behind the blanks and separators after the offset.
std::optional<DWORD> SuffixNumber(std::string_view rest, char separator);

// The 1-based bit among 1..bits whose bit text reads as the same
// hexadecimal number; none when no bit text does.
std::optional<WORD> BitOfNumber(DWORD number, int bits);

}  // namespace plc::fieldbus
