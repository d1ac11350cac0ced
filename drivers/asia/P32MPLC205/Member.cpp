// P32MPLC205 "Mitsubishi Q ET": Q CPUs over Ethernet, three models, 21 areas;
// several controllers told apart by IP address and port.
#include "AsiaFamily.h"

namespace plc {
namespace {

using namespace asia;

constexpr BYTE kNone = 0;

// SM, L, V, S, SB, SD, SW and Z are no areas of the Ethernet link.
constexpr AreaRow kAreas[] = {
    {},
    QBitArea(10, {0, 8191, 8191, 8191}, 0),                 // M
    QBitArea(10, {0, 1023, 2047, 2047}, 1, kNone, kNone),   // SM
    QBitArea(10, {0, 2047, 8191, 8191}, 2, kNone, kNone),   // L
    QBitArea(10, {0, 1023, 2047, 2047}, 3),                 // F
    QBitArea(10, {0, 1023, 2047, 2047}, 4, kNone, kNone),   // V
    QBitArea(10, {0, 2047, 8191, 8191}, 5, kNone, kNone),   // S
    QBitArea(16, {0, 2047, 2047, 2047}, 6),                 // X
    QBitArea(16, {0, 2047, 2047, 2047}, 7),                 // Y
    QBitArea(16, {0, 2047, 4095, 4095}, 8),                 // B
    QBitArea(16, {0, 1023, 2047, 2047}, 9, kNone, kNone),   // SB
    QWordArea(10, {0, 6143, 6143, 6143}, 10),               // D
    QWordArea(10, {0, 1023, 2047, 2047}, 11, kNone, kNone), // SD
    QWordArea(16, {0, 2047, 4095, 4095}, 12),               // W
    QWordArea(16, {0, 1023, 895, 895}, 13, kNone, kNone),   // SW
    QWordArea(10, {0, 511, 2047, 2047}, 14, kAllModels, 0), // TN: not for special fields
    QWordArea(10, {0, 511, 1023, 1023}, 15, kAllModels, 0), // CN
    QWordArea(10, {0, 9, 15, 15}, 16, kNone, kNone),        // Z
    QBitArea(10, {0, 511, 2047, 2047}, 17),                 // TS
    QBitArea(10, {0, 511, 2047, 2047}, 18),                 // TC
    QBitArea(10, {0, 511, 1023, 1023}, 19),                 // CS
    QBitArea(10, {0, 511, 1023, 1023}, 20),                 // CC
};

constexpr const char* kModels[] = {"", "QOOJ/Q00/Q01", "Q02/Q06/Q12/Q25", "Q0xUDEH"};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = AsiaDescription({
        .protocol = 223,
        .modelCount = 3,
        .plcStrings = kModels,
        .areas = kAreas,
        .prefixes = kQPrefixes,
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
