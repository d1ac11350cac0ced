// P32MPLC127 "Modbus Slave": the Modicon base seen from the panel answering
// as a slave; COIL and REG texts, the node number override "NNO ", the
// first model with 2048 coils and registers only, and the zero-based display
// switch in setup byte 5.
#include "ModbusFamily.h"

namespace plc::modbus {
namespace {

constexpr AreaDefinition kAreas[] = {
    {"", 0, 0, 0, false, false, false, false, false},
    {"INP", 0, kBit, 0, false, true, false, false, false},
    {"COIL", 0, kBit, kNumericMessage, false, true, false, false, false},
    {"REG", 2, kWord, kWithAscii, true, true, false, true, false},
    {"IREG", 2, kWord, 0, false, true, false, true, false},
    {"NNO ", 1, kByte, kNumericMessage, false, false, false, false, false},
};

AreaRange range(WORD model, WORD area) {
    if (area == kNodeOverride) return {true, 0, 0, 5, 0};
    if (model != 1) return ModiconRange(model, area);
    // The first model reads no ASCII and no FLOAT in blocks.
    constexpr DWORD kNoBlocks = 1u << kAscii | 1u << kSlaveFloat;
    switch (area) {
    case kCoils: return {true, 1, 2048, 0, -1, false, kNoBlocks};
    case kHolding: return {true, 1, 2048, 1, -1, true, kNoBlocks};  // bytes swapped within the register
    case kInputs:
    case kInputRegisters: return {false, 0, 0, 99, 0, false, kNoBlocks};
    default: return {};
    }
}

constexpr const char* kPlcStrings[] = {"", "Mirak-slave", "Modicon 184", "Modicon 384", "Modicon 484", "Modicon 584",
                                       "Modicon 884", "Modicon 984", "Quantum 113", "Quantum 213"};

}  // namespace
}  // namespace plc::modbus

namespace plc {
const DriverDescription& driverDescription() {
    using namespace modbus;
    static const DriverDescription description = ModbusDescription({
        .protocol = 145,
        .modelCount = 9,
        .areas = kAreas,
        .range = range,
        .plcStrings = kPlcStrings,
        .familyText = "AEG Modicon",
        .blockLimit = 60,
        .formatCount = 14,
        .formats = SlaveFormats,
        .formatAreas = SlaveFormatAreas,
        .modiconSwitchByte = 5,
        .zeroBasedText = true,
        .referenceNumber = QuantumReferenceNumber,
        .keepAsciiFieldFormat = true,
        .panelFormatFlags = true,
        .sameMemory = FlaggedFormatsApart,
        .setup = SlaveSetup,
    });
    return description;
}
}  // namespace plc
