// MultiByteToWideChar and WideCharToMultiByte: argument checks and the choice
// of conversion; the loops themselves live beside the tables they use.
#include "win32/codepage.h"

#include <climits>
#include <cstring>
#include <string>

#include "codepage_convert.h"
#include "win32/error.h"

namespace {

using namespace win32::codepage;

// Flags accepted for table pages. Only MB_ERR_INVALID_CHARS reaches the decoder; the others pass
// the check and change nothing in the result.
constexpr DWORD kTableDecodeFlags = MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
constexpr DWORD kTableEncodeFlags =
    WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS;
constexpr char kPageDefaultChar = '?';

int fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// Compares half-open byte ranges, so buffers that merely touch do not overlap: 4 bytes at 100 and
// 4 bytes at 104 are accepted.
bool overlaps(const void* a, std::size_t aBytes, const void* b, std::size_t bBytes) {
  auto first = reinterpret_cast<std::uintptr_t>(a);
  auto second = reinterpret_cast<std::uintptr_t>(b);
  return first < second + bBytes && second < first + aBytes;
}

// Common checks of both directions; a negative length other than -1, a
// missing buffer or one that overlaps the source is refused as Windows does.
bool argumentsValid(const void* src, int srcLen, const void* dst, int dstLen) {
  // A null dst is allowed only with dstLen 0, the call that asks for the size needed.
  return src && srcLen != 0 && srcLen >= -1 && dstLen >= 0 && (dstLen == 0 || dst);
}

std::size_t wideLength(LPCWSTR src) { return std::char_traits<char16_t>::length(src); }

// Turns a finished loop into the API's return value. An invalid sequence is reported ahead of a
// full buffer, and a count above INT_MAX, possible when only counting, fails because the int
// result could not hold it.
template <typename Unit>
int finish(const Outcome& outcome, const Output<Unit>& out) {
  if (outcome.invalid) return fail(ERROR_NO_UNICODE_TRANSLATION);
  if (out.overflowed() || out.count() > INT_MAX) return fail(ERROR_INSUFFICIENT_BUFFER);
  return int(out.count());
}

bool decodeFlagsValid(DWORD flags) {
  bool bothForms = (flags & MB_PRECOMPOSED) && (flags & MB_COMPOSITE);
  return !(flags & ~kTableDecodeFlags) && !bothForms;
}

// The caller's default character, when it is a whole character of the page.
DefaultChar chooseDefaultChar(const CodePageTable& table, LPCSTR given) {
  // Without a caller's character the page falls back to '?'. A lead byte counts only with a byte
  // after it that can trail; otherwise it too becomes '?', so half a double-byte character is
  // never written.
  if (!given) return {{kPageDefaultChar, 0}, 1};
  BYTE first = BYTE(given[0]);
  if (!table.isLead[first]) return {{given[0], 0}, 1};
  if (BYTE(given[1]) >= table.lowestTrail) return {{given[0], given[1]}, 2};
  return {{kPageDefaultChar, 0}, 1};
}

}  // namespace

extern "C" int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst, int dstLen) {
  if (!argumentsValid(src, srcLen, dst, dstLen)) return fail(ERROR_INVALID_PARAMETER);
  // With -1 the terminator is part of the text: "ab" converts to 3 units and the result is 3. With
  // an explicit length no terminator is added.
  std::size_t length = srcLen == -1 ? std::strlen(src) + 1 : std::size_t(srcLen);
  if (dstLen > 0 && overlaps(src, length, dst, std::size_t(dstLen) * sizeof(WCHAR)))
    return fail(ERROR_INVALID_PARAMETER);
  const auto* bytes = reinterpret_cast<const BYTE*>(src);
  // A dstLen of 0 passes a null buffer even if dst is set, which makes the output count without
  // writing.
  WideOutput out(dstLen > 0 ? dst : nullptr, dstLen);
  // Resolved before the comparisons below, since CP_ACP may itself stand for CP_UTF8 or CP_SYMBOL.
  UINT page = resolveCodePage(codePage);
  bool failOnInvalid = flags & MB_ERR_INVALID_CHARS;
  if (page == CP_UTF8) {
    if (flags & ~DWORD(MB_ERR_INVALID_CHARS)) return fail(ERROR_INVALID_FLAGS);
    return finish(decodeUtf8(bytes, length, failOnInvalid, out), out);
  }
  if (page == CP_SYMBOL) {
    if (flags) return fail(ERROR_INVALID_FLAGS);
    return finish(decodeSymbol(bytes, length, out), out);
  }
  const CodePageTable* table = findTable(page);
  if (!table) return fail(ERROR_INVALID_PARAMETER);
  if (!decodeFlagsValid(flags)) return fail(ERROR_INVALID_FLAGS);
  return finish(decodeWithTable(*table, bytes, length, failOnInvalid, out), out);
}

extern "C" int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst, int dstLen,
                                   LPCSTR defaultChar, LPBOOL usedDefault) {
  if (!argumentsValid(src, srcLen, dst, dstLen)) return fail(ERROR_INVALID_PARAMETER);
  std::size_t length = srcLen == -1 ? wideLength(src) + 1 : std::size_t(srcLen);
  // Both lengths must be in bytes here, so the source units are scaled by sizeof(WCHAR).
  if (dstLen > 0 && overlaps(src, length * sizeof(WCHAR), dst, std::size_t(dstLen)))
    return fail(ERROR_INVALID_PARAMETER);
  ByteOutput out(dstLen > 0 ? dst : nullptr, dstLen);
  UINT page = resolveCodePage(codePage);
  if (page == CP_UTF8 || page == CP_SYMBOL) {
    // These pages have no default character to report.
    if (defaultChar || usedDefault) return fail(ERROR_INVALID_PARAMETER);
    if (page == CP_SYMBOL) {
      if (flags) return fail(ERROR_INVALID_FLAGS);
      return finish(encodeSymbol(src, length, out), out);
    }
    if (flags & ~DWORD(WC_ERR_INVALID_CHARS)) return fail(ERROR_INVALID_FLAGS);
    return finish(encodeUtf8(src, length, flags & WC_ERR_INVALID_CHARS, out), out);
  }
  const CodePageTable* table = findTable(page);
  if (!table) return fail(ERROR_INVALID_PARAMETER);
  if (flags & ~kTableEncodeFlags) return fail(ERROR_INVALID_FLAGS);
  Outcome outcome = encodeWithTable(*table, src, length, chooseDefaultChar(*table, defaultChar), out);
  // Set before finish, so the caller gets the flag even when the buffer turns out too small.
  if (usedDefault) *usedDefault = outcome.usedDefault ? TRUE : FALSE;
  return finish(outcome, out);
}
