// P32MPLC213 "Mitsubishi FX ETH": FX3U CPUs over Ethernet (TCP or UDP). The
// placeholder models 1 to 5 repeat the serial FX tables; the FX3U (model 6)
// adds the panel's internal memory and the extension registers, and merges
// writes. Several controllers are told apart by IP address.
#include <algorithm>

#include "FxTables.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"

namespace plc {
namespace {

using namespace asia;

constexpr WORD kFx3u = 6;

constexpr AreaRow ethernetArea(AreaRow row, WORD models) {
    row.models = models;
    row.writeBlockSize = 30;
    return row;
}
constexpr WORD with3u(WORD models) { return static_cast<WORD>(models | 1u << kFx3u); }

constexpr AreaRow kAreas[] = {
    {},
    ethernetArea(kFxAreas[1], with3u(kFxAreas[1].models)),    // X
    ethernetArea(kFxAreas[2], with3u(kFxAreas[2].models)),    // Y
    ethernetArea(kFxAreas[3], with3u(kFxAreas[3].models)),    // M
    ethernetArea(kFxAreas[4], with3u(kFxAreas[4].models)),    // S
    ethernetArea(kFxAreas[5], with3u(kFxAreas[5].models)),    // TS
    ethernetArea(kFxAreas[6], with3u(kFxAreas[6].models)),    // TN
    ethernetArea(kFxAreas[7], with3u(kFxAreas[7].models)),    // CS
    ethernetArea(kFxAreas[8], with3u(kFxAreas[8].models)),    // CS, 32 bit
    ethernetArea(kFxAreas[9], with3u(kFxAreas[9].models)),    // CN
    ethernetArea(kFxAreas[10], with3u(kFxAreas[10].models)),  // CN, 32 bit
    ethernetArea(kFxAreas[11], with3u(kFxAreas[11].models)),  // D
    ethernetArea(kFxAreas[12], kFxAreas[12].models),          // DR
    ethernetArea(kFxAreas[13], kFxAreas[13].models),          // D, file register RAM
    ethernetArea(kFxAreas[14], with3u(kFxAreas[14].models)),  // M, special
    ethernetArea(kFxAreas[15], with3u(kFxAreas[15].models)),  // D, special
    [] {
        AreaRow row = FxArea(1, 10, 0x0001, 0, kFxWriteAscii, with3u(kFxModels));
        row.defaultFormat = kByte;
        row.readSpan = 60;
        row.writeBlockSize = 60;
        row.wordSize = 1;
        return row;
    }(),                                                      // IM
    ethernetArea(FxArea(2, 10, 0xD000, 0, kFxWriteAscii, 0), ModelSet({kFx3u})),  // R
};

constexpr std::array<ModelRanges, 18> ranges() {
    std::array<ModelRanges, 18> r{};
    for (std::size_t area = 1; area <= 15; ++area) r[area] = kFxRanges[area];
    r[12][4] = Range(1000, 7999);
    const AreaRange fx3u[] = {{},
                              Range(0, 255),
                              Range(0, 255),
                              Range(0, 7679, 0, 7999),
                              Range(0, 4095),
                              Range(0, 511),
                              Range(0, 511),
                              Range(0, 199),
                              Range(200, 255),
                              Range(0, 199),
                              Range(200, 255),
                              Range(0, 7999),
                              kFxNone,
                              kFxNone,
                              Range(8000, 8511),
                              Range(8000, 8511),
                              Range(0, 127),
                              Range(0, 32767)};
    for (std::size_t area = 1; area <= 17; ++area) r[area][kFx3u] = fx3u[area];
    for (WORD model = 1; model < kFx3u; ++model) {
        r[16][model] = Range(0, 127);
        r[17][model] = kFxNone;
    }
    return r;
}
constexpr std::array<ModelRanges, 18> kRanges = ranges();

constexpr AreaPrefix kPrefixes[] = {
    {"X", 1, 0, 0},   {"Y", 2, 0, 0},   {"M", 3, 0, 0},  {"S", 4, 0, 0},   {"TS", 5, 0, 0},  {"TN", 6, 0, 0},
    {"CS", 7, 0, 0},  {"CS", 8, 0, 0},  {"CN", 9, 0, 0}, {"CN", 10, 0, 0}, {"D", 11, 0, 0},  {"DR", 12, 0, 0},
    {"D", 13, 0, 0},  {"M", 14, 0, 0},  {"D", 15, 0, 0}, {"IM", 16, 0, 0}, {"R", 17, 0, 0},
};

constexpr const char* kModels[] = {"", "FX.", "FX0/FX0S.", "FX0N.", "FX2N.", "FX1S.", "FX3U."};

FormatAreas formatAreas(WORD count) {
    TableBuilder t{{}, count};
    const BYTE fields = kNumeric | kMessage | kBars | kGraphics;
    t.types({kBit}, {1, 2, 3, 4, 5, 7, 8, 11, 12, 13, 17}, fields);
    t.types({kBit}, {14, 15, 16}, kNumeric | kMessage);
    t.types({kBit}, {16}, kGraphics);
    t.types({kBit}, {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 17}, kTag);
    t.types({kByte}, {16}, fields | kTag);
    t.types({kWord}, {6, 9}, kNumeric | kBars);
    t.types({kWord}, {11, 12, 13, 15, 16, 17}, fields | kTag);
    t.types({kDword}, {10}, kNumeric | kBars);
    t.types({kDword}, {11, 12, 13, 17}, kNumeric);
    t.types({kDword}, {15}, fields);
    t.types({kDword}, {16}, fields | kTag);
    t.types({kFloat}, {11, 12, 13, 15, 17}, kNumeric);
    t.types({kAscii}, {11, 12, 13, 15, 16, 17}, kAsciiField);
    for (WORD a = 1; a <= count; ++a)
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {a}, kBase2);
    t.bases({kByte}, {16}, kBase3);
    t.bases({kWord}, {6, 9, 11, 12, 13, 15, 16, 17}, kBase3);
    t.bases({kDword}, {10, 11, 12, 13, 15, 16, 17}, kBase3);
    return t.table;
}

bool refusesFormat(WORD model, WORD format, WORD) { return format == kFloat && model != 4 && model != kFx3u; }

// The FX3U counts every area from the device's first byte; the panel memory
// is a byte area and bit areas have no word.
void areaValues(WORD model, WORD id, AreaEntry& a) {
    a.availableSpecial = id == 11 || id == 15 || id == 16 || (id == 17 && model == kFx3u);
    DWORD optimised = id <= 15 ? FxOptimisedFormats(id) : 0;
    if (id == 16) optimised = 1u << kBit | 1u << kByte | 1u << kWord | 1u << kDword | 1u << kAscii;
    if (id == 17 && model == kFx3u) optimised = 1u << kBit | 1u << kWord | 1u << kDword | 1u << kAscii;
    a.optimizableFormats = optimised;
    if (id == 17 && model != kFx3u) a.writeBlockSize = 0;
    if (model == kFx3u) {
        a.offsetBias = 0;
        if (a.elementSize == 0) a.wordSize = 0;
    }
}

void setup(DriverDescription& d) {
    FxEthernetSetup(d);
    d.defaultModel = kFx3u;
    d.defaultPlcString = kModels[kFx3u];
    d.variants.setup.listedModels = 1u << kFx3u;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m = FxSerialMember();
        m.protocol = 231;
        m.modelCount = 6;
        m.plcStrings = kModels;
        m.areas = kAreas;
        m.prefixes = kPrefixes;
        m.formatAreas = formatAreas;
        m.ranges = kRanges;
        m.areaValues = areaValues;
        m.refusesFormat = refusesFormat;
        m.setup = setup;
        return AsiaDescription(m);
    }();
    return description;
}

}  // namespace plc
