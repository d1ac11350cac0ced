// The ISaGRAF address text: the area's prefix, the network address in the
// area's radix and a blank (areas with network addresses), the offset in
// decimal (areas with offsets), then '.' and a bit ("I_1A 0.07") or a byte or
// word index inside a wider element ("I_20 1.1").
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "IsagrafFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"

namespace plc::isagraf {
namespace {

constexpr DWORD kLargestNumber = 0xFFFF;

int digitValue(char c, int radix) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value >= 0 && value < radix ? value : -1;
}

// An unsigned number in the radix; false without a digit or when it passes
// the largest number the member holds.
bool readNumber(const std::string& text, std::size_t& at, int radix, DWORD& value) {
    const std::size_t start = at;
    value = 0;
    for (int digit; at < text.size() && (digit = digitValue(text[at], radix)) >= 0; ++at) {
        value = value * radix + digit;
        if (value > kLargestNumber) return false;
    }
    return at > start;
}

bool singleValue(DWORD low, DWORD high) { return low == high; }

WORD networkRadix(WORD model, WORD area) {
    const BYTE radix = GetAreaBlockRadix(model, area);
    return radix ? radix : 10;
}

// The bit texts are the decimal bit numbers "00" to "31"; the parser reads
// the typed bit as hexadecimal and compares it with each text read the same
// way, so "5", "05" and "15" find bits 5, 5 and 15.
WORD bitFieldOfNumber(DWORD number, int elementBits) {
    for (int k = 1; k <= elementBits; ++k) {
        char bitText[12];
        std::snprintf(bitText, sizeof bitText, "%02d", k - 1);
        if (std::strtoul(bitText, nullptr, 16) == number) return static_cast<WORD>(k);
    }
    return 0;
}

bool isWordFormat(WORD format) { return format == kWord || format == kWordBcd; }
bool isByteFormat(WORD format) { return format == kByte || format == kByteBcd; }

struct Parsed {
    WORD format;
    DWORD network;
    DWORD offset;
    WORD bitField;
    BYTE byteIndex;
};

bool parseInArea(const std::string& text, WORD model, WORD area, const uPLCADR& address, int width,
                 bool useDefault, Parsed& out) {
    const std::string prefix = GetAreaPrefixText(model, area, 0, false);
    if (prefix.empty() || text.compare(0, prefix.size(), prefix) != 0) return false;
    const int radix = networkRadix(model, area);
    std::size_t at = prefix.size();
    if (at >= text.size() || digitValue(text[at], radix) < 0) return false;

    out.format = useDefault ? GetAreaDefaultFormat(model, area) : AddressFormat(address);
    out.bitField = AddressBitField(address);
    out.byteIndex = AddressByteIndex(address);

    const DWORD lowNetwork = GetAreaMinBlockNumber(model, area), highNetwork = GetAreaMaxBlockNumber(model, area);
    out.network = 0;
    if (!singleValue(lowNetwork, highNetwork)) {
        if (!readNumber(text, at, radix, out.network)) return false;
        if (at < text.size()) ++at;
    }
    // A network address the area does not have is refused here, not wrapped
    // later by the page.
    if (out.network < lowNetwork || out.network > highNetwork) return false;

    const DWORD low = GetAreaMinOffset(model, area), high = GetAreaMaxOffset(model, area);
    out.offset = low;
    if (!singleValue(low, high) && !readNumber(text, at, 10, out.offset)) return false;

    if (!IsAreaFormatSupported(model, kDisplayNumeric, out.format, area, kFieldClassOrdinary) &&
        !IsAreaFormatSupported(model, kDisplayAscii, out.format, area, kFieldClassOrdinary))
        out.format = GetAreaDefaultFormat(model, area);

    const std::size_t dot = text.find('.', at);
    for (std::size_t i = at; i < std::min(dot, text.size()); ++i)
        if (text[i] != ' ') return false;

    if (useDefault && !IsAreaAvailableSpecial(model, area)) return false;

    // The range leaves room for the whole value.
    const DWORD element = GetAreaElementSize(model, area);
    const DWORD valueBytes = useDefault || out.format == kAscii ? static_cast<DWORD>(std::max(width, 0))
                                                                 : GetFormatByteSize(out.format);
    DWORD steps = 1;
    if (valueBytes > 0) steps = element > 0 ? (valueBytes + element - 1) / element : valueBytes * 8;
    const DWORD rangeLow = useDefault ? GetAreaValidMinOffset(model, area) : low;
    const DWORD rangeHigh = useDefault ? GetAreaValidMaxOffset(model, area) : high;
    if (out.offset < rangeLow || static_cast<std::int64_t>(out.offset) > static_cast<std::int64_t>(rangeHigh) + 1 - steps)
        return false;

    if (element >= 1 && IsAreaFormatSupported(model, kDisplayNumeric, kBit, area, kFieldClassOrdinary)) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '.')) ++at;
        DWORD number = 0;
        std::size_t digits = at;
        const bool read = readNumber(text, digits, 16, number);
        const int elementBits = static_cast<int>(element * 8);
        if (!read) {
            if (out.format == kBit)
                out.format = elementBits == 8 ? kByte : elementBits == 16 ? kWord : elementBits == 32 ? kDword : kBit;
        } else if (out.format == kBit) {
            if (const WORD k = bitFieldOfNumber(number, elementBits)) out.bitField = k;
        } else if (GetFormatByteSize(out.format) < element && number < element) {
            out.byteIndex = static_cast<BYTE>(isWordFormat(out.format) ? number * 2 : number);
        }
    }
    return true;
}

}  // namespace

