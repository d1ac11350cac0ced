// P32MPLC009 "Mitsubishi FX": FX CPUs on a serial link. X and Y count in
// octal; the 32-bit counters and the file and special registers share their
// prefixes with other areas and are told apart by range. The panel reaches
// each area by its device base code (the FX panel form).
#include "FxTables.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"

namespace plc {
namespace {

using namespace asia;

constexpr AreaPrefix kPrefixes[] = {
    {"X", 1, 0, 0},   {"Y", 2, 0, 0},   {"M", 3, 0, 0},  {"S", 4, 0, 0},   {"T", 5, 0, 0},
    {"TV", 6, 0, 0},  {"C", 7, 0, 0},   {"C", 8, 0, 0},  {"CV", 9, 0, 0},  {"CV", 10, 0, 0},
    {"D", 11, 0, 0},  {"DR", 12, 0, 0}, {"D", 13, 0, 0}, {"M", 14, 0, 0},  {"D", 15, 0, 0},
};

constexpr const char* kModels[] = {"", "FX.", "FX0/FX0S.", "FX0N.", "FX2N.", "FX1S."};
constexpr WORD kFloatModel = 4;

FormatAreas formatAreas(WORD count) {
    TableBuilder t{{}, count};
    const BYTE fields = kNumeric | kMessage | kBars | kGraphics;
    t.types({kBit}, {1, 2, 3, 4, 5, 7, 8, 11, 12, 13}, fields);
    t.types({kBit}, {14, 15}, kNumeric | kMessage);
    t.types({kBit}, {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15}, kTag);
    t.types({kWord}, {6, 9}, kNumeric | kBars);
    t.types({kWord}, {11, 12, 13, 15}, fields | kTag);
    t.types({kDword}, {10}, kNumeric | kBars);
    t.types({kDword}, {11, 12, 13}, kNumeric);
    t.types({kDword}, {15}, fields);
    t.types({kFloat}, {11, 12, 13, 15}, kNumeric);
    t.types({kAscii}, {11, 12, 13, 15}, kAsciiField);
    for (WORD a = 1; a <= count; ++a)
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {a}, kBase2);
    t.bases({kWord}, {6, 9, 11, 12, 13, 15}, kBase3);
    t.bases({kDword}, {10, 11, 12, 13, 15}, kBase3);
    return t.table;
}

bool refusesFormat(WORD model, WORD format, WORD) { return format == kFloat && model != kFloatModel; }

// D and the special D are offered to fields that ask for special areas,
// whether the model has them or not.
void areaValues(WORD, WORD id, AreaEntry& a) {
    a.availableSpecial = id == 11 || id == 15;
    a.optimizableFormats = FxOptimisedFormats(id);
}

void setup(DriverDescription& d) {
    d.defaultModel = 3;
    d.defaultPlcString = kModels[3];
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m = FxSerialMember();
        m.protocol = 27;
        m.modelCount = 5;
        m.plcStrings = kModels;
        m.areas = kFxAreas;
        m.prefixes = kPrefixes;
        m.formatAreas = formatAreas;
        m.ranges = kFxRanges;
        m.areaValues = areaValues;
        m.refusesFormat = refusesFormat;
        m.setup = setup;
        return AsiaDescription(m);
    }();
    return description;
}

}  // namespace plc
