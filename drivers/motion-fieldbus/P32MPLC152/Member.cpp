// P32MPLC152 "Pac Sci": the PC800 servo drive, one model, five areas named
// by prefixes. Integer and float variables share the prefix "Parameter"; the
// command area is restricted; the T and TC areas are in no field's area list,
// but a typed text reaches them.
#include "PrefixTableFamily.h"

namespace plc {
namespace {

using namespace prefixtable;

constexpr ModelRow kModels[] = {
    {},
    {.listText = "1) PC800",
     .plcString = "PCH400     ",
     .baudRate = 7,
     .minNode = 0,
     .maxNode = 255,
     .defaultNode = 255,
     .defaultArea = 1,
     .rdaArea = 1,
     .rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32}},
};

constexpr BYTE kReadWrite = kType0 | kType1;

constexpr AreaRow kAreas[] = {
    {},
    {.maxOffset = 65535, .elementSize = 1, .unitSize = 2, .projectCode = 0, .special = true, .access = kReadWrite,
     .readSpan = 2},
    {.maxOffset = 65535, .elementSize = 1, .unitSize = 4, .projectCode = 1, .special = true, .access = kReadWrite,
     .readSpan = 4},
    {.maxOffset = 10, .elementSize = 1, .unitSize = 2, .projectCode = 2, .special = true, .restricted = true,
     .access = kReadWrite, .readSpan = 2},
    {.maxOffset = 191, .elementSize = 1, .unitSize = 2, .projectCode = 3, .offered = false, .access = kReadWrite,
     .readSpan = 2},
    {.maxOffset = 95, .elementSize = 1, .unitSize = 2, .projectCode = 4, .offered = false, .access = kAllTypes,
     .readSpan = 2},
};

constexpr AreaPrefix kPrefixes[] = {
    {"Parameter", 1, 0, 0}, {"Parameter", 2, 0, 0}, {"Command", 3, 0, 0}, {"TO", 4, 0, 0}, {"CT", 5, 0, 0},
};

Formats formats() {
    Formats f = CommonFormats();
    constexpr BYTE kDecimal = 0x04;
    f[kByte] = FormatRow(1, 1, false, kDecimal, kType0 | kType3 | kType4);
    f[kWord] = FormatRow(2, 2, false, kDecimal, kType0 | kType1 | kType3 | kType4 | kType5);
    f[kDword] = FormatRow(4, 3, false, kDecimal, kType0 | kType3 | kType4);
    f[kReal] = FormatRow(4, 3, false, kDecimal, 0, 4);
    return f;
}

void formatAreas(FormatAreas& t) {
    constexpr BYTE kNotAscii = kAllTypes & ~kType2;
    t.types({kDword}, {1}, kNotAscii);
    t.types({kReal}, {2}, kNotAscii);
    t.types({kAscii}, {3}, kType2);
    t.types({kBit, kWord}, {5}, kType2);
    t.types({kBit, kWord}, {1, 3, 4, 5}, kTag);
    t.types({kByte}, {1, 2}, kTag);
    t.types({kDword}, {1}, kTag);
    const std::initializer_list<WORD> all = {1, 2, 3, 4, 5};
    t.bases({kBit, kWord}, all, 0x01 | 0x04 | 0x08);
    t.bases({kByte, kDword}, {1}, 0x01);
    t.bases({kBit, kWord}, {3, 4, 5}, 0x02);
    t.bases({kReal, kSpecial2, kSpecial3, kSpecial4, kSpecial5, kSpecial6}, all, 0x04);
    t.bases({kByte}, {1, 2}, 0x04 | 0x08);
    t.bases({kDword}, {1}, 0x04 | 0x08);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = PrefixTableDescription({
        .protocol = 170,
        .familyText = "Pac Sci",
        .models = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = formats,
        .formatAreas = formatAreas,
        .fallbackRdaArea = 3,
        .capability = 1,
        .outsideAreaStartsAtOne = false,
        .textsReachUnlistedAreas = true,
    });
    return description;
}

}  // namespace plc
