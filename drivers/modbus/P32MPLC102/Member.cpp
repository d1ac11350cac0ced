// P32MPLC102 "April JBUS": the Modicon base with the April areas: input and
// output points in racks, units and groups, data words and two flag areas.
#include "ModbusFamily.h"

namespace plc::modbus {
namespace {

enum AprilArea : WORD { kAprilIX = 1, kAprilQX, kAprilMW, kAprilMX, kAprilRX };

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

// MW is the only register area; IX, QX, MX and RX hold bits.
FormatAreas formatAreas(WORD areaCount) {
    TableBuilder t{{}, areaCount};
    const std::initializer_list<WORD> all = {kAprilIX, kAprilQX, kAprilMW, kAprilMX, kAprilRX};
    t.types({kBit}, all, kBitTypes | kAttribute);
    t.types({kWord, kWordBcd, kDword, kDwordBcd}, {kAprilMW}, kAsZero);
    t.types({kFloat}, {kAprilMW}, kNumeric);
    t.types({kAscii}, {kAprilMW}, kAsciiField);
    t.types({kWord, kWordBcd, kDword, kDwordBcd, kAscii}, {kAprilMW}, kAttribute);
    t.bases({1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, all, kBase2);
    t.bases({kWord, kDword}, {kAprilMW}, kBase3);
    return t.table;
}

constexpr const char* kPlcStrings[] = {"", "April 2000 ", "April 5000 ", "April 7000 "};

// Input and output points in the text: rack x 10000 + unit x 1000 + group x 100 + point.
std::int64_t pointToText(std::int64_t p) {
    return p / 2240 * 10000 + p % 2240 / 320 * 1000 + p % 320 / 32 * 100 + p % 32;
}
std::int64_t textToPoint(std::int64_t t) {
    return t / 10000 * 2240 + t % 10000 / 1000 * 320 + t % 1000 / 100 * 32 + t % 100;
}
std::int64_t referenceNumber(WORD, WORD area, int direction, std::int64_t number) {
    if (area != kAprilIX && area != kAprilQX) return number;
    return direction == 0 ? pointToText(number) : textToPoint(number);
}

// Points on the protocol side: rack x 4096 + unit x 512 + point in the unit;
// the two flag areas follow the data words at fixed bit addresses.
constexpr LONG kMXBase = 40960, kRXBase = 57344;
std::int64_t pointToBit(std::int64_t p) { return p / 2240 * 4096 + p % 2240 / 320 * 512 + p % 320; }
std::int64_t bitToPoint(std::int64_t a) { return a / 4096 * 2240 + a % 4096 / 512 * 320 + a % 512; }

std::int64_t protocolElement(WORD area, std::int64_t stored) {
    if (area == kAprilIX || area == kAprilQX) return pointToBit(stored);
    if (area == kAprilMX) return stored + kMXBase;
    if (area == kAprilRX) return stored + kRXBase;
    return stored;
}

// QX, MX and RX share one area code: the address decides, within the model's range.
bool storedOfProtocol(WORD model, WORD area, DWORD address, std::int64_t& stored) {
    if (area == kAprilIX || area == kAprilQX) stored = bitToPoint(address);
    else if (area == kAprilMX) stored = std::int64_t{address} - kMXBase;
    else if (area == kAprilRX) stored = std::int64_t{address} - kRXBase;
    else stored = address / 2;
    if (area == kAprilQX && address >= kMXBase) return false;
    if (area == kAprilMX && address >= kRXBase) return false;
    const AreaRange r = range(model, area);
    return stored >= 0 && stored <= 65535 && stored >= r.minOffset && stored <= r.maxOffset;
}

}  // namespace
}  // namespace plc::modbus

namespace plc {
const DriverDescription& driverDescription() {
    using namespace modbus;
    static const DriverDescription description = ModbusDescription({
        .protocol = 120,
        .modelCount = 3,
        .areas = kAreas,
        .range = range,
        .plcStrings = kPlcStrings,
        .blockLimit = 60,
        .formatCount = 14,
        .formats = ModiconFormats,
        .formatAreas = formatAreas,
        .referenceNumber = referenceNumber,
        .keepAsciiFieldFormat = true,
        .protocolElement = protocolElement,
        .storedOfProtocol = storedOfProtocol,
        .longAddressLevel = 7,
        .sameMemory = FloatApart,
        .setup = AprilSetup,
    });
    return description;
}
}  // namespace plc
