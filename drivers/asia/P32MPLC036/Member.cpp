// P32MPLC036 "MELSEC-A": A series CPUs and the FX 485ADP link on a serial
// line. Every address names a CPU beside its one-byte area; the FX 485ADP
// writes X and Y in octal and reaches its special and file registers through
// D. The panel form is node, area code, CPU id and byte address.
#include <cstring>

#include "Fx.h"
#include "FxTables.h"
#include "_tagDEFIELD.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"

namespace plc {
namespace {

using namespace asia;

// Describes three A series CPUs and the FX 485ADP, which share one set of area numbers. The tables
// carry the A series form, and areaValues, kFxPrefixes and areaNames turn it into the FX form for
// model 4. The link settings live in a few bits of setup byte 3: modelDefaults and modelChosen
// preset them, show and apply exchange them with the dialog, and pack and unpack exchange them
// with the stored record. forcedCpu reads the same bits to decide whether an address may name its
// own CPU.
constexpr WORD kFx485 = 4;
constexpr BYTE kForcedCpu = 0xFF;
constexpr BYTE kRw = 0x03, kRwAscii = 0x07;

// An element size of 0 marks a bit area and also selects the shorter read span. Both choices are
// given a fixed type because a plain int result would be a narrowing conversion, which the braces
// reject.
constexpr AreaRow area(BYTE element, BYTE radix, WORD code, BYTE access, WORD models) {
    return {.elementSize = element, .defaultFormat = element == 0 ? WORD{kBit} : WORD{kWord}, .radix = radix,
            .models = models, .specialModels = 0, .projectCode = code, .readSpan = BYTE(element == 0 ? 6 : 30),
            .access = access};
}
constexpr WORD kAll = ModelSet({1, 2, 3, 4});
// Rows that leave out model 4 have kFxNone as their FX range in kRanges; keep the two in step.
constexpr WORD kA = ModelSet({1, 2, 3});

// The position is the area number, and the code in each row is one less: D is area 15 with code
// 14. areaValues relies on these codes when it redirects FX areas.
constexpr AreaRow kAreas[] = {
    {},
    area(0, 16, 0, 0, kAll),                      // X
    area(0, 16, 1, kRw, kAll),                    // Y
    area(0, 10, 2, kRw, kAll),                    // M
    area(0, 10, 3, kRw, kA),                      // L
    area(0, 10, 4, kRw, kAll),                    // S
    area(0, 16, 5, kRw, kA),                      // B
    area(0, 10, 6, kRw, ModelSet({2, 3})),        // F
    area(0, 10, 7, kRw, kAll),                    // MS, the FX's special M
    area(0, 10, 8, 0, kAll),                      // TS
    area(0, 10, 9, 0, kA),                        // TC
    area(0, 10, 10, 0, kAll),                     // CS
    area(0, 10, 11, 0, kA),                       // CC
    area(2, 10, 12, kRw, kAll),                   // TN
    area(2, 10, 13, kRw, kAll),                   // CN
    [] {
        // D is the one area that also sets specialModels, hence the separate lambda.
        AreaRow row = area(2, 10, 14, kRwAscii, kAll);
        row.specialModels = kAll;
        return row;
    }(),                                          // D
    area(2, 16, 15, kRw, kAll),                   // W, the FX's RAM file register
    area(2, 10, 16, kRw, kAll),                   // R, the FX's file register
    area(2, 10, 17, kRwAscii, kAll),              // DS, the FX's special D
};

// The three A CPUs share the first range; the second is for the FX 485ADP in column 4.
constexpr ModelRanges same(AreaRange a, AreaRange fx) { return {{{}, a, a, a, fx}}; }
// Limits are decimal whatever the radix of the area: the FX's last X, 223, is written 337 in
// octal, and the A CPUs' 2047 is 7FF. On the FX, areas 16 (6000 to 7999) and 17 (1000 to 2999) lie
// inside area 15's 0 to 7999, while area 18 starts above it at 8000.
constexpr ModelRanges kRanges[] = {
    {},
    same(Range(0, 2047), Range(0, 223)),
    same(Range(0, 2047), Range(0, 223)),
    same(Range(0, 2047), Range(0, 3071)),
    same(Range(0, 2047), kFxNone),
    same(Range(0, 2047), Range(0, 999)),
    same(Range(0, 1023), kFxNone),
    same(Range(0, 255), kFxNone),
    same(Range(9000, 9255), Range(8000, 8255)),
    same(Range(0, 255), Range(0, 255)),
    same(Range(0, 255), kFxNone),
    same(Range(0, 255), Range(0, 255)),
    same(Range(0, 255), kFxNone),
    same(Range(0, 255), Range(0, 255)),
    same(Range(0, 255), Range(0, 255)),
    same(Range(0, 1023), Range(0, 7999)),
    same(Range(0, 1023), Range(6000, 7999)),
    same(Range(0, 8191), Range(1000, 2999)),
    same(Range(9000, 9255), Range(8000, 8255)),
};

constexpr AreaPrefix kAPrefixes[] = {
    {"X", 1, 0, 0},   {"Y", 2, 0, 0},   {"M", 3, 0, 0},   {"L", 4, 0, 0},   {"S", 5, 0, 0},  {"B", 6, 0, 0},
    {"F", 7, 0, 0},   {"MS", 8, 0, 0},  {"TS", 9, 0, 0},  {"TC", 10, 0, 0}, {"CS", 11, 0, 0}, {"CC", 12, 0, 0},
    {"TN", 13, 0, 0}, {"CN", 14, 0, 0}, {"D", 15, 0, 0},  {"W", 16, 0, 0},  {"R", 17, 0, 0}, {"DS", 18, 0, 0},
};
// Differs from the A table in areas 8, 16, 17 and 18, which take the plain M and D. Areas the FX
// lacks, such as L and B, are still listed, but their ranges are empty for that model.
constexpr AreaPrefix kFxPrefixes[] = {
    {"X", 1, 0, 0},   {"Y", 2, 0, 0},   {"M", 3, 0, 0},   {"L", 4, 0, 0},   {"S", 5, 0, 0},  {"B", 6, 0, 0},
    {"F", 7, 0, 0},   {"M", 8, 0, 0},   {"TS", 9, 0, 0},  {"TC", 10, 0, 0}, {"CS", 11, 0, 0}, {"CC", 12, 0, 0},
    {"TN", 13, 0, 0}, {"CN", 14, 0, 0}, {"D", 15, 0, 0},  {"D", 16, 0, 0},  {"D", 17, 0, 0}, {"D", 18, 0, 0},
};

constexpr const char* kModels[] = {"", "A1SCPU.", "A2.", "A3/A3H.", "FX 485ADP."};

FormatAreas formatAreas(WORD count) {
    TableBuilder t{{}, count};
    const BYTE fields = kNumeric | kMessage | kAsciiField | kBars | kGraphics;
    t.types({kBit}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, fields);
    t.types({kWord, kWordBcd, kDword, kDwordBcd}, {13, 14, 15, 16, 17, 18}, fields);
    // Bits of D and DS (15 and 18) are offered to tags here, though the bit call above gives those
    // areas no field.
    t.types({kBit}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 18}, kTag);
    t.types({kWord, kWordBcd, kDword, kDwordBcd}, {15, 18}, kTag);
    for (WORD a = 1; a <= count; ++a)
        for (WORD f = kBit; f <= kAscii; ++f) t.bases({f}, {a}, kBase2);
    // Widens the word areas 13 to 18 after the loop has given all areas kBase2.
    for (WORD f = kBit; f <= kAscii; ++f) t.bases({f}, {13, 14, 15, 16, 17, 18}, kBase3);
    return t.table;
}

// The same 255 that forcedCpu returns, so the default agrees with an address that names no CPU.
void modelValues(WORD, ModelEntry& m) { m.defaultBlock = kForcedCpu; }

// The FX 485ADP numbers X and Y in octal, its D areas in decimal, and
// reaches its special relays through M and its registers through D.
void areaValues(WORD model, WORD id, AreaEntry& a) {
    // The block is the CPU id: one byte, written in hexadecimal from 0 to FF.
    a.minBlock = 0;
    a.maxBlock = 255;
    a.blockRadix = 16;
    if (model != kFx485) return;
    if (id == 1 || id == 2) a.offsetRadix = 8;
    // W is hexadecimal for the A CPUs, but on the FX area 16 is written as a D number, which is
    // decimal.
    if (id == 16) a.offsetRadix = 10;
    // Code 2 is that of M, so M8000 goes out as an ordinary relay with offset 8000.
    if (id == 8) a.projectCode = 2;
    // Areas 16, 17 and 18 all go out under D's code, 14; the offset alone tells them apart.
    if (id >= 16) a.projectCode = 14;
}

// Setup byte 3: bit 4 no BCC, bits 5-6 the protocol format (0 Mode 3, 1 Mode 1, 2 Mode 4).
constexpr std::size_t kLinkByte = 3;
// The functions below change no bits of the byte outside this mask, 0x70.
constexpr BYTE kNoBcc = 0x10, kFormatMask = 0x60, kLinkBits = kNoBcc | kFormatMask;
constexpr int kFormatShift = 5;
// CheckRadioButton clears a whole run of ids, so the buttons of a group must stay consecutive: 544
// to 546 for the mode, 547 and 548 for BCC.
constexpr int kUseBcc = 547, kNoBccButton = 548, kMode3 = 544, kMode1 = 545, kMode4 = 546;

// For example, 0x50 masks to 0x40 and shifts down to 2, Mode 4; its remaining bit, 0x10, means no
// BCC.
BYTE protocolFormat(const uPLCSETUP& s) { return static_cast<BYTE>((s.bytes[kLinkByte] & kFormatMask) >> kFormatShift); }
void setProtocolFormat(uPLCSETUP& s, BYTE format) {
    // The shift binds tighter than the mask, so a format too large for two bits cannot spill into
    // bit 7. Format 2 set on 0x30 gives 0x10 | 0x40 = 0x50, with the BCC bit kept.
    s.bytes[kLinkByte] = static_cast<BYTE>((s.bytes[kLinkByte] & ~kFormatMask) | (format << kFormatShift & kFormatMask));
}

// The FX 485ADP and Mode 3 name no CPU: every address carries 255.
LONG forcedCpu(const _tagDEFIELD& context, LONG number) {
    const uPLCSETUP& setup = context.nodeSetup;
    // The FX is tested first because it is forced to 255 even in Mode 1, where an A CPU keeps the
    // number entered.
    return setup.common.model == kFx485 || protocolFormat(setup) == 0 ? kForcedCpu : number;
}

// The FX 485ADP's areas carry FX names (strings 920 + area).
UINT areaNames(WORD model) { return model == kFx485 ? 920 : 900; }

// Zero in these bits means BCC in use and Mode 3. modelChosen rewrites the format bits alone, so
// it leaves the BCC choice as it was.
void modelDefaults(uPLCSETUP& s) { s.bytes[kLinkByte] &= static_cast<BYTE>(~kLinkBits); }
// The FX 485ADP talks Mode 1, the A CPUs Mode 3.
void modelChosen(uPLCSETUP& s) { setProtocolFormat(s, s.common.model == kFx485 ? 1 : 0); }

void pack(const uPLCSETUP& s, BYTE* record) {
    // The record's other bits are kept, so its first byte must hold a valid value before the call.
    // unpack uses the same mask in the other direction.
    record[0] = static_cast<BYTE>((record[0] & ~kLinkBits) | (s.bytes[kLinkByte] & kLinkBits));
}
void unpack(const BYTE* record, uPLCSETUP& s) {
    s.bytes[kLinkByte] = static_cast<BYTE>((s.bytes[kLinkByte] & ~kLinkBits) | (record[0] & kLinkBits));
}

void show(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& s = RecordSetup(record);
    CheckRadioButton(dialog, kUseBcc, kNoBccButton, (s.bytes[kLinkByte] & kNoBcc) ? kNoBccButton : kUseBcc);
    const BYTE format = protocolFormat(s);
    // The two bits can also hold 3, which shows as Mode 4; apply then stores it as 2.
    CheckRadioButton(dialog, kMode3, kMode4, format == 0 ? kMode3 : format == 1 ? kMode1 : kMode4);
    // With several controllers on the line the buttons still show the settings but cannot be
    // changed.
    const bool single = (s.common.flags & kPlcSetupMultipleControllers) == 0;
    for (const int id : {kUseBcc, kNoBccButton, kMode3, kMode1, kMode4})
        EnableWindow(GetDlgItem(dialog, id), single ? TRUE : FALSE);
}
void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    s.bytes[kLinkByte] = static_cast<BYTE>(IsDlgButtonChecked(dialog, kUseBcc) ? s.bytes[kLinkByte] & ~kNoBcc
                                                                                : s.bytes[kLinkByte] | kNoBcc);
    // Mode 4 is the fallback when neither of the other two buttons is checked.
    setProtocolFormat(s, IsDlgButtonChecked(dialog, kMode3) ? 0 : IsDlgButtonChecked(dialog, kMode1) ? 1 : 2);
}

