// The address texts: prefix (with a size letter where the area has them),
// the network and "." where the area has networks, the offset in values of
// the format's size (areas 1 to 5) or in bytes, and "." with the bit.
// The offset steps of the page and the checks of a parsed offset keep a
// value on a start of its size inside the area.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Asi.h"
#include "MnemonicText.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"
#include "plcframework/TypedAddress.h"

namespace plc::asi {
namespace {

bool hasNetworks(WORD model, WORD area) { return GetAreaMaxBlockNumber(model, area) > GetAreaMinBlockNumber(model, area); }
bool hasOffsetRange(WORD model, WORD area) { return GetAreaMaxOffset(model, area) > GetAreaMinOffset(model, area); }

struct Match {
    WORD format;
    bool sizeLetter;
    std::size_t length;
};

// The prefix that begins the text, as the framework's design searches it:
// the size letter of the format, of the area's format, of any format
// (unless restricted), then the bare prefix. A prefix counts only when the
// number the area needs next follows it.
std::optional<Match> matchPrefix(std::string_view work, WORD model, WORD area, WORD format, bool restricted) {
    const bool needsDigit = hasNetworks(model, area) || hasOffsetRange(model, area);
    const auto fits = [&](const std::string& prefix) {
        if (prefix.empty() || !work.starts_with(prefix)) return false;
        return !needsDigit || (work.size() > prefix.size() && std::isdigit(static_cast<unsigned char>(work[prefix.size()])));
    };
    std::vector<WORD> candidates = {format, GetAreaDefaultFormat(model, area)};
    if (!restricted)
        for (WORD f = 1; f <= kFormatCount; ++f) candidates.push_back(f);
    for (const WORD candidate : candidates) {
        const std::string prefix = GetAreaPrefixText(model, area, candidate, true);
        if (fits(prefix)) return Match{candidate, true, prefix.size()};
    }
    const std::string general = GetAreaPrefixText(model, area, format, false);
    if (fits(general)) return Match{format, false, general.size()};
    return std::nullopt;
}

using Parsed = fieldbus::MnemonicParse;

// The bit after the offset, for an area whose numeric fields take BIT.
void applyBit(std::string_view rest, WORD model, WORD area, const Match& match, Parsed& parsed) {
    if (!IsAreaFormatSupported(model, kDisplayNumeric, BIT, area, kFieldClassOrdinary)) return;
    const auto number = fieldbus::SuffixNumber(rest, GetBitSeparatorChar(model));
    if (!number) {
        if (parsed.format == BIT) parsed.format = BYTE_BIN;
        return;
    }
    if (parsed.format != BIT && match.sizeLetter) return;
    if (const auto bit = fieldbus::BitOfNumber(*number, 8 * GetAreaElementSize(model, area))) {
        parsed.format = BIT;
        parsed.bit = *bit;
    }
}

std::optional<Parsed> parseInArea(std::string_view work, WORD model, const uPLCADR& address, WORD area, int width,
                                  bool restricted) {
    if (!(restricted ? IsAreaAvailableSpecial(model, area) : IsAreaAvailable(model, area))) return std::nullopt;
    const WORD start = restricted ? GetAreaDefaultFormat(model, area) : AddressFormat(address);
    const auto match = matchPrefix(work, model, area, start, restricted);
    if (!match) return std::nullopt;
    std::string_view rest = work.substr(match->length);
    Parsed parsed{match->format, GetAreaMinOffset(model, area), AddressBitField(address), 0};
    if (!fieldbus::ReadLeadAndOffset(rest, 10, hasNetworks(model, area), hasOffsetRange(model, area), parsed.lead,
                                     parsed.offset) ||
        !fieldbus::EndOfNumbers(rest, model, area, GetBitSeparatorChar(model), parsed.format))
        return std::nullopt;
    parsed.offset *= static_cast<DWORD>(StepSize(area, parsed.format));
    const WORD checked = restricted ? WORD{ASCII} : parsed.format;
    if (parsed.offset > 0xFFFF ||
        StepAsiOffset(model, area, checked, width, static_cast<LONG>(parsed.offset), 2) != static_cast<LONG>(parsed.offset))
        return std::nullopt;
    applyBit(rest, model, area, *match, parsed);
    return parsed;
}

}  // namespace

bool CountsInValues(WORD area) { return area >= INPUT && area <= MEMORY; }

int StepSize(WORD area, WORD format) {
    if (!CountsInValues(area)) return 1;
    const int size = GetFormatByteSize(format);
    return size > 0 ? size : 1;
}

LONG StepAsiOffset(WORD model, WORD area, WORD format, int width, LONG offset, int step) {
    const LONG size = StepSize(area, format);
    const LONG room = format == ASCII ? std::max(width, 1) : std::max<LONG>(GetFormatByteSize(format), 1);
    // The first and last starts of a whole value, on multiples of its size.
    const LONG lowest = (static_cast<LONG>(GetAreaMinOffset(model, area)) + size - 1) / size * size;
    const LONG highest = (static_cast<LONG>(GetAreaMaxOffset(model, area)) - room + 1) / size * size;
    if (highest < lowest) return lowest;
    LONG value = offset / size * size;
    if (step == 0) value += size;
    else if (step == 1) value -= size;
    if (value > highest) return lowest;
    if (value < lowest) return highest;
    return value;
}

DWORD NeutralBase(WORD area, BYTE network) {
    switch (area) {
    case INPUT: return network == 0 ? 0x8220 : network == 2 ? 0x8040 : 0x8000;
    case OUTPUT: return network == 0 ? 0x8280 : network == 2 ? 0x80B0 : 0x8080;
    case SERIAL_INPUT: return 0x8220;
    case SERIAL_OUTPUT: return 0x8280;
    case MEMORY: return 0x8100;
    default: return 0;
    }
}

BOOL ParseAsiAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    return fieldbus::ParseMnemonicAddress({kNetworkByte, true}, text, setup, address, width, blockForm, parseInArea);
}

BOOL FormatAsiAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                      int blockForm) {
    const auto begun = BeginAddressText(text, size, setup, address, blockForm);
    if (!begun) return FALSE;
    const auto [model, area, format] = *begun;
    std::string out = GetAreaPrefixText(model, area, format, true);
    if (out.empty()) out = GetAreaPrefixText(model, area, format, false);
    if (out.empty()) return FALSE;
    const char separator = GetBitSeparatorChar(model);
    if (hasNetworks(model, area)) out += std::to_string(address->bytes[kNetworkByte]) + separator;
    if (hasOffsetRange(model, area)) out += std::to_string(AddressOffset(*address) / StepSize(area, format));
    const WORD bit = AddressBitField(*address);
    if (format == BIT && bit >= 1 && bit <= 8 * GetAreaElementSize(model, area))
        out += separator + BitText(bit);
    return HandOutAddressText(std::move(out), text, size);
}

}  // namespace plc::asi
