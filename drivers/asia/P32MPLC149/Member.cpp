// P32MPLC149 "Taian TP02": 1-based offsets, one-element status, clock, ROM
// and command areas that only fields marked for them may use.
#include "AsiaFamily.h"

namespace plc {
namespace {

using namespace asia;

constexpr BYTE kRw = 0x07, kReadOnly = 0x00;

constexpr AreaRow row(BYTE element, WORD format, DWORD max, WORD id, BYTE span, BYTE access = kRw,
                      bool special = true, AreaUse use = AreaUse::Any, DWORD validMax = 0) {
    return {.elementSize = element, .defaultFormat = format, .maxOffset = {0, max, 0, 0}, .models = kAllModels,
            .specialModels = special ? kAllModels : BYTE{0}, .minOffset = 1, .validMaxOffset = validMax, .bias = -1,
            .projectCode = static_cast<WORD>(id - 1), .wordSize = static_cast<BYTE>(element == 2 ? 2 : 1),
            .readSpan = span, .access = access, .use = use, .command = use == AreaUse::Command};
}

constexpr AreaRow kAreas[] = {
    {},
    row(0, kBit, 384, 1, 0, kReadOnly),                                 // X
    row(0, kBit, 384, 2, 0),                                            // Y
    row(0, kBit, 2048, 3, 0),                                           // C
    row(0, kBit, 128, 4, 0, kRw, true, AreaUse::Any, 32),               // SC
    row(2, kWord, 1024, 5, 58),                                         // V
    row(2, kWord, 2048, 6, 58),                                         // D
    row(2, kWord, 128, 7, 58),                                          // WS
    row(2, kWord, 912, 8, 58),                                          // WC
    row(1, kByte, 1, 9, 1, kReadOnly, false),                           // PS
    row(1, kByte, 1, 10, 1, kRw, false, AreaUse::ClockRom),             // RTC
    row(1, kByte, 1, 11, 1, kRw, false, AreaUse::ClockRom),             // ROM
    row(1, kByte, 1, 12, 0, kRw, false, AreaUse::Command),              // STP
    row(1, kByte, 1, 13, 0, kRw, false, AreaUse::Command),              // RUN
    row(1, kByte, 1, 14, 0, kRw, false, AreaUse::Command),              // CLR
    {.elementSize = 1, .defaultFormat = kAscii, .maxOffset = {0, 130, 0, 0}, .minOffset = 1, .bias = -1,
     .projectCode = 14, .wordSize = 1, .access = kRw},                  // FILE: no area of this controller
};

constexpr AreaPrefix kPrefixes[] = {
    {"X", 1, 0, 0},    {"Y", 2, 0, 0},    {"C", 3, 0, 0},    {"SC", 4, 0, 0},   {"V", 5, 0, 0},
    {"D", 6, 0, 0},    {"WS", 7, 0, 0},   {"WC", 8, 0, 0},   {"PS", 9, 0, 0},   {"RTC", 10, 0, 0},
    {"ROM", 11, 0, 0}, {"STP", 12, 0, 0}, {"RUN", 13, 0, 0}, {"CLR", 14, 0, 0}, {"FILE", 15, 0, 0},
};

constexpr const char* kModels[] = {"", "TP02."};

// The Q formats, but a double word in BCD is read as binary and a float has
// its bytes swapped and shows in the numeric base chosen.
Formats formats() {
    Formats f = QFormats();
    f[kDwordBcd].bcd = 0;
    f[kFloat].swapped = 1;
    f[kFloat].displayForms[0] = {0, 1, 4, 3};
    return f;
}

FormatAreas formatAreas(WORD count) {
    TableBuilder t{{}, count};
    const BYTE tags = kMessage | kBars | kGraphics | kTag;
    t.types({kBit}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, kNumeric | tags);
    t.types({kByte, kWord, kDword}, {5, 6, 7, 8}, kNumeric | tags);
    t.types({kByteBcd, kWordBcd, kDwordBcd}, {5, 6, 7, 8}, kNumeric);
    t.types({kByte}, {9, 10, 11}, kNumeric | tags);
    t.types({kAscii}, {5, 6, 7, 8, 12, 13, 14, 15}, kAsciiField);
    for (WORD f = 1; f <= kFormatCount; ++f)
        for (WORD a = 1; a <= count; ++a) t.bases({f}, {a}, kBase2);
    for (WORD a = 1; a <= count; ++a) t.bases({kByte, kWord, kDword}, {a}, kBase3);
    return t.table;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = AsiaDescription({
        .protocol = 167,
        .modelCount = 1,
        .plcStrings = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = formats,
        .formatAreas = formatAreas,
        .baudRate = 7,
        .parity = 0,
        .minNode = 1,
        .maxNode = 99,
        .defaultNode = 1,
        .defaultArea = 5,
        .member = AddressMember::Long10,
        .frameworkConversion = true,
        .specialFileNodeRange = true,
        .capability = {1, 0, 0, 0, 0},
    });
    return description;
}

}  // namespace plc
