// P32MPLC206 "Omron FINS/ETH": FINS commands over UDP to a CJ1 or CS1
// controller. Model 15 reads 60 bytes at once (200 once the host sets a
// longer message), the index registers 30; the panel's bytes are never
// mirrored; FLOAT POINT is shown in decimal only.
#include "Omron.h"

namespace plc {
namespace {

using namespace omron;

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
        m.prefixes = kFinsPrefixes;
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
