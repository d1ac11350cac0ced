// P32MPLC061 "Samsung Brain": D50, D300 and NX7, NX70/700 controllers over a
// serial link. Every area counts 16-bit words; four areas share the prefix
// R and are told apart by range, also areas a model lacks, which the
// address validation then refuses.
#include "AsiaFamily.h"

namespace plc {
namespace {

using namespace asia;

constexpr BYTE kRw = 0x07, kNoAscii = 0x03;

constexpr AreaRow area(WORD format, WORD code, BYTE access = 0, WORD models = kAllModels) {
    return {.elementSize = 2, .defaultFormat = format, .models = models, .projectCode = code, .readSpan = 58,
            .access = access};
}

constexpr AreaRow kAreas[] = {
    {},
    [] {
        AreaRow r = area(kWord, 1, kRw);
        r.specialModels = kAllModels;
        return r;
    }(),                                      // W
    area(kWord, 2),                           // SR
    area(kBit, 3, kRw),                       // M
    area(kBit, 4, kRw),                       // K
    area(kBit, 5),                            // R: inputs
    area(kBit, 6, kRw),                       // R: outputs
    area(kBit, 7, 0, ModelSet({3})),          // R: special contacts
    area(kWord, 8, 0, 0),                     // R: special 2, in no model
    area(kBit, 9),                            // F
    area(kBit, 10, 0, ModelSet({2, 3, 4})),   // L
    area(kWord, 11),                          // PV
    area(kWord, 12, kNoAscii),                // SV
    area(kWord, 13, kRw, 0),                  // TC: in no model
};

constexpr AreaRange R(DWORD min, DWORD max) { return Range(min, max); }
// No offset at all: the lowest above the highest.
constexpr AreaRange kEmpty{1, 0, 1, 0};

// Offsets by area and model 1..4.
constexpr ModelRanges kRanges[] = {
    {},
    {{{}, R(0, 255), R(0, 2047), R(0, 2047), R(0, 2047)}},
    {{{}, R(0, 255), R(0, 255), R(0, 511), R(0, 511)}},
    {{{}, R(0, 31), R(0, 127), R(0, 127), R(0, 127)}},
    {{{}, R(0, 15), R(0, 127), R(0, 127), R(0, 127)}},
    {{{}, R(0, 3), R(0, 34), R(0, 31), R(0, 127)}},
    {{{}, Range(15, 18, 15, 29), R(0, 34), R(0, 31), R(0, 127)}},
    {{{}, R(4, 15), kEmpty, R(32, 127), R(0, 0)}},
    {{{}, R(19, 29), kEmpty, R(0, 0), R(0, 0)}},
    {{{}, R(0, 255), R(0, 15), R(0, 15), R(0, 15)}},
    {{{}, R(0, 31), R(0, 63), R(0, 63), R(0, 63)}},
    {{{}, Range(0, 255, 0, 15), Range(0, 255, 0, 127), R(0, 255), R(0, 255)}},
    {{{}, R(0, 255), R(0, 255), R(0, 255), R(0, 255)}},
    {{{}, R(0, 255), R(0, 255), R(0, 255), R(0, 255)}},
};

constexpr AreaPrefix kPrefixes[] = {
    {"W", 1, 0, 0}, {"SR", 2, 0, 0}, {"M", 3, 0, 0},  {"K", 4, 0, 0},   {"R", 5, 0, 0},   {"R", 6, 0, 0},  {"R", 7, 0, 0},
    {"R", 8, 0, 0}, {"F", 9, 0, 0},  {"L", 10, 0, 0}, {"PV", 11, 0, 0}, {"SV", 12, 0, 0}, {"TC", 13, 0, 0},
};

constexpr const char* kModels[] = {"", " D50  ", " D300 ", "NX7.", "NX70/700"};

// A float is never scaled.
Formats formats() {
    Formats f = SerialFormats();
    f[kFloat].scalingDisplayTypes = 0;
    return f;
}

FormatAreas formatAreas(WORD count) {
    TableBuilder t{{}, count};
    const BYTE fields = kNumeric | kMessage | kBars | kGraphics;
    for (WORD f = 1; f <= kFormatCount; ++f)
        for (WORD a = 1; a <= count; ++a) {
            t.types({f}, {a}, kTag);
            t.bases({f}, {a}, kBase2 | kBase3);
        }
    t.types({kWord, kWordBcd, kDword, kDwordBcd}, {1}, fields);
    t.types({kWord, kWordBcd}, {2, 11, 12}, fields);
    t.types({kBit, kWord, kWordBcd}, {3, 4, 5, 6, 7, 8, 9}, fields);
    t.types({kBit}, {10, 13}, fields);
    t.types({kAscii}, {1}, kAsciiField);
    return t.table;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = AsiaDescription({
        .protocol = 79,
        .modelCount = 4,
        .plcStrings = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = formats,
        .formatAreas = formatAreas,
        .baudRate = 6,
        .parity = 0,
        .minNode = 1,
        .maxNode = 255,
        .defaultNode = 255,
        .defaultArea = 1,
        .familyText = "Cutler Hammer D50 D300",
        .ranges = kRanges,
        .member = AddressMember::Long10,
        .frameworkConversion = true,
        .specialFile = false,
        .maxBitItems = 16,
    });
    return description;
}

}  // namespace plc
