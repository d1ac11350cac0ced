// The common address syntax over the area prefix table: writing an address
// as text and reading it back.
#include "plcframework/AddressText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "NumberText.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"
#include "plcframework/TypedAddress.h"

namespace plc {
namespace {

constexpr UINT kBitTextBase = 1000;

WORD effectiveFormat(WORD model, WORD area, WORD format) {
    return format == 0 || !IsValidFormat(format) || format == FormatAscii() ? GetAreaDefaultFormat(model, area) : format;
}

int valueSize(WORD format, int width) { return format == FormatAscii() ? width : GetFormatByteSize(format); }

bool hasOffsetRange(WORD model, WORD area) { return GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area); }

bool isRadixDigit(char c, int radix) { return IsDigitOfRadix(c, radix); }

const AddressVariants& textSettings() { return driverDescription().variants.address; }

// Where the offset's digits start behind a prefix: at once, or past blanks
// where the syntax allows them there.
std::size_t offsetStart(std::string_view rest) {
    if (!textSettings().blanksBeforeOffset) return 0;
    const std::size_t at = rest.find_first_not_of(' ');
    return at == std::string_view::npos ? rest.size() : at;
}

// A bit text read as a hexadecimal number; nullopt when it holds no hex digit.
std::optional<DWORD> bitTextValue(UINT bit) {
    const std::string text = BitText(bit);
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos || !std::isxdigit(static_cast<unsigned char>(text[first]))) return std::nullopt;
    return ReadNumber(text, 16, false);
}

struct PrefixMatch {
    WORD format;
    bool sizeSpecific;
    std::size_t length;
};

bool prefixMatches(std::string_view work, const std::string& prefix, WORD model, WORD area) {
    if (prefix.empty() || !work.starts_with(prefix)) return false;
    if (!hasOffsetRange(model, area)) return true;
    const std::string_view rest = work.substr(prefix.size());
    const std::size_t at = offsetStart(rest);
    return at < rest.size() && isRadixDigit(rest[at], GetAreaOffsetRadix(model, area));
}

std::optional<PrefixMatch> matchPrefix(std::string_view work, WORD model, WORD area, WORD format, bool blockForm) {
    const WORD preferred = GetAreaDefaultFormat(model, area);
    std::vector<WORD> sizeCandidates = {format, preferred};
    if (!blockForm)
        for (WORD candidate = 1; candidate <= driverDescription().formatCount; ++candidate)
            sizeCandidates.push_back(candidate);
    for (const WORD candidate : sizeCandidates) {
        const std::string prefix = GetAreaPrefixText(model, area, candidate, true);
        if (prefixMatches(work, prefix, model, area)) return PrefixMatch{candidate, true, prefix.size()};
    }
    const std::string general = GetAreaPrefixText(model, area, format, false);
    if (prefixMatches(work, general, model, area)) return PrefixMatch{format, false, general.size()};
    return std::nullopt;
}

struct ParsedAddress {
    WORD area;
    WORD offset;
    WORD format;
    WORD bit;
    BYTE byteIndex;
};

