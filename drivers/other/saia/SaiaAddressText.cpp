// The SAIA address text: prefix, for data blocks the block number and ":",
// for "Time & Date" fields the clock element and ":", the offset (or a clock
// element's name in the clock area), and after "." a bit, byte or word
// position. Examples: R100, R100.05, R100.2, DB 12:100, R3:100, F200, NO, hour.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "SaiaFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/TypedAddress.h"

namespace plc::saia {
namespace {

// Texts longer than this name no address; the rest is not read.
constexpr std::size_t kMaxInputText = 64;
// Numbers of more digits than this are no offset, block or position.
constexpr std::size_t kMaxDigits = 7;

bool hasOffsets(WORD model, WORD area) { return GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area); }
bool hasBlocks(WORD model, WORD area) { return HighestSecondElement(model, area) != 0; }
char secondSeparator() { return ThisMember().second == SecondElement::TableIndex ? '.' : ':'; }

// A decimal number at `at` (no sign, no blanks); none when no digit stands there.
std::optional<DWORD> readNumber(std::string_view text, std::size_t& at) {
    std::size_t end = at;
    DWORD value = 0;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) && end - at < kMaxDigits)
        value = value * 10 + static_cast<DWORD>(text[end++] - '0');
    if (end == at || (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))) return std::nullopt;
    at = end;
    return value;
}

WORD wholeElementFormat(int elementSize) {
    return elementSize == 1 ? WORD{kByte} : elementSize == 2 ? WORD{kWord} : WORD{kDword};
}

bool isByteFormat(WORD format) { return format == kByte || format == kByteBcd; }
bool isWordFormat(WORD format) { return format == kWord || format == kWordBcd; }

struct Parsed {
    WORD area = 0;
    WORD format = 0;
    DWORD offset = 0;
    WORD bit = 0;
    BYTE byteIndex = 0;
    DWORD block = 0;
    BYTE clock = 0;
};

bool offered(WORD model, WORD area, bool special) {
    return special ? IsAreaAvailableSpecial(model, area) != FALSE : IsAreaAvailable(model, area) != FALSE;
}

bool formatTakenInArea(WORD model, WORD format, WORD area) {
    for (const WORD type : {kDisplayNumeric, WORD{1}, kDisplayAscii})
        if (IsAreaFormatSupported(model, type, format, area, kFieldClassOrdinary)) return true;
    return false;
}

// The part after "." of a register address: a bit of a BIT field, the byte
// or word position of a narrower value. A number out of range leaves the
// address's own bit or position.
void readPosition(std::string_view rest, WORD model, const uPLCADR& address, Parsed& parsed) {
    const int elementSize = GetAreaElementSize(model, parsed.area);
    parsed.bit = parsed.format == kBit ? AddressBitField(address) : 0;
    parsed.byteIndex = AddressByteIndex(address);
    if (elementSize == 0 || !IsAreaFormatSupported(model, kDisplayNumeric, kBit, parsed.area, kFieldClassOrdinary)) {
        parsed.bit = 0;
        parsed.byteIndex = 0;
        return;
    }
    const std::size_t dot = rest.find('.');
    std::size_t at = dot == std::string_view::npos ? rest.size() : dot + 1;
    const auto number = readNumber(rest, at);
    if (!number) {
        if (parsed.format == kBit) parsed.format = wholeElementFormat(elementSize);
        parsed.bit = 0;
        parsed.byteIndex = 0;
        return;
    }
    const DWORD bits = 8u * static_cast<DWORD>(elementSize);
    if (parsed.format == kBit) {
        if (*number < bits) parsed.bit = static_cast<WORD>(*number + 1);
        parsed.byteIndex = 0;
        return;
    }
    parsed.bit = 0;
    if (isByteFormat(parsed.format) && elementSize > 1) {
        if (*number < static_cast<DWORD>(elementSize)) parsed.byteIndex = static_cast<BYTE>(*number);
    } else if (isWordFormat(parsed.format) && elementSize > 2) {
        // The digit is read as the formatter of the member writes it: a word
        // number, or the byte position itself.
        if (!ThisMember().wordPositionText) {
            if (*number < static_cast<DWORD>(elementSize)) parsed.byteIndex = static_cast<BYTE>(*number);
        } else if (*number < static_cast<DWORD>(elementSize / 2)) {
            parsed.byteIndex = static_cast<BYTE>(2 * *number);
        }
    } else {
        parsed.byteIndex = 0;
    }
}

