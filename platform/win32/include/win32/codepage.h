// Code-page conversion between the byte texts the suite keeps (in the code
// page of their language) and UTF-16, with the Windows tables and rules.
#pragma once

#include "platform_win32_export.h"
#include "win32/types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_SYMBOL 42
#define CP_UTF7 65000
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400

#ifndef ERROR_INVALID_FLAGS
#define ERROR_INVALID_FLAGS 1004L
#endif

#define MAX_LEADBYTES 12
#define MAX_DEFAULTCHAR 2

// GDI character sets of a LOGFONT.
#ifndef ANSI_CHARSET
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define MAC_CHARSET 77
#define SHIFTJIS_CHARSET 128
#define HANGEUL_CHARSET 129
#define HANGUL_CHARSET 129
#define JOHAB_CHARSET 130
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define VIETNAMESE_CHARSET 163
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define OEM_CHARSET 255
#endif

// Not packed: Windows lays it out with natural alignment (18 bytes + 2 padding).
typedef struct _cpinfo {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];
} CPINFO, *LPCPINFO;
static_assert(sizeof(CPINFO) == 20);

extern "C" {
PLATFORM_WIN32_EXPORT int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst,
                                              int dstLen);
PLATFORM_WIN32_EXPORT int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst,
                                              int dstLen, LPCSTR defaultChar, LPBOOL usedDefault);
PLATFORM_WIN32_EXPORT BOOL IsDBCSLeadByte(BYTE testChar);
PLATFORM_WIN32_EXPORT BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar);
PLATFORM_WIN32_EXPORT UINT GetACP();
PLATFORM_WIN32_EXPORT UINT GetOEMCP();
PLATFORM_WIN32_EXPORT BOOL GetCPInfo(UINT codePage, LPCPINFO info);
PLATFORM_WIN32_EXPORT BOOL IsValidCodePage(UINT codePage);
// Steps one character forward or back in an ANSI-code-page text; a lead byte
// and its trail byte are one character.
PLATFORM_WIN32_EXPORT LPSTR CharNextA(LPCSTR current);
PLATFORM_WIN32_EXPORT LPSTR CharPrevA(LPCSTR start, LPCSTR current);
LPSTR CharNextExA(WORD codePage, LPCSTR current, DWORD flags);
LPSTR CharPrevExA(WORD codePage, LPCSTR start, LPCSTR current, DWORD flags);
}

namespace win32 {
// The ANSI code page (CP_ACP). Default 1252, or the environment variable
// PAVIMO_ACP, read once at first use; setting it overrides both.
PLATFORM_WIN32_EXPORT void setAnsiCodePage(UINT codePage);
// The OEM code page (CP_OEMCP), default 437.
PLATFORM_WIN32_EXPORT void setOemCodePage(UINT codePage);
// The Windows code page of a GDI character set; 0 for one it does not know.
PLATFORM_WIN32_EXPORT UINT codePageOfCharset(BYTE charset);
}  // namespace win32
