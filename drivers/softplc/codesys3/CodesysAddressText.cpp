// The family's address text: an IEC type prefix ("INT "), an optional "(n)"
// count of a string or whole array, the offset in decimal, and a bit
// (".07") or byte (".2") suffix in the bit-string areas.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "CodesysFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"

namespace plc::codesys3 {

WORD NativeFormat(const uPLCADR& a) { return static_cast<WORD>(AddressFieldValue(a, AddressField::NativeFormat)); }
void SetNativeFormat(uPLCADR& a, WORD format) { SetAddressFieldValue(a, AddressField::NativeFormat, format); }
WORD ValueCount(const uPLCADR& a) { return static_cast<WORD>(AddressFieldValue(a, AddressField::ValueCount)); }
void SetValueCount(uPLCADR& a, WORD count) { SetAddressFieldValue(a, AddressField::ValueCount, count); }
bool IsWholeArray(const uPLCADR& a) { return AddressFieldValue(a, AddressField::ArrayFlag) != 0; }
void SetWholeArray(uPLCADR& a, bool whole) { SetAddressFieldValue(a, AddressField::ArrayFlag, whole ? 1 : 0); }

namespace {

// Addresses count their offset in 16 bits, whatever the area's range.
constexpr DWORD kHighestTextOffset = 0xFFFF;

int elementBits(WORD model, WORD area) { return GetAreaElementSize(model, area) * 8; }

bool hasOffset(WORD model, WORD area) { return GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area); }

// The bit text of bit member n (1-based): "00" to "31".
std::string bitText(int member) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", (member - 1) & 31);
    return text;
}

// Reads decimal digits; false when none, or when the number passes `limit`.
bool readNumber(const std::string& text, std::size_t& at, DWORD limit, DWORD& value) {
    const std::size_t start = at;
    std::uint64_t number = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        number = std::min<std::uint64_t>(number * 10 + (text[at] - '0'), std::uint64_t{limit} + 1);
        ++at;
    }
    value = static_cast<DWORD>(number);
    return at > start && number <= limit;
}


}  // namespace

// The bit or byte suffix after the offset, in an area whose element has bits
// and takes BIT on a NUMERIC field. A suffix that names nothing leaves the
// address as it was.
void ReadAddressSuffix(const std::string& text, std::size_t at, WORD model, WORD area, WORD format,
                       uPLCADR& address, bool bitlessBitTakesWholeElement) {
    if (elementBits(model, area) == 0 || !IsAreaFormatSupported(model, 0, kBit, area, kFieldClassOrdinary)) return;
    while (at < text.size() && (text[at] == ' ' || text[at] == '.')) ++at;
    std::size_t end = at;
    while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end == at) {
        // A BIT address that names no bit reads the whole element instead.
        if (!bitlessBitTakesWholeElement || format != kBit) return;
        const int bits = elementBits(model, area);
        const WORD whole = bits == 8 ? WORD{kByte} : bits == 16 ? WORD{kWord} : bits == 32 ? WORD{kDword} : WORD{0};
        if (whole != 0) SetAddressFormat(address, whole);
        return;
    }
    const DWORD number = std::stoul(text.substr(at, std::min<std::size_t>(end - at, 7)), nullptr, 16);
    const int bits = std::min(elementBits(model, area), 32);
    if (format == kBit) {
        for (int member = 1; member <= bits; ++member)
            if (std::stoul(bitText(member), nullptr, 16) == number) {
                SetAddressBitField(address, static_cast<WORD>(member));
                return;
            }
        return;
    }
    // A word inside a double word is named by its number and kept as its
    // byte position; a position that would leave the element names nothing.
    const DWORD element = GetAreaElementSize(model, area);
    const DWORD size = GetFormatByteSize(format);
    const DWORD position = format == kWord || format == kWordBcd ? number * 2 : number;
    if (size != 0 && size < element && position + size <= element)
        SetAddressByteIndex(address, static_cast<BYTE>(position));
}

bool AllowedForFields(WORD model, WORD format, WORD area) {
    return IsAreaFormatSupported(model, 0, format, area, kFieldClassOrdinary) ||
           IsAreaFormatSupported(model, 2, format, area, kFieldClassOrdinary);
}

