// P32MPLC009 "Mitsubishi FX": FX CPUs on a serial link. X and Y count in
// octal; the 32-bit counters and the file and special registers share their
// prefixes with other areas and are told apart by range. The panel reaches
// each area by its device base code (the FX panel form).
#include "Fx.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"

namespace plc {
namespace {

using namespace asia;

// Field types 0 and 1 write, field type 2 too where ASCII may stand.
constexpr BYTE kWrite = 0x03, kWriteAscii = 0x07;

constexpr AreaRow area(BYTE element, BYTE radix, WORD code, LONG bias, BYTE access, WORD models) {
    return {.elementSize = element, .defaultFormat = element == 0 ? WORD{kBit} : element == 2 ? WORD{kWord} : WORD{kDword},
            .radix = radix, .models = models, .bias = bias, .projectCode = code, .readSpan = 30, .access = access};
}

constexpr WORD kAll = ModelSet({1, 2, 3, 4, 5});

constexpr AreaRow kAreas[] = {
    {},
    area(0, 8, 0x0080, 0, 0, kAll),                                  // X
    area(0, 8, 0x00A0, 0, kWrite, kAll),                             // Y
    area(0, 10, 0x0100, 0, kWrite, kAll),                            // M
    area(0, 10, 0x0000, 0, kWrite, kAll),                            // S
    area(0, 10, 0x00C0, 0, 0, kAll),                                 // T
    area(2, 10, 0x0800, 0, 0, kAll),                                 // TV
    area(0, 10, 0x01C0, 0, 0, kAll),                                 // C
    area(0, 10, 0x01C0, 0, 0, ModelSet({2, 3, 5})),                  // C, 32 bit
    area(2, 10, 0x0A00, 0, kWriteAscii, kAll),                       // CV
    area(4, 10, 0x0C00, -200, kWriteAscii, kAll),                    // CV, 32 bit
    area(2, 10, 0x1000, 0, kWriteAscii, kAll),                       // D
    area(2, 10, 0x3333, -1000, kWriteAscii, ModelSet({1, 3, 4})),    // DR
    area(2, 10, 0x2000, -6000, kWriteAscii, ModelSet({1})),          // D, file register RAM
    area(0, 10, 0xFF00, -8000, kWrite, 0),                           // M, special
    area(2, 10, 0xEE00, -8000, kWriteAscii, ModelSet({4})),          // D, special
};


constexpr AreaRange kNone = Range(0, 0);
constexpr AreaRange readOnly(DWORD min, DWORD max) { return Range(min, max, 0, 0); }

// Offsets by area and model 1..5: the full range and the writable part.
constexpr ModelRanges kRanges[] = {
    {},
    {{{}, readOnly(0, 127), readOnly(0, 15), Range(0, 127), Range(0, 255), Range(0, 15)}},
    {{{}, Range(0, 127), Range(0, 13), Range(0, 127), Range(0, 255), Range(0, 13)}},
    {{{}, Range(0, 1535), Range(0, 511), Range(0, 511), Range(0, 3071), Range(0, 511)}},
    {{{}, Range(0, 999), Range(0, 53), Range(0, 999), Range(0, 999), Range(0, 127)}},
    {{{}, readOnly(0, 255), readOnly(0, 55), Range(0, 63), Range(0, 255), Range(0, 63)}},
    {{{}, readOnly(0, 255), readOnly(0, 55), Range(0, 63), Range(0, 255), Range(0, 63)}},
    {{{}, readOnly(0, 255), readOnly(0, 15), Range(0, 31), Range(0, 255), Range(0, 31)}},
    {{{}, readOnly(0, 255), readOnly(235, 254), Range(235, 254), Range(235, 255), Range(235, 255)}},
    {{{}, readOnly(0, 199), readOnly(0, 15), Range(0, 31), Range(0, 199), Range(0, 31)}},
    {{{}, readOnly(200, 255), readOnly(235, 254), Range(235, 254), Range(200, 255), Range(235, 255)}},
    {{{}, Range(0, 999), Range(0, 31), Range(0, 255), Range(0, 7999), Range(0, 255)}},
    {{{}, Range(1000, 2999), kNone, Range(1000, 2999), Range(1000, 5999), kNone}},
    {{{}, Range(6000, 7999), kNone, kNone, Range(6000, 7999), kNone}},
    {{{}, kNone, kNone, kNone, Range(8000, 8255), kNone}},
    {{{}, kNone, kNone, kNone, Range(8000, 8255), Range(8000, 8255)}},
};

constexpr AreaPrefix kPrefixes[] = {
    {"X", 1, 0, 0},   {"Y", 2, 0, 0},   {"M", 3, 0, 0},  {"S", 4, 0, 0},   {"T", 5, 0, 0},
    {"TV", 6, 0, 0},  {"C", 7, 0, 0},   {"C", 8, 0, 0},  {"CV", 9, 0, 0},  {"CV", 10, 0, 0},
    {"D", 11, 0, 0},  {"DR", 12, 0, 0}, {"D", 13, 0, 0}, {"M", 14, 0, 0},  {"D", 15, 0, 0},
};

constexpr const char* kModels[] = {"", "FX.", "FX0/FX0S.", "FX0N.", "FX2N.", "FX1S."};
constexpr WORD kFloatModel = 4;

Formats formats() {
    const BYTE fp = kBase2, sc = kScalingTypes;
    return {{
        {},
        MakeFormat(0, 0),                                              // BIT
        MakeFormat(1, 1),                                              // BYTE(Bin)
        MakeFormat(1, 1, true),                                        // BYTE(BCD)
        MakeFormat(2, 2, false, false, false, fp, sc),                 // WORD(Bin)
        MakeFormat(2, 2, true, false, false, fp, sc),                  // WORD(BCD)
        MakeFormat(4, 3, false, false, false, fp, sc),                 // DBLE WORD(Bin)
        MakeFormat(4, 3, true, false, false, fp, sc),                  // DBLE WORD(BCD)
        MakeFormat(0, 4),                                              // ASCII
        MakeFormat(4, 3, false, true, false, fp, kNumeric, {0, 1, 4, 3}),  // FLOAT
        MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0),
    }};
}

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

void modelValues(WORD model, ModelEntry& m) {
    m.dataBits = 0;
    if (model == 2) m.rdaElements = {4, 8, 2, 0, 2, 4, 2, 0, 16};
}

constexpr bool in(std::initializer_list<WORD> areas, WORD area) {
    for (const WORD a : areas)
        if (a == area) return true;
    return false;
}

// D and the special D are offered to fields that ask for special areas,
// whether the model has them or not.
void areaValues(WORD, WORD id, AreaEntry& a) {
    a.availableSpecial = in({11, 15}, id);
    DWORD optimised = 0;
    if (in({1, 2, 3, 4, 5, 7, 8, 11, 12, 13, 14, 15}, id)) optimised |= 1u << kBit;
    if (in({6, 9, 11, 12, 13, 15}, id)) optimised |= 1u << kWord;
    if (in({10, 11, 12, 13, 15}, id)) optimised |= 1u << kDword;
    if (in({11, 12, 13, 15}, id)) optimised |= 1u << kAscii;
    a.optimizableFormats = optimised;
}

void setup(DriverDescription& d) {
    d.defaultModel = 3;
    d.defaultPlcString = kModels[3];
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = AsiaDescription({
        .protocol = 27,
        .modelCount = 5,
        .plcStrings = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = formats,
        .formatAreas = formatAreas,
        .baudRate = 6,
        .parity = 2,
        .minNode = 0,
        .maxNode = 0,
        .defaultNode = 0,
        .defaultArea = 11,
        .bitSeparator = ' ',
        .familyText = "Mitsubishi",
        .ranges = kRanges,
        .modelValues = modelValues,
        .areaValues = areaValues,
        .member = AddressMember::Long10,
        .refusesFormat = refusesFormat,
        .specialFile = false,
        .maxBitItems = 16,
        .setup = setup,
    });
    return description;
}

}  // namespace plc
