// Address texts of the parameter-addressed drives. A parameter's text is its
// name; it is typed back by its position in the group, since a name cannot be
// told from the number that follows an empty prefix. Variable areas take
// their prefix and the variable's number.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ParamDrive.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"
#include "plcframework/TypedAddress.h"

namespace plc::paramdrive {
namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 99;
}

// The digits of `radix` at `at`, their value capped above 0xFFFFFFFF; none
// without a digit.
std::optional<DWORD> readNumber(std::string_view text, std::size_t& at, int radix) {
    const std::size_t first = at;
    unsigned long long value = 0;
    while (at < text.size() && digitValue(text[at]) < radix) {
        value = std::min<unsigned long long>(value * radix + digitValue(text[at]), 0x100000000ull);
        ++at;
    }
    if (at == first) return std::nullopt;
    return static_cast<DWORD>(std::min<unsigned long long>(value, 0xFFFFFFFFull));
}

// A bit text read as the typed bit number is read (radix 16).
std::optional<DWORD> bitTextValue(UINT bit) {
    const std::string text = BitText(bit);
    std::size_t at = 0;
    return readNumber(text, at, 16);
}

bool prefixMatches(std::string_view work, const std::string& prefix) {
    return work.size() >= prefix.size() && UpperCaseText(std::string(work.substr(0, prefix.size()))) == UpperCaseText(prefix);
}

struct Parsed {
    DWORD offset;
    WORD format;
    WORD bit;
    BYTE byteIndex;
    WORD index;
};

bool hasIndexes(WORD model, WORD area) {
    return ThisMember().indexWord && GetAreaMaxBlockNumber(model, area) > GetAreaMinBlockNumber(model, area);
}

// The index after the offset, in an area that has indexes: one character
// (the separator) and its number, both required; an index beyond the
// area's is refused.
std::optional<WORD> readIndex(std::string_view rest, std::size_t& at, WORD model, WORD area) {
    if (at >= rest.size()) return std::nullopt;
    ++at;
    const auto index = readNumber(rest, at, 10);
    if (!index || *index < GetAreaMinBlockNumber(model, area) || *index > GetAreaMaxBlockNumber(model, area))
        return std::nullopt;
    return static_cast<WORD>(*index);
}

// The bit after the number: a bit text names the bit of a BIT address; no
// number makes a BIT address the whole element's format.
void applyBit(std::string_view rest, WORD model, WORD area, Parsed& parsed) {
    const int elementBits = 8 * GetAreaElementSize(model, area);
    const char separator = GetBitSeparatorChar(model);
    std::size_t at = 0;
    while (at < rest.size() && (rest[at] == ' ' || rest[at] == separator)) ++at;
    const auto number = readNumber(rest, at, 16);
    const int size = GetFormatByteSize(parsed.format);
    if (number && ThisMember().positionSuffix && parsed.format != kBit && size != 0 && 8 * size < elementBits) {
        // A byte's index, or a word's number inside the element.
        if (*number < static_cast<DWORD>(elementBits / (8 * size))) parsed.byteIndex = static_cast<BYTE>(*number * size);
        return;
    }
    if (!number) {
        if (ThisMember().positionSuffix) parsed.byteIndex = 0;
        if (parsed.format == kBit) {
            if (elementBits == 8) parsed.format = kByte;
            if (elementBits == 16) parsed.format = kWord;
            if (elementBits == 32) parsed.format = kDword;
        }
        parsed.bit = 0;
        return;
    }
    for (int bit = 1; bit <= elementBits; ++bit) {
        if (bitTextValue(static_cast<UINT>(bit)) != *number) continue;
        parsed.format = kBit;
        parsed.bit = static_cast<WORD>(bit);
        return;
    }
}

// The byte index kept where the format is narrower than the element and the
// index a whole value's position inside it; else the element's first byte.
BYTE keptByteIndex(WORD model, WORD area, WORD format, BYTE index) {
    const int size = GetFormatByteSize(format), element = GetAreaElementSize(model, area);
    return format != kBit && size != 0 && size < element && index < element && index % size == 0 ? index : BYTE{0};
}

