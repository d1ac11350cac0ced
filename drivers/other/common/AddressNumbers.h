// Numbers inside address texts that several plug-ins of this folder read the
// same way: a decimal number as the C library reads an unsigned one (blanks
// first), and a bit number given by the texts of the driver's bit strings
// (1000 + bit), both compared as hexadecimal digits.
#pragma once

#include <optional>
#include <string_view>

#include "uPLCADR.h"
#include "win32/types.h"

namespace plc::other {

// The number at `at` (blanks before it skipped); `at` moves behind it. None
// when no digit follows or the number exceeds 65535.
std::optional<DWORD> ReadDecimalAt(std::string_view text, std::size_t& at);

// The hexadecimal value of the whole text; none when it holds another
// character or is empty.
std::optional<DWORD> ReadHexText(std::string_view text);

// The 1-based bit among 1..bits whose bit string reads as the same number as
// the text; none when no bit string does.
std::optional<WORD> BitOfText(std::string_view text, int bits);

// Whether a text parsed by the framework's syntax into `parsed` kept the bit
// its suffix names: false when the address is a BIT whose bit string is not
// the number after the first `separator` (the framework's parser leaves an
// unknown suffix aside, which would keep the address's former bit).
bool BitSuffixKept(std::string_view text, char separator, WORD bitFormat, const uPLCADR& parsed);

}  // namespace plc::other
