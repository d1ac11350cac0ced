// P32MPLC004 "Matsushita FP": FP series controllers over a serial link.
// Relay areas count words of 16 relays, the two R areas and the special data
// registers are told apart by range, the larger controllers answer at
// station 238, and writes to the data areas may be merged.
#include "Matsushita.h"

namespace plc {
namespace {

using namespace asia;

constexpr BYTE kRw = 0x07;
constexpr WORD kMergedWrite = 30;

// Relay words hold 16 relays; the neutral area code is the controller's device letter.
constexpr AreaRow area(BYTE element, WORD format, char device, BYTE access = 0, WORD models = kAllModels) {
    return {.elementSize = element, .defaultFormat = format, .models = models, .projectCode = static_cast<WORD>(device),
            .readSpan = 30, .writeBlockSize = access != 0 ? kMergedWrite : WORD{0}, .access = access};
}

constexpr WORD kSmall = ModelSet({1, 2, 3, 4, 5, 6, 7, 10});

constexpr AreaRow kAreas[] = {
    {},
    area(2, kBit, 'X'),                                       // X relay words
    area(2, kBit, 'Y'),                                       // Y relay words
    area(2, kBit, 'R', kRw),                                  // R internal relays
    area(2, kBit, 'R'),                                       // R special relays
    area(0, kBit, 'T'),                                       // T
    area(0, kBit, 'C'),                                       // C
    [] {
        AreaRow r = area(2, kWord, 'D', kRw);
        r.specialModels = kAllModels;
        return r;
    }(),                                                      // DT
    area(2, kWord, 'S', kRw),                                 // SV
    area(2, kWord, 'E'),                                      // EV
    area(2, kWord, 'D', kRw, kSmall),                         // S1: DT 9000..
    area(2, kWord, 'D', kRw, kSmall),                         // S2: DT 9080..
    area(2, kWord, 'F', kRw, ModelSet({6, 7, 8, 9})),         // FL
    area(2, kWord, 'P', kRw, ModelSet({8, 9})),               // S90: DT 90000..
};

constexpr AreaRange R(DWORD min, DWORD max) { return Range(min, max); }
constexpr AreaRange kNone{};

// Offsets by area and model 1..10.
constexpr ModelRanges kRanges[] = {
    {},
    {{{}, R(0, 12), R(0, 12), R(0, 12), R(0, 12), R(0, 12), R(0, 127), R(0, 127), R(0, 256), R(0, 127), R(0, 12)}},
    {{{}, R(0, 12), R(0, 12), R(0, 12), R(0, 12), R(0, 12), R(0, 127), R(0, 127), R(0, 256), R(0, 127), R(0, 12)}},
    {{{}, R(0, 15), R(0, 62), R(0, 62), R(0, 62), R(0, 62), R(0, 97), R(0, 97), R(0, 876), R(0, 252), R(0, 62)}},
    {{{}, R(900, 903), R(900, 903), R(900, 903), R(900, 903), R(900, 903), R(900, 910), R(900, 910), R(900, 910),
      R(900, 909), R(900, 903)}},
    {{{}, R(0, 127), R(0, 143), R(0, 143), R(0, 143), R(0, 143), R(0, 255), R(0, 255), R(0, 2047),
      Range(0, 1023, 0, 1024), R(0, 143)}},
    {{{}, R(0, 127), R(0, 143), R(0, 143), R(0, 143), R(0, 143), R(0, 255), R(0, 255), R(0, 2047),
      Range(0, 1023, 0, 1024), R(0, 143)}},
    {{{}, R(0, 255), R(0, 1659), R(0, 1659), R(0, 6143), R(0, 6143), R(0, 2047), R(0, 2047), R(0, 10239),
      Range(0, 5999, 0, 6000), R(0, 16382)}},
    {{{}, R(0, 127), R(0, 143), R(0, 143), R(0, 143), R(0, 143), R(0, 255), R(0, 255), R(0, 2047),
      Range(0, 1023, 0, 1024), R(0, 143)}},
    {{{}, R(0, 127), R(0, 143), R(0, 143), R(0, 143), R(0, 143), R(0, 255), R(0, 255), R(0, 204),
      Range(0, 1023, 0, 1024), R(0, 143)}},
    {{{}, R(9000, 9069), R(9000, 9069), R(9000, 9069), R(9000, 9069), R(9000, 9069), R(9000, 9069), R(9000, 9069),
      kNone, kNone, R(9000, 9069)}},
    {{{}, R(9080, 9121), R(9080, 9121), R(9080, 9121), R(9080, 9121), R(9080, 9121), R(9080, 9121), R(9080, 9121),
      kNone, kNone, R(9080, 9121)}},
    {{{}, kNone, kNone, kNone, kNone, kNone, R(0, 8189), R(0, 22525), R(0, 32765), Range(0, 30717, 0, 14334), kNone}},
    {{{}, kNone, kNone, kNone, kNone, kNone, kNone, kNone, R(0, 266), R(0, 255), kNone}},
};

constexpr AreaPrefix kPrefixes[] = {
    {"X", 1, 0, 0},  {"Y", 2, 0, 0},  {"R", 3, 0, 0},   {"R", 4, 0, 0},   {"T", 5, 0, 0},   {"C", 6, 0, 0},
    {"DT", 7, 0, 0}, {"SV", 8, 0, 0}, {"EV", 9, 0, 0},  {"S1", 10, 0, 0}, {"S2", 11, 0, 0}, {"FL", 12, 0, 0},
    {"S90", 13, 0, 0},
};

constexpr const char* kModels[] = {"",     "FP1 C16.", "FP1 C24.", "FP1 C40.", "FP1 C56.", "FP1 C72.",
                                   "FP3.", "FP5.",     "FP10.",    "FP2.",     "FP0 10K."};

// The controllers that answer at station 238 by default.
constexpr WORD kStation238 = ModelSet({6, 7, 8, 9, 10});

// Format 9 is REAL: fixed point in decimal, scaled in numeric fields only.
Formats formats() {
    Formats f = SerialFormats();
    f[kFloat].fixedPointBases = kBase2;
    f[kFloat].scalingDisplayTypes = kNumeric;
    f[kFloat].displayForms[0] = {0, 1, 4, 3};
    return f;
}

FormatAreas formatAreas(WORD count) {
    TableBuilder t{{}, count};
    const std::initializer_list<WORD> relays = {1, 2, 3, 4, 5, 6}, data = {7, 10, 11, 12, 13}, values = {8, 9};
    t.types({kBit}, relays, kNumeric | kAsTags);
    t.types({kBit, kWord}, data, kTag);
    t.types({kWord}, values, kNumeric | kAsTags);
    t.types({kBit, kWord, kWordBcd}, data, kNumeric | kMessage | kBars | kGraphics);
    t.types({kDword, kDwordBcd}, data, kNumeric | kBars);
    t.types({kFloat}, {7}, kNumeric);
    t.types({kAscii}, data, kAsciiField);
    for (WORD f = 1; f <= kFormatCount; ++f)
        for (WORD a = 1; a <= count; ++a) t.bases({f}, {a}, kBase2);
    t.bases({kWord, kDword}, data, kBase3);
    return t.table;
}

void modelValues(WORD model, ModelEntry& m) {
    if (InModelSet(kStation238, model)) m.defaultNode = 238;
}

// The FP0 (10K) merges no reads.
void areaValues(WORD model, WORD, AreaEntry& a) {
    if (model != 10) return;
    a.readSpan = a.maxReadSpan = 0;
    a.optimizableFormats = 0;
}

void setup(DriverDescription& d) { SetMatsushitaPage(d); }

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = AsiaDescription({
        .protocol = 23,
        .modelCount = 10,
        .plcStrings = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = formats,
        .formatAreas = formatAreas,
        .baudRate = 6,
        .parity = 1,
        .minNode = 1,
        .maxNode = 63,
        .defaultNode = 1,
        .defaultArea = 7,
        .familyText = "Matsushita FP1",
        .ranges = kRanges,
        .modelValues = modelValues,
        .areaValues = areaValues,
        .member = AddressMember::Long10,
        .formatAddress = FormatMatsushitaAddress,
        .specialFile = false,
        .maxBitItems = 16,
        .setup = setup,
    });
    return description;
}

}  // namespace plc
