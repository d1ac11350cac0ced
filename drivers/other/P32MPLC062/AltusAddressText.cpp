// Altus address texts: the area's prefix, the offset, the position of a
// table area after "." and a bit after "." ("M100.15", "TM10.5", "E12.07").
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Altus.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"

namespace plc::altus {
namespace {

std::string prefixOf(WORD area) {
    for (const AreaPrefix& p : driverDescription().prefixes)
        if (p.area == area && p.kind == 0) return p.text;
    return {};
}

const FormatAreaEntry& cellOf(WORD format, WORD area) {
    const DriverDescription& d = driverDescription();
    return d.formatAreas[format * (d.areaCount + 1u) + area];
}
bool allowedForValues(WORD area, WORD format) {
    return format >= 1 && format <= kFormatCount && (cellOf(format, area).displayTypes & 0x05) != 0;
}
bool takesBits(WORD area) { return (cellOf(kBit, area).displayTypes & 0x01) != 0; }

// The whole element's format for a BIT text without a bit.
WORD elementFormat(WORD model, WORD area) {
    switch (GetAreaElementSize(model, area)) {
    case 1: return kByte;
    case 2: return kWord;
    default: return kDword;
    }
}

void skipBlanks(const std::string& text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ') ++at;
}

// A decimal number of at most 9 digits at `at`; false when none starts there.
bool readDecimal(const std::string& text, std::size_t& at, std::int64_t& value) {
    const std::size_t start = at;
    value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 9)
        value = value * 10 + (text[at++] - '0');
    return at != start;
}

// The bit suffix read as a hexadecimal number and matched against the bit
// texts "00" to "15" read the same way: the 1-based bit position, 0 for none.
int bitPosition(const std::string& suffix, int bits) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(suffix.c_str(), &end, 16);
    if (end == suffix.c_str()) return 0;
    for (int position = 1; position <= bits && position <= 16; ++position) {
        char bitText[4];
        std::snprintf(bitText, sizeof bitText, "%02d", position - 1);
        if (std::strtoul(bitText, nullptr, 16) == value) return position;
    }
    return 0;
}

struct Parsed {
    WORD format = 0;
    DWORD offset = 0;
    WORD table = 0;
    WORD bit = 0;
};

bool parseInArea(const std::string& text, WORD model, WORD area, WORD format, int width, int blockForm, Parsed& out) {
    const std::string prefix = prefixOf(area);
    if (prefix.empty() || text.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t at = prefix.size();
    std::int64_t offset = 0;
    if (!readDecimal(text, at, offset)) return false;
    if (!allowedForValues(area, format)) format = GetAreaDefaultFormat(model, area);
    std::int64_t table = 0;
    if (IsTableArea(area)) {
        skipBlanks(text, at);
        if (at >= text.size() || text[at] != '.') return false;
        ++at;
        if (!readDecimal(text, at, table) || table > 0xFFFF) return false;
    }
    if (blockForm && area != kMemory) return false;
    std::int64_t top = blockForm ? GetAreaValidMaxOffset(model, area) : GetAreaMaxOffset(model, area);
    if (blockForm && width > 0) top -= (width + GetAreaElementSize(model, area) - 1) / GetAreaElementSize(model, area) - 1;
    if (offset < GetAreaMinOffset(model, area) || offset > top) return false;
    int bit = 0;
    if (takesBits(area)) {
        std::size_t suffix = at;
        skipBlanks(text, suffix);
        if (suffix < text.size() && text[suffix] == '.') {
            bit = bitPosition(text.substr(suffix + 1), 8 * GetAreaElementSize(model, area));
            if (bit == 0) return false;
            format = kBit;
        } else if (format == kBit) {
            format = elementFormat(model, area);
        }
    }
    out = {format, static_cast<DWORD>(offset), static_cast<WORD>(table), static_cast<WORD>(bit)};
    return true;
}

}  // namespace

BOOL FormatAltusAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int, int) {
    if (text == nullptr || size == 0 || address == nullptr) return FALSE;
    text[0] = '\0';
    const WORD model = ModelOf(setup), area = AddressArea(*address);
    std::string out = prefixOf(area);
    if (out.empty()) return FALSE;
    out += std::to_string(AddressOffset(*address));
    if (IsTableArea(area)) out += "." + std::to_string(AddressFieldValue(*address, AddressField::Block));
    const DWORD bit = AddressBitField(*address);
    if (AddressFormat(*address) == kBit && bit >= 1 && bit <= 8u * GetAreaElementSize(model, area) && bit <= 16) {
        char bitText[8];
        std::snprintf(bitText, sizeof bitText, ".%02lu", static_cast<unsigned long>(bit - 1));
        out += bitText;
    }
    if (out.size() >= size) return FALSE;
    std::memcpy(text, out.c_str(), out.size() + 1);
    return TRUE;
}

BOOL ParseAltusAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (text == nullptr || address == nullptr) return FALSE;
    while (*text == ' ') ++text;
    std::string upper;
    for (const char* c = text; *c != '\0' && upper.size() < 64; ++c)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    const WORD model = ModelOf(setup), current = AddressArea(*address);
    const WORD format = AddressFormat(*address);
    Parsed parsed;
    WORD found = 0;
    if (current >= 1 && current <= kAreaCount && parseInArea(upper, model, current, format, width, blockForm, parsed))
        found = current;
    for (WORD area = 1; area <= kAreaCount && found == 0; ++area)
        if (parseInArea(upper, model, area, format, width, blockForm, parsed)) found = area;
    if (found == 0) return FALSE;
    SetAddressArea(*address, found);
    SetAddressFormat(*address, parsed.format);
    SetAddressOffset(*address, parsed.offset);
    SetAddressBitField(*address, parsed.bit);
    SetAddressByteIndex(*address, 0);
    SetAddressFieldValue(*address, AddressField::Block, parsed.table);
    return TRUE;
}

}  // namespace plc::altus
