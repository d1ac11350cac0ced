// The address texts: the record's mnemonic; where the record has an index,
// the index and "."; where it has offsets, the offset (both in the record's
// radix); for a BIT address "." and the bit ("0" to "31"), for a value
// narrower than the record's element "." and the first bit of its byte.
// ALM3., PRM1A0, MON4, IN1.5, NFB.8, SVON.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Indexer.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"

namespace plc::indexer {
namespace {

constexpr UINT kBitTextBase = 1000;
constexpr std::size_t kMaxInputText = 255, kMaxDigits = 6;

std::string upperCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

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

std::string numberText(DWORD value, int radix) {
    char text[16] = {};
    std::snprintf(text, sizeof text, radix == 16 ? "%X" : "%u", static_cast<unsigned>(value));
    return text;
}

struct Parsed {
    WORD format;
    DWORD offset;
    WORD bit;
    BYTE index;
};

// Every match counts as one with a size letter: a number after the
// separator selects a bit of a BIT field only.
void applyBit(std::string_view rest, WORD model, WORD id, Parsed& parsed) {
    const int bits = 8 * ElementSizeOf(RecordOf(id)->type);
    std::size_t at = 0;
    while (at < rest.size() && (rest[at] == ' ' || rest[at] == GetBitSeparatorChar(model))) ++at;
    std::size_t digits = 0;
    const auto number = readNumber(rest.substr(at), 16, digits);
    if (parsed.format != BIT) return;
    if (!number) {
        parsed.format = GetAreaDefaultFormat(model, id);
        return;
    }
    for (int bit = 1; bit <= bits; ++bit) {
        std::size_t textDigits = 0;
        if (readNumber(LoadDriverString(kBitTextBase + bit), 16, textDigits) == *number) {
            parsed.bit = static_cast<WORD>(bit);
            return;
        }
    }
}

std::optional<Parsed> parseInRecord(std::string_view work, WORD model, const uPLCADR& address, WORD id, int width,
                                    bool restricted) {
    const Record* r = RecordOf(id);
    if (r == nullptr || !IsAreaAvailable(model, id)) return std::nullopt;
    Parsed parsed{restricted ? GetAreaDefaultFormat(model, id) : AddressFormat(address), r->firstOffset,
                  AddressBitField(address), 0};
    const std::string prefix = r->mnemonic;
    if (!work.starts_with(prefix)) return std::nullopt;
    std::string_view rest = work.substr(prefix.size());
    std::size_t digits = 0;
    if (r->indexed) {
        const auto index = readNumber(rest, r->radix, digits);
        if (!index) return std::nullopt;
        parsed.index = static_cast<BYTE>(*index);  // stored as read; the page brings it into range
        rest = rest.substr(std::min(rest.size(), digits + 1));
    }
    if (HasOffsetRange(*r)) {
        const auto offset = readNumber(rest, r->radix, digits);
        if (!offset || *offset > 0xFFFF) return std::nullopt;
        parsed.offset = *offset;
        rest = rest.substr(digits);
    }
    if (!IsAreaFormatSupported(model, kDisplayNumeric, parsed.format, id, kFieldClassOrdinary) &&
        !IsAreaFormatSupported(model, kDisplayAscii, parsed.format, id, kFieldClassOrdinary))
        parsed.format = GetAreaDefaultFormat(model, id);
    const std::size_t afterBlanks = rest.find_first_not_of(' ');
    if (afterBlanks != std::string_view::npos && rest[afterBlanks] != GetBitSeparatorChar(model)) return std::nullopt;
    const WORD checked = restricted ? WORD{ASCII} : parsed.format;
    const int mask = restricted ? kMaskFitValue | kMaskReadWrite : kMaskFitValue;
    const LONG offset = static_cast<LONG>(parsed.offset);
    if (SpinAreaOffset(model, offset, checked, id, width, mask, 2) != offset) return std::nullopt;
    applyBit(rest, model, id, parsed);
    return parsed;
}

}  // namespace

BOOL ParseIndexerAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (text == nullptr || address == nullptr) return FALSE;
    const std::string_view input(text, strnlen(text, kMaxInputText));
    const std::size_t first = input.find_first_not_of(' ');
    if (first == std::string_view::npos) return FALSE;
    const std::string work = upperCase(input.substr(first));
    const WORD model = ModelOf(setup);
    const WORD current = AddressArea(*address);
    std::vector<WORD> order;
    if (RecordOf(current)) order.push_back(current);
    for (WORD id = 1; id <= kRecordCount; ++id)
        if (id != current) order.push_back(id);
    for (const WORD id : order) {
        const auto parsed = parseInRecord(work, model, *address, id, width, blockForm != 0);
        if (!parsed) continue;
        SetAddressArea(*address, id);
        SetAddressOffset(*address, parsed->offset);
        SetAddressFormat(*address, parsed->format);
        SetAddressBitField(*address, parsed->format == BIT ? parsed->bit : WORD{0});
        SetAddressByteIndex(*address, 0);
        address->bytes[kIndexByte] = parsed->index;
        return TRUE;
    }
    return FALSE;
}

BOOL FormatIndexerAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                          int blockForm) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup);
    const WORD id = AddressArea(*address);
    const Record* r = RecordOf(id);
    if (r == nullptr || !IsAreaAvailable(model, id)) return FALSE;
    const WORD format = blockForm ? GetAreaDefaultFormat(model, id) : AddressFormat(*address);
    const char separator = GetBitSeparatorChar(model);
    std::string out = r->mnemonic;
    if (r->indexed) out += numberText(address->bytes[kIndexByte], r->radix) + separator;
    if (HasOffsetRange(*r)) out += numberText(AddressOffset(*address), r->radix);
    const int element = ElementSizeOf(r->type);
    const int valueSize = GetFormatByteSize(format);
    const WORD bit = AddressBitField(*address);
    const BYTE position = AddressByteIndex(*address);
    if (format == BIT && bit >= 1 && bit <= 8 * element) out += separator + LoadDriverString(kBitTextBase + bit);
    else if (format != BIT && format != ASCII && valueSize > 0 && valueSize < element && position < element)
        out += separator + LoadDriverString(kBitTextBase + 1u + 8u * position);
    out = upperCase(out);
    const std::size_t length = std::min(out.size(), size - 1);
    std::memcpy(text, out.data(), length);
    text[length] = '\0';
    return TRUE;
}

}  // namespace plc::indexer