// The bit or byte part after the offset: adjusts the parsed address, or
// leaves it when no bit text equals the number. A text without that part
// names the whole element (or the first byte), whatever the address held.
void applySubAddress(std::string_view rest, WORD model, const PrefixMatch& match, int width, ParsedAddress& parsed) {
    const int elementBits = 8 * GetAreaElementSize(model, parsed.area);
    const char separator = GetBitSeparatorChar(model);
    std::size_t at = 0;
    while (at < rest.size() && (rest[at] == ' ' || rest[at] == separator)) ++at;
    const bool hasNumber = at < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[at]));
    if (!hasNumber) {
        parsed.byteIndex = 0;
        parsed.bit = 0;
    }
    if (textSettings().decimalByteSuffix && parsed.format != FormatBit()) {
        // Only a byte format narrower than the element takes a number here: its byte index.
        const int size = GetFormatByteSize(parsed.format);
        if (!hasNumber || size == 0 || 8 * size >= elementBits) return;
        const DWORD index = ReadNumber(rest.substr(at), 10, false);
        if (index < static_cast<DWORD>(elementBits / 8)) parsed.byteIndex = static_cast<BYTE>(index);
        return;
    }
    if (elementBits < 1 || !IsAreaFormatSupported(model, kDisplayNumeric, FormatBit(), parsed.area, kFieldClassOrdinary))
        return;
    if (!hasNumber) {
        if (parsed.format == FormatBit()) {
            if (elementBits == 8) parsed.format = FormatByte();
            if (elementBits == 16) parsed.format = FormatWord();
            if (elementBits == 32) parsed.format = FormatDoubleWord();
        }
        return;
    }
    const DWORD number = ReadNumber(rest.substr(at), 16, false);
    for (int k = 1; k <= elementBits; ++k) {
        if (bitTextValue(k) != number) continue;
        if (match.sizeSpecific && parsed.format != FormatBit()) {
            if (valueSize(parsed.format, width) >= elementBits / 8) continue;
            parsed.byteIndex = static_cast<BYTE>((k - 1) / 8);
        } else {
            parsed.format = FormatBit();
            parsed.bit = static_cast<WORD>(k);
        }
        return;
    }
}

std::optional<ParsedAddress> parseInArea(std::string_view work, const uPLCSETUP* setup, const uPLCADR& address,
                                         WORD area, int width, int blockForm) {
    const WORD model = ModelOf(setup);
    const bool block = blockForm != 0;
    const bool listed = block ? IsAreaAvailableSpecial(model, area)
                              : textSettings().ordinaryTextsInUnlistedAreas || IsAreaAvailable(model, area) ||
                                    (textSettings().ordinaryTextsInEveryArea && IsAreaAvailableSpecial(model, area));
    if (!listed) return std::nullopt;
    const WORD start = block ? GetAreaDefaultFormat(model, area) : AddressFormat(address);
    const auto match = matchPrefix(work, model, area, start, block);
    if (!match) return std::nullopt;
    std::string_view rest = work.substr(match->length);
    ParsedAddress parsed{area, static_cast<WORD>(GetAreaMinOffset(model, area)), match->format, AddressBitField(address),
                         AddressByteIndex(address)};
    // A bit digit written straight after the offset: the last hex digit of
    // the run is the bit, the digits before it the offset.
    std::optional<DWORD> heldBit;
    const int elementBits = 8 * GetAreaElementSize(model, area);
    const bool holdsBitDigit = textSettings().bitDigitAfterOffset && match->format == FormatBit() && elementBits > 0;
    if (hasOffsetRange(model, area)) {
        const int radix = GetAreaOffsetRadix(model, area);
        rest = rest.substr(offsetStart(rest));
        std::size_t digits = 0;
        while (digits < rest.size() && isRadixDigit(rest[digits], radix)) ++digits;
        if (holdsBitDigit) {
            const bool hexAfter = digits < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[digits]));
            if (!hexAfter) {
                if (digits < 2) return std::nullopt;
                --digits;
            }
            heldBit = ReadNumber(rest.substr(digits, 1), 16, false);
            if (*heldBit >= static_cast<DWORD>(elementBits)) return std::nullopt;
        }
        const DWORD offset = ReadNumber(rest.substr(0, digits), radix, false);
        if (digits == 0 || offset > 0xFFFF) return std::nullopt;
        parsed.offset = static_cast<WORD>(offset);
        rest = rest.substr(digits + (heldBit ? 1 : 0));
    }
    if (!IsValueFieldFormat(model, parsed.format, area)) parsed.format = GetAreaDefaultFormat(model, area);
    // Only the separator may follow the number's blanks; a blank separator is
    // those blanks themselves.
    const char separator = GetBitSeparatorChar(model);
    const std::size_t afterBlanks = rest.find_first_not_of(' ');
    const bool separated = afterBlanks == std::string_view::npos || rest[afterBlanks] == separator ||
                           (separator == ' ' && afterBlanks > 0);
    if (!separated) return std::nullopt;
    const WORD spinFormat = block ? FormatAscii() : parsed.format;
    const int mask = block ? kMaskFitValue | kMaskReadWrite : kMaskFitValue;
    if (SpinAreaOffset(model, parsed.offset, spinFormat, area, width, mask, 2) != parsed.offset) return std::nullopt;
    if (heldBit) {
        if (afterBlanks != std::string_view::npos) return std::nullopt;
        parsed.bit = static_cast<WORD>(*heldBit + 1);
        parsed.byteIndex = 0;
        return parsed;
    }
    applySubAddress(rest, model, *match, width, parsed);
    return parsed;
}

}  // namespace

