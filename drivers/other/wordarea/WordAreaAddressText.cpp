// The family's address text: the table-driven parser that turns a typed
// text into an address (prefix, offset in the area's radix, then a bit or a
// byte position after the separator), and the formatter that writes it.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WordArea.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"

namespace plc::wordarea {
namespace {

constexpr UINT kBitTextBase = 1000;
// The parser's text buffer: a longer text is refused, never cut or overrun.
constexpr std::size_t kTextBuffer = 256;

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

bool isDigitOf(char c, int radix) { return digitValue(c) < radix; }

// Reads a number of the radix at the start of `text`; nullopt when none.
std::optional<DWORD> readNumber(std::string_view text, int radix, std::size_t& used) {
    used = 0;
    DWORD value = 0;
    while (used < text.size() && isDigitOf(text[used], radix)) {
        value = value * radix + digitValue(text[used]);
        if (value > 0xFFFF) value = 0x10000;  // sticks: no 16-bit field holds it
        ++used;
    }
    if (used == 0) return std::nullopt;
    return value;
}

bool hasOffsetRange(WORD model, WORD area) { return GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area); }

// A bit text read as a hexadecimal number; nullopt when it holds none.
std::optional<DWORD> bitTextValue(UINT bit) {
    const std::string text = LoadDriverString(kBitTextBase + bit);
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    std::size_t used = 0;
    const auto first = upper.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    return readNumber(std::string_view(upper).substr(first), 16, used);
}

// The bit number whose text equals the number; 0 when none.
WORD bitOfText(DWORD number, int elementBits) {
    for (int k = 1; k <= elementBits; ++k)
        if (bitTextValue(static_cast<UINT>(k)) == number) return static_cast<WORD>(k);
    return 0;
}

WORD formatOfElement(int elementBits) {
    if (elementBits == 8) return kByte;
    if (elementBits == 16) return kWord;
    if (elementBits == 32) return kDword;
    return kBit;
}

enum class PrefixKind { PerFormat, General };

struct Match {
    WORD format;
    PrefixKind kind;
    std::size_t length;
};

bool prefixOpens(std::string_view work, const std::string& prefix, WORD model, WORD area) {
    if (prefix.empty() || work.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(prefix[i])) != work[i]) return false;
    if (!hasOffsetRange(model, area)) return true;
    return prefix.size() < work.size() && isDigitOf(work[prefix.size()], GetAreaOffsetRadix(model, area));
}

// The prefixes of an area in the order they are tried: the format's own, the
// preferred format's, in normal mode every format's, and the general one.
std::optional<Match> matchPrefix(std::string_view work, WORD model, WORD area, WORD format, bool areaDefault) {
    const WORD preferred = GetAreaDefaultFormat(model, area);
    std::vector<WORD> candidates = {format, preferred};
    if (!areaDefault)
        for (WORD f = 1; f <= kFormatCount; ++f) candidates.push_back(f);
    for (const WORD candidate : candidates) {
        const std::string prefix = GetAreaPrefixText(model, area, candidate, true);
        if (prefixOpens(work, prefix, model, area)) return Match{candidate, PrefixKind::PerFormat, prefix.size()};
    }
    const std::string general = GetAreaPrefixText(model, area, format, false);
    if (prefixOpens(work, general, model, area)) return Match{format, PrefixKind::General, general.size()};
    return std::nullopt;
}

struct Parsed {
    WORD offset;
    WORD format;
    WORD bit;
    BYTE position;
};

// The byte position a number names for a format narrower than the element;
// nullopt when it names none.
std::optional<BYTE> bytePosition(DWORD number, WORD format, int elementSize, bool wordsCounted) {
    const int size = GetFormatByteSize(format);
    if (size == 0 || size >= elementSize || number >= static_cast<DWORD>(elementSize)) return std::nullopt;
    const DWORD position = wordsCounted && size == 2 ? 2 * number : number;
    // Counted in words a number may lie past the element: it names no byte.
    if (position >= static_cast<DWORD>(elementSize)) return std::nullopt;
    return static_cast<BYTE>(position);
}

