// Controller addresses as text in the controller's own syntax (area prefix,
// offset, separator and the text of a bit or byte), and the checks and moves
// of an address inside its memory area. These are the common table-driven
// forms; a family with its own syntax supplies parse and format hooks.
#pragma once

#include <string>
#include <string_view>

#include "_tagDEFIELD.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace plc {

// Address texts handed out hold at most this many bytes with the terminator.
inline constexpr std::size_t kAddressTextSize = 32;

// The prefix of an area: the general one (perSize false) or the one of the
// format's value size (perSize true). Empty when the tables have none.
std::string GetAreaPrefixText(WORD model, WORD area, WORD format, bool perSize);

// Empty when the area has no prefix.
std::string FormatPlcAddress(const uPLCSETUP* setup, const uPLCADR& address, int width, int blockForm);
// True and the address filled when the text names a location of an area
// that the model has and the offset fits; false and the address untouched
// otherwise.
bool ParsePlcAddress(const char* text, const uPLCSETUP* setup, uPLCADR& address, int width, int blockForm);

// Reads the decimal offset at `at` of an address text (one digit at least,
// at most 65535) and the blanks behind it; false when there is none.
bool ReadDecimalOffset(std::string_view text, std::size_t& at, LONG& offset);

// The next (direction 0), previous (1) or same (other) offset, wrapped
// inside the area's range for the usage mask.
LONG SpinAreaOffset(WORD model, LONG value, WORD format, WORD area, int width, int mask, int direction);

// -1 bad arguments, 0 moved, 2 moved and stopped at the end of the area,
// 1 not moved (a part of an element whose size is not 1 or 2 bytes).
LONG MoveAddress(uPLCADR& address, const uPLCSETUP* setup, int blockForm, int direction, LONG count, int check);

// Whether a field of the context may use the area and the data format.
BOOL ValidateFieldAddress(const _tagDEFIELD& context, WORD model, WORD displayType, WORD area, WORD fieldClass,
                          WORD format);

// The usage mask of the context's field (field-kind flags and usage byte).
int UsageMaskOf(const _tagDEFIELD& context, BYTE fieldUsage);

}  // namespace plc
