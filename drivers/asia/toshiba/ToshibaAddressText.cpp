// The Toshiba address texts of the single-controller members: a prefix (one
// per value width, or the area's general one), the decimal register or relay
// number, and after a blank a hexadecimal digit that names the bit of a BIT
// value or the byte of a narrower one ("XW10 8": the high byte). The
// computer-link member reads and writes the same texts through the
// framework's routines.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Toshiba.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"

namespace plc::toshiba {
namespace {

// Turns typed address texts into the fields of uPLCADR and back. Parsing tries the address's
// current area first and then the others in order; for each, matchPrefix picks prefix and format,
// and parseInArea checks the number and reads the digit behind it. The address is written only
// once an area has accepted the text. Both directions take the digit texts from the driver strings
// at this base plus the bit number counted from 1, so reading and writing stay in step.
constexpr UINT kBitTextBase = 1000;
constexpr std::size_t kMaxInputText = 255;
constexpr long kLargest = 0x7FFFFFFF;

// Knows capital letters only, so typed text must be in upper case first. The radix sets where a
// number ends: F is 15 in radix 16 but no digit in radix 10, so "10F" stops after 10.
int digitOf(char c, int radix) {
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : -1;
    return d >= 0 && d < radix ? d : -1;
}

// A number as a string-to-number conversion reads it: past blanks, with a
// sign; the text behind it is left in `rest`. None without a digit.
std::optional<long> readNumber(std::string_view& rest, int radix) {
    std::size_t at = 0;
    while (at < rest.size() && rest[at] == ' ') ++at;
    bool negative = false;
    if (at < rest.size() && (rest[at] == '+' || rest[at] == '-')) negative = rest[at++] == '-';
    const std::size_t first = at;
    long value = 0;
    for (; at < rest.size() && digitOf(rest[at], radix) >= 0; ++at) value = std::min(value * radix + digitOf(rest[at], radix), kLargest);
    // Without a digit, rest stays as it was, so the caller can go on from the same place;
    // otherwise "100 3" leaves " 3".
    if (at == first) return std::nullopt;
    rest.remove_prefix(at);
    return negative ? -value : value;
}

// The strings are compared by value, not by spelling, so "F" and "0F" both mean 15.
std::optional<long> bitTextValue(UINT k) {
    const std::string text = LoadDriverString(kBitTextBase + k);
    std::string_view view(text);
    return readNumber(view, 16);
}

// The size of an ASCII value is its field width, with negative widths counted as 0; other formats
// have a fixed size.
WORD byteSize(WORD format, int width) { return format == kAscii ? static_cast<WORD>(std::max(width, 0)) : GetFormatByteSize(format); }

// Collects the result apart from the address, so that an area that fails halfway changes nothing.
struct Parsed {
    WORD format, offset, bit;
    BYTE position;
};

// The first prefix that a number follows: by the width of the format, of the
// area's preferred one, of any format (not for block fields), then general.
std::optional<std::pair<std::string, WORD>> matchPrefix(std::string_view work, WORD model, WORD area, WORD format,
                                                        bool special) {
    // Asking for a number keeps short prefixes from taking longer ones: "X" does not match "XW10",
    // because W follows, nor "T" the text "T.5".
    const auto follows = [&](const std::string& prefix) {
        if (prefix.empty() || !work.starts_with(prefix)) return false;
        std::string_view rest = work.substr(prefix.size());
        return readNumber(rest, GetAreaOffsetRadix(model, area)).has_value();
    };
    const WORD preferred = GetAreaDefaultFormat(model, area);
    // The order settles which format a shared prefix means. "XW" serves BYTE, WORD and DBLE WORD,
    // so a WORD address stays WORD; a BIT address has no match until the loop over all formats
    // reaches BYTE.
    std::vector<WORD> candidates = {format, preferred};
    if (!special)
        for (WORD f = 1; f <= kFormatCount; ++f) candidates.push_back(f);
    for (const WORD candidate : candidates)
        if (const std::string prefix = GetAreaPrefixText(model, area, candidate, true); follows(prefix))
            return std::make_pair(prefix, candidate);
    if (const std::string prefix = GetAreaPrefixText(model, area, format, false); follows(prefix))
        return std::make_pair(prefix, format);
    return std::nullopt;
}

std::optional<Parsed> parseInArea(std::string_view work, WORD model, const uPLCADR& address, WORD area, int width,
                                  bool special) {
    const WORD start = special ? GetAreaDefaultFormat(model, area) : AddressFormat(address);
    const auto match = matchPrefix(work, model, area, start, special);
    if (!match) return std::nullopt;
    // Bit and byte position start from the old address and change only if a matching digit is read
    // below.
    Parsed p{match->second, 0, AddressBitField(address), AddressByteIndex(address)};
    std::string_view rest = work.substr(match->first.size());
    const auto offset = readNumber(rest, GetAreaOffsetRadix(model, area));
    // Only a blank or the end may follow the number, which is why "X10F" is refused and "X10 F" is
    // taken.
    if (!rest.empty() && rest.front() != ' ') return std::nullopt;
    // A format the area supports neither as number nor as ASCII gives way to the area's own: "T.5"
    // typed over a WORD address becomes BIT.
    if (!IsAreaFormatSupported(model, kDisplayNumeric, p.format, area, kFieldClassOrdinary) &&
        !IsAreaFormatSupported(model, kDisplayAscii, p.format, area, kFieldClassOrdinary))
        p.format = GetAreaDefaultFormat(model, area);
    if (special && !IsAreaAvailableSpecial(model, area)) return std::nullopt;
    // Keeps the number within what the later cast to WORD can hold; any negative number becomes -1
    // and is refused next.
    const LONG value = static_cast<LONG>(std::clamp<long>(*offset, -1, 0xFFFF));
    const int mask = special ? kMaskFitValue | kMaskReadWrite : kMaskFitValue;
    // The number counts as valid only if the fitting routine returns it unchanged. With a limit of
    // 4095, 4096 cannot come back as itself, so the area refuses it rather than moving the
    // address.
    if (value < 0 || SpinAreaOffset(model, value, special ? WORD{kAscii} : p.format, area, width, mask, 2) != value)
        return std::nullopt;
    p.offset = static_cast<WORD>(value);
    const int element = GetAreaElementSize(model, area);
    // Relay areas and areas without BIT have no digit to read, so any text after the blank is
    // ignored.
    if (element == 0 || !IsAreaFormatSupported(model, kDisplayNumeric, kBit, area, kFieldClassOrdinary)) return p;
    const char separator = GetBitSeparatorChar(model);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == separator)) rest.remove_prefix(1);
    std::string_view digits = rest;
    const auto number = readNumber(digits, 16);
    if (!number) {
        // A BIT address without a digit means the whole element: with two bytes "X10" becomes WORD
        // and is written "XW10".
        if (p.format == kBit) p.format = element == 1 ? kByte : element == 2 ? kWord : kDword;
        return p;
    }
    // k is the bit number counted from 1. Digit 8 matches k = 9, so BIT stores 9 and a BYTE gets
    // position (9 - 1) / 8 = 1. A digit that matches no k leaves both fields alone.
    for (int k = 1; k <= 8 * element; ++k) {
        if (bitTextValue(static_cast<UINT>(k)) != number) continue;
        if (p.format == kBit) p.bit = static_cast<WORD>(k);
        else if (byteSize(p.format, width) < element) p.position = static_cast<BYTE>((k - 1) / 8);
        break;
    }
    return p;
}

}  // namespace

