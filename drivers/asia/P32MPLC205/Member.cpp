// P32MPLC205 "Mitsubishi Q ET": Q CPUs over Ethernet, three models, 21 areas;
// several controllers told apart by IP address and port.
#include "AsiaFamily.h"

namespace plc {
namespace {

using namespace asia;

constexpr BYTE kRw = 0x07;  // numeric, message and ASCII fields read and write
constexpr BYTE kNone = 0;

constexpr AreaRow bits(BYTE radix, DWORD first, DWORD second, WORD code, BYTE models = kAllModels,
                       BYTE special = kAllModels) {
    return {.elementSize = 0, .defaultFormat = kBit, .radix = radix, .maxOffset = {0, first, second, second},
            .models = models, .specialModels = special, .projectCode = code, .readSpan = 58, .access = kRw};
}
constexpr AreaRow words(BYTE radix, DWORD first, DWORD second, WORD code, BYTE models = kAllModels,
                        BYTE special = kAllModels) {
    return {.elementSize = 2, .defaultFormat = kWord, .radix = radix, .maxOffset = {0, first, second, second},
            .models = models, .specialModels = special, .projectCode = code, .readSpan = 58, .access = kRw};
}

// SM, L, V, S, SB, SD, SW and Z are no areas of the Ethernet link.
constexpr AreaRow kAreas[] = {
    {},
    bits(10, 8191, 8191, 0),                  // M
    bits(10, 1023, 2047, 1, kNone, kNone),    // SM
    bits(10, 2047, 8191, 2, kNone, kNone),    // L
    bits(10, 1023, 2047, 3),                  // F
    bits(10, 1023, 2047, 4, kNone, kNone),    // V
    bits(10, 2047, 8191, 5, kNone, kNone),    // S
    bits(16, 2047, 2047, 6),                  // X
    bits(16, 2047, 2047, 7),                  // Y
    bits(16, 2047, 4095, 8),                  // B
    bits(16, 1023, 2047, 9, kNone, kNone),    // SB
    words(10, 6143, 6143, 10),                // D
    words(10, 1023, 2047, 11, kNone, kNone),  // SD
    words(16, 2047, 4095, 12),                // W
    words(16, 1023, 895, 13, kNone, kNone),   // SW
    words(10, 511, 2047, 14, kAllModels, 0),  // TN
    words(10, 511, 1023, 15, kAllModels, 0),  // CN
    words(10, 9, 15, 16, kNone, kNone),       // Z
    bits(10, 511, 2047, 17),                  // TS
    bits(10, 511, 2047, 18),                  // TC
    bits(10, 511, 1023, 19),                  // CS
    bits(10, 511, 1023, 20),                  // CC
};

constexpr AreaPrefix kPrefixes[] = {
    {"M", 1, 0, 0},   {"SM", 2, 0, 0},  {"L", 3, 0, 0},   {"F", 4, 0, 0},   {"V", 5, 0, 0},   {"S", 6, 0, 0},
    {"X", 7, 0, 0},   {"Y", 8, 0, 0},   {"B", 9, 0, 0},   {"SB", 10, 0, 0}, {"D", 11, 0, 0},  {"SD", 12, 0, 0},
    {"W", 13, 0, 0},  {"SW", 14, 0, 0}, {"TN", 15, 0, 0}, {"CN", 16, 0, 0}, {"Z", 17, 0, 0},  {"TS", 18, 0, 0},
    {"TC", 19, 0, 0}, {"CS", 20, 0, 0}, {"CC", 21, 0, 0},
};

constexpr const char* kModels[] = {"", "QOOJ/Q00/Q01", "Q02/Q06/Q12/Q25", "Q0xUDEH"};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = AsiaDescription({
        .protocol = 223,
        .modelCount = 3,
        .plcStrings = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = QFormats,
        .formatAreas = [](WORD) { return QFormatAreas(kAreas, {11, 12, 13, 14, 17}); },
        .baudRate = 7,
        .parity = 0,
        .defaultArea = 11,
        .defaultPort = {0, 5002, 5002, 1026},
        .setup = EthernetSetup,
    });
    return description;
}

}  // namespace plc
