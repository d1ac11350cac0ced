// UTF-8 (CP_UTF8) as Windows converts it: invalid input becomes U+FFFD, one
// per maximal ill-formed subsequence, or fails when the caller asks for that.
#include "codepage_convert.h"

namespace win32::codepage {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(BYTE byte) { return (byte & 0xC0) == 0x80; }

// The range the second byte of a sequence must fall in; it excludes overlong
// forms, encoded surrogates and code points above U+10FFFF.
bool secondByteAllowed(BYTE lead, BYTE second) {
  switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return isContinuation(second);
  }
}

int sequenceLength(BYTE lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;  // a continuation byte, C0, C1 or F5-FF can never start a character
}

// Reads one character at src[0..length); returns the bytes used and sets
// codePoint, or returns the length of the ill-formed part with codePoint -1.
std::size_t readCharacter(const BYTE* src, std::size_t length, char32_t& codePoint) {
  BYTE lead = src[0];
  int size = sequenceLength(lead);
  codePoint = char32_t(-1);
  if (size == 0) return 1;
  if (size == 1) {
    codePoint = lead;
    return 1;
  }
  char32_t value = lead & (0xFF >> (size + 1));
  std::size_t used = 1;
  for (; used < std::size_t(size); ++used) {
    if (used >= length) return used;
    BYTE next = src[used];
    bool allowed = used == 1 ? secondByteAllowed(lead, next) : isContinuation(next);
    if (!allowed) return used;
    value = (value << 6) | (next & 0x3F);
  }
  codePoint = value;
  return used;
}

}  // namespace

Outcome decodeUtf8(const BYTE* src, std::size_t length, bool failOnInvalid, WideOutput& out) {
  Outcome outcome;
  std::size_t i = 0;
  while (i < length) {
    char32_t codePoint;
    i += readCharacter(src + i, length - i, codePoint);
    bool written;
    if (codePoint == char32_t(-1)) {
      if (failOnInvalid) {
        outcome.invalid = true;
        break;
      }
      written = out.put(kReplacement);
    } else if (codePoint >= 0x10000) {
      codePoint -= 0x10000;
      written = out.put(WCHAR(0xD800 + (codePoint >> 10)), WCHAR(0xDC00 + (codePoint & 0x3FF)));
    } else {
      written = out.put(WCHAR(codePoint));
    }
    if (!written) break;
  }
  return outcome;
}

namespace {

bool putUtf8(char32_t codePoint, ByteOutput& out) {
  if (codePoint < 0x80) return out.put(char(codePoint));
  char bytes[4];
  int size = codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
  for (int k = size - 1; k > 0; --k) {
    bytes[k] = char(0x80 | (codePoint & 0x3F));
    codePoint >>= 6;
  }
  constexpr BYTE kLeadMarks[] = {0, 0, 0xC0, 0xE0, 0xF0};
  bytes[0] = char(kLeadMarks[size] | codePoint);
  return out.put(bytes, size);
}

}  // namespace

Outcome encodeUtf8(const WCHAR* src, std::size_t length, bool failOnInvalid, ByteOutput& out) {
  Outcome outcome;
  for (std::size_t i = 0; i < length; ++i) {
    char32_t codePoint = src[i];
    bool high = codePoint >= 0xD800 && codePoint <= 0xDBFF;
    bool low = codePoint >= 0xDC00 && codePoint <= 0xDFFF;
    if (high && i + 1 < length && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF) {
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (src[++i] - 0xDC00);
    } else if (high || low) {
      if (failOnInvalid) {
        outcome.invalid = true;
        break;
      }
      codePoint = kReplacement;
    }
    if (!putUtf8(codePoint, out)) break;
  }
  return outcome;
}

}  // namespace win32::codepage