bool ReadOffsetInRadix(const std::string& text, std::size_t& at, int radix, DWORD& value) {
    const std::size_t start = at;
    std::uint64_t number = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
        if (digit >= radix) break;
        number = number * radix + digit;
        if (number > 0xFFFFFFFFull) return false;
    }
    value = static_cast<DWORD>(number);
    return at > start;
}

bool ReadArrayBounds(const std::string& text, std::size_t& at, uPLCADR& address) {
    int low = 0, high = 0, used = 0;
    if (std::sscanf(text.c_str() + at, "%d..%d]%n", &low, &high, &used) != 2 || used == 0) return false;
    SetAddressFieldValue(address, AddressField::LowerBound, static_cast<WORD>(low));
    SetAddressFieldValue(address, AddressField::UpperBound, static_cast<WORD>(high));
    // What stands before the first blank belongs to the bounds.
    at = std::min(text.find(' ', at + static_cast<std::size_t>(used)), text.size());
    return true;
}

std::string ArrayBoundsText(const uPLCADR& address) {
    if (AddressFieldValue(address, AddressField::ArrayFlag) == 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%d..%d] ", static_cast<int>(AddressFieldValue(address, AddressField::LowerBound)),
                  static_cast<int>(AddressFieldValue(address, AddressField::UpperBound)));
    return text;
}

std::string AddressSuffixText(WORD model, WORD area, WORD format, const uPLCADR& address) {
    const int bits = std::min(elementBits(model, area), 32);
    const WORD bit = AddressBitField(address);
    const DWORD element = GetAreaElementSize(model, area);
    if (format == kBit && bits > 0 && NativeFormat(address) != kBit && bit >= 1 && bit <= bits)
        return "." + bitText(bit);
    if ((format == kByte || format == kByteBcd) && element >= 2) return "." + std::to_string(AddressByteIndex(address));
    if ((format == kWord || format == kWordBcd) && element >= 3)
        return "." + std::to_string(AddressByteIndex(address) / 2);
    return {};
}

namespace {

struct Candidate {
    WORD format = 0;
    std::size_t consumed = 0;
};

// Whether the text names area `area`; the format it takes and the characters
// its prefix (and count) hold.
bool matchArea(const std::string& text, WORD model, WORD area, uPLCADR& address, bool useDefault, Candidate& out) {
    const std::string prefix = GetAreaPrefixText(model, area, 0, false);
    if (prefix.empty() || text.compare(0, prefix.size(), prefix) != 0) return false;
    const bool offset = hasOffset(model, area);
    if (!offset || (text.size() > prefix.size() && std::isdigit(static_cast<unsigned char>(text[prefix.size()])))) {
        out.format = useDefault ? GetAreaDefaultFormat(model, area) : AddressFormat(address);
        out.consumed = prefix.size();
        return true;
    }
    if (useDefault) return false;
    // A count in parentheses: the byte length of a string, or the byte size
    // of a whole array. The area decides which, not the format the field had
    // before: a count in the string area is always a string's length.
    const bool ascii = AddressFormat(address) == kAscii || GetAreaDefaultFormat(model, area) == kAscii;
    const std::size_t open = text.find('(', prefix.size());
    if (open == prefix.size() && text.find(')', open) != std::string::npos) {
        std::size_t at = open + 1;
        DWORD count = 0;
        if (!readNumber(text, at, 0xFFFF, count) || at >= text.size() || text[at] != ')') return false;
        SetValueCount(address, static_cast<WORD>(count));
        if (!ascii) SetWholeArray(address, true);
        out.format = ascii ? kAscii : AddressFormat(address);
        out.consumed = at + 1;
        return true;
    }
    out.format = ascii ? kAscii : kBit;
    out.consumed = prefix.size();
    return true;
}

bool parseInArea(const std::string& text, WORD model, WORD area, uPLCADR& address, int width, bool useDefault) {
    Candidate match;
    if (!matchArea(text, model, area, address, useDefault, match)) return false;
    WORD format = match.format;
    std::size_t at = match.consumed;
    DWORD offset = GetAreaMinOffset(model, area);
    if (hasOffset(model, area)) {
        while (at < text.size() && text[at] == ' ') ++at;
        // An offset beyond 16 bits is refused rather than cut.
        if (!readNumber(text, at, kHighestTextOffset, offset)) return false;
    }
    if (!AllowedForFields(model, format, area)) format = GetAreaDefaultFormat(model, area);
    std::size_t rest = at;
    while (rest < text.size() && text[rest] == ' ') ++rest;
    if (rest < text.size() && text[rest] != '.') return false;
    if (useDefault && !IsAreaAvailableSpecial(model, area)) return false;
    const DWORD clamped = useDefault ? ClampAreaOffset(model, offset, kAscii, area, width, 6, 2)
                                     : ClampAreaOffset(model, offset, format, area, width, 2, 2);
    if (clamped != offset) return false;
    SetAddressArea(address, area);
    SetAddressOffset(address, offset);
    SetAddressFormat(address, format);
    ReadAddressSuffix(text, rest, model, area, format, address, false);
    return true;
}

}  // namespace

