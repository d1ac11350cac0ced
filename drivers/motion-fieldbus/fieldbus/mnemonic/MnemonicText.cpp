// The address-text pieces of the mnemonic-addressed members.
#include "MnemonicText.h"

#include <algorithm>
#include <cctype>

#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/TypedAddress.h"

namespace plc::fieldbus {
namespace {

constexpr std::size_t kMaxDigits = 6;

}  // namespace

std::optional<DWORD> ReadMnemonicNumber(std::string_view text, int radix, std::size_t& digits) {
    digits = 0;
    DWORD value = 0;
    while (digits < text.size() && std::isxdigit(static_cast<unsigned char>(text[digits]))) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[digits])));
        const int digit = c <= '9' ? c - '0' : c - 'A' + 10;
        if (digit >= radix) break;
        if (digits == kMaxDigits) return std::nullopt;
        value = value * static_cast<DWORD>(radix) + static_cast<DWORD>(digit);
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

bool ReadLeadAndOffset(std::string_view& rest, int radix, bool hasLead, bool hasOffset, BYTE& lead, DWORD& offset) {
    std::size_t digits = 0;
    if (hasLead) {
        const auto number = ReadMnemonicNumber(rest, radix, digits);
        if (!number) return false;
        lead = static_cast<BYTE>(*number);
        // The character after the leading number separates it, whatever it is.
        rest = rest.substr(std::min(rest.size(), digits + 1));
    }
    if (hasOffset) {
        const auto number = ReadMnemonicNumber(rest, radix, digits);
        if (!number || *number > 0xFFFF) return false;
        offset = *number;
        rest = rest.substr(digits);
    }
    return true;
}

bool EndOfNumbers(std::string_view rest, WORD model, WORD area, char separator, WORD& format) {
    if (!IsAreaFormatSupported(model, kDisplayNumeric, format, area, kFieldClassOrdinary) &&
        !IsAreaFormatSupported(model, kDisplayAscii, format, area, kFieldClassOrdinary))
        format = GetAreaDefaultFormat(model, area);
    const std::size_t afterBlanks = rest.find_first_not_of(' ');
    return afterBlanks == std::string_view::npos || rest[afterBlanks] == separator;
}

bool OffsetFits(WORD model, WORD area, WORD checked, DWORD offset, int width, bool restricted) {
    const int mask = restricted ? kMaskFitValue | kMaskReadWrite : kMaskFitValue;
    const LONG start = static_cast<LONG>(offset);
    return SpinAreaOffset(model, start, checked, area, width, mask, 2) == start;
}

std::optional<DWORD> SuffixNumber(std::string_view rest, char separator) {
    std::size_t at = 0;
    while (at < rest.size() && (rest[at] == ' ' || rest[at] == separator)) ++at;
    std::size_t digits = 0;
    return ReadMnemonicNumber(rest.substr(at), 16, digits);
}

std::optional<MnemonicParse> ReadMnemonicNumbers(std::string_view work, const MnemonicArea& syntax, WORD model,
                                                 WORD area, const uPLCADR& address, int width, bool restricted,
                                                 std::string_view& rest) {
    MnemonicParse parsed{restricted ? GetAreaDefaultFormat(model, area) : AddressFormat(address), syntax.firstOffset,
                         AddressBitField(address), 0};
    if (!work.starts_with(syntax.prefix)) return std::nullopt;
    rest = work.substr(syntax.prefix.size());
    const char separator = GetBitSeparatorChar(model);
    if (!ReadLeadAndOffset(rest, syntax.radix, syntax.hasLead, syntax.hasOffset, parsed.lead, parsed.offset) ||
        !EndOfNumbers(rest, model, area, separator, parsed.format) ||
        !OffsetFits(model, area, restricted ? FormatAscii() : parsed.format, parsed.offset, width, restricted))
        return std::nullopt;
    return parsed;
}

std::optional<WORD> BitOfNumber(DWORD number, int bits) {
    for (int bit = 1; bit <= bits; ++bit) {
        std::size_t digits = 0;
        if (ReadMnemonicNumber(BitText(static_cast<UINT>(bit)), 16, digits) == number) return static_cast<WORD>(bit);
    }
    return std::nullopt;
}

}  // namespace plc::fieldbus
