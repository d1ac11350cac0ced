// P32MPLC166 "Modbus RTU": the generic base with the node override and
// node control areas and the numbering switch in setup byte 9.
#include "ModbusFamily.h"

namespace plc::modbus {
namespace {

constexpr AreaDefinition kAreas[] = {
    {"", 0, 0, 0, false, false, false, false, false},
    {"INP", 0, kBit, 0, true, true, false, false, false},
    {"OUTP", 0, kBit, kNumericMessage, true, true, false, false, true},
    {"HREG", 2, kWord, kWithAscii, true, true, false, true, true},
    {"IREG", 2, kWord, 0, true, true, false, true, false},
    {"NO", 1, kByte, kNumericOnly, false, false, false, false, false},
    {"NC", 1, kBit, kEveryType, false, false, false, false, false},
};

AreaRange range(WORD, WORD area) {
    switch (area) {
    case kInputs: return {true, 10000, 75536, 1, -10001};
    case kCoils: return {true, 0, 65536, 2, -1};
    case kHolding: return {true, 40000, 105536, 3, -40001};
    case kInputRegisters: return {true, 30000, 95536, 4, -30001};
    case kNodeOverride: return {true, 0, 0, 5, 0};
    case kNodeControl: return {true, 0, 0, 6, 0};
    default: return {};
    }
}

// The generic base's formats; BIT bar graphs scale, and INV WORD (BCD) has
// fixed point and scaling.
Formats formats() {
    Formats f = GenericFormats();
    f[kBit] = MakeFormat(0, 0, false, false, false, 0, kBars);
    f[14] = MakeFormat(2, 2, true, false, false, kBase2, kScalingTypes);
    return f;
}

// The generic base's table with the two node areas; hexadecimal only for
// plain binary numbers.
FormatAreas formatAreas(WORD areaCount) {
    TableBuilder t{GenericFormatAreas(areaCount), areaCount};
    const auto H = kHolding, R = kInputRegisters, N = kNodeOverride, C = kNodeControl;
    t.withoutBases({kByteBcd, kWordBcd, kDwordBcd, 11, 14}, {H, R}, kBase3);
    t.types({kBit, kByte}, {C}, kNumeric | kMessage);
    t.types({kByte}, {N}, kNumeric | kBars | kGraphics);
    t.types({kByte}, {H, R, N, C}, kAttribute);
    t.types({kByteBcd}, {H, R}, kAttribute);
    t.types({kBit}, {C}, kAttribute);
    t.bases({kBit}, {C}, kBase2);
    t.bases({kByte}, {N, C}, kBase2);
    t.bases({kByte}, {H, R, N, C}, kBase3);
    return t.table;
}

constexpr const char* kPlcStrings[] = {"", "Generic Modbus", "Modbus no blocks"};

}  // namespace
}  // namespace plc::modbus

namespace plc {
const DriverDescription& driverDescription() {
    using namespace modbus;
    static const DriverDescription description = ModbusDescription({
        .protocol = 184,
        .modelCount = 2,
        .areas = kAreas,
        .range = range,
        .plcStrings = kPlcStrings,
        .blockLimit = 60,
        .formatCount = 15,
        .formats = formats,
        .formatAreas = formatAreas,
        .lastInvertedFormat = 14,
        .offsetHighWord = true,
        .modiconNumbering = true,
        .modiconSwitchByte = 9,
        .referenceNumber = GenericReferenceNumber,
        .nodeWord = true,
        .sameMemory = InvertedTextApart,
        .nodeControlArea = kNodeControl,
        .offsetlessNodeArea = kNodeOverride,
        .noBlocksModel = 2,
        .singleWriteSwitchByte = 10,  // function 06 chosen
        .setup = RtuSetup,
        .mendSetup = MendOldRtuSetup,
    });
    return description;
}
}  // namespace plc