std::optional<Parsed> parseInArea(std::string_view text, WORD model, const uPLCADR& address, WORD area, int width,
                                  bool special) {
    const AreaRow* row = RowOf(area);
    if (row == nullptr || row->prefix == nullptr || !offered(model, area, special)) return std::nullopt;
    const std::string_view prefix(row->prefix);
    if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::size_t at = prefix.size();
    Parsed parsed{area, special ? GetAreaDefaultFormat(model, area) : AddressFormat(address)};
    if (hasBlocks(model, area)) {
        const auto block = readNumber(text, at);
        if (!block || *block > HighestSecondElement(model, area)) return std::nullopt;
        parsed.block = *block;
        if (at < text.size()) ++at;  // the separator (or whatever stands there)
    }
    if (UsesClockElement(model, area, parsed.format)) {
        const auto clock = readNumber(text, at);
        if (!clock || *clock < GetClockElementMin(model, area) || *clock > GetClockElementMax(model, area))
            return std::nullopt;
        parsed.clock = static_cast<BYTE>(*clock);
        if (at < text.size()) ++at;
    }
    if (hasOffsets(model, area)) {
        const auto offset = readNumber(text, at);
        if (!offset) return std::nullopt;
        parsed.offset = *offset;
    } else {
        parsed.offset = GetAreaMinOffset(model, area);
    }
    if (!formatTakenInArea(model, parsed.format, area)) parsed.format = GetAreaDefaultFormat(model, area);
    const std::string_view rest = text.substr(at);
    const std::size_t next = rest.find_first_not_of(' ');
    if (next != std::string_view::npos && rest[next] != GetBitSeparatorChar(model)) return std::nullopt;
    const LONG offset = static_cast<LONG>(parsed.offset);
    const int mask = kMaskFitValue | (special ? kMaskReadWrite : 0);
    if (SpinAreaOffset(model, offset, parsed.format, area, width, mask, 2) != offset) return std::nullopt;
    readPosition(rest, model, address, parsed);
    if (!UsesClockElement(model, area, parsed.format)) parsed.clock = 0;
    return parsed;
}

}  // namespace

BOOL ParseSaiaAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int special) {
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup);
    const auto read = [&](std::string_view work, WORD area) {
        return parseInArea(work, model, *address, area, width, special != 0);
    };
    const auto store = [&](const auto& parsed, WORD) {
        StoreParsedAddress(*address, parsed);
        SetSecondElement(*address, parsed.block);
        if (KeepsClockElements()) address->bytes[kClockElementByte] = parsed.clock;
    };
    return ParseInAreas(text, AddressArea(*address), driverDescription().areaCount, read, store, kMaxInputText);
}

BOOL FormatSaiaAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                       int special) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(*address);
    const AreaRow* row = RowOf(area);
    if (row == nullptr || row->prefix == nullptr || !IsValidModel(model)) return FALSE;
    const WORD format = special ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = row->prefix;
    if (hasBlocks(model, area)) out += std::to_string(SecondElementOf(*address)) + secondSeparator();
    // The clock element of a "Time & Date" field stands before the offset,
    // where the parser reads it, so the text reads back.
    if (UsesClockElement(model, area, format)) out += std::to_string(address->bytes[kClockElementByte]) + ":";
    const DWORD offset = AddressOffset(*address);
    if (row->clockNames) {
        out += offset >= 1 && offset <= kClockElementCount ? kClockElementNames[offset] : std::to_string(offset);
    } else if (hasOffsets(model, area)) {
        out += std::to_string(offset);
    }
    const int elementSize = GetAreaElementSize(model, area);
    const WORD bit = AddressBitField(*address);
    const BYTE position = AddressByteIndex(*address);
    const char separator = GetBitSeparatorChar(model);
    char part[8] = {};
    if (format == kBit && elementSize > 0 && bit >= 1 && bit <= 8 * elementSize) {
        std::snprintf(part, sizeof part, "%c%02u", separator, bit - 1u);
    } else if (isByteFormat(format) && elementSize > 1 && position < elementSize) {
        std::snprintf(part, sizeof part, "%c%u", separator, unsigned{position});
    } else if (isWordFormat(format) && elementSize > 2 && position < elementSize) {
        const unsigned shown = ThisMember().wordPositionText ? position / 2u : position;
        std::snprintf(part, sizeof part, "%c%u", separator, shown);
    }
    out += part;
    if (!row->clockNames)
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    std::snprintf(text, size, "%s", out.c_str());
    return TRUE;
}

}  // namespace plc::saia
