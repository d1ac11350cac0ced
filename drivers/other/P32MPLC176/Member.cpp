// P32MPLC176 "SAIA Ethernet": PCD controllers reached over Ethernet, three
// models, nine areas with data blocks and the clock area; its setup names
// the controller's IP address, S-Bus station, port and reply time-out.
#include "SaiaFamily.h"

namespace plc {
namespace saia {
// Declared here by hand, so the signature must stay equal to the definition in Setup.cpp;
// otherwise the program does not link.
void EthernetSetup(DriverDescription& description);
}  // namespace saia

namespace {

using namespace saia;

constexpr WORD kAll = Models({1, 2, 3});
constexpr BYTE kAllText = kPcdTextWrites;
constexpr PcdReads kReads{60, 128, 16};

constexpr AreaRow Register(const char* prefix, WORD code, ModelOffsets offsets, WORD models = kAll) {
    return PcdRegister(prefix, code, offsets, models, kReads);
}
constexpr AreaRow Bits(const char* prefix, WORD code, ModelOffsets offsets, BYTE access) {
    return PcdBits(prefix, code, offsets, kAll, access, kReads);
}
// Works on its own copy of the row and marks as special exactly the models the row already has.
// Only the R row goes through it.
constexpr AreaRow Special(AreaRow r) {
    r.specialModels = r.models;
    return r;
}
// Register() fills in the usual read spans and access first, so the values for this area must be
// set after it. The row names no models but still holds its place as area 7.
constexpr AreaRow DisplayRegister() {
    AreaRow r = Register("D", 7, Offsets(0, 0), kNoModels);
    r.readSpan = r.maxReadSpan = 4;
    r.access = 0;
    return r;
}
// maxBlock is indexed by model with slot 0 unused: models 1 and 2 reach block 65535, model 3 only
// 7999.
constexpr AreaRow DataBlocks() {
    AreaRow r = Register("DB ", 8, Offsets(0, {3333, 3333, 16383}));
    r.maxBlock = {0, 65535, 65535, 7999};
    return r;
}

// A row's position is its area id, and formatAreas() refers to areas by these numbers: 1 is R, 7
// is D, 8 is DB and 9 the clock. Inserting or moving a row would shift its formats to another
// area.
constexpr AreaRow kAreas[] = {
    {},
    Special(Register("R", 1, Offsets(0, {4095, 4095, 16383}))),
    Register("C", 2, Offsets(0, 1599)),
    Register("T", 3, Offsets(0, 1599)),
    Bits("F", 4, Offsets(0, 8191), kAllText),
    Bits("I", 5, Offsets(0, {512, 8192, 5120}), 0),
    Bits("O", 6, Offsets(0, {512, 8192, 5120}), kAllText),
    DisplayRegister(),
    DataBlocks(),
    PcdClock(kAll),
};

// Indexed by model number, with an empty text for 0: model 3 is "PCD3.".
constexpr const char* kPlcStrings[] = {"", "PCD4.", "PCD6.", "PCD3."};
Formats formats() { return PcdFormats(); }

FormatAreas formatAreas() {
    TableBuilder t{{}, 9};
    const BYTE all = kNumeric | kMessage | kHorzBar | kVertBar | kGraphics | kTouch;
    t.types({kBit}, {1, 4, 5, 6, 8}, all | kSecond);
    t.types({kByte, kWord, kWordBcd, kDwordBcd}, {1, 8}, all | kSecond);
    // The only field types given to area 9, the clock, are these BCD bytes.
    t.types({kByteBcd}, {1, 8, 9}, all | kSecond);
    t.types({kDword}, {1, 2, 3, 7, 8}, all);
    // Kept apart from the call above because counters and timers, areas 2 and 3, do not get
    // kSecond.
    t.types({kDword}, {1, 7, 8}, kSecond);
    t.types({kFloat}, {1, 8}, kNumeric);
    t.types({kFloat}, {8}, kMessage);
    t.types({kAscii}, {1, 8}, kAsciiField);
    // Area 7 is left out of this loop; the next call gives it kBase2 for a few formats only.
    for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {1, 2, 3, 4, 5, 6, 8, 9}, kBase2);
    t.bases({kDword, kFloat, 10, 11, 12, 13, 14}, {7}, kBase2);
    t.bases({kByte, kWord}, {1, 8, 9}, kBase3);
    t.bases({kDword}, {1, 7, 8, 9}, kBase3);
    return t.table;
}

}  // namespace

const DriverDescription& driverDescription() {
    // Built once, on the first call. modelCount has to agree with kAll and with the entries of
    // kPlcStrings after the empty one.
    static const DriverDescription description = SaiaDescription({
        .protocol = 194,
        .modelCount = 3,
        .plcStrings = kPlcStrings,
        .areas = kAreas,
        .formats = formats,
        .formatAreas = formatAreas,
        .capability = {0x121, 0, 0, 0, 0},
        .baudRate = 6,
        .familyText = "SAIA-Ethernet",
        .wordPositionText = false,
        .controllerStringLength = true,
        .floatForm = kPcdFloatForm,
        .neutral = NeutralForm::Block,
        .tagRecordSize = 1437,
        .quotedColumns = true,
        .setup = EthernetSetup,
    });
    return description;
}

}  // namespace plc
