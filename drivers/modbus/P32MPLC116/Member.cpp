// P32MPLC116 "Yokogawa GRN": Green series and FA-M3 controllers on a serial
// link. Two models, 22 areas, a CPU number in every address (edited on the
// page, carried in byte 4 of the panel address record), a blank before the
// bit or byte part of an address, the BCC option and several slaves.
#include <array>

#include "TableEngine.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc {
namespace {

using namespace engine;

constexpr WORD kModels = 2, kAreas = 22, kFormats = 8;
enum Model : WORD { GREEN = 1, FA_M3 = 2 };
enum Format : WORD { BIT = 1, BYTE_BIN, BYTE_BCD, WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD, ASCII };

constexpr FormatEntry format(BYTE size, BYTE bcd, BYTE swapped, BYTE formClass, bool numeric) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd;
    f.swapped = swapped;
    f.projectCode = formClass;
    f.fixedPointBases = numeric ? kDecimal : 0;
    f.scalingDisplayTypes = numeric ? kScalingTypes : 0;
    return f;
}

std::array<FormatEntry, kFormats + 1> makeFormats() {
    std::array<FormatEntry, kFormats + 1> formats = {{
        {},
        format(0, 0, 0, 0, false),  // BIT
        format(1, 0, 0, 1, false),  // BYTE(Bin)
        format(1, 1, 0, 1, false),  // BYTE(BCD)
        format(2, 0, 0, 2, true),   // WORD(Bin)
        format(2, 1, 0, 2, true),   // WORD(BCD)
        format(4, 0, 1, 3, true),   // DBLE WORD(Bin): its words swapped
        format(4, 1, 1, 3, true),   // DBLE WORD(BCD)
        format(0, 0, 0, 4, false),  // ASCII
    }};
    for (FormatEntry& f : formats) f.displayForms = StandardDisplayForms();
    return formats;
}

// One memory area: prefix, word or bit area, writable, area code per model.
struct AreaRow {
    const char* prefix;
    bool word;
    bool writable;
    BYTE greenCode, faCode;
};
constexpr std::array<AreaRow, kAreas + 1> kAreaRows = {{
    {},
    {"D", true, true, 1, 1},     {"R", true, true, 2, 2},     {"V", true, true, 3, 3},
    {"D", true, true, 4, 4},     {"B", true, true, 9, 9},     {"B", true, true, 10, 10},
    {"W", true, true, 5, 11},    {"Z", true, true, 6, 12},    {"X", false, false, 11, 13},
    {"Y", false, true, 7, 14},   {"I", false, true, 8, 15},   {"E", false, true, 0, 16},
    {"L", false, true, 0, 17},   {"M", false, true, 0, 18},   {"TU", false, false, 0, 19},
    {"TP", true, true, 0, 20},   {"TI", true, true, 0, 21},   {"TS", true, true, 0, 22},
    {"CU", false, false, 0, 23}, {"CP", true, true, 0, 24},   {"CI", true, true, 0, 25},
    {"CS", true, true, 0, 26},
}};

constexpr std::size_t cell(WORD f, WORD area) { return f * (kAreas + 1u) + area; }

constexpr auto makeFormatAreas() {
    std::array<FormatAreaEntry, (kFormats + 1) * (kAreas + 1)> table{};
    constexpr BYTE kAllTypes = kNumeric | kMessage | kBars | kGraphics;
    for (WORD area = 1; area <= kAreas; ++area) {
        const bool bitOnly = area == 15 || area == 19;
        const WORD first = area == 5 ? WORD_BIN : BIT;
        const WORD last = bitOnly ? BIT : area == 1 ? DWORD_BCD : WORD_BCD;
        for (WORD f = first; f <= last; ++f) {
            BYTE types = kAllTypes;
            if (f == BIT) types &= static_cast<BYTE>(~kBars);
            if (f == BIT && area == 22) types &= static_cast<BYTE>(~kMessage);
            table[cell(f, area)].displayTypes = types;
        }
        for (WORD f = BIT; f <= DWORD_BCD; ++f) table[cell(f, area)].numericBases = kDecimal | kHexadecimal;
    }
    return table;
}
constexpr auto kFormatAreas = makeFormatAreas();

DWORD allowedFormats(WORD area) {
    DWORD formats = 0;
    for (WORD f = 1; f <= kFormats; ++f)
        if (kFormatAreas[cell(f, area)].displayTypes & kNumeric) formats |= 1u << f;
    return formats;
}

struct Range { WORD min, max; };
// The Green series offers areas 4 and 5; its other rows are kept as the
// controllers number them.
constexpr std::array<Range, kAreas + 1> kGreenRanges = {{
    {}, {1, 49}, {0, 0}, {0, 9}, {1, 1700}, {1, 1600}, {0, 13}, {13, 25}, {13, 25}, {50, 59}, {0, 100}, {0, 100},
}};