// The part after the separator: a bit of a BIT address, or what the member's
// setting makes of a number for other formats.
void readSubAddress(std::string_view rest, WORD model, WORD area, const Match& match, Parsed& parsed) {
    const Member& member = ThisMember();
    const int elementSize = GetAreaElementSize(model, area);
    const int elementBits = 8 * elementSize;
    if (elementSize == 0) {
        parsed.bit = 0;
        parsed.position = 0;
        return;
    }
    if (member.bitPartNeedsBit && !IsAreaFormatSupported(model, kDisplayNumeric, kBit, area, kFieldClassOrdinary))
        return;
    const char separator = GetBitSeparatorChar(model);
    std::size_t at = 0;
    while (at < rest.size() && (rest[at] == ' ' || rest[at] == separator)) ++at;
    std::size_t used = 0;
    const auto number = readNumber(rest.substr(at), 16, used);
    if (!number) {
        // The text names the whole element, or a narrower value's first byte.
        if (parsed.format == kBit) parsed.format = formatOfElement(elementBits);
        parsed.bit = 0;
        parsed.position = 0;
        return;
    }
    if (parsed.format == kBit) {
        if (const WORD bit = bitOfText(*number, elementBits)) parsed.bit = bit;
        return;
    }
    const bool afterSizedPrefix = match.kind == PrefixKind::PerFormat && GetFormatByteSize(match.format) > 0;
    switch (member.subAddress) {
    case SubAddress::BitTextMakesBit:
        if (const WORD bit = bitOfText(*number, elementBits)) {
            parsed.format = kBit;
            parsed.bit = bit;
        }
        return;
    case SubAddress::ByPrefix:
        if (!afterSizedPrefix) {
            if (const WORD bit = bitOfText(*number, elementBits)) {
                parsed.format = kBit;
                parsed.bit = bit;
            }
            return;
        }
        [[fallthrough]];
    case SubAddress::BytePosition:
    case SubAddress::WordsCounted:
        if (const auto position = bytePosition(*number, parsed.format, elementSize,
                                               member.subAddress == SubAddress::WordsCounted))
            parsed.position = *position;
        return;
    }
}

std::optional<Parsed> parseInArea(std::string_view work, const uPLCSETUP* setup, const uPLCADR& address, WORD area,
                                  int width, bool areaDefault) {
    const WORD model = ModelOf(setup);
    if (!IsAreaAvailable(model, area)) return std::nullopt;
    const WORD start = areaDefault ? GetAreaDefaultFormat(model, area) : AddressFormat(address);
    const auto match = matchPrefix(work, model, area, start, areaDefault);
    if (!match) return std::nullopt;
    std::string_view rest = work.substr(match->length);
    Parsed parsed{static_cast<WORD>(GetAreaMinOffset(model, area)), match->format, AddressBitField(address),
                  AddressByteIndex(address)};
    if (hasOffsetRange(model, area)) {
        std::size_t used = 0;
        DWORD offset = 0;
        if (!ReadOffsetText(model, area, rest, used, offset)) return std::nullopt;
        parsed.offset = static_cast<WORD>(offset);
        rest = rest.substr(used);
    }
    if (!IsAreaFormatSupported(model, kDisplayNumeric, parsed.format, area, kFieldClassOrdinary) &&
        !IsAreaFormatSupported(model, kDisplayAscii, parsed.format, area, kFieldClassOrdinary))
        parsed.format = GetAreaDefaultFormat(model, area);
    // After the number only blanks may stand before the separator.
    const std::size_t afterBlanks = rest.find_first_not_of(' ');
    if (afterBlanks != std::string_view::npos && rest[afterBlanks] != GetBitSeparatorChar(model)) return std::nullopt;
    if (areaDefault && !IsAreaAvailableSpecial(model, area)) return std::nullopt;
    const int mask = areaDefault ? kMaskReadWrite : kMaskFitValue;
    if (SpinAreaOffset(model, parsed.offset, parsed.format, area, width, mask, 2) != parsed.offset) return std::nullopt;
    readSubAddress(rest, model, area, *match, parsed);
    // A BIT address names one bit of its element.
    const int elementBits = 8 * GetAreaElementSize(model, area);
    if (parsed.format == kBit && elementBits > 0 && (parsed.bit < 1 || parsed.bit > elementBits)) parsed.bit = 1;
    if (parsed.format != kBit) parsed.bit = 0;
    return parsed;
}

