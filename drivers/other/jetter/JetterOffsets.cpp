// The offset range check and spin of the family: the framework's for
// offsets that fit a signed 32-bit value, the family's own for the members
// whose offsets use all 32 bits.
#include "JetterFamily.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"

namespace plc::jetter {
namespace {

// Elements a whole value takes (bits in a bit area).
std::int64_t unitsOf(WORD model, WORD format, WORD area, int width, int mask) {
    const int elementSize = GetAreaElementSize(model, area);
    const int size = format == kAscii || (mask & kMaskBlock) ? width : GetFormatByteSize(format);
    if (size == 0) return 1;
    return elementSize == 0 ? std::int64_t{size} * 8 : (size + elementSize - 1) / elementSize;
}

}  // namespace

std::int64_t SpinOffset(WORD model, std::int64_t value, WORD format, WORD area, int width, int mask, int step) {
    if (!ThisMember().wideOffsets)
        return SpinAreaOffset(model, static_cast<LONG>(value), format, area, width, mask, step);
    const std::int64_t stepped = step == 0 ? value + 1 : step == 1 ? value - 1 : value;
    const bool readWrite = (mask & kMaskReadWrite) != 0;
    const std::int64_t lower = readWrite ? GetAreaValidMinOffset(model, area) : GetAreaMinOffset(model, area);
    std::int64_t upper = readWrite ? GetAreaValidMaxOffset(model, area) : GetAreaMaxOffset(model, area);
    if (mask & kMaskFitValue) upper = upper + 1 - unitsOf(model, format, area, width, mask);
    if (stepped < lower) return upper;
    if (stepped > upper) return lower;
    return stepped;
}

}  // namespace plc::jetter