AreaEntry areaEntry(WORD model, WORD area) {
    const AreaRow& row = kAreaRows[area];
    const bool green = model == GREEN;
    AreaEntry a;
    a.available = green ? area == 4 || area == 5 : area != 4 && area != 5;
    a.availableSpecial = !green && (area <= 3 || area == 6 || area == 7 || (area >= 11 && area <= 13));
    // The Green series counts its relays in words as well.
    const bool word = row.word || (green && area <= 11);
    a.defaultFormat = row.word ? WORD_BIN : BIT;
    if (green) {
        a.minOffset = a.validMinOffset = kGreenRanges[area].min;
        a.maxOffset = a.validMaxOffset = kGreenRanges[area].max;
    } else if (area != 4 && area != 5) {
        a.minOffset = a.validMinOffset = area == 22 ? 0 : 1;
        a.maxOffset = a.validMaxOffset = 65535;
        if (area == 15 || area == 19) a.validMinOffset = a.validMaxOffset = 0;  // nothing to write
    }
    a.minBlock = 1;
    a.maxBlock = green ? 1 : 4;
    a.elementSize = word ? 2 : 0;
    a.wordSize = 2;
    a.byteSwapped = word ? 1 : 0;
    a.projectCode = green ? row.greenCode : row.faCode;
    const bool narrowRead = green || area == 4 || area == 5;
    a.readSpan = a.maxReadSpan = narrowRead ? 2 : 60;
    a.writeBlockSize = a.readSpan;
    const bool optimised = green ? area == 1 : (area <= 8 || (area >= 16 && area <= 18) || area >= 20);
    a.optimizableFormats = !optimised ? 0 : green ? 1u << WORD_BIN : allowedFormats(area);
    return a;
}

ModelEntry modelEntry(const char* plcString, WORD defaultArea, WORD rdaArea) {
    ModelEntry m;
    m.plcString = plcString;
    m.baudRate = 6;
    m.parity = 2;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = 1;
    m.maxNode = 255;
    m.defaultNode = 1;
    m.defaultArea = defaultArea;
    m.rdaArea = rdaArea;
    m.defaultBlock = 1;  // the CPU number of new addresses
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = ' ';
    return m;
}

// --- the BCC option ---------------------------------------------------------------

constexpr std::size_t kBccWord = 5;
constexpr int kNoBcc = 547, kUseBcc = 548;

WORD bccOf(const uPLCSETUP& setup) { return static_cast<WORD>(setup.bytes[kBccWord] | setup.bytes[kBccWord + 1] << 8); }

void showBcc(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& setup = RecordSetup(record);
    CheckRadioButton(dialog, kNoBcc, kUseBcc, bccOf(setup) != 0 ? kUseBcc : kNoBcc);
    const bool multiple = (setup.common.flags & kPlcSetupMultipleControllers) != 0;
    const bool nodeDialog = (record.flags & kSetupNodeDialog) != 0;
    const bool enabled = setup.common.model == FA_M3 && (!multiple || nodeDialog);
    for (const int id : {kNoBcc, kUseBcc}) EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE);
}

void applyBcc(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    const WORD bcc = IsDlgButtonChecked(dialog, kNoBcc) ? 0 : 1;
    setup.bytes[kBccWord] = static_cast<BYTE>(bcc);
    setup.bytes[kBccWord + 1] = 0;
}

void packProtocolParams(const uPLCSETUP& setup, BYTE* record) { record[0] = static_cast<BYTE>(bccOf(setup)); }
void unpackProtocolParams(const BYTE* record, uPLCSETUP& setup) {
    setup.bytes[kBccWord] = record[0];
    setup.bytes[kBccWord + 1] = 0;
}

DriverDescription makeDescription() {
    static const auto formats = makeFormats();
    static const auto models = std::array<ModelEntry, kModels + 1>{ModelEntry{}, modelEntry("Green  ", 4, 4),
                                                                    modelEntry("FA-M3  ", 1, 1)};
    static const auto areas = [] {
        std::array<AreaEntry, (kModels + 1) * (kAreas + 1)> table{};
        for (WORD model = 1; model <= kModels; ++model)
            for (WORD area = 1; area <= kAreas; ++area) table[model * (kAreas + 1) + area] = areaEntry(model, area);
        return table;
    }();
    static const auto prefixes = [] {
        std::array<AreaPrefix, kAreas> table{};
        for (WORD area = 1; area <= kAreas; ++area) table[area - 1] = {kAreaRows[area].prefix, area, 0, 0};
        return table;
    }();
    static const auto access = [] {
        std::array<BYTE, kAreas + 1> table{};
        for (WORD area = 1; area <= kAreas; ++area) table[area] = kAreaRows[area].writable ? 0x7F : 0x00;
        return table;
    }();
    Member m;
    m.protocol = 134;
    m.familyText = "YOKOGAWA";
    m.modelCount = kModels;
    m.areaCount = kAreas;
    m.formatCount = kFormats;
    m.models = models;
    m.areas = areas;
    m.formats = formats;
    m.formatAreas = kFormatAreas;
    m.areaAccess = access;
    m.prefixes = prefixes;
    m.layout = SixteenByteMemberWithCpuWord();
    m.tagCopyLength = 22;
    m.decimalByteSuffix = true;
    m.hooks.packProtocolParams = packProtocolParams;
    m.hooks.unpackProtocolParams = unpackProtocolParams;
    m.setupDialog.show = showBcc;
    m.setupDialog.apply = applyBcc;
    return EngineDescription(m);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = makeDescription();
    return description;
}

}  // namespace plc
