/*
 * Reads the decimal and hexadecimal numbers in address texts and matches bit suffixes against the
 * driver's bit strings. Failure is an empty optional, so zero remains a valid result. Both bit
 * functions go through ReadHexText for the typed text and the driver string alike, which makes 1
 * and 01 the same bit.
 */
#include "AddressNumbers.h"

#include <algorithm>
#include <cctype>

#include "plcframework/AddressLayout.h"
#include "plcframework/PluginModule.h"

namespace plc::other {
namespace {

constexpr DWORD kLargestNumber = 0xFFFF;
constexpr UINT kBitTexts = 1000;
constexpr int kMostBits = 32;
constexpr std::size_t kLongestHex = 4;

}  // namespace

std::optional<DWORD> ReadDecimalAt(std::string_view text, std::size_t& at) {
    std::size_t i = at;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t first = i;
    DWORD value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + static_cast<DWORD>(text[i] - '0');
        // Checking after each digit also rules out overflow: the value is at most 65535 before a
        // step, so it never exceeds 655359 within one.
        if (value > kLargestNumber) return std::nullopt;
        ++i;
    }
    if (i == first) return std::nullopt;
    // The caller's position moves only on success, so after a failure another reading can start
    // from the same place.
    at = i;
    return value;
}

std::optional<DWORD> ReadHexText(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty() || text.size() > kLongestHex) return std::nullopt;
    DWORD value = 0;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10;
        value = value * 16 + static_cast<DWORD>(digit);
    }
    return value;
}

std::optional<WORD> BitOfText(std::string_view text, int bits) {
    const auto number = ReadHexText(text);
    // Without this exit an unreadable suffix would equal an unreadable bit string, since two empty
    // optionals compare equal.
    if (!number) return std::nullopt;
    for (int k = 1; k <= std::min(bits, kMostBits); ++k)
        if (ReadHexText(LoadDriverString(kBitTexts + k)) == number) return static_cast<WORD>(k);
    return std::nullopt;
}

bool BitSuffixKept(std::string_view text, char separator, WORD bitFormat, const uPLCADR& parsed) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const std::size_t at = text.find(separator);
    // A text without the separator, or an address that is not a BIT, has no suffix to verify and
    // counts as kept.
    if (at == std::string_view::npos || AddressFormat(parsed) != bitFormat) return true;
    const auto number = ReadHexText(text.substr(at + 1));
    return number && number == ReadHexText(LoadDriverString(kBitTexts + AddressBitField(parsed)));
}

}  // namespace plc::other
