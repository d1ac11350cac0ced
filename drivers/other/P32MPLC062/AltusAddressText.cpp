// Altus address texts: the area's prefix, the offset, the position of a
// table area after "." and a bit after "." ("M100.15", "TM10.5", "E12.07").
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Altus.h"
#include "SerialAddressText.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"

namespace plc::altus {
namespace {

using namespace serialtext;

std::string prefixOf(WORD area) {
    for (const AreaPrefix& p : driverDescription().prefixes)
        if (p.area == area && p.kind == 0) return p.text;
    return {};
}



void skipBlanks(const std::string& text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ') ++at;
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
    if (!ReadDecimal(text, at, offset)) return false;
    if (!AllowedForValues(area, format)) format = GetAreaDefaultFormat(model, area);
    std::int64_t table = 0;
    if (IsTableArea(area)) {
        skipBlanks(text, at);
        if (at >= text.size() || text[at] != '.') return false;
        ++at;
        // The neutral address carries the position in one byte: a larger one
        // would reach the panel as another position of the table.
        if (!ReadDecimal(text, at, table) || table > GetAreaMaxBlockNumber(model, area)) return false;
    }
    if (blockForm && area != kMemory) return false;
    if (!OffsetInRange(model, area, offset, width, blockForm != 0)) return false;
    int bit = 0;
    if (NumericBitsAllowed(area)) {
        std::size_t suffix = at;
        skipBlanks(text, suffix);
        if (suffix < text.size() && text[suffix] == '.') {
            bit = BitPositionOfSuffix(text.substr(suffix + 1), 8 * GetAreaElementSize(model, area));
            if (bit == 0) return false;
            format = kBit;
        } else if (format == kBit) {
            format = ElementFormat(model, area);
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
        out += "." + BitText(bit);
    }
    return CopyOut(out, text, size) ? TRUE : FALSE;
}

BOOL ParseAltusAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (text == nullptr || address == nullptr) return FALSE;
    const std::string upper = Normalised(text);
    const WORD model = ModelOf(setup), current = AddressArea(*address);
    const WORD format = AddressFormat(*address);
    Parsed parsed;
    const WORD found = AreaTakingText(current, kAreaCount, [&](WORD area) {
        return parseInArea(upper, model, area, format, width, blockForm, parsed);
    });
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
