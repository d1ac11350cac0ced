// The AEG KS address text: the area's prefix, the decimal offset (none where
// the area has one offset), and behind "." the bit text of a BIT address
// ("01" to "32"), the byte position of a byte in a wider element or the word
// position of a word in a double word. The parser tries every area, offered
// or not, the address's own first.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AddressNumbers.h"
#include "AegKs.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"
#include "plcframework/TypedAddress.h"

namespace plc::aegks {
namespace {

constexpr UINT kBitTexts = 1000;
constexpr char kSeparator = '.';

bool hasOffsets(WORD model, WORD area) { return GetAreaMaxOffset(model, area) != GetAreaMinOffset(model, area); }

struct Parsed {
    WORD area, format, bit;
    DWORD offset;
    BYTE byteIndex;
};

// The number behind the separator: a bit, a byte position or a word position.
bool applySuffix(std::string_view suffix, WORD model, Parsed& p) {
    const int elementSize = GetAreaElementSize(model, p.area);
    const bool bitsAllowed =
        elementSize > 0 && IsAreaFormatSupported(model, kDisplayNumeric, kBit, p.area, kFieldClassOrdinary);
    if (!bitsAllowed) return true;
    if (suffix.empty()) {
        if (p.format == kBit) p.format = elementSize == 1 ? kByte : elementSize == 2 ? kWord : kDword;
        return true;
    }
    const int size = GetFormatByteSize(p.format);
    if (p.format == kBit) {
        // A number that names no bit of the element is no address.
        const auto bit = other::BitOfText(suffix, 8 * elementSize);
        if (!bit) return false;
        p.bit = *bit;
        return true;
    }
    const auto number = other::ReadHexText(suffix);
    if (!number) return false;
    if (size == 1 && *number < static_cast<DWORD>(elementSize)) p.byteIndex = static_cast<BYTE>(*number);
    if (size == 2 && *number * 2 + 2 <= static_cast<DWORD>(elementSize)) p.byteIndex = static_cast<BYTE>(*number * 2);
    return true;
}

// A kept byte position stays one the format can take inside the element; a
// bit or a value that fills the element has none.
void keepPositionInElement(WORD model, Parsed& p) {
    const int elementSize = GetAreaElementSize(model, p.area);
    const int size = GetFormatByteSize(p.format);
    if (p.format != kBit) p.bit = 0;
    if (p.format == kBit || size == 0 || size >= elementSize || p.byteIndex >= elementSize) p.byteIndex = 0;
    if (size == 2) p.byteIndex &= static_cast<BYTE>(~1u);
}

std::optional<Parsed> parseInArea(std::string_view work, WORD model, const uPLCADR& address, WORD area, int width,
                                  bool block) {
    if (block && !IsAreaAvailableSpecial(model, area)) return std::nullopt;
    const std::string prefix = FirstAreaPrefix(area);
    if (prefix.empty() || work.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::size_t at = prefix.size();
    Parsed p{area, block ? GetAreaDefaultFormat(model, area) : AddressFormat(address), 0,
             GetAreaMinOffset(model, area), AddressByteIndex(address)};
    if (hasOffsets(model, area)) {
        if (at >= work.size() || !std::isdigit(static_cast<unsigned char>(work[at]))) return std::nullopt;
        const auto offset = other::ReadDecimalAt(work, at);
        if (!offset) return std::nullopt;
        p.offset = *offset;
    }
    if (!IsAreaFormatSupported(model, kDisplayNumeric, p.format, area, kFieldClassOrdinary) &&
        !IsAreaFormatSupported(model, kDisplayAscii, p.format, area, kFieldClassOrdinary))
        p.format = GetAreaDefaultFormat(model, area);
    while (at < work.size() && work[at] == ' ') ++at;
    if (at < work.size() && work[at] != kSeparator) return std::nullopt;
    const std::string_view suffix = at < work.size() ? work.substr(at + 1) : std::string_view();
    const int mask = block ? kMaskFitValue | kMaskReadWrite : kMaskFitValue;
    const auto offset = static_cast<LONG>(p.offset);
    if (SpinAreaOffset(model, offset, block ? FormatAscii() : p.format, area, width, mask, 2) != offset)
        return std::nullopt;
    if (!applySuffix(suffix, model, p)) return std::nullopt;
    keepPositionInElement(model, p);
    return p;
}

}  // namespace

BOOL FormatAegKsAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                        int blockForm) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    const WORD model = ModelOf(setup), area = AddressArea(*address);
    const std::string prefix = FirstAreaPrefix(area);
    if (!IsValidArea(area) || prefix.empty()) return FALSE;
    const WORD format = blockForm ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = prefix;
    if (hasOffsets(model, area)) out += std::to_string(AddressOffset(*address));
    const int elementSize = GetAreaElementSize(model, area);
    const int formatSize = GetFormatByteSize(format);
    const WORD bit = AddressBitField(*address);
    const BYTE index = AddressByteIndex(*address);
    if (format == kBit && bit >= 1 && bit <= 8 * elementSize)
        out += kSeparator + LoadDriverString(kBitTexts + bit);
    else if (formatSize == 1 && elementSize > 1 && index < elementSize)
        out += kSeparator + std::to_string(index);
    else if (formatSize == 2 && elementSize == 4 && index < elementSize)
        out += kSeparator + std::to_string(index / 2);
    return HandOutAddressText(std::move(out), text, size);
}

BOOL ParseAegKsAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup);
    const auto read = [&](std::string_view work, WORD area) {
        return parseInArea(work, model, *address, area, width, blockForm != 0);
    };
    return ParseInAreas(text, AddressArea(*address), kAreaCount, read,
                        [&](const auto& parsed, WORD) { StoreParsedAddress(*address, parsed); });
}

}  // namespace plc::aegks
