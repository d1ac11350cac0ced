// P32MPLC078 "Opto 22 Mistic": the points, variables and tables of a
// controller strategy as 46 data types; a field names its data type, for
// tables the table index and in integer tables an offset, and the panel
// finds the tag by the tag index of its neutral address.
#include "MisticMember.h"

namespace plc {
namespace {

using namespace saia;

constexpr WORD kOnly = Models({1});
constexpr BYTE kAllText = 0x07;  // numeric, message and ASCII fields write
constexpr ModelOffsets kSingle = Offsets(0, 0);
constexpr bool kTables = true;

constexpr AreaRow Area(const char* prefix, WORD code, BYTE size, WORD format, bool writes,
                       ModelOffsets offsets = kSingle, bool tables = false) {
    AreaRow r;
    r.prefix = prefix;
    r.elementSize = size;
    r.defaultFormat = format;
    r.projectCode = code;
    r.models = kOnly;
    r.offsets = offsets;
    r.mirrored = false;
    r.access = writes ? kAllText : 0;
    if (tables) r.maxBlock = {0, 1000000, 0, 0};
    return r;
}
constexpr AreaRow Special(AreaRow r) {
    r.specialModels = r.models;
    return r;
}

constexpr AreaRow kAreas[] = {
    {},
    Area("AIF", 0x01, 4, 6, false),  // 1 Analog Point Input - Filter
    Area("AIMX", 0x02, 4, 6, false),  // 2 Analog Point Input - Max
    Area("AIMN", 0x03, 4, 6, false),  // 3 Analog Point Input - Min
    Area("AIT", 0x04, 4, 6, false),  // 4 Analog Point Input - Total
    Area("AIV", 0x05, 4, 6, false),  // 5 Analog Point Input - Value
    Area("AOT", 0x11, 4, 6, false),  // 6 Analog Point Output - Total
    Area("AOV", 0x12, 4, 6, true),  // 7 Analog Point Output - Value
    Area("CST", 0x21, 1, 2, false),  // 8 Chart - Status
    Area("CRN", 0x22, 0, 1, true),  // 9 Chart - Running
    Area("CSU", 0x23, 0, 1, true),  // 10 Chart - Suspended
    Area("DUS", 0x31, 4, 6, false),  // 11 IO Unit State
    Area("DIC", 0x41, 4, 6, false),  // 12 Digital Point Input - Counter
    Area("DIF", 0x42, 4, 6, false),  // 13 Digital Point Input - Frequency
    Area("DIOF", 0x43, 0, 1, false),  // 14 Digital Point Input - OffLatch
    Area("DION", 0x44, 0, 1, false),  // 15 Digital Point Input - OnLatch
    Area("DIP", 0x45, 4, 6, false),  // 16 Digital Point Input - Period
    Area("DI0M", 0x46, 4, 6, false),  // 17 Digital Point Input - PulseOffMeas
    Area("DI1M", 0x47, 4, 6, false),  // 18 Digital Point Input - PulseOnMeas
    Area("DI0S", 0x48, 0, 1, false),  // 19 Digital Point Input - PulseOffMeasStatus
    Area("DI1S", 0x49, 0, 1, false),  // 20 Digital Point Input - PulseOnMeasStatus
    Area("DIQ", 0x4A, 4, 6, false),  // 21 Digital Point Input - Quad
    Area("DIT1", 0x4B, 4, 6, false),  // 22 Digital Point Input - TotalOff
    Area("DIT0", 0x4C, 4, 6, false),  // 23 Digital Point Input - TotalOn
    Area("DIV", 0x4D, 0, 1, false),  // 24 Digital Point Input - Value
    Area("DOOF", 0x51, 0, 1, false),  // 25 Digital Point Output - OffLatch
    Area("DOON", 0x52, 0, 1, false),  // 26 Digital Point Output - OnLatch
    Area("DOV", 0x53, 0, 1, true),  // 27 Digital Point Output - Value
    Area("ECNT", 0x61, 1, 2, false),  // 28 Error - ErrorCount
    Area("ECDE", 0x62, 1, 2, false),  // 29 Error - ErrorCode
    Area("PCW", 0x71, 2, 4, true),  // 30 PID - ControlWord
    Area("PDT", 0x72, 4, 6, true),  // 31 PID - Dterm
    Area("PIT", 0x73, 4, 6, true),  // 32 PID - Iterm
    Area("PPT", 0x74, 4, 6, true),  // 33 PID - Pterm
    Area("PIN", 0x75, 4, 6, false),  // 34 PID - Input
    Area("POUT", 0x76, 4, 6, false),  // 35 PID - Output
    Area("PSP", 0x77, 4, 6, true),  // 36 PID - SetPoint
    Area("SN", 0x81, 1, 2, false),  // 37 Strategy Name
    Area("SS", 0x82, 0, 1, true),  // 38 Strategy Status
    Area("TEXP", 0x91, 0, 1, false),  // 39 Timer Expired
    Area("VF", 0xA1, 4, 6, true),  // 40 Numeric Variable - Float
    Area("VI", 0xA2, 4, 6, true),  // 41 Numeric Variable - Integer
    Area("TV", 0xA3, 4, 6, true),  // 42 Numeric Variable - Timer
    Special(Area("VIT", 0xB1, 4, 6, true, Offsets(0, 63), kTables)),  // 43 Numeric Table - Integer
    Area("VFT", 0xB2, 4, 6, true, Offsets(0, 0), kTables),  // 44 Numeric Table - Float
    Area("VS", 0xC1, 1, 2, true),  // 45 String Variable
    Area("VST", 0xD1, 1, 2, true, Offsets(0, 0), kTables),  // 46 String Table
};

constexpr const char* kPlcStrings[] = {"", "Opto 22."};

Formats formats() {
    Formats f = PlainFormats();
    f[kFloat] = MakeFormat(4, 3, false, false, kBase2, 0x01, 0, true);  // FLOAT
    return f;
}

FormatAreas formatAreas() {
    TableBuilder t{{}, 46};
    // Numeric, message, bar graph and graphic fields, and tags, alike.
    const BYTE all = kNumeric | kMessage | kHorzBar | kVertBar | kGraphics | kTouch | kSecond;
    t.types({kBit}, {8, 9, 10, 11, 12, 13, 14, 15, 19, 20, 21, 24, 25, 26, 27, 28, 29, 30, 38, 39, 41, 43}, all);
    t.types({kByte}, {8, 11, 12, 13, 21, 28, 29, 30, 41, 43}, all);
    t.types({kWord}, {11, 12, 13, 21, 30, 41, 43}, all);
    t.types({kDword}, {11, 12, 13, 21, 41, 43}, all);
    t.types({kFloat}, {1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 22, 23, 31, 32, 33, 34, 35, 36, 40, 42, 44}, all);
    t.types({kAscii}, {37, 45, 46}, kAsciiField);
    for (WORD area = 1; area <= 46; ++area) {
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {area}, kBase2);
        if (area != 37 && area != 45 && area != 46) t.bases({kByte, kWord, kDword}, {area}, kBase3);
    }
    return t.table;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = SaiaDescription({
        .protocol = 96,
        .modelCount = 1,
        .plcStrings = kPlcStrings,
        .areas = kAreas,
        .formats = formats,
        .formatAreas = formatAreas,
        .capability = {0x300, 0, 0, 0, 0},
        .baudRate = 8,
        .minNode = 1,
        .defaultNode = 1,
        .defaultArea = 1,
        .rdaArea = kIntegerTable,
        .rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32},
        .rdaParams = {0, 0, 0, 100, 0, 100, 0, 0},
        .familyText = "Opto 22 Mistic",
        .controllerStringLength = true,
        .neutral = NeutralForm::TagIndex,
        .second = SecondElement::TableIndex,
        .tagRecordSize = 232,
        .parseTagFile = ParseUtgFile,
        .setup = MisticSetup,
    });
    return description;
}

}  // namespace plc