std::optional<Parsed> parseInArea(std::string_view work, const uPLCSETUP* setup, const uPLCADR& address, WORD area,
                                  int width, bool blockForm) {
    const WORD model = ModelOf(setup);
    // An area the model lacks is never taken: its address could not be used.
    if (!(blockForm ? IsAreaAvailableSpecial(model, area) : IsAreaAvailable(model, area))) return std::nullopt;
    const std::string prefix = GetAreaPrefixText(model, area, AddressFormat(address), false);
    if (!prefixMatches(work, prefix)) return std::nullopt;
    std::string_view rest = work.substr(prefix.size());
    std::size_t at = 0;
    // An area of a single offset takes no number: the prefix names it.
    const bool single = GetAreaMinOffset(model, area) == GetAreaMaxOffset(model, area);
    const auto offset = single ? std::optional<DWORD>(GetAreaMinOffset(model, area))
                               : readNumber(rest, at, GetAreaOffsetRadix(model, area));
    if (!offset || *offset > 0xFFFF) return std::nullopt;
    WORD index = 0;
    if (hasIndexes(model, area)) {
        const auto read = readIndex(rest, at, model, area);
        if (!read) return std::nullopt;
        index = *read;
    }
    Parsed parsed{*offset, blockForm ? GetAreaDefaultFormat(model, area) : AddressFormat(address),
                  AddressBitField(address), AddressByteIndex(address), index};
    const WORD spinFormat = blockForm ? FormatAscii() : parsed.format;
    const int mask = blockForm ? kMaskFitValue | kMaskReadWrite | kMaskBlock : kMaskFitValue;
    if (SpinAreaOffset(model, static_cast<LONG>(parsed.offset), spinFormat, area, width, mask, 2) !=
        static_cast<LONG>(parsed.offset))
        return std::nullopt;
    const bool asciiKeeps = ThisMember().asciiKeepsFormat &&
                            IsAreaFormatSupported(model, kDisplayAscii, parsed.format, area, kFieldClassOrdinary);
    if (!IsAreaFormatSupported(model, kDisplayNumeric, parsed.format, area, kFieldClassOrdinary) && !asciiKeeps)
        parsed.format = GetAreaDefaultFormat(model, area);
    rest = rest.substr(at);
    // Only the separator may follow the number's blanks; a blank separator is those blanks themselves.
    const char separator = GetBitSeparatorChar(model);
    const std::size_t afterBlanks = rest.find_first_not_of(' ');
    const bool separated = afterBlanks == std::string_view::npos || rest[afterBlanks] == separator ||
                           (separator == ' ' && afterBlanks > 0);
    if (!separated) return std::nullopt;
    applyBit(rest, model, area, parsed);
    parsed.byteIndex = keptByteIndex(model, area, parsed.format, parsed.byteIndex);
    if (parsed.format != kBit) parsed.bit = 0;
    return parsed;
}

}  // namespace

BOOL ParseParamAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (text == nullptr || address == nullptr) return FALSE;
    const std::string_view input(text, strnlen(text, kMaxAddressInputText));
    const std::size_t first = input.find_first_not_of(' ');
    if (first == std::string_view::npos) return FALSE;
    const std::string work = UpperCaseText(std::string(input.substr(first)));
    const WORD areaCount = ThisMember().areaCount;
    const WORD current = AddressArea(*address);
    std::vector<WORD> order;
    if (current >= 1 && current <= areaCount) order.push_back(current);
    for (WORD area = 1; area <= areaCount; ++area) order.push_back(area);
    for (const WORD area : order) {
        const auto parsed = parseInArea(work, setup, *address, area, width, blockForm != 0);
        if (!parsed) continue;
        SetAddressArea(*address, area);
        SetAddressOffset(*address, parsed->offset);
        SetAddressFormat(*address, parsed->format);
        SetAddressBitField(*address, parsed->bit);
        SetAddressByteIndex(*address, parsed->byteIndex);
        if (ThisMember().indexWord) SetAddressBlock(*address, parsed->index);
        return TRUE;
    }
    return FALSE;
}

BOOL FormatParamAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                        int blockForm) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(*address);
    if (!IsAreaAvailable(model, area)) return FALSE;
    const WORD format = blockForm ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string written = GetAreaPrefixText(model, area, format, false);
    const DWORD offset = AddressOffset(*address);
    if (GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area)) {
        if (!ThisMember().namesParameters || IsVariableArea(model, area) || IsFreeIndexArea(model, area)) {
            char number[16];
            std::snprintf(number, sizeof number, GetAreaOffsetRadix(model, area) == 16 ? "%X" : "%u",
                          static_cast<unsigned>(offset));
            written += number;
        } else {
            const ParameterRecord* parameter = FindParameter(model, offset, area);
            if (parameter == nullptr) return FALSE;
            written += parameter->name;
        }
    }
    const int elementBits = 8 * GetAreaElementSize(model, area);
    const char separator = GetBitSeparatorChar(model);
    if (hasIndexes(model, area)) written += separator + std::to_string(AddressBlock(*address));
    const WORD bit = AddressBitField(*address);
    const int valueSize = GetFormatByteSize(format);
    const BYTE index = AddressByteIndex(*address);
    if (format == kBit && elementBits > 0 && bit >= 1 && bit <= elementBits)
        written += separator + BitText(bit);
    // A command area's text is its prefix alone.
    else if (ThisMember().positionSuffix && GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area) &&
             format != kBit && valueSize != 0 && 8 * valueSize < elementBits && index < elementBits / 8)
        written += separator + std::to_string(index / valueSize);
    if (ThisMember().upperCaseText) written = UpperCaseText(std::move(written));
    // A name longer than the host's text is cut: the text names, it is never read back.
    const std::size_t length = std::min(written.size(), size - 1);
    std::memcpy(text, written.data(), length);
    text[length] = '\0';
    return TRUE;
}

bool CheckLogicalAddress(const uPLCSETUP* setup, const uPLCADR& address, int width, bool blockForm) {
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(address), format = AddressFormat(address);
    if (!IsAreaAvailable(model, area) || format < 1 || format > kFormatCount) return false;
    const int mask = blockForm ? kMaskFitValue | kMaskReadWrite | kMaskBlock : kMaskFitValue;
    const DWORD offset = AddressOffset(address);
    if (SpinAreaOffset(model, static_cast<LONG>(offset), format, area, width, mask, 2) != static_cast<LONG>(offset))
        return false;
    const int element = GetAreaElementSize(model, area);
    const WORD bit = AddressBitField(address);
    if (format == kBit && element > 0) {
        if (bit < 1 || bit > 8 * element) return false;
    } else if (bit != 0) {
        return false;
    }
    const int size = format == kAscii ? width : GetFormatByteSize(format);
    const BYTE index = AddressByteIndex(address);
    if (size <= 0 || size >= element) return index == 0;
    return index < element && index % size == 0;
}

}  // namespace plc::paramdrive
