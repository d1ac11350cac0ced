// Reading and writing 32-bit numbers in a radix, the way the limit texts
// need them: leading blanks and a sign accepted, reading stops at the first
// character that is no digit of the radix, a text without digits reads 0,
// and a number too large for 32 bits saturates.
#pragma once

#include <string>
#include <string_view>

#include "win32/types.h"

namespace plc {

// Signed: -2147483648 .. 2147483647. Unsigned: as the C library reads an
// unsigned number, a minus sign negating the magnitude modulo 2^32.
bool IsDigitOfRadix(char c, int radix);
DWORD ReadNumber(std::string_view text, int radix, bool isSigned);
std::string WriteNumber(DWORD value, int radix, bool isSigned);
// A floating-point number at the start of the text (after blanks); 0 when none.
double ReadFloat(std::string_view text);
// Seven significant digits in the general notation, upper-cased.
std::string WriteFloat(float value);

}  // namespace plc
