// P32MPLC209 "Fatek PLC": FB series controllers over a serial link. Discrete
// areas read as bits or as words by their prefix, RUN and STOP are command
// areas, bytes are mirrored inside the data areas' words, and an optimised
// read follows the message length the host sets.
#include "AsiaFamily.h"

namespace plc {
namespace {

using namespace asia;

constexpr BYTE kNumericMessage = 0x03, kWithAscii = 0x07;

constexpr AreaRow area(BYTE element, WORD format, DWORD max, WORD code, BYTE access) {
    return {.elementSize = element, .defaultFormat = format, .maxOffset = {0, max, 0, 0}, .models = kAllModels,
            .specialModels = kAllModels, .projectCode = code, .byteSwapped = true, .readSpan = 60, .access = access};
}
constexpr AreaRow command(WORD code) {
    return {.defaultFormat = kBit, .models = kAllModels, .projectCode = code, .access = kWithAscii,
            .command = true};
}

constexpr AreaRow kAreas[] = {
    {},
    area(0, kBit, 9999, 1, kNumericMessage),     // X / WX
    area(0, kBit, 9999, 2, kNumericMessage),     // Y / WY
    area(0, kBit, 9999, 3, kNumericMessage),     // M / WM
    area(0, kBit, 9999, 4, kNumericMessage),     // S / WS
    area(0, kBit, 9999, 5, kNumericMessage),     // T / WT
    area(0, kBit, 9999, 6, kNumericMessage),     // C / WC
    area(2, kWord, 9999, 7, kNumericMessage),    // RT
    area(2, kWord, 9999, 8, kNumericMessage),    // RC
    area(2, kWord, 65535, 9, kWithAscii),        // R
    area(2, kWord, 65535, 10, kWithAscii),       // D
    command(11),                                 // RUN
    command(12),                                 // STOP
};

// Bit and word views of the discrete areas are prefixes of one format.
constexpr AreaPrefix kPrefixes[] = {
    {"X", 1, 1, kBit},  {"WX", 1, 1, kWord}, {"Y", 2, 1, kBit},  {"WY", 2, 1, kWord}, {"M", 3, 1, kBit},
    {"WM", 3, 1, kWord}, {"S", 4, 1, kBit},  {"WS", 4, 1, kWord}, {"T", 5, 1, kBit},  {"WT", 5, 1, kWord},
    {"C", 6, 1, kBit},  {"WC", 6, 0, 0},     {"RT", 7, 0, 0},    {"RC", 8, 0, 0},     {"R", 9, 0, 0},
    {"D", 10, 0, 0},    {"RUN", 11, 0, 0},   {"STOP", 12, 0, 0},
};

constexpr const char* kModels[] = {"", "FBSeries"};

Formats formats() {
    const BYTE fp = kBase2, sc = kScalingTypes;
    return {{
        {},
        MakeFormat(0, 0),                                              // BIT
        MakeFormat(1, 1),                                              // BYTE(Bin)
        MakeFormat(1, 1),                                              // BYTE(BCD)
        MakeFormat(2, 2, false, false, true, fp, sc),                  // WORD(Bin): the panel swaps its bytes
        MakeFormat(2, 2),                                              // WORD(BCD)
        MakeFormat(4, 3, false, false, false, fp, sc),                 // DBLE WORD(Bin)
        MakeFormat(4, 3),                                              // DBLE WORD(BCD)
        MakeFormat(0, 4),                                              // ASCII
        MakeFormat(4, 3, false, true, false, fp, sc, {0, 1, 4, 3}),    // FLOAT
        MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0),
    }};
}

FormatAreas formatAreas(WORD count) {
    TableBuilder t{{}, count};
    const BYTE tags = kBars | kGraphics | kTag;
    t.types({kBit}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, kNumeric | kMessage | tags);
    t.types({kWord, kDword}, {7, 8, 9, 10}, kNumeric | kMessage | tags);
    t.types({kFloat}, {9, 10}, kNumeric | tags);
    t.types({kBit, kAscii}, {11, 12}, kNumeric | kAsciiField);
    t.types({kAscii}, {9, 10}, kAsciiField);
    t.bases({kBit}, {1, 2, 3, 4, 5, 6, 11, 12}, kBase2 | kBase3);
    t.bases({kAscii}, {9, 10, 11, 12}, kBase2);
    t.bases({kBit, kWord, kDword}, {7, 8, 9, 10}, kBase2 | kBase3);
    t.bases({kFloat}, {9, 10}, kBase2);
    return t.table;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = AsiaDescription({
        .protocol = 227,
        .modelCount = 1,
        .plcStrings = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = formats,
        .formatAreas = formatAreas,
        .baudRate = 6,
        .parity = 0,
        .minNode = 1,
        .maxNode = 254,
        .defaultNode = 1,
        .defaultArea = 10,
        .exactKindOneFormat = true,
        .formatInNeutral = true,
        .setLengthCap = 100,
        .asciiKeepsBlocksApart = true,
        .capability = {0x21, 0, 0, 0, 0},
        .maxBitItems = 16,
    });
    return description;
}

}  // namespace plc
