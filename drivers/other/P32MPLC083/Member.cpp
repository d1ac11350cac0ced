// P32MPLC083 "SAIA S-BUS": PCD controllers on the serial S-Bus, two models,
// eleven areas with data blocks, the clock area and the "Time & Date" format
// whose clock element travels in byte 12 of the address.
#include "SaiaFamily.h"

namespace plc {
namespace {

using namespace saia;

constexpr WORD kBoth = Models({1, 2});
constexpr BYTE kAllText = kPcdTextWrites;
constexpr PcdReads kReads{32, 0, 1};

constexpr AreaRow Register(const char* prefix, WORD code, WORD models, WORD special, ModelOffsets offsets) {
    AreaRow r = PcdRegister(prefix, code, offsets, models, kReads);
    r.specialModels = special;
    return r;
}
constexpr AreaRow Bits(const char* prefix, WORD code, ModelOffsets offsets, BYTE access) {
    return PcdBits(prefix, code, offsets, kBoth, access, kReads);
}
constexpr AreaRow WithClockElement(AreaRow r) {
    r.hasClockElement = true;
    return r;
}
constexpr AreaRow WithBlocks(AreaRow r) {
    r.maxBlock = {0, 65535, 65535, 0};
    return r;
}
constexpr AreaRow NodeOverride() {
    AreaRow r;
    r.prefix = "NO";
    r.elementSize = 1;
    r.defaultFormat = kWord;
    r.projectCode = 10;
    r.models = kBoth;
    r.offsets = Offsets(0, 0);
    r.mirrored = false;
    r.access = 0x01;
    return r;
}

constexpr AreaRow kAreas[] = {
    {},
    WithClockElement(Register("R", 1, kBoth, kBoth, Offsets(0, 4095))),
    Register("C", 2, kBoth, kNoModels, Offsets(0, 1599)),
    Register("T", 3, kBoth, kNoModels, Offsets(0, 1599)),
    Bits("F", 4, Offsets(0, 8191), kAllText),
    Bits("I", 5, Offsets(0, {512, 8192}), 0),
    Bits("O", 6, Offsets(0, {512, 8192}), kAllText),
    [] {
        AreaRow r = Register("D", 7, kNoModels, kNoModels, Offsets(0, 0));
        r.access = 0;
        return r;
    }(),
    WithBlocks(Register("DB ", 8, kBoth, kNoModels, Offsets(0, 3333))),
    PcdClock(kBoth),
    NodeOverride(),
    WithClockElement(Register("R-I", 11, kNoModels, kBoth, Offsets(0, 4095))),
};

constexpr const char* kPlcStrings[] = {"", "PCD4.", "PCD6."};

constexpr WORD kTimeDateForm = 129;
constexpr BYTE kScaling = 0x19;  // NUMERIC and the two bar graphs

// The PCD formats, and the S-Bus's Float IEEE, inverted double word and Time & Date.
Formats formats() {
    const BYTE fp = kBase2;
    Formats f = PcdFormats();
    f[10] = MakeFormat(4, 3, false, true, fp, kScaling, 0, true);  // Float IEEE
    f[11] = MakeFormat(4, 3, false, false, fp, kScaling);          // DBLE WORD INV(Bin)
    f[12] = MakeFormat(4, 3, false, false, 0, 0, kTimeDateForm);   // Time & Date
    return f;
}

FormatAreas formatAreas() {
    TableBuilder t{{}, 11};
    const BYTE bars = kHorzBar | kVertBar, graphics = kGraphics | kTouch;
    const BYTE all = kNumeric | kMessage | bars | graphics;
    t.types({kBit}, {1, 4, 5, 6, 8, 11}, all);
    t.types({kByte, kWordBcd, kDwordBcd}, {1, 8, 11}, all);
    t.types({kByteBcd}, {1, 8, 9, 11}, all);
    t.types({kWord}, {1, 8, 11}, all);
    t.types({kWord}, {10}, kNumeric | kMessage);
    t.types({kDword}, {1, 2, 3, 7, 8, 11}, all);
    t.types({kFloat}, {1, 8, 11}, kNumeric);
    t.types({kFloat}, {8}, kMessage);
    t.types({kIeeeFloat}, {1, 8, 11}, kNumeric | bars);
    t.types({kDwordInverted, kTimeDate}, {1, 11}, all);
    t.types({kAscii}, {1, 8, 11}, kAsciiField);
    // The second table.
    t.types({kBit}, {1, 4, 5, 6, 8, 11}, kSecond);
    t.types({kByte, kWord, kWordBcd, kDwordBcd}, {1, 8, 11}, kSecond);
    t.types({kByteBcd}, {1, 8, 9, 11}, kSecond);
    t.types({kDword, kDwordInverted}, {1, 7, 8, 11}, kSecond);
    // Numeric bases: decimal (2) and hexadecimal (3).
    for (WORD area = 1; area <= 11; ++area) {
        if (area != 7) t.bases({kByte, kByteBcd, kWord, kWordBcd}, {area}, kBase2);
        if (area != 10) t.bases({kDword, kIeeeFloat, kDwordInverted}, {area}, kBase2);
        if (area != 7 && area != 10) t.bases({kBit, kDwordBcd, kAscii, kFloat, kTimeDate, 13, 14}, {area}, kBase2);
    }
    t.bases({kByte, kWord}, {1, 8, 9, 10, 11}, kBase3);
    t.bases({kDword, kDwordInverted}, {1, 7, 8, 9, 11}, kBase3);
    t.bases({kByteBcd, kWordBcd}, {10}, kBase3);
    t.bases({kTimeDate}, {1, 11}, kBase3);
    return t.table;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = SaiaDescription({
        .protocol = 101,
        .modelCount = 2,
        .plcStrings = kPlcStrings,
        .areas = kAreas,
        .formats = formats,
        .formatAreas = formatAreas,
        .baudRate = 6,
        .familyText = "S-BUS",
        .invertedFormat = kDwordInverted,
        .ieeeFormat = kIeeeFloat,
        .floatForm = kPcdFloatForm,
        .numberForm = kTimeDateForm,
        .numberFormMax = 99,
        .tagRecordSize = 232,
    });
    return description;
}

}  // namespace plc
