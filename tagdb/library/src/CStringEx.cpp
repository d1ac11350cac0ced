/*
 * Adds number parsing and number formatting to CString. The getters read a number at the start of
 * the text and give 0 when there is none, while the setters replace the whole text with the digits
 * of a value. Nothing but the text itself is kept between calls.
 */
#include "mdb/CStringEx.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

CStringEx::CStringEx(const WCHAR* text, int length) {
    if (text == nullptr || length <= 0) return;
    std::u16string part;
    for (int i = 0; i < length && text[i] != 0; ++i) part += text[i];
    CString::operator=(part.c_str());
}

CStringEx& CStringEx::operator=(const CString& other) {
    CString::operator=(other);
    return *this;
}

CStringEx& CStringEx::operator=(const char* text) {
    CString::operator=(text);
    return *this;
}

int CStringEx::Scan(const char* format, void* a, void* b, void* c, void* d, void* e, void* f, void* g) const {
    if (format == nullptr) return 0;
    const int read = std::sscanf(GetString(), format, a, b, c, d, e, f, g);
    // sscanf gives EOF, a negative number, when the text ends before the first conversion; callers
    // see that as 0 fields read.
    return read < 0 ? 0 : read;
}

int CStringEx::GetInt() const {
    const char* first = GetString();
    while (*first == ' ' || *first == '\t') ++first;
    const char* last = GetString() + GetLength();
    const bool negative = *first == '-';
    if (*first == '-' || *first == '+') ++first;
    long long value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    if (end == first) return 0;
    // from_chars leaves value at 0 on overflow, so the error has to set the limit. As 2147483648
    // is let through here, "-2147483648" still negates to the lowest int, while "2147483648" is
    // cut to 2147483647 below.
    if (error == std::errc::result_out_of_range || value > 0x80000000LL) value = 0x80000000LL;
    if (negative) value = -value;
    return value > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(value);
}

double CStringEx::GetDouble() const {
    const char* first = GetString();
    while (*first == ' ' || *first == '\t') ++first;
    // from_chars takes no leading plus sign, so it is skipped by hand.
    if (*first == '+') ++first;
    double value = 0.0;
    auto [end, error] = std::from_chars(first, GetString() + GetLength(), value);
    return end == first || error != std::errc() ? 0.0 : value;
}

namespace {

std::string digitsOf(std::uint32_t value, int base) {
    char buffer[40] = {};
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    // to_chars writes no terminator, so its end pointer gives the length; -1 in base 2 fills 32 of
    // the 40 characters.
    return std::string(buffer, result.ptr);
}

}  // namespace

void CStringEx::SetInt(int value) {
    char buffer[16] = {};
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    CString::operator=(CString(buffer, static_cast<int>(result.ptr - buffer)));
}

void CStringEx::SetHex(int value) { CString::operator=(digitsOf(static_cast<std::uint32_t>(value), 16).c_str()); }

void CStringEx::SetOct(int value) { CString::operator=(digitsOf(static_cast<std::uint32_t>(value), 8).c_str()); }

void CStringEx::SetBin(int value) { CString::operator=(digitsOf(static_cast<std::uint32_t>(value), 2).c_str()); }
