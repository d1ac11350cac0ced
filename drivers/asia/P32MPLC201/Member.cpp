// P32MPLC201 "Mitsubishi Q": Q CPUs over a serial link, two models, 17 areas.
#include "AsiaFamily.h"

namespace plc {
namespace {

using namespace asia;

constexpr BYTE kRw = 0x07;  // numeric, message and ASCII fields read and write

constexpr AreaRow bits(BYTE radix, DWORD first, DWORD second, WORD code, BYTE special = kAllModels) {
    return {.elementSize = 0, .defaultFormat = kBit, .radix = radix, .maxOffset = {0, first, second, 0},
            .models = kAllModels, .specialModels = special, .projectCode = code, .readSpan = 58, .access = kRw};
}
constexpr AreaRow words(BYTE radix, DWORD first, DWORD second, WORD code, BYTE special = kAllModels) {
    return {.elementSize = 2, .defaultFormat = kWord, .radix = radix, .maxOffset = {0, first, second, 0},
            .models = kAllModels, .specialModels = special, .projectCode = code, .readSpan = 58, .access = kRw};
}

constexpr AreaRow kAreas[] = {
    {},
    bits(10, 8191, 8191, 0),    // M
    bits(10, 1023, 2047, 1),    // SM
    bits(10, 2047, 8191, 2),    // L
    bits(10, 1023, 2047, 3),    // F
    bits(10, 1023, 2047, 4),    // V
    bits(10, 2047, 8191, 5),    // S
    bits(16, 8191, 8191, 6),    // X
    bits(16, 8191, 8191, 7),    // Y
    bits(16, 2047, 8191, 8),    // B
    bits(16, 1023, 2047, 9),    // SB
    words(10, 11135, 12287, 10),  // D
    words(10, 1023, 2047, 11),    // SD
    words(16, 2047, 8191, 12),    // W
    words(16, 1023, 895, 13),     // SW
    words(10, 511, 2047, 14, 0),  // TN
    words(10, 511, 1023, 15, 0),  // CN
    words(10, 9, 15, 16),         // Z
};

constexpr AreaPrefix kPrefixes[] = {
    {"M", 1, 0, 0},   {"SM", 2, 0, 0},  {"L", 3, 0, 0},   {"F", 4, 0, 0},   {"V", 5, 0, 0},   {"S", 6, 0, 0},
    {"X", 7, 0, 0},   {"Y", 8, 0, 0},   {"B", 9, 0, 0},   {"SB", 10, 0, 0}, {"D", 11, 0, 0},  {"SD", 12, 0, 0},
    {"W", 13, 0, 0},  {"SW", 14, 0, 0}, {"TN", 15, 0, 0}, {"CN", 16, 0, 0}, {"Z", 17, 0, 0},
};

constexpr const char* kModels[] = {"", "QOOJ/Q00/Q01", "Q02/Q06/Q12/Q25"};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = AsiaDescription({
        .protocol = 219,
        .modelCount = 2,
        .plcStrings = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = QFormats,
        .formatAreas = [](WORD) { return QFormatAreas(kAreas, {11, 12, 13, 14, 17}); },
        .baudRate = 7,
        .parity = 1,
        .defaultArea = 11,
    });
    return description;
}

}  // namespace plc
