// P32MPLC086 "Toshiba T CL": T1, T2 and T3 controllers over the computer
// link, several on one line. Its address texts are the framework's; the
// model T2 may write further input, output and auxiliary registers than it
// names in a text.
#include "TAreas.h"

namespace plc {
namespace {

using namespace toshiba;

constexpr auto kAreas = [] {
    auto areas = kTAreas;
    areas[1].validMaxOffset[1] = 1024;
    areas[2].validMaxOffset[1] = 1024;
    areas[3].validMaxOffset[1] = 127;
    return areas;
}();

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 104;
        m.plcStrings = kTPlcStrings;
        m.familyText = "Toshiba T CL";
        m.areas = kAreas;
        m.prefixes = kTPrefixes;
        m.formats = TFormats;
        m.formatAreas = TFormatAreas;
        m.ownAddressText = false;
        return ToshibaDescription(m);
    }();
    return description;
}

}  // namespace plc
