// T200 address texts: the area's prefix, the line, substation and slot digits
// of an I/O address, and the data number, whose last two digits are split
// off by a comma ("E0.12,05", "MW'001,01", "MD02,05").
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SerialAddressText.h"
#include "T200.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"

namespace plc::t200 {
namespace {

constexpr std::int64_t kLargestOffset = 0xFFFF;
constexpr Part kParts[] = {Part::Line, Part::Substation, Part::Slot};

bool knownModel(WORD model) { return model >= 1 && model <= kModelCount; }

// The format whose prefix a text names: 0, ASCII and ids past the table take the area's.
WORD prefixFormat(WORD area, WORD format) {
    return format == 0 || format == kAscii || format > kFormatCount ? GetAreaDefaultFormat(GetDefaultModel(), area)
                                                                    : format;
}

WORD textFormat(const uPLCSETUP* setup, const uPLCADR& address, WORD area, int blockForm) {
    return blockForm ? GetAreaDefaultFormat(ModelOf(setup), area) : AddressFormat(address);
}

std::string prefixOf(WORD area, WORD format) {
    std::string prefix = PrefixText(area, format, true);
    return prefix.empty() ? PrefixText(area, format, false) : prefix;
}

int digitCount(DWORD number) {
    int digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}


// The area's top offset for a field of `width` bytes under block usage.
std::int64_t blockTop(WORD model, WORD area, int width) {
    const std::int64_t words = width > 0 ? (width + 1) / 2 : 1;
    return std::int64_t{GetAreaValidMaxOffset(model, area)} - (words - 1);
}

struct Parsed {
    WORD format = 0;
    std::array<BYTE, 3> parts{};
    DWORD offset = 0;
    bool bitRead = false;
    WORD bit = 0;
};

// The text read as an address of the area; false when it names none.
bool parseInArea(const std::string& text, WORD model, WORD area, WORD format, int width, int blockForm, Parsed& out) {
    std::string prefix = prefixOf(area, prefixFormat(area, format));
    if (prefix.empty()) return false;
    if (text.compare(0, prefix.size(), prefix) != 0) {
        if (blockForm) return false;
        bool found = false;
        for (WORD f = 1; f <= kFormatCount && !found; ++f) {
            const std::string specific = PrefixText(area, f, true);
            if (!specific.empty() && text.compare(0, specific.size(), specific) == 0) {
                format = f;
                prefix = specific;
                found = true;
            }
        }
        if (!found) return false;
    }
    std::size_t at = prefix.size();
    for (const Part part : kParts) {
        if (!AreaHasPart(area, part)) continue;
        if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
        const int digit = text[at++] - '0';
        const PartRange range = PartRangeOf(area, part);
        if (digit < range.min || digit > range.max) return false;
        out.parts[static_cast<std::size_t>(part)] = static_cast<BYTE>(digit);
    }
    if (!serialtext::AllowedForValues(area, format)) format = GetAreaDefaultFormat(model, area);
    std::string number = text.substr(at);
    if (format == kBit && area >= 9 && area <= kWordFlagsPrime) {
        if (number.empty() || !std::isdigit(static_cast<unsigned char>(number.back()))) return false;
        out.bit = static_cast<WORD>(number.back() - '0');
        out.bitRead = true;
        number.pop_back();
    }
    if (number.empty() || number.size() > 9) return false;
    for (const char c : number)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    const std::int64_t offset = std::llabs(static_cast<long long>(
        static_cast<std::int32_t>(OffsetOfDataNumber(model, area, static_cast<DWORD>(std::stoul(number))))));
    if (offset > kLargestOffset) return false;
    if (blockForm && area != kWordFlagsPrime) return false;
    const std::int64_t low = blockForm ? GetAreaValidMinOffset(model, area) : GetAreaMinOffset(model, area);
    const std::int64_t high = blockForm ? blockTop(model, area, width) : GetAreaMaxOffset(model, area);
    if (offset < low || offset > high) return false;
    out.format = format;
    out.offset = static_cast<DWORD>(offset);
    return true;
}

}  // namespace

DWORD DataNumberOfOffset(WORD model, WORD area, DWORD offset) {
    if (!knownModel(model) || area < 9 || area > kAreaCount) return offset;
    switch (area) {
    case 9: case 10: return offset * 100;
    case 11: return offset % 2 + offset / 2 * 100;
    case 18: case 19: case 20: return offset;
    case 21: return offset % 32 + offset / 32 * 100;
    case kSpecialWordFlags: {
        const DWORD v = offset + 4096;
        return v % 16 + v / 16 * 100;
    }
    default: return offset % 16 + offset / 16 * 100;
    }
}

// Signed arithmetic: a number below area 15's first group gives a negative
// offset, whose size the parser then judges.
DWORD OffsetOfDataNumber(WORD model, WORD area, DWORD number) {
    if (!knownModel(model) || area < 9 || area > kAreaCount) return number;
    const std::int64_t n = number;
    std::int64_t offset = n;
    switch (area) {
    case 9: case 10: offset = n / 100; break;
    case 11: offset = n % 100 + n / 100 * 2; break;
    case 18: case 19: case 20: offset = n; break;
    case 21: offset = n % 100 + n / 100 * 32; break;
    case kSpecialWordFlags: {
        const std::int64_t v = n - 25600;
        offset = v % 100 + v / 100 * 16;
        break;
    }
    default: offset = n % 100 + n / 100 * 16; break;
    }
    return static_cast<DWORD>(static_cast<std::int32_t>(offset));
}

std::string PrefixText(WORD area, WORD format, bool specific) {
    const DriverDescription& d = driverDescription();
    if (area == 0 || area > d.areaCount) return {};
    if (specific) {
        const WORD f = prefixFormat(area, format);
        const BYTE size = GetFormatByteSize(f);
        for (const AreaPrefix& p : d.prefixes)
            if (p.area == area && p.kind == 1 && GetFormatByteSize(p.format) == size && size != 0) return p.text;
        return {};
    }
    for (const AreaPrefix& p : d.prefixes)
        if (p.area == area && p.kind == 0) return p.text;
    return {};
}

BOOL FormatT200Address(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                       int blockForm) {
    if (text == nullptr || size == 0 || address == nullptr) return FALSE;
    text[0] = '\0';
    const WORD model = ModelOf(setup), area = AddressArea(*address);
    const WORD format = textFormat(setup, *address, area, blockForm);
    std::string out = prefixOf(area, prefixFormat(area, format));
    if (out.empty()) return FALSE;
    if (AreaHasPart(area, Part::Line)) out += std::to_string(AddressPart(*address, Part::Line));
    if (AreaHasPart(area, Part::Substation)) out += "." + std::to_string(AddressPart(*address, Part::Substation));
    if (AreaHasPart(area, Part::Slot)) out += std::to_string(AddressPart(*address, Part::Slot));
    const int width = std::max(2, digitCount(DataNumberOfOffset(model, area, GetAreaMaxOffset(model, area))));
    char number[16];
    std::snprintf(number, sizeof number, "%0*lu", width,
                  static_cast<unsigned long>(DataNumberOfOffset(model, area, AddressOffset(*address))));
    out += number;
    if (format == kBit && area >= 9 && area <= kWordFlagsPrime)
        out += std::to_string(AddressFieldValue(*address, AddressField::Bit));
    if (out.size() > 2) out.insert(out.size() - 2, ",");
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return serialtext::CopyOut(out, text, size) ? TRUE : FALSE;
}

BOOL ParseT200Address(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (text == nullptr || address == nullptr) return FALSE;
    std::string cleaned;
    for (const char* c = text; *c != '\0' && cleaned.size() < 64; ++c)
        if (*c != ' ' && *c != ',' && *c != '.') cleaned += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    const WORD model = ModelOf(setup);
    for (WORD area = 1; area <= kAreaCount; ++area) {
        if (!IsAreaAvailable(model, area)) continue;
        Parsed parsed;
        if (!parseInArea(cleaned, model, area, textFormat(setup, *address, area, blockForm), width, blockForm, parsed))
            continue;
        SetAddressArea(*address, area);
        SetAddressFormat(*address, parsed.format);
        for (const Part part : kParts) SetAddressPart(*address, part, parsed.parts[static_cast<std::size_t>(part)]);
        SetAddressOffset(*address, parsed.offset);
        if (parsed.bitRead) SetAddressFieldValue(*address, AddressField::Bit, parsed.bit);
        return TRUE;
    }
    return FALSE;
}

}  // namespace plc::t200
