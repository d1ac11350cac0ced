// Conversion through the generated tables of a single- or double-byte page.
#include "codepage_convert.h"

namespace win32::codepage {
Outcome decodeWithTable(const CodePageTable& table, const BYTE* src, std::size_t length, bool failOnInvalid,
                        WideOutput& out) {
  Outcome outcome;
  for (std::size_t i = 0; i < length; ++i) {
    BYTE byte = src[i];
    char16_t unit;
    if (!table.isLead[byte]) {
      unit = table.singles[byte];
    } else if (i + 1 < length && src[i + 1] >= table.lowestTrail) {
      // A byte below the page's lowest trail byte is kept as a character of
      // its own, so a broken double-byte character never swallows a
      // terminator or a line end.
      unit = table.decodePair(byte, src[++i]);
    } else {
      unit = kUndefined;  // a lead byte at the end or before a byte that cannot trail
    }
    if (unit == kUndefined) {
      if (failOnInvalid) {
        outcome.invalid = true;
        break;
      }
      unit = table.unicodeDefault;
    }
    if (!out.put(unit)) break;
  }
  return outcome;
}

Outcome encodeWithTable(const CodePageTable& table, const WCHAR* src, std::size_t length,
                        const DefaultChar& defaultChar, ByteOutput& out) {
  Outcome outcome;
  for (std::size_t i = 0; i < length; ++i) {
    std::uint16_t code = table.encode(src[i]);
    bool written;
    if (code == kUndefined) {
      outcome.usedDefault = true;
      written = defaultChar.size == 2 ? out.put(defaultChar.bytes[0], defaultChar.bytes[1])
                                      : out.put(defaultChar.bytes[0]);
    } else if (code > 0xFF) {
      written = out.put(char(code >> 8), char(code & 0xFF));
    } else {
      written = out.put(char(code));
    }
    if (!written) break;
  }
  return outcome;
}

}  // namespace win32::codepage
