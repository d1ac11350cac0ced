// The TSX address text in the model's notation: the prefix, the station and
// the module where their ranges hold more than one value (each followed by
// the number separator), the offset where its range does, and behind the
// suffix separator the bit text ("0" to "F") of a bit in a word or the byte
// position of a byte. "W100,A", "IW1,3,F", "%MW100:A", "%I1.5".
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AddressNumbers.h"
#include "Tsx.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"
#include "plcframework/TypedAddress.h"

namespace plc::tsx {
namespace {

constexpr UINT kBitTexts = 1000;
// What the neutral address's byte 9 can carry: the station in bits 3-7, the module in bits 0-2.
constexpr DWORD kHighestStation = 31, kHighestModule = 7;

bool hasOffsets(WORD model, WORD area) { return GetAreaMaxOffset(model, area) > GetAreaMinOffset(model, area); }
bool hasStations(WORD model, WORD area) { return GetAreaMaxBlockNumber(model, area) > GetAreaMinBlockNumber(model, area); }
bool hasModules(WORD model, WORD area) { return GetAreaMaxChannel(model, area) > GetAreaMinChannel(model, area); }

struct Parsed {
    WORD area, format, bit;
    DWORD offset, station, module;
    BYTE byteIndex;
};

// A station or module and the one separator character behind it.
std::optional<DWORD> numberAndSeparator(std::string_view work, std::size_t& at, DWORD highest) {
    const auto number = other::ReadDecimalAt(work, at);
    if (!number || *number > highest) return std::nullopt;
    if (at < work.size()) ++at;
    return number;
}

bool applySuffix(std::string_view suffix, WORD model, Parsed& p) {
    const int elementSize = GetAreaElementSize(model, p.area);
    if (elementSize == 0) return suffix.empty();
    if (suffix.empty()) {
        if (p.format == kBit) p.format = elementSize == 1 ? kByte : elementSize == 2 ? kWord : kDword;
        return true;
    }
    const auto number = other::ReadHexText(suffix);
    if (!number) return false;
    if (p.format == kBit) {
        const auto bit = other::BitOfText(suffix, 8 * elementSize);
        if (!bit) return false;
        p.bit = *bit;
    } else if (GetFormatByteSize(p.format) != 0 && GetFormatByteSize(p.format) < elementSize &&
               *number < static_cast<DWORD>(elementSize)) {
        p.byteIndex = static_cast<BYTE>(*number);
    }
    return true;
}

std::optional<Parsed> parseInArea(std::string_view work, WORD model, const uPLCADR& address, WORD area, int width,
                                  bool block) {
    if (block && !IsAreaAvailableSpecial(model, area)) return std::nullopt;
    const Notation& notation = NotationOf(model);
    const std::string_view prefix = notation.prefixes[area];
    if (work.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::size_t at = prefix.size();
    Parsed p{area, block ? GetAreaDefaultFormat(model, area) : AddressFormat(address), 0,
             GetAreaMinOffset(model, area), GetAreaMinBlockNumber(model, area), GetAreaMinChannel(model, area), 0};
    if (hasStations(model, area)) {
        const auto station = numberAndSeparator(work, at, kHighestStation);
        if (!station) return std::nullopt;
        p.station = *station;
    }
    if (hasModules(model, area)) {
        const auto module = numberAndSeparator(work, at, kHighestModule);
        if (!module) return std::nullopt;
        p.module = *module;
    }
    if (hasOffsets(model, area)) {
        const auto offset = other::ReadDecimalAt(work, at);
        if (!offset) return std::nullopt;
        p.offset = *offset;
    }
    if (!IsAreaFormatSupported(model, kDisplayNumeric, p.format, area, kFieldClassOrdinary) &&
        !IsAreaFormatSupported(model, kDisplayAscii, p.format, area, kFieldClassOrdinary))
        p.format = GetAreaDefaultFormat(model, area);
    while (at < work.size() && work[at] == ' ') ++at;
    if (at < work.size() && work[at] != notation.suffixSeparator) return std::nullopt;
    const std::string_view suffix = at < work.size() ? work.substr(at + 1) : std::string_view();
    const int mask = block ? kMaskFitValue | kMaskReadWrite : kMaskFitValue;
    const auto offset = static_cast<LONG>(p.offset);
    if (SpinAreaOffset(model, offset, block ? FormatAscii() : p.format, area, width, mask, 2) != offset)
        return std::nullopt;
    if (!applySuffix(suffix, model, p)) return std::nullopt;
    if (p.format != kBit) p.bit = 0;
    const int size = GetFormatByteSize(p.format);
    if (p.format == kBit || size == 0 || size >= GetAreaElementSize(model, area)) p.byteIndex = 0;
    return p;
}

}  // namespace

BOOL FormatTsxAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                      int blockForm) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    const WORD model = ModelOf(setup), area = AddressArea(*address);
    if (!IsValidModel(model) || !IsValidArea(area)) return FALSE;
    const Notation& notation = NotationOf(model);
    const WORD format = blockForm ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = notation.prefixes[area];
    if (hasStations(model, area)) out += std::to_string(AddressBlock(*address)) + notation.numberSeparator;
    if (hasModules(model, area))
        out += std::to_string(AddressFieldValue(*address, AddressField::Channel)) + notation.numberSeparator;
    if (hasOffsets(model, area)) out += std::to_string(AddressOffset(*address));
    const int elementSize = GetAreaElementSize(model, area);
    const WORD bit = AddressBitField(*address);
    const BYTE index = AddressByteIndex(*address);
    if (format == kBit && bit >= 1 && bit <= 8 * elementSize)
        out += notation.suffixSeparator + LoadDriverString(kBitTexts + bit);
    else if (GetFormatByteSize(format) == 1 && elementSize == 2 && index < elementSize)
        out += notation.suffixSeparator + std::to_string(index);
    return HandOutAddressText(std::move(out), text, size);
}

BOOL ParseTsxAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup);
    if (!IsValidModel(model)) return FALSE;
    const auto read = [&](std::string_view work, WORD area) {
        return parseInArea(work, model, *address, area, width, blockForm != 0);
    };
    return ParseInAreas(text, AddressArea(*address), kAreaCount, read, [&](const auto& parsed, WORD) {
        StoreParsedAddress(*address, parsed);
        SetAddressBlock(*address, static_cast<WORD>(parsed.station));
        SetAddressFieldValue(*address, AddressField::Channel, parsed.module);
    });
}

}  // namespace plc::tsx
