// P32MPLC034 "Keyence KV": KV controllers on a serial link. Relays are
// addressed by channel word and bit ("I2 05"), data, timer and counter values
// by word; every word reaches the panel with its bytes swapped. The panel
// reaches each area by a one-byte code. No area joins an optimised read.
#include "FxTables.h"
#include "Idec.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"

namespace plc {
namespace {

using namespace asia;

constexpr BYTE kReadWrite = 0x47;  // NUMERIC, MESSAGE, ASCII and TOUCH GRAPHICS fields

constexpr AreaRow area(BYTE element, WORD code, WORD models, bool writable) {
    return {.elementSize = element, .defaultFormat = element == 0 ? WORD{kBit} : WORD{kWord}, .models = models,
            .projectCode = code, .byteSwapped = true, .access = writable ? kReadWrite : BYTE{0}};
}
// Relays are word areas whose fields are bits of a channel.
constexpr AreaRow relays(WORD code, WORD models) {
    AreaRow row = area(2, code, models, true);
    row.defaultFormat = kBit;
    return row;
}

constexpr WORD kAll = ModelSet({1, 2, 3, 4, 5});
constexpr WORD kUpTo300 = ModelSet({1, 2, 3, 4});
constexpr WORD kKv700 = ModelSet({5});

constexpr AreaRow kAreas[] = {
    {},
    relays(0, kAll),                             // I
    relays(1, kAll),                             // O
    relays(2, kAll),                             // IR
    relays(2, ModelSet({2, 3, 4})),              // IR, expansion
    relays(3, kUpTo300),                         // SR
    area(2, 4, kAll, true),                      // DM
    area(0, 6, kAll, true),                      // T
    area(2, 7, kAll, true),                      // TV
    area(2, 8, kAll, true),                      // TPV
    area(0, 9, kAll, true),                      // C
    area(2, 10, kAll, true),                     // CV
    area(2, 11, kAll, true),                     // CPV
    area(0, 12, kAll, false),                    // CTH
    area(2, 13, kAll, true),                     // CTHV
    area(2, 14, kAll, false),                    // CTHP
    area(0, 15, kAll, false),                    // CTC
    area(2, 16, kAll, true),                     // CTCP
    area(2, 17, kUpTo300, false),                // AT
    area(2, 17, kKv700, false),                  // DT
    area(2, 18, kKv700, true),                   // CM
    area(2, 5, kKv700, true),                    // TM
    relays(19, kKv700),                          // CR
};

constexpr ModelRanges each(AreaRange a) { return {{{}, a, a, a, a, a}}; }
constexpr ModelRanges byModel(DWORD m1, DWORD m2, DWORD m3, DWORD m4, DWORD m5, DWORD min = 0) {
    return {{{}, Range(min, m1), Range(min, m2), Range(min, m3), Range(min, m4), Range(min, m5)}};
}
constexpr ModelRanges kTimers = byModel(63, 249, 119, 249, 511);
constexpr ModelRanges kRanges[] = {
    {},
    byModel(4, 4, 4, 32, 599),
    byModel(9, 9, 9, 32, 599, 5),
    byModel(19, 179, 19, 19, 599, 10),
    each(Range(30, 69)),
    each(Range(20, 29)),
    byModel(999, 1999, 1999, 9999, 32767),
    kTimers, kTimers, kTimers, kTimers, kTimers, kTimers,
    each(Range(0, 1)), each(Range(0, 1)), each(Range(0, 1)),
    each(Range(0, 3)), each(Range(0, 3)),
    each(Range(0, 1)),
    each(Range(0, 7)),
    each(Range(0, 3999)),
    each(Range(0, 512)),
    each(Range(0, 39)),
};

constexpr AreaPrefix kPrefixes[] = {
    {"I", 1, 0, 0},     {"O", 2, 0, 0},     {"IR", 3, 0, 0},    {"IR", 4, 0, 0},   {"SR", 5, 0, 0},
    {"DM", 6, 0, 0},    {"T", 7, 0, 0},     {"TV", 8, 0, 0},    {"TPV", 9, 0, 0},  {"C", 10, 0, 0},
    {"CV", 11, 0, 0},   {"CPV", 12, 0, 0},  {"CTH", 13, 0, 0},  {"CTHV", 14, 0, 0}, {"CTHP", 15, 0, 0},
    {"CTC", 16, 0, 0},  {"CTCP", 17, 0, 0}, {"AT", 18, 0, 0},   {"DT", 19, 0, 0},  {"CM", 20, 0, 0},
    {"TM", 21, 0, 0},   {"CR", 22, 0, 0},
};

constexpr const char* kModels[] = {"", "KV10/16.", "KV24/40.", "KV80.", "KV300.", "KV700."};

// No timer/counter format.
Formats formats() {
    Formats f = IdecFormats();
    f[9] = MakeFormat(0, 0);
    return f;
}

FormatAreas formatAreas(WORD count) {
    TableBuilder t{{}, count};
    const std::initializer_list<WORD> words = {6, 8, 9, 11, 12, 14, 15, 17, 18, 19, 20, 21};
    const BYTE notAscii = kNumeric | kMessage | kBars | kGraphics | kTag;
    for (WORD a = 1; a <= count; ++a) {
        t.types({kBit}, {a}, notAscii);
        for (WORD f = kBit; f <= kDwordBcd; ++f) t.bases({f}, {a}, kBase2);
        t.bases({kByte, kWord, kDword}, {a}, kBase3);
    }
    t.types({kWord, kWordBcd, kDword, kDwordBcd}, words, notAscii);
    t.types({kAscii}, words, kAsciiField);
    return t.table;
}

void modelValues(WORD, ModelEntry& m) { m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 8, 32}; }

// Only the data memory is offered to fields that ask for special areas.
void areaValues(WORD, WORD id, AreaEntry& a) { a.availableSpecial = id == 6 && a.available; }

void setup(DriverDescription& d) { IdecNewFieldDefaults(d); }

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m = FxSerialMember();
        m.protocol = 52;
        m.modelCount = 5;
        m.plcStrings = kModels;
        m.areas = kAreas;
        m.prefixes = kPrefixes;
        m.formats = formats;
        m.formatAreas = formatAreas;
        m.ranges = kRanges;
        m.modelValues = modelValues;
        m.areaValues = areaValues;
        m.defaultArea = 6;
        m.familyText = "Keyence KV";
        m.panelCodeBytes = 1;
        m.setup = setup;
        return AsiaDescription(m);
    }();
    return description;
}

}  // namespace plc
