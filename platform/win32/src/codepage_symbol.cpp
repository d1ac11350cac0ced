// CP_SYMBOL: the bytes of a symbol font. Control bytes stay as they are; every
// other byte is the glyph U+F0xx of the symbol font's private use range.
#include "codepage_convert.h"

namespace win32::codepage {
namespace {

constexpr BYTE kFirstGlyphByte = 0x20;
constexpr char16_t kGlyphBase = 0xF000;

}  // namespace

Outcome decodeSymbol(const BYTE* src, std::size_t length, WideOutput& out) {
  for (std::size_t i = 0; i < length; ++i) {
    BYTE byte = src[i];
    if (!out.put(byte < kFirstGlyphByte ? WCHAR(byte) : WCHAR(kGlyphBase + byte))) break;
  }
  return {};
}

Outcome encodeSymbol(const WCHAR* src, std::size_t length, ByteOutput& out) {
  Outcome outcome;
  for (std::size_t i = 0; i < length; ++i) {
    WCHAR unit = src[i];
    bool control = unit < kFirstGlyphByte;
    bool glyph = unit >= kGlyphBase + kFirstGlyphByte && unit <= kGlyphBase + 0xFF;
    if (!control && !glyph) {
      outcome.invalid = true;  // a symbol font has no default character to fall back on
      break;
    }
    if (!out.put(char(unit & 0xFF))) break;
  }
  return outcome;
}

}  // namespace win32::codepage
