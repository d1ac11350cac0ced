// The address texts: the mnemonic; where the area has an axis index, the
// index in decimal and a blank; where it has offsets, the offset in
// decimal; for a BIT address "." and the bit ("00" to "15"). V123,
// MIRAK[I] I=42, TPX, "AC3 ", "TI5 .03", "TB1 ".
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Galil.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"

namespace plc::galil {
namespace {

constexpr UINT kBitTextBase = 1000;
constexpr int kBitTexts = 16;
constexpr std::size_t kMaxInputText = 255, kMaxDigits = 6;
constexpr char kIndexSeparator = ' ';

std::string upperCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

bool hasOffsetRange(WORD model, WORD area) { return GetAreaMaxOffset(model, area) > GetAreaMinOffset(model, area); }

std::optional<DWORD> readNumber(std::string_view text, int radix, std::size_t& digits) {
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

std::optional<WORD> bitOfText(DWORD number, int bits) {
    for (int bit = 1; bit <= std::min(bits, kBitTexts); ++bit) {
        std::size_t digits = 0;
        if (readNumber(LoadDriverString(kBitTextBase + bit), 16, digits) == number) return static_cast<WORD>(bit);
    }
    return std::nullopt;
}

WORD wholeElementFormat(int elementSize) {
    return elementSize == 4 ? DWORD_BIN : elementSize == 2 ? WORD_BIN : BYTE_BIN;
}

struct Parsed {
    WORD format;
    DWORD offset;
    WORD bit;
    BYTE index;
};

// Every prefix is the area's own: a number after the separator is a bit.
void applyBit(std::string_view rest, WORD model, WORD area, Parsed& parsed) {
    if (!IsAreaFormatSupported(model, kDisplayNumeric, BIT, area, kFieldClassOrdinary)) return;
    const int element = GetAreaElementSize(model, area);
    std::size_t at = 0;
    while (at < rest.size() && (rest[at] == ' ' || rest[at] == GetBitSeparatorChar(model))) ++at;
    std::size_t digits = 0;
    const auto number = readNumber(rest.substr(at), 16, digits);
    if (!number) {
        if (parsed.format == BIT) parsed.format = wholeElementFormat(element);
        return;
    }
    if (const auto bit = bitOfText(*number, 8 * element)) {
        parsed.format = BIT;
        parsed.bit = *bit;
    }
}

std::optional<Parsed> parseInArea(std::string_view work, WORD model, const uPLCADR& address, WORD area, int width,
                                  bool restricted) {
    if (!(restricted ? IsAreaAvailableSpecial(model, area) : IsAreaAvailable(model, area))) return std::nullopt;
    Parsed parsed{restricted ? GetAreaDefaultFormat(model, area) : AddressFormat(address), GetAreaMinOffset(model, area),
                  AddressBitField(address), 0};
    const std::string prefix = GetAreaPrefixText(model, area, parsed.format, false);
    if (prefix.empty() || !work.starts_with(prefix)) return std::nullopt;
    std::string_view rest = work.substr(prefix.size());
    std::size_t digits = 0;
    if (HasIndex(model, area)) {
        const auto index = readNumber(rest, 10, digits);
        if (!index) return std::nullopt;
        parsed.index = static_cast<BYTE>(*index);  // stored as read; the page brings it into range
        rest = rest.substr(std::min(rest.size(), digits + 1));
    }
    if (hasOffsetRange(model, area)) {
        const auto offset = readNumber(rest, 10, digits);
        if (!offset || *offset > 0xFFFF) return std::nullopt;
        parsed.offset = *offset;
        rest = rest.substr(digits);
    }
    if (!IsAreaFormatSupported(model, kDisplayNumeric, parsed.format, area, kFieldClassOrdinary) &&
        !IsAreaFormatSupported(model, kDisplayAscii, parsed.format, area, kFieldClassOrdinary))
        parsed.format = GetAreaDefaultFormat(model, area);
    const std::size_t afterBlanks = rest.find_first_not_of(' ');
    if (afterBlanks != std::string_view::npos && rest[afterBlanks] != GetBitSeparatorChar(model)) return std::nullopt;
    const WORD checked = restricted ? WORD{ASCII} : parsed.format;
    const int mask = restricted ? kMaskFitValue | kMaskReadWrite : kMaskFitValue;
    const LONG offset = static_cast<LONG>(parsed.offset);
    if (SpinAreaOffset(model, offset, checked, area, width, mask, 2) != offset) return std::nullopt;
    applyBit(rest, model, area, parsed);
    return parsed;
}

}  // namespace

BOOL ParseGalilAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (text == nullptr || address == nullptr) return FALSE;
    const std::string_view input(text, strnlen(text, kMaxInputText));
    const std::size_t first = input.find_first_not_of(' ');
    if (first == std::string_view::npos) return FALSE;
    const std::string work = upperCase(input.substr(first));
    const WORD model = ModelOf(setup);
    const WORD current = AddressArea(*address);
    std::vector<WORD> order = {IsValidArea(current) ? current : WORD{1}};
    for (WORD area = 1; area <= kAreaCount; ++area)
        if (area != order.front()) order.push_back(area);
    for (const WORD area : order) {
        const auto parsed = parseInArea(work, model, *address, area, width, blockForm != 0);
        if (!parsed) continue;
        SetAddressArea(*address, area);
        SetAddressOffset(*address, parsed->offset);
        SetAddressFormat(*address, parsed->format);
        SetAddressBitField(*address, parsed->format == BIT ? parsed->bit : WORD{0});
        address->bytes[kIndexByte] = parsed->index;
        return TRUE;
    }
    return FALSE;
}

BOOL FormatGalilAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                        int blockForm) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(*address);
    const WORD format = blockForm ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = GetAreaPrefixText(model, area, format, false);
    if (out.empty()) return FALSE;
    if (HasIndex(model, area)) out += std::to_string(address->bytes[kIndexByte]) + kIndexSeparator;
    if (hasOffsetRange(model, area)) out += std::to_string(AddressOffset(*address));
    const WORD bit = AddressBitField(*address);
    if (format == BIT && bit >= 1 && bit <= std::min(kBitTexts, 8 * GetAreaElementSize(model, area)))
        out += GetBitSeparatorChar(model) + LoadDriverString(kBitTextBase + bit);
    out = upperCase(out);
    const std::size_t length = std::min(out.size(), size - 1);
    std::memcpy(text, out.data(), length);
    text[length] = '\0';
    return TRUE;
}

}  // namespace plc::galil
