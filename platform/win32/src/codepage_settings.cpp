// Which code pages CP_ACP and CP_OEMCP stand for, and the character sets of
// GDI fonts.
#include <atomic>
#include <cstdlib>

#include "codepage_tables.h"
#include "win32/codepage.h"

namespace {

constexpr UINT kDefaultAnsiCodePage = 1252;
constexpr UINT kDefaultOemCodePage = 437;
constexpr UINT kMacCodePage = 10000;

// 0 until decided: the environment is read once, at first use, unless a
// setting came first.
std::atomic<UINT> ansiCodePage{0};
std::atomic<UINT> oemCodePage{kDefaultOemCodePage};

UINT ansiCodePageFromEnvironment() {
  const char* text = std::getenv("PAVIMO_ACP");
  if (!text || !*text) return kDefaultAnsiCodePage;
  char* end = nullptr;
  unsigned long value = std::strtoul(text, &end, 10);
  if (*end != '\0' || value > 0xFFFF || !IsValidCodePage(UINT(value))) return kDefaultAnsiCodePage;
  return UINT(value);
}

}  // namespace

extern "C" UINT GetACP() {
  UINT current = ansiCodePage.load();
  if (current != 0) return current;
  UINT decided = ansiCodePageFromEnvironment();
  ansiCodePage.compare_exchange_strong(current, decided);
  return ansiCodePage.load();
}

extern "C" UINT GetOEMCP() { return oemCodePage.load(); }

namespace win32 {

// A page that cannot be converted is ignored, so CP_ACP always converts.
void setAnsiCodePage(UINT codePage) {
  if (IsValidCodePage(codePage)) ansiCodePage.store(codePage);
}

void setOemCodePage(UINT codePage) {
  if (IsValidCodePage(codePage)) oemCodePage.store(codePage);
}

UINT codePageOfCharset(BYTE charset) {
  switch (charset) {
    case ANSI_CHARSET: return 1252;
    case DEFAULT_CHARSET: return GetACP();
    case SYMBOL_CHARSET: return CP_SYMBOL;
    case MAC_CHARSET: return kMacCodePage;
    case SHIFTJIS_CHARSET: return 932;
    case HANGEUL_CHARSET: return 949;
    case JOHAB_CHARSET: return 1361;
    case GB2312_CHARSET: return 936;
    case CHINESEBIG5_CHARSET: return 950;
    case GREEK_CHARSET: return 1253;
    case TURKISH_CHARSET: return 1254;
    case VIETNAMESE_CHARSET: return 1258;
    case HEBREW_CHARSET: return 1255;
    case ARABIC_CHARSET: return 1256;
    case BALTIC_CHARSET: return 1257;
    case RUSSIAN_CHARSET: return 1251;
    case THAI_CHARSET: return 874;
    case EASTEUROPE_CHARSET: return 1250;
    case OEM_CHARSET: return GetOEMCP();
    default: return 0;
  }
}

}  // namespace win32

namespace win32::codepage {

UINT resolveCodePage(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP: return GetACP();
    case CP_OEMCP: return GetOEMCP();
    case CP_MACCP: return kMacCodePage;
    default: return codePage;
  }
}

}  // namespace win32::codepage
