// P32MPLC201 "Mitsubishi Q": Q CPUs over a serial link, two models, 17 areas.
#include "AsiaFamily.h"

namespace plc {
namespace {

using namespace asia;

constexpr AreaRow kAreas[] = {
    {},
    QBitArea(10, {0, 8191, 8191}, 0),      // M
    QBitArea(10, {0, 1023, 2047}, 1),      // SM
    QBitArea(10, {0, 2047, 8191}, 2),      // L
    QBitArea(10, {0, 1023, 2047}, 3),      // F
    QBitArea(10, {0, 1023, 2047}, 4),      // V
    QBitArea(10, {0, 2047, 8191}, 5),      // S
    QBitArea(16, {0, 8191, 8191}, 6),      // X
    QBitArea(16, {0, 8191, 8191}, 7),      // Y
    QBitArea(16, {0, 2047, 8191}, 8),      // B
    QBitArea(16, {0, 1023, 2047}, 9),      // SB
    QWordArea(10, {0, 11135, 12287}, 10),  // D
    QWordArea(10, {0, 1023, 2047}, 11),    // SD
    QWordArea(16, {0, 2047, 8191}, 12),    // W
    QWordArea(16, {0, 1023, 895}, 13),     // SW
    QWordArea(10, {0, 511, 2047}, 14, kAllModels, 0),  // TN: not for special fields
    QWordArea(10, {0, 511, 1023}, 15, kAllModels, 0),  // CN
    QWordArea(10, {0, 9, 15}, 16),         // Z
};

constexpr const char* kModels[] = {"", "QOOJ/Q00/Q01", "Q02/Q06/Q12/Q25"};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = AsiaDescription({
        .protocol = 219,
        .modelCount = 2,
        .plcStrings = kModels,
        .areas = kAreas,
        .prefixes = std::span<const AreaPrefix>(kQPrefixes).first(17),
        .formats = QFormats,
        .formatAreas = [](WORD) { return QFormatAreas(kAreas, {11, 12, 13, 14, 17}); },
        .baudRate = 7,
        .parity = 1,
        .defaultArea = 11,
    });
    return description;
}

}  // namespace plc
