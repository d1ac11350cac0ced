// Code-page conversion checked against glibc's iconv, an implementation
// written apart from ours, for every byte, every double-byte code and every
// UTF-16 unit; then the Windows rules for arguments, buffers and flags.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "win32/codepage.h"
#include "win32/error.h"

namespace {

// ---- glibc iconv as the reference ----------------------------------------

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (valid()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool valid() const { return cd_ != iconv_t(-1); }

  // The converted bytes, or nothing when iconv refuses the input or calls
  // its conversion irreversible. The final flush makes the composing pages
  // (1255, 1258) give out a base letter they were holding back.
  std::optional<std::string> convert(const std::string& in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char out[32];
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = out;
    size_t outLeft = sizeof out;
    size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
    if (result != 0 || inLeft != 0) return std::nullopt;
    if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == size_t(-1)) return std::nullopt;
    return std::string(out, outPtr);
  }

 private:
  iconv_t cd_;
};

std::u16string fromUtf16Bytes(const std::string& bytes) {
  std::u16string units(bytes.size() / 2, u'\0');
  std::memcpy(units.data(), bytes.data(), units.size() * 2);
  return units;
}

std::string toUtf16Bytes(const std::u16string& units) {
  return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}

// ---- our side, strict ------------------------------------------------------

std::optional<std::u16string> decodeStrict(UINT page, const std::string& bytes) {
  WCHAR out[8];
  int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), out, 8);
  if (n == 0) return std::nullopt;
  return std::u16string(out, n);
}

std::optional<std::string> encodeStrict(UINT page, char16_t unit) {
  char out[8];
  BOOL usedDefault = FALSE;
  int n = WideCharToMultiByte(page, 0, &unit, 1, out, 8, nullptr, &usedDefault);
  if (n == 0 || usedDefault) return std::nullopt;
  return std::string(out, n);
}

bool isPrivateUse(char16_t unit) { return unit >= 0xE000 && unit <= 0xF8FF; }

// ---- the pages and where Windows and iconv part ways -----------------------

struct SingleByte {
  BYTE byte;
  char16_t unit;
};

struct LeadRows {
  BYTE first, last;
};

struct PageCase {
  UINT page;
  const char* iconvName;
  // Bytes that iconv leaves undefined and Windows maps: the holes of the
  // 0x80-0x9F row become the C1 control of the same value, and a few pages
  // put their other holes into the private use area.
  std::vector<SingleByte> windowsOnlyBytes;
  // Lead-byte rows of user-defined characters: Windows maps them into the
  // private use area, iconv knows only some of them.
  std::vector<LeadRows> userDefinedRows;
  // iconv writes a letter the page lacks as base letter plus combining mark;
  // Windows would do that only as a best-fit mapping, which we leave out.
  bool iconvDecomposes = false;
};

std::vector<SingleByte> c1Controls(std::initializer_list<BYTE> bytes) {
  std::vector<SingleByte> list;
  for (BYTE b : bytes) list.push_back({b, char16_t(b)});
  return list;
}

