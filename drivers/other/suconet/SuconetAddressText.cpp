// The address text and the offset check of the family. The text is the
// framework's syntax over the family's prefix table ("MW100", "MB130.8",
// "M12.3"); what the family adds is its offset check, under which the models
// that count bytes but align their wider values refuse a word or double word
// that does not start on its own size.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "AddressNumbers.h"
#include "SuconetFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"

namespace plc::suconet {
namespace {

// Per-format prefixes of the bit, byte, word and double-word sizes, then the
// general prefix of every area.
constexpr AreaPrefix kPrefixes[] = {
    {"I", kInput, 1, kBit}, {"IB", kInput, 1, kByte}, {"IW", kInput, 1, kWord}, {"IW", kInput, 1, kDword},
    {"Q", kOutput, 1, kBit}, {"QB", kOutput, 1, kByte}, {"QW", kOutput, 1, kWord}, {"QW", kOutput, 1, kDword},
    {"M", kMarkerLow, 1, kBit}, {"MB", kMarkerLow, 1, kByte}, {"MW", kMarkerLow, 1, kWord},
    {"MW", kMarkerLow, 1, kDword},
    {"M", kMarker, 1, kBit}, {"MB", kMarker, 1, kByte}, {"MW", kMarker, 1, kWord}, {"MW", kMarker, 1, kDword},
    {"IW", kInput, 0, 0}, {"QW", kOutput, 0, 0}, {"MW", kMarkerLow, 0, 0}, {"MW", kMarker, 0, 0},
    {"DL", kPage0, 0, 0}, {"DH", kPage1, 0, 0},
};

// Texts longer than this name no address.
constexpr std::size_t kLongestText = 255;

// Elements a value of the format occupies from its offset.
std::int64_t elementsOf(WORD format, int width, int elementSize) {
    if (format == kBit) return 1;
    const int size = format == kAscii ? width : GetFormatByteSize(format);
    if (size <= 0) return 1;
    if (elementSize == 0) return std::int64_t{size} * 8;
    return (size + elementSize - 1) / elementSize;
}

bool carriesElements(const uPLCSETUP* setup, WORD area) {
    const auto rule = MemberSyntax().carriesElements;
    return rule != nullptr && rule(ModelOf(setup), area);
}

// The text's extra elements ("1.3.2." behind the prefix), each a decimal
// number inside its range followed by "."; they are cut out of `text`.
bool takeElements(std::string& text, std::array<BYTE, 3>& elements) {
    std::size_t at = 0;
    while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) ++at;
    const std::size_t start = at;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const std::size_t first = at;
        unsigned value = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - first < 3)
            value = value * 10 + static_cast<unsigned>(text[at++] - '0');
        if (at == first || at >= text.size() || text[at] != '.') return false;
        const Range range = MemberSyntax().elementRanges[i];
        if (value < range.lowest || value > range.highest) return false;
        elements[i] = static_cast<BYTE>(value);
        ++at;
    }
    text.erase(start, at - start);
    return true;
}

void setElements(uPLCADR& address, const std::array<BYTE, 3>& elements) {
    for (std::size_t i = 0; i < elements.size(); ++i) address.bytes[kElementBytes[i]] = elements[i];
}

}  // namespace

std::span<const AreaPrefix> SuconetPrefixes() { return kPrefixes; }

LONG CheckOffset(WORD model, LONG offset, WORD format, WORD area, int width, int mask, int step) {
    const bool readWrite = (mask & kMaskReadWrite) != 0;
    const std::int64_t lowest = readWrite ? GetAreaValidMinOffset(model, area) : GetAreaMinOffset(model, area);
    std::int64_t highest = readWrite ? GetAreaValidMaxOffset(model, area) : GetAreaMaxOffset(model, area);
    const int elementSize = GetAreaElementSize(model, area);
    if (mask & kMaskFitValue) highest = highest + 1 - elementsOf(format, width, elementSize);
    const int size = GetFormatByteSize(format);
    const auto aligns = MemberSyntax().alignsWideValues;
    const bool aligned = aligns != nullptr && aligns(model) && elementSize > 0 && elementSize < size &&
                         format != kAscii && (mask & kMaskBlock) == 0;
    std::int64_t value = offset;
    std::int64_t unit = 1;
    if (aligned) {
        // Up to the next start on the value's size, counted from the area's start.
        const std::int64_t rest = (value - lowest) * elementSize % size;
        if (rest > 0) value += (size - rest) / elementSize;
        unit = size / elementSize;
    }
    if (step == 0) value += unit;
    if (step == 1) value -= unit;
    if (value < lowest) return static_cast<LONG>(highest);
    if (value > highest) return static_cast<LONG>(lowest);
    return static_cast<LONG>(value);
}

BOOL ParseSuconetAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (address == nullptr || text == nullptr) return FALSE;
    // Blanks carry no meaning anywhere in the text.
    std::string packed(text, strnlen(text, kLongestText));
    std::erase(packed, ' ');
    uPLCADR parsed = *address;
    // Texts with elements are told apart by their prefix's area: the
    // elements go, and the rest is the common form.
    std::array<BYTE, 3> elements{};
    std::string plain = packed;
    const bool withElements = MemberSyntax().carriesElements != nullptr && takeElements(plain, elements);
    if (!ParsePlcAddress((withElements ? plain : packed).c_str(), setup, parsed, width, blockForm)) return FALSE;
    // The elements are there exactly where the area carries them.
    if (withElements != carriesElements(setup, AddressArea(parsed))) return FALSE;
    if (withElements) packed = plain;
    if (MemberSyntax().carriesElements != nullptr) setElements(parsed, elements);
    if (!other::BitSuffixKept(packed, '.', kBit, parsed)) return FALSE;
    const WORD model = ModelOf(setup);
    const WORD format = blockForm ? GetAreaDefaultFormat(model, AddressArea(parsed)) : AddressFormat(parsed);
    const int mask = blockForm ? kMaskFitValue | kMaskReadWrite | kMaskBlock : kMaskFitValue;
    const auto offset = static_cast<LONG>(AddressOffset(parsed));
    if (CheckOffset(model, offset, format, AddressArea(parsed), width, mask, 2) != offset) return FALSE;
    *address = parsed;
    return TRUE;
}

BOOL FormatSuconetAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                          int blockForm) {
    if (text == nullptr || size == 0 || address == nullptr) return FALSE;
    std::string formatted = FormatPlcAddress(setup, *address, width, blockForm);
    if (!formatted.empty() && carriesElements(setup, AddressArea(*address))) {
        std::string elements;
        for (const std::size_t at : kElementBytes) elements += std::to_string(address->bytes[at]) + ".";
        std::size_t prefixEnd = 0;
        while (prefixEnd < formatted.size() && std::isalpha(static_cast<unsigned char>(formatted[prefixEnd])))
            ++prefixEnd;
        formatted.insert(prefixEnd, elements);
    }
    const std::size_t length = std::min(formatted.size(), size - 1);
    std::memcpy(text, formatted.data(), length);
    text[length] = '\0';
    return formatted.empty() ? FALSE : TRUE;
}

void DescribeSuconetSyntax(DriverDescription& d) {
    d.modelCount = kModelCount;
    d.areaCount = kAreaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = kDefaultModel;
    d.prefixes = SuconetPrefixes();
    d.addressLayout = TenByteMember();
    d.addressLayout.set(AddressField::Block, 0, 0);
    d.addressLayout.size = kAddressMemberSize;
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.hooks.parseAddress = ParseSuconetAddress;
    d.hooks.formatAddress = FormatSuconetAddress;
}

}  // namespace plc::suconet
