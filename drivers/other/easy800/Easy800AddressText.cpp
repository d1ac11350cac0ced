// The easy800 address text. Written: the slave ID and a blank, the area's
// prefix, the element and a blank where the area has elements, the offset
// where the area has a range, and for a bit of a wider element a blank and
// the bit's text ("1 MW7 03", "1 FB HW3 12", "1 I 05"). Read: the same
// without the slave ID, trying the address's own area first.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AddressNumbers.h"
#include "Easy800Family.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"
#include "plcframework/TypedAddress.h"

namespace plc::easy800 {
namespace {

constexpr UINT kBitTexts = 1000;

bool hasOffsets(WORD model, WORD area) { return GetAreaMaxOffset(model, area) != GetAreaMinOffset(model, area); }
bool hasElements(WORD model, WORD area) {
    return GetAreaMaxBlockNumber(model, area) != GetAreaMinBlockNumber(model, area);
}

std::size_t skipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] == ' ') ++at;
    return at;
}

struct Parsed {
    WORD area, format, bit;
    DWORD offset, element;
};

std::optional<Parsed> parseInArea(std::string_view work, WORD model, const uPLCADR& address, WORD area, int width,
                                  bool block) {
    if (!(block ? IsAreaAvailableSpecial(model, area) : IsAreaAvailable(model, area))) return std::nullopt;
    const std::string prefix = FirstAreaPrefix(area);
    if (prefix.empty() || work.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::size_t at = prefix.size();
    Parsed p{area, block ? GetAreaDefaultFormat(model, area) : AddressFormat(address), 0,
             GetAreaMinOffset(model, area), GetAreaMinBlockNumber(model, area)};
    if (hasElements(model, area)) {
        const auto element = other::ReadDecimalAt(work, at);
        if (!element || *element < GetAreaMinBlockNumber(model, area) || *element > GetAreaMaxBlockNumber(model, area))
            return std::nullopt;
        p.element = *element;
        if (at < work.size()) ++at;  // the separator
    }
    if (hasOffsets(model, area)) {
        const auto offset = other::ReadDecimalAt(work, at);
        if (!offset) return std::nullopt;
        p.offset = *offset;
    }
    if (!IsAreaFormatSupported(model, kDisplayNumeric, p.format, area, kFieldClassOrdinary) &&
        !IsAreaFormatSupported(model, kDisplayAscii, p.format, area, kFieldClassOrdinary))
        p.format = GetAreaDefaultFormat(model, area);
    // Only blanks stand between the offset and the bit number.
    const std::size_t bitAt = skipBlanks(work, at);
    if (bitAt == at && at < work.size()) return std::nullopt;
    const std::string_view bitText = work.substr(bitAt);
    const int mask = block ? kMaskFitValue | kMaskReadWrite : kMaskFitValue;
    const auto offset = static_cast<LONG>(p.offset);
    if (SpinAreaOffset(model, offset, block ? FormatAscii() : p.format, area, width, mask, 2) != offset)
        return std::nullopt;
    const int bits = 8 * GetAreaElementSize(model, area);
    const bool bitsAllowed =
        bits > 0 && IsAreaFormatSupported(model, kDisplayNumeric, kBit, area, kFieldClassOrdinary);
    if (bitText.empty()) {
        if (bitsAllowed && p.format == kBit) p.format = bits == 8 ? kByte : bits == 16 ? kWord : kDword;
        return p;
    }
    // A bit text that names no bit of the element is no address.
    const auto bit = bitsAllowed ? other::BitOfText(bitText, bits) : std::nullopt;
    if (!bit) return std::nullopt;
    p.format = kBit;
    p.bit = *bit;
    return p;
}

}  // namespace

BOOL FormatEasy800Address(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                          int blockForm) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    const WORD model = ModelOf(setup), area = AddressArea(*address);
    const std::string prefix = FirstAreaPrefix(area);
    if (!IsValidArea(area) || prefix.empty()) return FALSE;
    const WORD format = blockForm ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = setup ? std::to_string(setup->common.nodeId & 0x7FFF) + " " : std::string();
    out += prefix;
    if (hasElements(model, area)) out += std::to_string(AddressBlock(*address)) + " ";
    if (hasOffsets(model, area)) out += std::to_string(AddressOffset(*address));
    const WORD bit = AddressBitField(*address);
    if (format == kBit && bit >= 1 && bit <= 8 * GetAreaElementSize(model, area))
        out += " " + LoadDriverString(kBitTexts + bit);
    // An element with a fixed offset ends on its separator, which says nothing.
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return HandOutAddressText(std::move(out), text, size);
}

BOOL ParseEasy800Address(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup);
    const auto read = [&](std::string_view work, WORD area) {
        return parseInArea(work, model, *address, area, width, blockForm != 0);
    };
    return ParseInAreas(text, AddressArea(*address), kAreaCount, read, [&](const auto& parsed, WORD) {
        StoreParsedAddress(*address, parsed);
        SetAddressBlock(*address, static_cast<WORD>(parsed.element));
    });
}

}  // namespace plc::easy800
