// P32MPLC102 "April JBUS": the Modicon base with the April areas: input and
// output points in racks, units and groups, data words and two flag areas.
#include "ModbusFamily.h"

namespace plc::modbus {
namespace {

constexpr BYTE kNumericMessage = 0x03, kWithAscii = 0x07;
constexpr AreaDefinition kAreas[] = {
    {"", 0, 0, 0, false, false, false, false, false},
    {"IX", 0, kBit, 0, false, false, false, false, false},
    {"QX", 0, kBit, kNumericMessage, false, false, false, false, false},
    {"MW", 2, kWord, kWithAscii, true, true, false, true, false},
    {"MX", 0, kBit, 0, false, true, false, false, false},
    {"RX", 0, kBit, kNumericMessage, false, true, false, false, false},
};

AreaRange range(WORD model, WORD area) {
    static constexpr DWORD kHighest[4][6] = {
        {},
        {0, 287, 287, 11263, 4095, 2047},
        {0, 3391, 3391, 43903, 4095, 2047},
        {0, 40255, 40255, 65535, 16383, 8191},
    };
    static constexpr WORD kProjectCodes[6] = {0, 1, 2, 3, 2, 2};
    if (model < 1 || model > 3 || area < 1 || area > 5) return {};
    return {true, 0, kHighest[model][area], kProjectCodes[area], 0};
}

constexpr const char* kPlcStrings[] = {"", "April 2000 ", "April 5000 ", "April 7000 "};

}  // namespace
}  // namespace plc::modbus

namespace plc {
const DriverDescription& driverDescription() {
    using namespace modbus;
    static const DriverDescription description = ModbusDescription({
        .kind = MemberKind::April, .protocol = 120, .modelCount = 3, .areas = kAreas, .range = range,
        .plcStrings = kPlcStrings, .modiconSwitchByte = 0, .blockLimit = 60,
    });
    return description;
}
}  // namespace plc