void setup(DriverDescription& d) {
    // The default model and the default string must name the same controller, so both use kFx485.
    d.defaultModel = kFx485;
    d.defaultPlcString = kModels[kFx485];
    d.hooks.modelDefaults = modelDefaults;
    d.hooks.modelChosen = modelChosen;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
    d.variants.setup.rdaParamMarker = true;
    d.variants.page.secondNumber = true;
    d.variants.page.secondNumberKeptOnAreaChange = true;
    d.pageHooks.secondNumber = forcedCpu;
    d.pageHooks.areaNames = areaNames;
}

}  // namespace

const DriverDescription& driverDescription() {
    // The static is initialised once, on the first call. otherPrefixModels is what switches model
    // 4 from kAPrefixes to kFxPrefixes.
    static const DriverDescription description = AsiaDescription({
        .protocol = 54,
        .modelCount = 4,
        .plcStrings = kModels,
        .areas = kAreas,
        .prefixes = kAPrefixes,
        .otherPrefixes = kFxPrefixes,
        .otherPrefixModels = ModelSet({kFx485}),
        .formats = FxFormats,
        .formatAreas = formatAreas,
        .baudRate = 6,
        .parity = 2,
        .minNode = 0,
        .maxNode = 255,
        .defaultNode = 0,
        .defaultArea = 15,
        .bitSeparator = ' ',
        .familyText = "MELSEC-A",
        .ranges = kRanges,
        .modelValues = modelValues,
        .areaValues = areaValues,
        .member = AddressMember::Long10Cpu,
        .panelCodeBytes = 1,
        .panelCpuByte = true,
        .specialFile = false,
        .maxBitItems = 16,
        .setup = setup,
    });
    return description;
}

}  // namespace plc
