// P32MPLC160 "Modbus/TCP": the generic base over four Modbus areas with
// offsets beyond 16 bits and the numbering switch in setup byte 7.
#include "ModbusFamily.h"

namespace plc::modbus {
namespace {

// Entry 0 is an empty placeholder, so INP to IREG stand at positions 1 to 4, the same numbers
// range() gives as the fourth value of each row. A new area must keep both in step.
constexpr AreaDefinition kAreas[] = {
    {"", 0, 0, 0, false, false, false, false, false},
    {"INP", 0, kBit, 0, true, true, false, false, false},
    {"OUTP", 0, kBit, kNumericMessage, true, true, false, false, false},
    {"HREG", 2, kWord, kWithAscii, true, true, false, false, false},
    {"IREG", 2, kWord, 0, true, true, false, false, false},
};

// The model argument is ignored, so both models share these ranges. In each row the bounds lie
// 65536 apart and the last value is the negated lower bound less one: 40000 goes with -40001. An
// upper bound such as 105536 does not fit in a WORD. An area not listed gets a value-initialized
// range.
AreaRange range(WORD, WORD area) {
    switch (area) {
    case kInputs: return {true, 10000, 75536, 1, -10001};
    case kCoils: return {true, 0, 65536, 2, -1};
    case kHolding: return {true, 40000, 105536, 3, -40001};
    case kInputRegisters: return {true, 30000, 95536, 4, -30001};
    default: return {};
    }
}

// Position is the model number, with 0 left blank; model 2 is the one noBlocksModel names below.
constexpr const char* kPlcStrings[] = {"", "Generic ModbusTCP", "ModbusTCP no blocks"};

}  // namespace
}  // namespace plc::modbus

namespace plc {
const DriverDescription& driverDescription() {
    using namespace modbus;
    static const DriverDescription description = ModbusDescription({
        .protocol = 178,
        .modelCount = 2,
        .areas = kAreas,
        .range = range,
        .plcStrings = kPlcStrings,
        .blockLimit = 224,
        .formatCount = 15,
        .formats = GenericFormats,
        .formatAreas = GenericFormatAreas,
        .lastInvertedFormat = 15,
        .offsetHighWord = true,
        .modiconNumbering = true,
        .modiconSwitchByte = 7,
        .referenceNumber = GenericReferenceNumber,
        .bytePositionSuffix = true,
        .nodeWord = true,
        .sameMemory = InvertedTextApart,
        .noBlocksModel = 2,
        .blockSizeByte = 17,
        .setup = TcpSetup,
        // Bit 8 announces the symbol import to the host.
        .capability = {0x0F20, 0, 0, 0, 0},
        .parseTagFile = ImportSymbolFile,
        .customTagValidation = true,
    });
    return description;
}
}  // namespace plc
