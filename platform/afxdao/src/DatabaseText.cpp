/*
 * Translates text between the process's ANSI code page, used in memory, and UTF-8, used in the
 * database. Stored bytes that are not valid UTF-8 are read as the legacy code page, so old and new
 * texts can sit side by side. Conversions go through UTF-16, except where the bytes can be passed
 * on as they are.
 */
#include "afxdao/DatabaseText.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "win32/codepage.h"

namespace afxdao {
namespace {

// The code page of the files written before texts were stored as UTF-8.
constexpr UINT kLegacyCodePage = 1252;

// The cast matters where char is signed: 0xE9 would be negative there and pass as ASCII. Empty
// input counts as ASCII.
bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

// Texts longer than an int can count are cut at that length.
int countOf(std::string_view bytes) { return static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX / 2)); }

std::u16string toWide(UINT codePage, std::string_view bytes) {
    const int length = countOf(bytes);
    // The first call only measures and the second fills the buffer. Lengths are explicit, so
    // embedded zero bytes are kept; a failed conversion yields an empty string.
    const int wide = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (wide <= 0) return {};
    std::u16string result(static_cast<std::size_t>(wide), u'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, result.data(), wide);
    return result;
}

std::string fromWide(UINT codePage, const std::u16string& wide) {
    const int length = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), length, result.data(), size, nullptr, nullptr);
    return result;
}

std::string convert(UINT from, UINT to, std::string_view bytes) {
    // ASCII bytes are the same in the code pages used here. Returning early also keeps empty input
    // away from the Windows calls, which treat a length of zero as an error.
    if (bytes.empty() || isAscii(bytes) || from == to) return std::string(bytes);
    return fromWide(to, toWide(from, bytes));
}

}  // namespace

bool isUtf8(std::string_view bytes) {
    if (isAscii(bytes)) return true;
    // With MB_ERR_INVALID_CHARS the call returns 0 on a malformed sequence. The bytes C3 A9 pass,
    // while a lone E9, an accented e in the legacy page, fails and sends the text down the legacy
    // path.
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), countOf(bytes), nullptr, 0) > 0;
}

std::string toDatabaseText(std::string_view ansi) { return convert(GetACP(), CP_UTF8, ansi); }

CString fromDatabaseText(std::string_view stored) {
    const UINT from = isUtf8(stored) ? CP_UTF8 : kLegacyCodePage;
    const std::string ansi = convert(from, GetACP(), stored);
    return CString(ansi.data(), static_cast<int>(ansi.size()));
}

std::string storedTextAsUtf8(std::string_view stored) {
    return isUtf8(stored) ? std::string(stored) : convert(kLegacyCodePage, CP_UTF8, stored);
}

}  // namespace afxdao