BOOL ParseToshibaAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int special) {
    if (text == nullptr || address == nullptr) return FALSE;
    std::string work(text, strnlen(text, kMaxInputText));
    // For a text of blanks the search returns npos; min limits that to the size, which empties the
    // text so that it is refused below.
    work.erase(0, std::min(work.find_first_not_of(' '), work.size()));
    std::transform(work.begin(), work.end(), work.begin(), [](unsigned char c) { return std::toupper(c); });
    const WORD model = ModelOf(setup), areaCount = ThisMember().areaCount, current = AddressArea(*address);
    if (work.empty() || current > areaCount) return FALSE;
    // Step 0 stands for the current area, so a prefix it accepts wins over the same one elsewhere.
    // An address with area 0 has no current area and starts at 1.
    for (WORD step = current == 0 ? 1 : 0; step <= areaCount; ++step) {
        const WORD area = step == 0 ? current : step;
        const auto p = parseInArea(work, model, *address, area, width, special != 0);
        if (!p) continue;
        SetAddressFormat(*address, p->format);
        SetAddressArea(*address, area);
        SetAddressOffset(*address, p->offset);
        SetAddressBitField(*address, p->bit);
        SetAddressByteIndex(*address, p->position);
        return TRUE;
    }
    return FALSE;
}

BOOL FormatToshibaAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                          int special) {
    if (text == nullptr || size == 0 || address == nullptr) return FALSE;
    // Set before the checks that can still fail, so after those refusals the caller finds an empty
    // text.
    text[0] = '\0';
    const WORD model = ModelOf(setup), area = AddressArea(*address);
    const WORD format = special ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = GetAreaPrefixText(model, area, format, true);
    if (out.empty()) out = GetAreaPrefixText(model, area, format, false);
    if (out.empty()) return FALSE;
    // An area whose lowest and highest offset are equal has nothing to choose, so its prefix
    // stands alone.
    if (GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area)) out += std::to_string(AddressOffset(*address));
    const int element = GetAreaElementSize(model, area);
    const WORD bit = AddressBitField(*address);
    const BYTE position = AddressByteIndex(*address);
    const char separator = GetBitSeparatorChar(model);
    if (format == kBit) {
        // A bit of 0 or beyond the element is left out, and the text then has no digit.
        if (element > 0 && bit >= 1 && bit <= 8 * element) out += separator + LoadDriverString(kBitTextBase + bit);
    } else if (format != kAscii && GetFormatByteSize(format) < element && position < element) {
        // Names a byte by its lowest bit: position 1 takes string 1000 + 1 + 8 = 1009, the one
        // read back as k = 9.
        out += separator + LoadDriverString(kBitTextBase + 1 + 8u * position);
    }
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    // Equal sizes are refused too, since the copy below also needs room for the closing zero.
    if (out.size() >= size) return FALSE;
    std::memcpy(text, out.c_str(), out.size() + 1);
    return TRUE;
}

}  // namespace plc::toshiba
