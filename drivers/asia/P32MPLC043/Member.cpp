// P32MPLC043 "Toshiba T": T1, T2 and T3 controllers, one on the line. The
// T2 and T3 have the timer and counter relays; bytes, floats in every word
// area and a FLOAT IEEE that the panel knows as a float.
#include "TAreas.h"

namespace plc {
namespace {

using namespace toshiba;

constexpr auto kAreas = [] {
    auto areas = kTAreas;
    areas[3].maxOffset[1] = 127;
    for (WORD area = 1; area <= kMaxAreas; ++area) {
        areas[area].models = static_cast<BYTE>(areas[area].models | kT2T3);
        areas[area].readSpan = areas[area].elementSize ? 58 : 14;
        areas[area].optimizableFormats = kFormatsToFloat;
    }
    return areas;
}();

void formatAreas(FormatAreas& t) {
    TFormatAreas(t);
    const std::initializer_list<WORD> words = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12};
    t.types({kByte, kByteBcd, kFloat, kFloatIeee}, words, 0x01);
    t.types({kByte}, words, 0x7A);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 61;
        m.plcStrings = kTPlcStrings;
        m.familyText = "Toshiba T";
        m.areas = kAreas;
        m.prefixes = kTPrefixes;
        m.formats = TFormats;
        m.formatAreas = formatAreas;
        m.minNode = 0;
        m.ieeeFloatKind = true;
        return ToshibaDescription(m);
    }();
    return description;
}

}  // namespace plc
