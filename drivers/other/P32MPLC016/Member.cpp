// P32MPLC016 "SAIA PCD": PCD4 and PCD6 controllers on a serial link (the PGU
// port or another one), seven areas whose neutral area codes are their
// letters; no data blocks, no clock area, no clock element.
#include "SaiaFamily.h"

namespace plc {
namespace saia {
void SerialPortSetup(DriverDescription& description);
}  // namespace saia

namespace {

using namespace saia;

constexpr WORD kBoth = Models({1, 2});
constexpr BYTE kAllText = 0x07;  // numeric, message and ASCII fields write

constexpr AreaRow Register(const char* prefix, char code, ModelOffsets offsets, WORD models = kBoth) {
    AreaRow r;
    r.prefix = prefix;
    r.elementSize = 4;
    r.defaultFormat = kDword;
    r.projectCode = static_cast<WORD>(code);
    r.models = models;
    r.offsets = offsets;
    r.readSpan = 60;
    r.access = kAllText;
    return r;
}
constexpr AreaRow Bits(const char* prefix, char code, ModelOffsets offsets, BYTE access) {
    AreaRow r;
    r.prefix = prefix;
    r.elementSize = 0;
    r.defaultFormat = kBit;
    r.projectCode = static_cast<WORD>(code);
    r.models = kBoth;
    r.offsets = offsets;
    r.readSpan = 1;
    r.access = access;
    return r;
}
constexpr AreaRow Special(AreaRow r) {
    r.specialModels = r.models;
    return r;
}
constexpr AreaRow ReadOnly(AreaRow r) {
    r.access = 0;
    return r;
}

constexpr AreaRow kAreas[] = {
    {},
    Special(Register("R", 'R', Offsets(0, 4095))),
    Register("C", 'C', Offsets(0, 1599)),
    Register("T", 'T', Offsets(0, 450)),
    Bits("F", 'F', Offsets(0, 8191), kAllText),
    Bits("I", 'I', Offsets(0, {512, 8192}), 0),
    Bits("O", 'O', Offsets(0, {512, 8192}), kAllText),
    ReadOnly(Register("D", 'D', Offsets(0, 0), kNoModels)),
};

constexpr const char* kPlcStrings[] = {"", "PCD4.", "PCD6."};
constexpr BYTE kScaling = 0x19;  // NUMERIC and the two bar graphs

Formats formats() {
    const BYTE fp = kBase2;
    return {{
        {},
        MakeFormat(0, 0),                                  // BIT
        MakeFormat(1, 1),                                  // BYTE(Bin)
        MakeFormat(1, 1, true),                            // BYTE(BCD)
        MakeFormat(2, 2, false, true, fp, kScaling),       // WORD(Bin)
        MakeFormat(2, 2, true, true, fp, kScaling),        // WORD(BCD)
        MakeFormat(4, 3, false, true, fp, kScaling),       // DBLE WORD(Bin)
        MakeFormat(4, 3, true, true, fp, kScaling),        // DBLE WORD(BCD)
        MakeFormat(0, 4),                                  // ASCII
        // Its limits are floats, though its neutral form marks no IEEE float.
        MakeFormat(4, 3, false, true, fp, 0, 0, true),     // FLOATING POINT
        MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0),  // SPC FORM 2-6
    }};
}

FormatAreas formatAreas() {
    TableBuilder t{{}, 7};
    const BYTE others = kMessage | kHorzBar | kVertBar | kGraphics | kTouch;
    t.types({kBit}, {1, 4, 5, 6}, kNumeric | others | kSecond);
    t.types({kByte, kByteBcd, kWord, kWordBcd, kDwordBcd}, {1}, kNumeric | others | kSecond);
    t.types({kDword}, {1, 2, 3, 7}, kNumeric | others);
    t.types({kDword}, {1, 7}, kSecond);
    t.types({kFloat}, {1}, kNumeric);
    t.types({kAscii}, {1}, kAsciiField);
    for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {1, 2, 3, 4, 5, 6}, kBase2);
    t.bases({kDword}, {7}, kBase2);
    t.bases({kByte, kWord}, {1}, kBase3);
    t.bases({kDword}, {1, 7}, kBase3);
    return t.table;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = SaiaDescription({
        .protocol = 34,
        .modelCount = 2,
        .plcStrings = kPlcStrings,
        .areas = kAreas,
        .formats = formats,
        .formatAreas = formatAreas,
        .baudRate = 6,
        .parity = 2,
        .dataBits = 0,
        .familyText = "SAIA-P8",
        .neutral = NeutralForm::Plain,
        .tagRecordSize = 1437,
        .otherLetterArea = 7,
        .setup = SerialPortSetup,
    });
    return description;
}

}  // namespace plc
