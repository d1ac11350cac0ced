// What the address readers of the serial word-area controllers share: a
// prefix, a decimal number in the area's range, and a "." suffix naming a
// bit by its bit text. Each plug-in strings these together in its own order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "uPLCADR.h"
#include "win32/types.h"

namespace plc::serialtext {

// The text without leading blanks, in upper case (at most 64 characters).
std::string Normalised(const char* text);

// A decimal number of at most 9 digits at `at`; false when none starts there.
bool ReadDecimal(const std::string& text, std::size_t& at, std::int64_t& value);

// Whether the format may serve a numeric or an ASCII field in the area.
bool AllowedForValues(WORD area, WORD format);

// Whether numeric fields may take the area's bits (its texts may carry a bit suffix).
bool NumericBitsAllowed(WORD area);

// Whether the number lies in the area's range; a block address keeps a
// block of the field's `width` bytes inside the writable range.
bool OffsetInRange(WORD model, WORD area, std::int64_t offset, int width, bool blockForm);

// The 1-based bit position whose bit text (string 1000 + position), read as
// a hexadecimal number, equals the suffix read the same way; 0 for none.
int BitPositionOfSuffix(const std::string& suffix, int bits);
std::string BitText(int position);

// The whole element's format for a BIT text without a bit: BYTE, WORD or
// DWORD by the element's size.
WORD ElementFormat(WORD model, WORD area);

// The bit suffix at `at` (blanks before it skipped): a "." and the bit text
// of one of `bits` bits makes the address BIT; without a suffix a BIT address
// takes the whole element's format. False when the suffix names no bit.
bool ReadBitSuffix(const std::string& text, std::size_t at, WORD model, WORD area, int bits, WORD& format, WORD& bit);

// The area whose reader takes a typed text: the address's own area first
// when it is one, then every area by id; 0 when none does.
template <class TryArea>
WORD AreaTakingText(WORD current, WORD areaCount, TryArea tryArea) {
    if (current >= 1 && current <= areaCount && tryArea(current)) return current;
    for (WORD area = 1; area <= areaCount; ++area)
        if (tryArea(area)) return area;
    return 0;
}

// The parsed address: area, format, offset and bit, no byte position.
void StoreAddress(uPLCADR& address, WORD area, WORD format, DWORD offset, WORD bit);

// Copies the text into `out` of `size` bytes; false when it does not fit.
bool CopyOut(const std::string& text, char* out, std::size_t size);

}  // namespace plc::serialtext