BOOL FormatIsagrafAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                          int useDefaultFormat) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = setup ? ModelOf(setup) : GetDefaultModel();
    const WORD area = AddressArea(*address);
    const std::string prefix = GetAreaPrefixText(model, area, 0, false);
    if (prefix.empty()) return FALSE;
    const WORD stored = AddressFormat(*address);
    const WORD format = useDefaultFormat ? GetAreaDefaultFormat(model, area) : stored;
    const BYTE element = GetAreaElementSize(model, area);

    std::string out = prefix;
    char number[16];
    if (!singleValue(GetAreaMinBlockNumber(model, area), GetAreaMaxBlockNumber(model, area))) {
        std::snprintf(number, sizeof number, networkRadix(model, area) == 16 ? "%X " : "%u ",
                      static_cast<unsigned>(AddressBlock(*address)));
        out += number;
    }
    if (!singleValue(GetAreaMinOffset(model, area), GetAreaMaxOffset(model, area))) {
        std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(AddressOffset(*address)));
        out += number;
    }
    const WORD bit = AddressBitField(*address);
    if (format == kBit && element >= 1 && bit >= 1 && bit <= element * 8) {
        std::snprintf(number, sizeof number, ".%02d", bit - 1);
        out += number;
    }
    const BYTE byteIndex = AddressByteIndex(*address);
    if (isByteFormat(format) && GetFormatByteSize(stored) == 1 && element > 1) {
        out += "." + std::to_string(byteIndex);
    } else if (isWordFormat(format) && GetFormatByteSize(stored) == 2 && element > 2) {
        out += "." + std::to_string(byteIndex / 2);
    }
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    const std::size_t length = std::min(out.size(), size - 1);
    std::memcpy(text, out.data(), length);
    text[length] = '\0';
    return TRUE;
}

BOOL ParseIsagrafAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width,
                         int useDefaultFormat) {
    if (text == nullptr || address == nullptr) return FALSE;
    const std::size_t length = strnlen(text, kMaxAddressText + 1);
    if (length > kMaxAddressText) return FALSE;
    std::string work(text, length);
    work.erase(0, work.find_first_not_of(' ') == std::string::npos ? work.size() : work.find_first_not_of(' '));
    std::transform(work.begin(), work.end(), work.begin(), [](unsigned char c) { return std::toupper(c); });

    const WORD model = setup ? ModelOf(setup) : GetDefaultModel();
    const WORD held = AddressArea(*address);
    if (held > kAreaCount) return FALSE;
    const bool useDefault = useDefaultFormat != 0;
    Parsed parsed{};
    WORD found = 0;
    if (held >= 1 && parseInArea(work, model, held, *address, width, useDefault, parsed)) found = held;
    for (WORD area = 1; !found && area <= kAreaCount; ++area)
        if (parseInArea(work, model, area, *address, width, useDefault, parsed)) found = area;
    if (!found) return FALSE;

    SetAddressArea(*address, found);
    SetAddressOffset(*address, parsed.offset);
    SetAddressBitField(*address, parsed.bitField);
    SetAddressFormat(*address, parsed.format);
    SetAddressByteIndex(*address, parsed.byteIndex);
    SetAddressBlock(*address, static_cast<WORD>(parsed.network));
    return TRUE;
}

}  // namespace plc::isagraf
