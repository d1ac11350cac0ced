// P32MPLC085 "Compressor Controls": Series 3/4 controllers on a serial link,
// the Modicon base with its five-digit reference numbers in one model. Every
// area may hold reserved-area blocks; bits of the bit areas are not read in
// blocks.
#include "ModbusFamily.h"

namespace plc {
namespace {

using namespace modbus;

constexpr AreaDefinition kAreas[] = {
    {"", 0, 0, 0, false, false, false, false, false},
    {"INP", 0, kBit, 0, true, true, false, false, false},
    {"OUTP", 0, kBit, kNumericMessage, true, true, false, false, false},
    {"HREG", 2, kWord, kWithAscii, true, true, false, false, false},
    {"IREG", 2, kWord, 0, true, true, false, false, false},
};
constexpr const char* kModels[] = {"", "Series 3/4"};

AreaRange range(WORD, WORD area) {
    constexpr DWORD kNoBits = 1u << kBit;
    switch (area) {
    case kInputs: return {true, 10001, 19999, 1, -10001, false, kNoBits};
    case kCoils: return {true, 1, 9999, 2, -1, false, kNoBits};
    case kHolding: return {true, 40001, 49999, 3, -40001};
    case kInputRegisters: return {true, 30001, 39999, 4, -30001};
    default: return {};
    }
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = ModbusDescription({
        .protocol = 103,
        .modelCount = 1,
        .areas = kAreas,
        .range = range,
        .plcStrings = kModels,
        .familyText = "Compressor Controls",
        .blockLimit = 60,
        .formatCount = 14,
        .formats = ModiconFormats,
        .formatAreas = ModiconFormatAreas,
        .keepAsciiFieldFormat = true,
        .sameMemory = AnyFormatSharesMemory,
    });
    return description;
}

}  // namespace plc
