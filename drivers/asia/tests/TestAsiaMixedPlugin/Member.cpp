// A member built only for the tests: the 10-byte address member with the
// family's own neutral address, and a number after the separator that names
// the byte of a narrower format (the rule of the octal members), over the
// family sources with no change to them.
#include "AsiaFamily.h"

namespace plc {
namespace {

using namespace asia;

constexpr AreaRow kAreas[] = {
    {},
    QBitArea(8, {0, 0777}, 0),     // X, octal
    QWordArea(8, {0, 07777}, 1),   // V, octal
};

constexpr AreaPrefix kPrefixes[] = {{"X", 1, 0, 0}, {"V", 2, 0, 0}, {"VB", 2, 1, kByte}};

constexpr const char* kModels[] = {"", "MIXED"};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = AsiaDescription({
        .protocol = 219,
        .modelCount = 1,
        .plcStrings = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = QFormats,
        .formatAreas = [](WORD) { return QFormatAreas(kAreas, {2}); },
        .defaultArea = 2,
        .member = AddressMember::Long10,
        .bitPart = BitPartRule::NumberIsPosition,
    });
    return description;
}

}  // namespace plc