std::string UpperCaseText(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string BitText(UINT bit) { return LoadDriverString(kBitTextBase + bit); }

std::optional<std::string> TypedAddressText(const char* text, std::size_t longest) {
    const std::string_view input(text, strnlen(text, longest));
    const std::size_t first = input.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    return UpperCaseText(std::string(input.substr(first)));
}

std::vector<WORD> AreasCurrentFirst(WORD current, WORD areaCount) {
    std::vector<WORD> order;
    if (IsValidArea(current)) order.push_back(current);
    for (WORD area = 1; area <= areaCount; ++area)
        if (area != current) order.push_back(area);
    return order;
}

std::string FirstAreaPrefix(WORD area) {
    for (const AreaPrefix& p : driverDescription().prefixes)
        if (p.area == area && p.text) return UpperCaseText(p.text);
    return {};
}

bool ReadAddressNumber(const std::string& text, std::size_t& at, unsigned radix, DWORD& value) {
    std::size_t end = at;
    DWORD read = 0;
    for (; end < text.size(); ++end) {
        const int c = static_cast<unsigned char>(text[end]);
        const int digit = std::isdigit(c) ? c - '0' : std::isxdigit(c) ? std::toupper(c) - 'A' + 10 : 99;
        if (digit >= static_cast<int>(radix)) break;
        read = std::min<DWORD>(read * radix + static_cast<DWORD>(digit), 0xFFFFFFu);
    }
    if (end == at) return false;
    at = end;
    value = read;
    return true;
}

std::optional<WORD> BitOfHexText(DWORD number, unsigned bits) {
    for (unsigned bit = 1; bit <= bits; ++bit) {
        std::size_t start = 0;
        DWORD value = 0;
        if (ReadAddressNumber(BitText(bit), start, 16, value) && value == number) return static_cast<WORD>(bit);
    }
    return std::nullopt;
}

void ReadElementBit(WORD model, WORD area, const std::string& text, std::size_t at, char separator, WORD& format,
                    WORD& bit) {
    const unsigned element = GetAreaElementSize(model, area);
    if (element < 1 || !IsAreaFormatSupported(model, kDisplayNumeric, FormatBit(), area, kFieldClassOrdinary)) return;
    while (at < text.size() && (text[at] == ' ' || text[at] == separator)) ++at;
    DWORD number = 0;
    if (!ReadAddressNumber(text, at, 16, number)) {
        if (format == FormatBit())
            format = element == 1 ? FormatByte() : element == 2 ? FormatWord() : FormatDoubleWord();
        return;
    }
    if (const auto found = BitOfHexText(number, 8 * element)) {
        format = FormatBit();
        bit = *found;
    }
}

std::optional<AddressToWrite> BeginAddressText(char* text, std::size_t size, const uPLCSETUP* setup,
                                               const uPLCADR* address, int blockForm) {
    if (text == nullptr || size == 0) return std::nullopt;
    text[0] = '\0';
    if (address == nullptr) return std::nullopt;
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(*address);
    return AddressToWrite{model, area, blockForm ? GetAreaDefaultFormat(model, area) : AddressFormat(*address)};
}

BOOL HandOutAddressText(std::string text, char* out, std::size_t size) {
    text = UpperCaseText(std::move(text));
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return TRUE;
}

std::string GetAreaPrefixText(WORD model, WORD area, WORD format, bool perSize) {
    if (!IsValidModel(model) || !IsValidArea(area)) return {};
    const WORD effective = effectiveFormat(model, area, format);
    for (const AreaPrefix& entry : driverDescription().prefixes) {
        if (entry.area != area || entry.text == nullptr) continue;
        const bool bound = entry.kind == 2 && (entry.format == format || entry.format == effective);
        const bool sized = entry.kind == 1 && GetFormatByteSize(entry.format) == GetFormatByteSize(effective);
        const bool fits = perSize ? bound || sized : entry.kind == 0;
        if (fits) return entry.text;
    }
    return {};
}

std::string FormatPlcAddress(const uPLCSETUP* setup, const uPLCADR& address, int width, int blockForm) {
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(address);
    const WORD format = blockForm ? GetAreaDefaultFormat(model, area) : AddressFormat(address);
    std::string text = GetAreaPrefixText(model, area, format, true);
    const bool sizeSpecific = !text.empty();
    if (!sizeSpecific) text = GetAreaPrefixText(model, area, format, false);
    if (text.empty()) return {};
    if (hasOffsetRange(model, area)) text += WriteNumber(AddressOffset(address), GetAreaOffsetRadix(model, area), false);
    const int elementSize = GetAreaElementSize(model, area);
    const int size = valueSize(format, width);
    const WORD bit = AddressBitField(address);
    const BYTE index = AddressByteIndex(address);
    const char separator = GetBitSeparatorChar(model);
    if (format == FormatBit() && elementSize >= 1 && bit >= 1 && bit <= 8 * elementSize)
        text += separator + BitText(bit);
    else if (textSettings().decimalByteSuffix && format != FormatBit() && GetFormatByteSize(format) != 0 &&
             GetFormatByteSize(format) < elementSize && index < elementSize)
        text += separator + std::to_string(index);
    else if (sizeSpecific && format != FormatBit() && size < elementSize && index < elementSize)
        text += separator + BitText(1 + 8u * index);
    text = UpperCaseText(std::move(text));
    if (text.size() >= kAddressTextSize) text.resize(kAddressTextSize - 1);
    return text;
}

bool ParsePlcAddress(const char* text, const uPLCSETUP* setup, uPLCADR& address, int width, int blockForm) {
    if (text == nullptr) return false;
    const std::string_view input(text, strnlen(text, kMaxAddressInputText));
    const std::size_t first = input.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    const std::string work = UpperCaseText(std::string(input.substr(first)));
    const WORD areaCount = driverDescription().areaCount;
    const WORD current = AddressArea(address);
    std::vector<WORD> order = {IsValidArea(current) ? current : WORD{1}};
    for (WORD area = 1; area <= areaCount; ++area)
        if (area != order.front()) order.push_back(area);
    for (const WORD area : order) {
        const auto parsed = parseInArea(work, setup, address, area, width, blockForm);
        if (!parsed) continue;
        SetAddressArea(address, parsed->area);
        SetAddressOffset(address, parsed->offset);
        SetAddressFormat(address, parsed->format);
        SetAddressBitField(address, parsed->bit);
        SetAddressByteIndex(address, parsed->byteIndex);
        return true;
    }
    return false;
}

bool ReadDecimalOffset(std::string_view text, std::size_t& at, LONG& offset) {
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
    offset = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        offset = offset * 10 + (text[at] - '0');
        if (offset > 0xFFFF) return false;
        ++at;
    }
    while (at < text.size() && text[at] == ' ') ++at;
    return true;
}

}  // namespace plc