DWORD ClampAreaOffset(WORD model, std::int64_t value, WORD format, WORD area, int byteCount, int flags, int step) {
    if (step == 0) ++value;
    else if (step == 1) --value;
    const bool valid = flags & 4;
    const std::int64_t low = valid ? GetAreaValidMinOffset(model, area) : GetAreaMinOffset(model, area);
    std::int64_t high = valid ? GetAreaValidMaxOffset(model, area) : GetAreaMaxOffset(model, area);
    if (flags & 2) {
        const std::int64_t bytes = format == kAscii || (flags & 8) ? byteCount : GetFormatByteSize(format);
        const std::int64_t element = GetAreaElementSize(model, area);
        std::int64_t elements = element == 0 ? bytes * 8 : (bytes + element - 1) / element;
        if (bytes <= 0) elements = 1;
        high -= elements - 1;
    }
    return static_cast<DWORD>(std::clamp(value, low, std::max(low, high)));
}

BOOL FormatCodesysAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                          int useDefaultFormat) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = ModelOfSetup(setup);
    const WORD area = AddressArea(*address);
    const WORD format = useDefaultFormat ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = GetAreaPrefixText(model, area, format, false);
    if (out.empty()) return FALSE;
    if (format == kAscii || IsWholeArray(*address)) out += "(" + std::to_string(ValueCount(*address)) + ") ";
    if (hasOffset(model, area)) out += std::to_string(AddressOffset(*address));
    out += AddressSuffixText(model, area, format, *address);
    return CopyAddressText(out, text, size);
}

bool ParseInMemberAreas(const char* text, uPLCADR& address, WORD areaCount, const AreaTextReader& inArea) {
    std::string upper(text + std::strspn(text, " "));
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    const WORD current = AddressArea(address);
    if (current > areaCount) return false;
    // The field's own area first, then every area in turn.
    for (WORD i = 0; i <= areaCount; ++i) {
        const WORD area = i == 0 ? current : i;
        if (area == 0) continue;
        uPLCADR trial = address;
        if (inArea(upper, area, trial)) {
            address = trial;
            return true;
        }
    }
    return false;
}

BOOL CopyAddressText(std::string out, char* text, std::size_t size) {
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    const std::size_t length = std::min(out.size(), size - 1);
    std::memcpy(text, out.data(), length);
    text[length] = '\0';
    return TRUE;
}

WORD ModelOfSetup(const uPLCSETUP* setup) {
    const WORD model = ModelOf(setup);
    return IsValidModel(model) ? model : GetDefaultModel();
}

BOOL ParseCodesysAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width,
                         int useDefaultFormat) {
    if (text == nullptr || address == nullptr) return FALSE;
    const WORD model = ModelOfSetup(setup);
    std::string upper(text + std::strspn(text, " "));
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    SetWholeArray(*address, false);
    const WORD current = AddressArea(*address);
    if (current > kAreaCount) return FALSE;
    // The field's own area first, then every area in turn.
    for (WORD i = 0; i <= kAreaCount; ++i) {
        const WORD area = i == 0 ? current : i;
        if (area == 0) continue;
        uPLCADR trial = *address;
        if (parseInArea(upper, model, area, trial, width, useDefaultFormat != 0)) {
            *address = trial;
            return TRUE;
        }
        // A count read before the candidate failed stays with the address.
        SetValueCount(*address, ValueCount(trial));
        SetWholeArray(*address, IsWholeArray(trial));
    }
    return FALSE;
}

}  // namespace plc::codesys3
