// What callers ask about a code page: its lead bytes, its character size, and
// how to step through a multi-byte text.
#include <cstring>

#include "codepage_tables.h"
#include "win32/codepage.h"
#include "win32/error.h"

namespace {

using namespace win32::codepage;

constexpr UINT kUtf8MaxCharSize = 4;

const CodePageTable* tableOrError(UINT codePage) {
  const CodePageTable* table = findTable(resolveCodePage(codePage));
  if (!table) SetLastError(ERROR_INVALID_PARAMETER);
  return table;
}

bool isLeadByte(UINT codePage, BYTE byte) {
  const CodePageTable* table = findTable(resolveCodePage(codePage));
  return table && table->isLead[byte];
}

}  // namespace

extern "C" BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar) {
  const CodePageTable* table = tableOrError(codePage);
  return table && table->isLead[testChar] ? TRUE : FALSE;
}

extern "C" BOOL IsDBCSLeadByte(BYTE testChar) { return IsDBCSLeadByteEx(CP_ACP, testChar); }

extern "C" BOOL IsValidCodePage(UINT codePage) {
  return codePage == CP_UTF8 || codePage == CP_SYMBOL || findTable(codePage) ? TRUE : FALSE;
}

extern "C" BOOL GetCPInfo(UINT codePage, LPCPINFO info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UINT page = resolveCodePage(codePage);
  std::memset(info, 0, sizeof *info);
  info->DefaultChar[0] = '?';
  if (page == CP_UTF8 || page == CP_SYMBOL) {
    info->MaxCharSize = page == CP_UTF8 ? kUtf8MaxCharSize : 1;
    return TRUE;
  }
  const CodePageTable* table = tableOrError(page);
  if (!table) return FALSE;
  info->MaxCharSize = table->maxCharSize;
  std::memcpy(info->LeadByte, table->leadRanges, sizeof info->LeadByte);
  return TRUE;
}

extern "C" LPSTR CharNextExA(WORD codePage, LPCSTR current, DWORD) {
  if (!current || !*current) return const_cast<LPSTR>(current);
  bool pair = isLeadByte(codePage, BYTE(current[0])) && current[1] != '\0';
  return const_cast<LPSTR>(current + (pair ? 2 : 1));
}

// Walks from the start, since a byte alone cannot tell whether it is a trail
// byte; the last character that begins before `current` is the answer.
extern "C" LPSTR CharPrevExA(WORD codePage, LPCSTR start, LPCSTR current, DWORD) {
  if (!start || !current || current <= start) return const_cast<LPSTR>(start);
  LPCSTR previous = start;
  for (LPCSTR p = start; p < current;) {
    previous = p;
    LPCSTR next = CharNextExA(codePage, p, 0);
    if (next == p) break;  // reached the terminator
    p = next;
  }
  return const_cast<LPSTR>(previous);
}

extern "C" LPSTR CharNextA(LPCSTR current) { return CharNextExA(CP_ACP, current, 0); }

extern "C" LPSTR CharPrevA(LPCSTR start, LPCSTR current) { return CharPrevExA(CP_ACP, start, current, 0); }
