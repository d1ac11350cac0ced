// The address text and the offset check of the family. The text is the
// framework's syntax over the family's prefix table ("MW100", "MB130.8",
// "M12.3"); what the family adds is its offset check, under which the models
// that count bytes but align their wider values refuse a word or double word
// that does not start on its own size.
#include <algorithm>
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

}  // namespace

LONG CheckOffset(WORD model, LONG offset, WORD format, WORD area, int width, int mask, int step) {
    const bool readWrite = (mask & kMaskReadWrite) != 0;
    const std::int64_t lowest = readWrite ? GetAreaValidMinOffset(model, area) : GetAreaMinOffset(model, area);
    std::int64_t highest = readWrite ? GetAreaValidMaxOffset(model, area) : GetAreaMaxOffset(model, area);
    const int elementSize = GetAreaElementSize(model, area);
    if (mask & kMaskFitValue) highest = highest + 1 - elementsOf(format, width, elementSize);
    const int size = GetFormatByteSize(format);
    const bool aligned = ModelValuesOf(model).alignsWideValues && elementSize > 0 && elementSize < size &&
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
    if (!ParsePlcAddress(packed.c_str(), setup, parsed, width, blockForm)) return FALSE;
    if (!other::BitSuffixKept(packed, '.', kBit, parsed)) return FALSE;
    const WORD model = ModelOf(setup);
    const WORD format = blockForm ? GetAreaDefaultFormat(model, AddressArea(parsed)) : AddressFormat(parsed);
    const int mask = blockForm ? kMaskFitValue | kMaskReadWrite | kMaskBlock : kMaskFitValue;
    const auto offset = static_cast<LONG>(AddressOffset(parsed));
    if (CheckOffset(model, offset, format, AddressArea(parsed), width, mask, 2) != offset) return FALSE;
    *address = parsed;
    return TRUE;
}

}  // namespace plc::suconet
