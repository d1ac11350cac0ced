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

// The Modicon base's formats with the slave's own 9 to 11.
Formats formats() {
    Formats f = ModiconFormats();
    f[kSlaveFloatIeee] = MakeFormat(4, 3, false, true, false, kBase2, kNumeric);
    f[kSlaveFloat] = MakeFormat(4, 3, false, true, false, kBase2);
    f[kSlaveWordInverted] = MakeFormat(2, 2, false, false, false, kBase2, kScalingTypes);
    return f;
}

// The Modicon base's table with the node override area and the own formats.
FormatAreas formatAreas(WORD areaCount) {
    TableBuilder t{ModiconFormatAreas(areaCount), areaCount};
    const auto I = kInputs, O = kCoils, H = kHolding, R = kInputRegisters, N = kNodeOverride;
    t.types({kByte}, {N}, kNumeric | kMessage);
    t.types({kSlaveFloatIeee}, {H, R}, kNumeric | kBars);
    t.types({kSlaveFloat}, {H, R}, kNumeric);
    t.types({kSlaveWordInverted}, {H, R}, kAsZero | kAttribute);
    t.bases({1, 4, 5, 6, 7, 8, 9, 10, 11}, {I, O, H, R, N}, kBase2);
    t.bases({kByte, kByteBcd}, {N}, kBase2);
    t.bases({kWord, kDword, kSlaveWordInverted}, {H, R}, kBase3);
    return t.table;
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
        .formats = formats,
        .formatAreas = formatAreas,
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