std::string quarterOctalText(DWORD offset) {
    DWORD value = 4 * offset;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + value % 8));
        value /= 8;
    } while (value != 0);
    return digits;
}

}  // namespace

std::string OffsetText(WORD model, WORD area, DWORD offset) {
    if (area == ThisMember().quarterOctalArea) return quarterOctalText(offset);
    const int radix = GetAreaOffsetRadix(model, area);
    std::string digits;
    do {
        const int d = static_cast<int>(offset % radix);
        digits.insert(digits.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
        offset /= radix;
    } while (offset != 0);
    return digits;
}

bool ReadOffsetText(WORD model, WORD area, std::string_view text, std::size_t& used, DWORD& offset) {
    used = 0;
    if (area == ThisMember().quarterOctalArea) {
        // Each decimal digit counts as an octal digit, 8 and 9 included.
        DWORD value = 0;
        while (used < text.size() && std::isdigit(static_cast<unsigned char>(text[used]))) {
            value = value * 8 + (text[used] - '0');
            if (value > 4 * 0xFFFFu) return false;
            ++used;
        }
        offset = value / 4;
        return used > 0;
    }
    const auto number = readNumber(text, GetAreaOffsetRadix(model, area), used);
    if (!number || *number > 0xFFFF) return false;
    offset = *number;
    return true;
}

BOOL ParseWordAreaAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int areaDefault) {
    if (text == nullptr || address == nullptr) return FALSE;
    const std::size_t length = strnlen(text, kTextBuffer);
    if (length >= kTextBuffer) return FALSE;
    const std::string_view input(text, length);
    const std::size_t first = input.find_first_not_of(' ');
    if (first == std::string_view::npos) return FALSE;
    std::string work(input.substr(first));
    std::transform(work.begin(), work.end(), work.begin(), [](unsigned char c) { return std::toupper(c); });
    const WORD areaCount = ThisMember().areaCount;
    const WORD current = AddressArea(*address);
    std::vector<WORD> order;
    if (current >= 1 && current <= areaCount) order.push_back(current);
    for (WORD area = 1; area <= areaCount; ++area)
        if (area != current) order.push_back(area);
    for (const WORD area : order) {
        const auto parsed = parseInArea(work, setup, *address, area, width, areaDefault != 0);
        if (!parsed) continue;
        SetAddressArea(*address, area);
        SetAddressOffset(*address, parsed->offset);
        SetAddressFormat(*address, parsed->format);
        SetAddressBitField(*address, parsed->bit);
        SetAddressByteIndex(*address, parsed->position);
        return TRUE;
    }
    return FALSE;
}

BOOL FormatWordAreaAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                           int areaDefault) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(*address);
    const WORD format = areaDefault ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = GetAreaPrefixText(model, area, format, true);
    if (out.empty()) out = GetAreaPrefixText(model, area, format, false);
    if (out.empty()) return FALSE;
    if (hasOffsetRange(model, area)) out += OffsetText(model, area, AddressOffset(*address));
    const int elementSize = GetAreaElementSize(model, area);
    const int formatSize = IsValidFormat(format) ? GetFormatByteSize(format) : 0;
    const WORD bit = AddressBitField(*address);
    const BYTE position = AddressByteIndex(*address);
    const char separator = GetBitSeparatorChar(model);
    if (format == kBit && elementSize > 0 && bit >= 1 && bit <= 8 * elementSize) {
        out += separator + LoadDriverString(kBitTextBase + bit);
    } else if (format != kBit && formatSize > 0 && formatSize < elementSize && position < elementSize) {
        const bool words = ThisMember().subAddress == SubAddress::WordsCounted && formatSize == 2;
        out += separator + std::to_string(words ? position / 2 : position);
    }
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    if (out.size() >= size) return FALSE;
    std::memcpy(text, out.c_str(), out.size() + 1);
    return TRUE;
}

}  // namespace plc::wordarea