std::vector<SingleByte> joined(std::vector<SingleByte> a, const std::vector<SingleByte>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string name(const testing::TestParamInfo<PageCase>& info) { return "cp" + std::to_string(info.param.page); }

const std::vector<PageCase>& pageCases() {
  static const std::vector<PageCase> cases = {
      {1250, "CP1250", c1Controls({0x81, 0x83, 0x88, 0x90, 0x98}), {}},
      {1251, "CP1251", c1Controls({0x98}), {}},
      {1252, "CP1252", c1Controls({0x81, 0x8D, 0x8F, 0x90, 0x9D}), {}},
      {1253, "CP1253",
       joined(c1Controls({0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F}),
              {{0xAA, 0xF8F9}, {0xD2, 0xF8FA}, {0xFF, 0xF8FB}}),
       {}},
      {1254, "CP1254", c1Controls({0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E}), {}},
      {1255, "CP1255",
       joined(c1Controls({0x81, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F}),
              {{0xCA, 0x05BA}, {0xD9, 0xF88D}, {0xDA, 0xF88E}, {0xDB, 0xF88F}, {0xDC, 0xF890}, {0xDD, 0xF891},
               {0xDE, 0xF892}, {0xDF, 0xF893}, {0xFB, 0xF894}, {0xFC, 0xF895}, {0xFF, 0xF896}}),
       {}, true},
      {1256, "CP1256", {}, {}},
      {1257, "CP1257",
       joined(c1Controls({0x81, 0x83, 0x88, 0x8A, 0x8C, 0x90, 0x98, 0x9A, 0x9C, 0x9F}),
              {{0xA1, 0xF8FC}, {0xA5, 0xF8FD}}),
       {}},
      {1258, "CP1258", c1Controls({0x81, 0x8A, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9D, 0x9E}), {}, true},
      {874, "CP874",
       joined(c1Controls({0x81, 0x82, 0x83, 0x84, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90,
                          0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F}),
              {{0xDB, 0xF8C1}, {0xDC, 0xF8C2}, {0xDD, 0xF8C3}, {0xDE, 0xF8C4}, {0xFC, 0xF8C5}, {0xFD, 0xF8C6},
               {0xFE, 0xF8C7}, {0xFF, 0xF8C8}}),
       {}},
      {437, "CP437", {}, {}},
      {737, "CP737", {}, {}},
      {775, "CP775", {}, {}},
      {850, "CP850", {}, {}},
      {852, "CP852", {}, {}},
      {855, "CP855", {}, {}},
      // 857's holes 0xD5, 0xE7 and 0xF2 stay undefined in both: the code
      // points of the same value already belong to other bytes of the page.
      {857, "CP857", {}, {}},
      {860, "CP860", {}, {}},
      {861, "CP861", {}, {}},
      {862, "CP862", {}, {}},
      {863, "CP863", {}, {}},
      // 864's hole 0xA6 stays undefined: U+00A6 is its 0xDB.
      {864, "CP864", {{0x9B, 0x9B}, {0x9C, 0x9C}, {0x9F, 0x9F}, {0xA7, 0xA7}, {0xFF, 0xFF}}, {}},
      {865, "CP865", {}, {}},
      {866, "CP866", {}, {}},
      {869, "CP869", c1Controls({0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x87, 0x93, 0x94}), {}},
      {20127, "ASCII", {}, {}},
      {932, "CP932", {{0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}}, {}},
      {936, "CP936", {{0xFF, 0xF8F5}}, {{0xA1, 0xA7}, {0xAA, 0xAF}, {0xF8, 0xFE}}},
      {949, "CP949", {{0x80, 0x0080}, {0xFF, 0xF8F7}}, {{0xC9, 0xC9}, {0xFE, 0xFE}}},
      {950, "CP950", {{0xFF, 0xF8F8}}, {{0x81, 0x8D}, {0x8E, 0xA0}, {0xFA, 0xFE}}},
      {20936, "EUC-CN", {}, {}},
      {1361, "CP1361", {}, {}},
  };
  return cases;
}

class PageAgainstIconv : public testing::TestWithParam<PageCase> {
 protected:
  std::optional<char16_t> windowsOnly(BYTE byte) const {
    for (const SingleByte& entry : GetParam().windowsOnlyBytes)
      if (entry.byte == byte) return entry.unit;
    return std::nullopt;
  }
  bool inUserDefinedRow(BYTE lead) const {
    for (const LeadRows& rows : GetParam().userDefinedRows)
      if (lead >= rows.first && lead <= rows.last) return true;
    return false;
  }
  std::optional<std::u16string> iconvDecode(const std::string& bytes) {
    auto out = decoder_.convert(bytes);
    if (!out) return std::nullopt;
    return fromUtf16Bytes(*out);
  }

  Iconv decoder_{"UTF-16LE", GetParam().iconvName};
  Iconv encoder_{GetParam().iconvName, "UTF-16LE"};
};

TEST_P(PageAgainstIconv, EverySingleByteDecodesLikeIconvOrAsListed) {
  const PageCase& page = GetParam();
  ASSERT_TRUE(decoder_.valid());
  for (int b = 0; b < 256; ++b) {
    if (IsDBCSLeadByteEx(page.page, BYTE(b))) continue;
    std::string bytes(1, char(b));
    auto ours = decodeStrict(page.page, bytes);
    auto theirs = iconvDecode(bytes);
    if (auto listed = windowsOnly(BYTE(b))) {
      EXPECT_FALSE(theirs.has_value()) << "listed byte " << b << " is no longer a difference";
      EXPECT_EQ(ours, std::u16string(1, *listed)) << "byte " << b;
    } else {
      EXPECT_EQ(ours, theirs) << "byte " << b;
    }
  }
}

TEST_P(PageAgainstIconv, EveryDoubleByteCodeDecodesLikeIconvOrIntoUserDefinedArea) {
  const PageCase& page = GetParam();
  for (int lead = 0x80; lead < 256; ++lead) {
    if (!IsDBCSLeadByteEx(page.page, BYTE(lead))) continue;
    for (int trail = 0x40; trail < 0xFF; ++trail) {
      std::string bytes{char(lead), char(trail)};
      auto ours = decodeStrict(page.page, bytes);
      auto theirs = iconvDecode(bytes);
      if (ours == theirs) continue;
      // Only user-defined rows may differ, and only where iconv has nothing.
      EXPECT_TRUE(inUserDefinedRow(BYTE(lead)) && !theirs && ours && ours->size() == 1 && isPrivateUse((*ours)[0]))
          << std::hex << "code " << lead << trail;
    }
  }
}

TEST_P(PageAgainstIconv, EveryUtf16UnitEncodesLikeIconvOrAsExplained) {
  const PageCase& page = GetParam();
  ASSERT_TRUE(encoder_.valid());
  for (int u = 0; u < 0x10000; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    char16_t unit = char16_t(u);
    auto ours = encodeStrict(page.page, unit);
    auto theirs = encoder_.convert(toUtf16Bytes(std::u16string(1, unit)));
    if (ours == theirs) continue;
    if (ours) {
      // A character that only Windows maps: it must be one of the listed or
      // user-defined codes, so iconv cannot decode the bytes we wrote.
      EXPECT_FALSE(theirs) << std::hex << "U+" << u;
      EXPECT_FALSE(iconvDecode(*ours)) << std::hex << "U+" << u;
    } else {
      // iconv maps it and we write the default char: iconv either does a
      // one-way (best-fit) mapping or spells the letter with a combining mark.
      auto back = iconvDecode(*theirs);
      bool oneWay = !back || *back != std::u16string(1, unit);
      bool decomposed = page.iconvDecomposes && theirs->size() > 1;
      EXPECT_TRUE(oneWay || decomposed) << std::hex << "U+" << u;
    }
  }
}

// Whatever we write for a character reads back as that character: there is
// no best fit, so nothing is silently replaced by a look-alike.
TEST_P(PageAgainstIconv, EncodingRoundTripsExactly) {
  const PageCase& page = GetParam();
  for (int u = 0; u < 0x10000; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    auto bytes = encodeStrict(page.page, char16_t(u));
    if (!bytes) continue;
    EXPECT_EQ(decodeStrict(page.page, *bytes), std::u16string(1, char16_t(u))) << std::hex << "U+" << u;
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageAgainstIconv, testing::ValuesIn(pageCases()), name);

// ---- values that only Windows' tables give ---------------------------------

struct KnownDecoding {
  UINT page;
  std::string bytes;
  std::u16string text;
};

TEST(CodePageTables, DecodeAsWindows) {
  const KnownDecoding cases[] = {
      {1252, "\x80\x81\x9F", u"\u20AC\u0081\u0178"},
      {936, "\x80", u"\u20AC"},
      {932, "\x81\x5C\x81\x60", u"\u2015\uFF5E"},  // Windows' own picks for the dash and wave
      {932, "\x87\x54\xFA\x40\xF0\x40", u"\u2160\u2170\uE000"},
      {949, "\xC9\xA1\xB0\xA1", u"\uE000\uAC00"},
      {950, "\xA1\x45\xC6\xA1\xF9\xF9", u"\u2027\uF6B1\u2550"},
      {1255, "\xCA", u"\u05BA"},
      {1251, "\xC0\xFF", u"\u0410\u044F"},
      {437, "\x01\xB0\xFF", u"\u0001\u2591\u00A0"},
      {20936, "A\xB0\xA1", u"A\u554A"},
      {1361, "\x5C\x88\x61\xD9\x31", u"\u20A9\uAC00\u3000"},  // a symbol row's trail byte below 0x40
  };
  for (const auto& c : cases) EXPECT_EQ(decodeStrict(c.page, c.bytes), c.text) << c.page << " " << c.bytes;
}

struct PreferredCode {
  char16_t unit;
  std::string bytes;
};

// A character with several codes in 932 is written as Windows writes it:
// JIS X 0208 first, then NEC row 13, then the IBM rows, never the NEC copies
// of the IBM rows.
TEST(CodePageTables, Page932PrefersWindowsCodeForDuplicates) {
  const PreferredCode cases[] = {
      {u'\u2252', "\x81\xE0"}, {u'\u2235', "\x81\xE6"}, {u'\uFFE2', "\x81\xCA"},
      {u'\u2160', "\x87\x54"}, {u'\u2116', "\x87\x82"}, {u'\u2170', "\xFA\x40"},
      {u'\u7E8A', "\xFA\x5C"},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeStrict(932, c.unit), c.bytes) << std::hex << int(c.unit);
}

// ---- arguments, buffers and errors -----------------------------------------

struct CallCase {
  const char* what;
  UINT page;
  DWORD flags;
  const char* src;
  int srcLen;
  int dstLen;  // -1: no buffer pointer at all
  int result;
  DWORD error;  // checked when result is 0
};

TEST(MultiByteToWideChar, ArgumentsAndBuffers) {
  const CallCase cases[] = {
      {"terminated length counts the terminator", 1252, 0, "abc", -1, 16, 4, 0},
      {"size query", 1252, 0, "abc", -1, 0, 4, 0},
      {"size query without buffer", 1252, 0, "abc", 3, -1, 3, 0},
      {"double-byte size query", 932, 0, "\x82\xA0x", 3, 0, 2, 0},
      {"buffer too small", 1252, 0, "abc", 3, 2, 0, ERROR_INSUFFICIENT_BUFFER},
      {"empty source", 1252, 0, "abc", 0, 16, 0, ERROR_INVALID_PARAMETER},
      {"negative length", 1252, 0, "abc", -2, 16, 0, ERROR_INVALID_PARAMETER},
      {"null source", 1252, 0, nullptr, 3, 16, 0, ERROR_INVALID_PARAMETER},
      {"unknown page", 12345, 0, "abc", 3, 16, 0, ERROR_INVALID_PARAMETER},
      {"both composition flags", 1252, MB_PRECOMPOSED | MB_COMPOSITE, "a", 1, 16, 0, ERROR_INVALID_FLAGS},
      {"unknown flag", 1252, 0x100, "a", 1, 16, 0, ERROR_INVALID_FLAGS},
      {"UTF-8 takes only the error flag", CP_UTF8, MB_PRECOMPOSED, "a", 1, 16, 0, ERROR_INVALID_FLAGS},
      {"lone lead byte is invalid", 932, MB_ERR_INVALID_CHARS, "a\x81", 2, 16, 0, ERROR_NO_UNICODE_TRANSLATION},
      {"undefined pair is invalid", 936, MB_ERR_INVALID_CHARS, "\x81\x7F", 2, 16, 0, ERROR_NO_UNICODE_TRANSLATION},
      {"undefined C1 hole is a character", 1252, MB_ERR_INVALID_CHARS, "\x81", 1, 16, 1, 0},
      {"ASCII has no upper half", 20127, MB_ERR_INVALID_CHARS, "\xE9", 1, 16, 0, ERROR_NO_UNICODE_TRANSLATION},
      {"broken UTF-8 fails on request", CP_UTF8, MB_ERR_INVALID_CHARS, "a\xC0\xAF", 3, 16, 0,
       ERROR_NO_UNICODE_TRANSLATION},
  };
  for (const auto& c : cases) {
    WCHAR buffer[16];
    SetLastError(0);
    int result = MultiByteToWideChar(c.page, c.flags, c.src, c.srcLen, c.dstLen < 0 ? nullptr : buffer,
                                     c.dstLen < 0 ? 0 : c.dstLen);
    EXPECT_EQ(result, c.result) << c.what;
    if (c.result == 0) {
      EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
  }
}

TEST(MultiByteToWideChar, ShortBufferIsNeverWrittenPastItsEnd) {
  WCHAR buffer[4] = {u'#', u'#', u'#', u'#'};
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abcdef", 6, buffer, 3), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(buffer[3], u'#');
}

TEST(MultiByteToWideChar, RefusesOverlappingBuffers) {
  alignas(2) char shared[16] = "abcdef";
  EXPECT_EQ(MultiByteToWideChar(1252, 0, shared, 6, reinterpret_cast<LPWSTR>(shared), 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

struct LenientCase {
  UINT page;
  std::string bytes;
  std::u16string text;
};

// Without MB_ERR_INVALID_CHARS a broken sequence becomes the page's default
// character and the conversion goes on; a byte that cannot be a trail byte
// (a terminator, a line end, a digit) is never swallowed by a lead byte.
TEST(MultiByteToWideChar, BrokenInputBecomesDefaultCharacter) {
  const LenientCase cases[] = {
      {932, std::string("\x81\0", 2), std::u16string(u"\u30FB\0", 2)},
      {932, "\x81\r\n", u"\u30FB\r\n"},
      {932, "\x85\x40x", u"\u30FBx"},
      {936, "\x81\x30", u"?0"},
      {20127, "a\x80", u"a?"},
      {CP_UTF8, "\xE2\x82", u"\uFFFD"},
      {CP_UTF8, "\xC0\xAF", u"\uFFFD\uFFFD"},
      {CP_UTF8, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {CP_UTF8, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {CP_UTF8, "\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u20AC\U0001F600"},
      {CP_SYMBOL, "\x01\x41\xFF", u"\u0001\uF041\uF0FF"},
  };
  for (const auto& c : cases) {
    WCHAR buffer[16];
    int n = MultiByteToWideChar(c.page, 0, c.bytes.data(), int(c.bytes.size()), buffer, 16);
    EXPECT_EQ(std::u16string(buffer, n), c.text) << c.page << " " << c.bytes;
  }
}

TEST(MultiByteToWideChar, SurrogatePairIsNotSplitAtBufferEnd) {
  WCHAR buffer[2] = {u'#', u'#'};
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xF0\x9F\x98\x80", 5, buffer, 2), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(buffer[1], u'#');
}

struct EncodeCase {
  const char* what;
  UINT page;
  DWORD flags;
  std::u16string text;
  const char* defaultChar;
  std::string bytes;  // expected output when it succeeds
  BOOL usedDefault;
  DWORD error;  // non-zero: the call fails with it
};

TEST(WideCharToMultiByte, ConversionsAndErrors) {
  const EncodeCase cases[] = {
      {"plain", 1252, 0, u"\u20ACa", nullptr, "\x80" "a", FALSE, 0},
      {"page default", 1252, 0, u"a\u0416", nullptr, "a?", TRUE, 0},
      {"caller's default", 1252, 0, u"\u0416", "*", "*", TRUE, 0},
      {"no best fit", 1252, WC_NO_BEST_FIT_CHARS, u"\u0100", nullptr, "?", TRUE, 0},
      {"legacy page writes one default per unit of a pair", 1252, 0, u"\U0001F600", nullptr, "??", TRUE, 0},
      {"double-byte default", 932, 0, u"\u0416x\u00E9", "\x81\x45", "\x84\x47x\x81\x45", TRUE, 0},
      {"lone lead byte is no default", 932, 0, u"\u00E9", "\x81", "?", TRUE, 0},
      {"UTF-8 pair", CP_UTF8, 0, u"\U0001F600", nullptr, "\xF0\x9F\x98\x80", FALSE, 0},
      {"UTF-8 lone surrogate", CP_UTF8, 0, u"a\xD800" "b", nullptr, "a\xEF\xBF\xBD" "b", FALSE, 0},
      {"UTF-8 lone surrogate on request", CP_UTF8, WC_ERR_INVALID_CHARS, u"\xDC00", nullptr, "", FALSE,
       ERROR_NO_UNICODE_TRANSLATION},
      {"UTF-8 has no default char", CP_UTF8, 0, u"a", "?", "", FALSE, ERROR_INVALID_PARAMETER},
      {"error flag only for UTF-8", 1252, WC_ERR_INVALID_CHARS, u"a", nullptr, "", FALSE, ERROR_INVALID_FLAGS},
      {"unknown page", 4711, 0, u"a", nullptr, "", FALSE, ERROR_INVALID_PARAMETER},
      {"symbol glyphs", CP_SYMBOL, 0, u"\u0001\uF041", nullptr, "\x01\x41", FALSE, 0},
      {"symbol has no default", CP_SYMBOL, 0, u"A", nullptr, "", FALSE, ERROR_NO_UNICODE_TRANSLATION},
  };
  for (const auto& c : cases) {
    char buffer[16];
    BOOL used = 7;
    bool utf8OrSymbol = c.page == CP_UTF8 || c.page == CP_SYMBOL;
    SetLastError(0);
    int n = WideCharToMultiByte(c.page, c.flags, c.text.data(), int(c.text.size()), buffer, 16, c.defaultChar,
                                utf8OrSymbol ? nullptr : &used);
    if (c.error) {
      EXPECT_EQ(n, 0) << c.what;
      EXPECT_EQ(GetLastError(), c.error) << c.what;
      continue;
    }
    EXPECT_EQ(std::string(buffer, std::max(n, 0)), c.bytes) << c.what;
    if (!utf8OrSymbol) {
      EXPECT_EQ(used, c.usedDefault) << c.what;
    }
  }
}

TEST(WideCharToMultiByte, SizesAndShortBuffers) {
  const std::u16string text = u"a\u3042b";  // a, HIRAGANA A (two bytes in 932), b
  EXPECT_EQ(WideCharToMultiByte(932, 0, text.data(), 3, nullptr, 0, nullptr, nullptr), 4);
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"ab", -1, nullptr, 0, nullptr, nullptr), 3);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text.data(), 3, nullptr, 0, nullptr, nullptr), 5);

  char buffer[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(WideCharToMultiByte(932, 0, text.data(), 3, buffer, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(buffer[1], '#') << "half of a double-byte character was written";
}

TEST(WideCharToMultiByte, TerminatedSourceWritesTerminator) {
  char buffer[8];
  ASSERT_EQ(WideCharToMultiByte(1251, 0, u"\u0416", -1, buffer, 8, nullptr, nullptr), 2);
  EXPECT_EQ(std::string(buffer, 2), std::string("\xC6\0", 2));
}

// ---- information about pages -----------------------------------------------

struct CpInfoCase {
  UINT page;
  UINT maxCharSize;
  std::vector<BYTE> leadBytes;
};

TEST(GetCPInfo, ReportsSizeDefaultAndLeadRanges) {
  const CpInfoCase cases[] = {
      {1252, 1, {}}, {437, 1, {}}, {CP_UTF8, 4, {}},
      {932, 2, {0x81, 0x9F, 0xE0, 0xFC}}, {936, 2, {0x81, 0xFE}}, {949, 2, {0x81, 0xFE}}, {950, 2, {0x81, 0xFE}},
  };
  for (const auto& c : cases) {
    CPINFO info;
    std::memset(&info, 0xCC, sizeof info);
    ASSERT_TRUE(GetCPInfo(c.page, &info)) << c.page;
    EXPECT_EQ(info.MaxCharSize, c.maxCharSize) << c.page;
    EXPECT_EQ(info.DefaultChar[0], '?') << c.page;
    std::vector<BYTE> lead(info.LeadByte, info.LeadByte + MAX_LEADBYTES);
    std::vector<BYTE> expected = c.leadBytes;
    expected.resize(MAX_LEADBYTES, 0);
    EXPECT_EQ(lead, expected) << c.page;
  }
  CPINFO info;
  EXPECT_FALSE(GetCPInfo(12345, &info));
  EXPECT_FALSE(GetCPInfo(1252, nullptr));
}

TEST(IsValidCodePage, KnowsTheSupportedPages) {
  for (UINT page : {1250u, 1258u, 874u, 437u, 737u, 869u, 932u, 936u, 949u, 950u, 1361u, 20127u, 20936u, 65001u})
    EXPECT_TRUE(IsValidCodePage(page)) << page;
  for (UINT page : {0u, 1u, 3u, 1200u, 4711u, 65000u}) EXPECT_FALSE(IsValidCodePage(page)) << page;
}

struct LeadByteCase {
  UINT page;
  BYTE byte;
  BOOL lead;
};

TEST(IsDBCSLeadByteEx, FollowsThePage) {
  const LeadByteCase cases[] = {
      {932, 0x81, TRUE},  {932, 0x9F, TRUE},  {932, 0xA0, FALSE}, {932, 0xB1, FALSE}, {932, 0xE0, TRUE},
      {932, 0xFC, TRUE},  {932, 0xFD, FALSE}, {936, 0x80, FALSE}, {936, 0x81, TRUE},  {936, 0xFE, TRUE},
      {936, 0xFF, FALSE}, {949, 0xC9, TRUE},  {950, 0xA4, TRUE},  {1252, 0x81, FALSE}, {CP_UTF8, 0xE2, FALSE},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDBCSLeadByteEx(c.page, c.byte), c.lead) << c.page << " " << int(c.byte);
}

// ---- the ANSI and OEM code page settings -----------------------------------

class AnsiCodePage : public testing::Test {
 protected:
  void TearDown() override {
    win32::setAnsiCodePage(1252);
    win32::setOemCodePage(437);
  }
};

TEST_F(AnsiCodePage, SettingChangesWhatAcpConverts) {
  win32::setAnsiCodePage(1251);
  EXPECT_EQ(GetACP(), 1251u);
  EXPECT_EQ(decodeStrict(CP_ACP, "\xC0"), u"\u0410");
  EXPECT_EQ(decodeStrict(CP_THREAD_ACP, "\xC0"), u"\u0410");
  win32::setAnsiCodePage(4711);  // not a page we can convert: ignored
  EXPECT_EQ(GetACP(), 1251u);
  win32::setOemCodePage(866);
  EXPECT_EQ(GetOEMCP(), 866u);
  EXPECT_EQ(decodeStrict(CP_OEMCP, "\x80"), u"\u0410");
}

TEST_F(AnsiCodePage, LeadBytesAndSteppingFollowAcp) {
  win32::setAnsiCodePage(932);
  EXPECT_TRUE(IsDBCSLeadByte(0x82));
  // "a", HIRAGANA A (82 A0), a double-byte character whose trail byte 0x81 is
  // also a lead byte, "b".
  const char text[] = "a\x82\xA0\x81\x81" "b";
  const char* p = text;
  std::vector<int> steps;
  while (*p) {
    const char* next = CharNextA(p);
    steps.push_back(int(next - p));
    p = next;
  }
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 2, 1}));
  EXPECT_EQ(CharNextA(p), p) << "the terminator is not passed";
  EXPECT_EQ(CharPrevA(text, text + 6), text + 5);
  EXPECT_EQ(CharPrevA(text, text + 5), text + 3) << "0x81 at offset 4 is a trail byte";
  EXPECT_EQ(CharPrevA(text, text + 3), text + 1);
  EXPECT_EQ(CharPrevA(text, text), text);
  const char lone[] = "x\x82";
  EXPECT_EQ(CharNextA(lone + 1), lone + 2) << "a lead byte before the terminator steps alone";

  win32::setAnsiCodePage(1252);
  EXPECT_FALSE(IsDBCSLeadByte(0x82));
  EXPECT_EQ(CharPrevA(text, text + 5), text + 4);
}

TEST(AnsiCodePageEnvironment, IsReadAtFirstUse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("PAVIMO_ACP", "1250", 1);
  // A fresh process: its first use of CP_ACP reads the variable.
  EXPECT_EXIT(std::exit(GetACP() == 1250 && decodeStrict(CP_ACP, "\x8A") == u"\u0160" ? 0 : 1),
              testing::ExitedWithCode(0), "");
  setenv("PAVIMO_ACP", "not a page", 1);
  EXPECT_EXIT(std::exit(GetACP() == 1252 ? 0 : 1), testing::ExitedWithCode(0), "");
  unsetenv("PAVIMO_ACP");
}

struct CharsetCase {
  BYTE charset;
  UINT page;
};

TEST(CodePageOfCharset, MapsGdiCharacterSets) {
  win32::setAnsiCodePage(1250);
  win32::setOemCodePage(850);
  const CharsetCase cases[] = {
      {ANSI_CHARSET, 1252},      {DEFAULT_CHARSET, 1250},     {SYMBOL_CHARSET, 42},    {SHIFTJIS_CHARSET, 932},
      {HANGEUL_CHARSET, 949},    {GB2312_CHARSET, 936},       {CHINESEBIG5_CHARSET, 950}, {GREEK_CHARSET, 1253},
      {TURKISH_CHARSET, 1254},   {VIETNAMESE_CHARSET, 1258},  {HEBREW_CHARSET, 1255},  {ARABIC_CHARSET, 1256},
      {BALTIC_CHARSET, 1257},    {RUSSIAN_CHARSET, 1251},     {THAI_CHARSET, 874},     {EASTEUROPE_CHARSET, 1250},
      {OEM_CHARSET, 850},        {99, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(win32::codePageOfCharset(c.charset), c.page) << int(c.charset);
  win32::setAnsiCodePage(1252);
  win32::setOemCodePage(437);
}

}  // namespace
