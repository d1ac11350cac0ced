// The address texts of the two data blocks: the block's prefix, the entry
// number in hexadecimal and, after ".", the bit of a BIT address ("00" to
// "31"), the byte of a byte format (0 to 3) or the word of a word format
// (0 or 1). INT32-1A, FLOAT-3.07, INT32-3.2.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "Canopen.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"

namespace plc::canopen {
namespace {

constexpr UINT kBitTextBase = 1000;
constexpr std::size_t kMaxInputText = 255;
constexpr int kEntryBits = 8 * kEntrySize;
// More digits than any number of these texts: the rest is no number we take.
constexpr std::size_t kMaxDigits = 8;

bool isByteFormat(WORD f) { return f == BYTE_BIN || f == BYTE_BCD; }
bool isWordFormat(WORD f) { return f == WORD_BIN || f == WORD_BCD || f == WORD_INV; }

std::string upperCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

// The hexadecimal number at the start of `text` and how many digits it has;
// nullopt when there is no digit or too many to be one of ours.
std::optional<DWORD> readHex(std::string_view text, std::size_t& digits) {
    digits = 0;
    DWORD value = 0;
    while (digits < text.size() && std::isxdigit(static_cast<unsigned char>(text[digits]))) {
        if (digits == kMaxDigits) return std::nullopt;
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[digits])));
        value = value * 16 + static_cast<DWORD>(c <= '9' ? c - '0' : c - 'A' + 10);
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

// The bit number (1 to 32) whose bit text, read as a hexadecimal number,
// equals `number`: the texts are decimal digits, so "10" is bit 11.
std::optional<WORD> bitOfText(DWORD number) {
    for (WORD bit = 1; bit <= kEntryBits; ++bit) {
        std::size_t digits = 0;
        const std::string text = LoadDriverString(kBitTextBase + bit);
        if (readHex(text, digits) == number) return bit;
    }
    return std::nullopt;
}

struct Parsed {
    WORD index;
    WORD format;
    WORD bit;
    BYTE position;
};

// The part after the entry number: a bit, a byte or a word position, read
// as the address's format asks; a number that fits none leaves it.
void applyPart(std::string_view rest, int width, Parsed& parsed) {
    std::size_t at = 0;
    while (at < rest.size() && (rest[at] == ' ' || rest[at] == '.')) ++at;
    std::size_t digits = 0;
    const auto number = readHex(rest.substr(at), digits);
    if (!number) {
        // The whole entry.
        if (parsed.format == BIT) parsed.format = DWORD_BIN;
        return;
    }
    if (parsed.format == BIT) {
        if (const auto bit = bitOfText(*number)) parsed.bit = *bit;
        return;
    }
    const bool shortText = parsed.format == ASCII && width < kEntrySize;
    if ((isByteFormat(parsed.format) || shortText) && *number < kEntrySize) parsed.position = static_cast<BYTE>(*number);
    else if (isWordFormat(parsed.format) && *number < 2) parsed.position = static_cast<BYTE>(2 * *number);
}

std::optional<Parsed> parseInArea(std::string_view work, WORD model, const uPLCADR& address, WORD area, int width,
                                  bool block) {
    Parsed parsed{0, block ? GetAreaDefaultFormat(model, area) : AddressFormat(address), AddressBitField(address),
                  AddressByteIndex(address)};
    const std::string prefix = GetAreaPrefixText(model, area, parsed.format, false);
    if (prefix.empty() || !work.starts_with(prefix)) return std::nullopt;
    std::string_view rest = work.substr(prefix.size());
    std::size_t digits = 0;
    const auto index = readHex(rest, digits);
    if (!index || *index > 0xFFFF) return std::nullopt;
    parsed.index = static_cast<WORD>(*index);
    rest = rest.substr(digits);
    if (!IsAreaFormatSupported(model, kDisplayNumeric, parsed.format, area, kFieldClassOrdinary) &&
        !IsAreaFormatSupported(model, kDisplayAscii, parsed.format, area, kFieldClassOrdinary))
        parsed.format = GetAreaDefaultFormat(model, area);
    const std::size_t afterBlanks = rest.find_first_not_of(' ');
    if (afterBlanks != std::string_view::npos && rest[afterBlanks] != '.') return std::nullopt;
    // The entry must be a valid start for the value: an ASCII text of n
    // characters takes ceil(n / 4) entries.
    const WORD spinFormat = block ? WORD{ASCII} : parsed.format;
    const int mask = block ? kMaskFitValue | kMaskReadWrite : kMaskFitValue;
    if (SpinAreaOffset(model, parsed.index, spinFormat, area, width, mask, 2) != parsed.index) return std::nullopt;
    applyPart(rest, width, parsed);
    return parsed;
}

}  // namespace

BOOL ParseCanopenAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (text == nullptr || address == nullptr) return FALSE;
    const std::string_view input(text, strnlen(text, kMaxInputText));
    const std::size_t first = input.find_first_not_of(' ');
    if (first == std::string_view::npos) return FALSE;
    const std::string work = upperCase(input.substr(first));
    const WORD model = ModelOf(setup);
    const WORD current = AddressArea(*address);
    const WORD order[] = {current == INT32_DB || current == FLOAT_DB ? current : WORD{INT32_DB}, INT32_DB, FLOAT_DB};
    for (const WORD area : order) {
        const auto parsed = parseInArea(work, model, *address, area, width, blockForm != 0);
        if (!parsed) continue;
        SetAddressArea(*address, area);
        SetAddressOffset(*address, parsed->index);
        SetAddressFormat(*address, parsed->format);
        SetAddressBitField(*address, parsed->bit);
        SetAddressByteIndex(*address, parsed->position);
        return TRUE;
    }
    return FALSE;
}

BOOL FormatCanopenAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                          int blockForm) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(*address);
    const WORD format = blockForm ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = GetAreaPrefixText(model, area, format, false);
    if (out.empty()) return FALSE;
    char number[16] = {};
    std::snprintf(number, sizeof number, "%X", static_cast<unsigned>(AddressOffset(*address)));
    out += number;
    const WORD bit = AddressBitField(*address);
    const BYTE position = AddressByteIndex(*address);
    if (format == BIT && bit >= 1 && bit <= kEntryBits) out += "." + LoadDriverString(kBitTextBase + bit);
    else if (isByteFormat(format)) out += "." + std::to_string(position);
    else if (isWordFormat(format)) out += "." + std::to_string(position / 2);
    out = upperCase(out);
    const std::size_t length = std::min(out.size(), size - 1);
    std::memcpy(text, out.data(), length);
    text[length] = '\0';
    return TRUE;
}

}  // namespace plc::canopen
