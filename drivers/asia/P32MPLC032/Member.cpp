// P32MPLC032 "Hitachi EM/EC": EM-II and EB/EC controllers on a serial link.
// External inputs and outputs count bits in groups of sixteen ("X21" is the
// second group's second bit); the I/O areas call the BIT format of their list
// an I/O point. The panel reads words in datagrams of its own (Datagrams.cpp).
#include "FxTables.h"
#include "Idec.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"

namespace plc {
namespace {

using namespace asia;

constexpr WORD kTimerCounter = 9;
constexpr WORD kBoth = ModelSet({1, 2});
constexpr BYTE kReadWrite = 0x07;  // NUMERIC, MESSAGE and ASCII fields
constexpr UINT kIoPointText = 809;

constexpr AreaRow area(BYTE element, WORD format, WORD code, LONG bias, DWORD min, DWORD max, bool writable) {
    return {.elementSize = element, .defaultFormat = format, .maxOffset = {0, max, max}, .models = kBoth,
            .specialModels = 0, .minOffset = min, .bias = bias, .projectCode = code, .wordSize = element,
            .byteSwapped = true, .readSpan = 56, .access = writable ? kReadWrite : BYTE{0}};
}

constexpr AreaRow kAreas[] = {
    {},
    area(1, kBit, 0, 0, 0, 159, false),        // X
    area(1, kBit, 1, 0, 160, 319, true),       // Y
    area(1, kByte, 2, -80, 400, 655, true),    // M
    area(1, kByte, 2, -124, 700, 955, true),   // M, retentive
    area(1, kByte, 2, -128, 960, 991, false),  // M, special
    area(1, kBit, 3, 928, 0, 95, false),       // T/C coils
    area(2, kWord, 4, 412, 100, 195, false),   // T/C current values
    area(2, kWord, 5, 408, 200, 295, true),    // T/C presets
};

constexpr AreaPrefix kPrefixes[] = {
    {"X", 1, 0, 0}, {"Y", 2, 0, 0}, {"M", 3, 0, 0},   {"M", 4, 0, 0},
    {"M", 5, 0, 0}, {"T/C", 6, 0, 0}, {"T/C", 7, 0, 0}, {"T/C", 8, 0, 0},
};

constexpr const char* kModels[] = {"", "EM-II.", "EB."};

FormatAreas formatAreas(WORD count) {
    TableBuilder t{{}, count};
    const BYTE notAscii = kNumeric | kMessage | kBars | kGraphics;
    t.types({kBit, kByte}, {1, 2, 3, 4, 5, 6}, notAscii | kTag);
    t.types({kWord}, {1, 2, 3, 4, 5, 7, 8}, notAscii);
    t.types({kWord}, {1, 2, 3, 4, 5, 6, 7, 8}, kTag);
    t.types({kWordBcd}, {1, 2, 3, 4, 5, 7, 8}, kNumeric);
    t.types({kTimerCounter}, {7, 8}, kNumeric);
    t.types({kAscii}, {3, 4, 5}, kAsciiField);
    for (WORD a = 1; a <= count; ++a) {
        for (WORD f = kBit; f <= kTimerCounter; ++f)
            if (f != kAscii) t.bases({f}, {a}, kBase2);
        t.bases({kByte, kWord, kDword}, {a}, kBase3);
    }
    return t.table;
}

void modelValues(WORD, ModelEntry& m) {
    m.dataBits = 0;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 8, 32};
}

// Every format up to the timer/counter one may join an optimised read; only
// the internal outputs are offered to fields that ask for special areas.
void areaValues(WORD, WORD id, AreaEntry& a) {
    a.optimizableFormats = 0x3FE;
    a.availableSpecial = id == 3;
}

// Protocol byte 0 names the series: 0 the EM-II, 1 every other.
void pack(const uPLCSETUP& s, BYTE* record) {
    const WORD model = s.common.model;
    record[0] = model == 1 || model == 2 ? static_cast<BYTE>(model - 1) : BYTE{1};
}

// The I/O areas name format 8 an I/O point in the page's format list.
UINT formatText(const _tagDEFIELD&, WORD area, WORD format) {
    return (area == 1 || area == 2) && format == kAscii ? kIoPointText : 0;
}

void setup(DriverDescription& d) {
    IdecSetup(d);
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = nullptr;
    d.pageHooks.formatText = formatText;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m = FxSerialMember();
        m.protocol = 50;
        m.modelCount = 2;
        m.plcStrings = kModels;
        m.areas = kAreas;
        m.prefixes = kPrefixes;
        m.formats = IdecFormats;
        m.formatAreas = formatAreas;
        m.modelValues = modelValues;
        m.areaValues = areaValues;
        m.defaultArea = 3;
        m.bitSeparator = '.';
        m.familyText = "Hitachi EM-II";
        m.panelCodeBytes = 1;
        m.groups = {.size = 16, .models = kBoth, .areas = 0x06};
        m.setup = setup;
        return AsiaDescription(m);
    }();
    return description;
}

}  // namespace plc
