// P32MPLC206 "Omron FINS/ETH": FINS commands over UDP to a CJ1 or CS1
// controller. Model 15 reads 60 bytes at once (200 once the host sets a
// longer message), the index registers 30; the panel's bytes are never
// mirrored; FLOAT POINT is shown in decimal only.
#include "Omron.h"

namespace plc {
namespace {

using namespace omron;

constexpr AreaPrefix kPrefixes[] = {
    {"CIO", kCio, 0, 0}, {"A", kAux, 0, 0},          {"H", kHolding, 0, 0},       {"LR", kLink, 0, 0},
    {"T", kTimer, 0, 0}, {"TPV", kTimerValue, 0, 0}, {"D", kDm, 0, 0},            {"C", kCounter, 0, 0},
    {"CVS", kCounterValue, 0, 0}, {"E", kEm, 0, 0},  {"W", kWork, 0, 0},          {"IR", kIndex, 0, 0},
    {"DR", kDataRegister, 0, 0},
};

void areaValues(WORD model, WORD area, AreaEntry& entry) {
    const bool long_ = model == kDefaultModel && area != kIndex;
    entry.readSpan = long_ ? 60 : 30;
    entry.maxReadSpan = long_ ? 200 : 30;
}

void formatAreas(FormatAreas& table) {
    FamilyFormatAreas(table);
    for (WORD area = 1; area <= kMaxAreas; ++area) table.at(kFloatPoint, area).numericBases &= static_cast<BYTE>(~0x08);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 224;
        m.prefixes = kPrefixes;
        m.areaValues = areaValues;
        m.formatAreas = formatAreas;
        m.setupSelectsSwap = false;
        m.listedModels = 1u << kDefaultModel;
        DriverDescription d = OmronDescription(m);
        EthernetSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
