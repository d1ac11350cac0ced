// P32MPLC123 "Yaskawa SGDx": SGDx servo amplifiers (model 1 SGDA, model 2
// Sigma II) on a serial line, one or several. The amplifier is one space of
// 16-bit registers in hexadecimal (CN 102, UN 8100, STAT.03); the operation
// commands are single registers that command fields trigger (STRT, SVON).
// The address text and the page are the framework's over these tables.
#include <array>

#include "plcframework/FormatAreaTable.h"
#include "plcframework/FormatTests.h"

namespace plc {
namespace {

enum Format : WORD { BIT = 1, BYTE_BIN, BYTE_BCD, WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD, ASCII, FLOAT };
enum Area : WORD { CONSTANTS = 1, STATUS, ALARMS, MONITOR, ALARM_TRACE, ALARM_RESET, START, STOP, JOG_FORWARD,
                   JOG_REVERSE, STANDARD_MODE, JOG_MODE, JOG_SERVO_ON, PARAMETER };
enum Model : WORD { SGDA = 1, SIGMA_II = 2 };
constexpr WORD kModels = 2, kAreas = 14, kFormats = 14;
constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x60,
               kTags = kAttributeFieldBit;
constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08, kEveryBase = 0x0F;

constexpr FormatEntry format(BYTE size, BYTE formClass, bool bcd = false, bool isFloat = false) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd ? 1 : 0;
    f.isFloat = isFloat ? 1 : 0;
    f.projectCode = formClass;
    const bool scaled = size >= 2;
    f.fixedPointBases = isFloat ? kEveryBase : scaled ? kDecimal : 0;
    f.scalingDisplayTypes = scaled ? kNumeric | kBars : 0;
    f.displayForms = CommonDisplayForms(isFloat ? 4 : 0);
    return f;
}

// Formats 10 to 14 are placeholders no field may use.
constexpr std::array<FormatEntry, kFormats + 1> kFormatTable = {{
    {},
    format(0, 0), format(1, 1), format(1, 1, true), format(2, 2), format(2, 2, true), format(4, 3), format(4, 3, true),
    format(0, 4), format(4, 3, false, true),
    format(0, 0), format(0, 0), format(0, 0), format(0, 0), format(0, 0),
}};

constexpr bool isCommandArea(WORD area) { return area >= ALARM_RESET && area <= JOG_SERVO_ON; }

using FormatAreas = FormatAreaTable<(kFormats + 1) * (kAreas + 1)>;

FormatAreas makeFormatAreas() {
    FormatAreas t{{}, kAreas};
    const std::initializer_list<WORD> commands = {ALARM_RESET, START, STOP, JOG_FORWARD, JOG_REVERSE, STANDARD_MODE,
                                                  JOG_MODE, JOG_SERVO_ON};
    t.types({BIT, WORD_BIN, WORD_BCD}, {CONSTANTS, MONITOR}, kNumeric | kMessage | kTags);
    t.types({WORD_BIN, WORD_BCD}, {CONSTANTS, MONITOR, ALARMS, ALARM_TRACE}, kBars | kGraphics);
    t.types({BIT}, {STATUS}, kNumeric | kMessage);
    t.types({BIT, WORD_BIN, WORD_BCD}, {STATUS, ALARMS, ALARM_TRACE}, kTags);
    t.types({WORD_BIN, WORD_BCD}, {ALARMS, ALARM_TRACE}, kNumeric | kMessage);
    t.types({ASCII}, commands, kNumeric | kAsciiField);
    t.types({WORD_BIN}, {PARAMETER}, kNumeric);
    const std::initializer_list<WORD> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (WORD f = 1; f <= kFormats; ++f) t.bases({f}, all, kDecimal);
    t.bases({WORD_BIN}, all, kHexadecimal);
    t.bases({DWORD_BIN}, {MONITOR}, kHexadecimal);
    return t;
}

struct Range {
    DWORD first, last;
};
constexpr Range kNone{1, 0};

// Registers of each area by model (model 1, model 2); kNone: no such area.
constexpr std::array<std::array<Range, 2>, kAreas + 1> kRanges = {{
    {kNone, kNone},
    {Range{0x102, 0x152}, kNone},  {Range{0x802, 0x802}, kNone}, {Range{0x804, 0x804}, kNone},
    {Range{0x820, 0x833}, Range{0x8000, 0x89FF}}, {Range{0x840, 0x852}, kNone},
    {Range{0x880, 0x880}, kNone},  {Range{0x882, 0x882}, kNone}, {Range{0x882, 0x882}, kNone},
    {Range{0x882, 0x882}, kNone},  {Range{0x882, 0x882}, kNone}, {Range{0x880, 0x880}, kNone},
    {Range{0x880, 0x880}, kNone},  {Range{0x882, 0x882}, kNone},
    {kNone, Range{0x000, 0x601}},
}};

constexpr WORD projectCode(WORD model, WORD area) {
    if (area == PARAMETER) return model == SIGMA_II ? 1 : 0;
    return isCommandArea(area) ? static_cast<WORD>(area - ALARM_RESET + 2) : 1;
}

constexpr AreaEntry area(WORD model, WORD id) {
    AreaEntry a;
    const Range r = kRanges[id][model - 1];
    a.available = r.first <= r.last ? 1 : 0;
    a.defaultFormat = id == STATUS ? BIT : WORD_BIN;
    if (a.available) {
        a.minOffset = a.validMinOffset = r.first;
        a.maxOffset = a.validMaxOffset = r.last;
    }
    a.elementSize = a.wordSize = 2;
    a.offsetRadix = 16;
    a.projectCode = projectCode(model, id);
    a.reportedOnLeave = isCommandArea(id) ? 1 : 0;
    return a;
}

constexpr auto makeAreas() {
    std::array<AreaEntry, (kModels + 1) * (kAreas + 1)> table{};
    for (WORD model = 1; model <= kModels; ++model)
        for (WORD id = 1; id <= kAreas; ++id) table[model * (kAreas + 1) + id] = area(model, id);
    return table;
}
constexpr auto kAreaTable = makeAreas();

constexpr ModelEntry makeModel(BYTE highestAxis) {
    ModelEntry m;
    m.baudRate = 6;
    m.parity = 2;
    m.dataBits = 0;
    m.stopBits = 0;
    m.maxNode = highestAxis;
    // No area for new fields and none for the reserved data area.
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}
constexpr std::array<ModelEntry, kModels + 1> kModelTable = {{{}, makeModel(14), makeModel(15)}};

// The short names, upper-cased as texts are compared; "CN ", "UN " and
// "PN " end in a blank, "A-  " in two.
constexpr AreaPrefix kPrefixes[] = {
    {"CN ", CONSTANTS, 0, 0},     {"STAT", STATUS, 0, 0},       {"ALRM", ALARMS, 0, 0},
    {"UN ", MONITOR, 0, 0},       {"A-  ", ALARM_TRACE, 0, 0},  {"ARST", ALARM_RESET, 0, 0},
    {"STRT", START, 0, 0},        {"STOP", STOP, 0, 0},         {"JOGF", JOG_FORWARD, 0, 0},
    {"JOGR", JOG_REVERSE, 0, 0},  {"STDR", STANDARD_MODE, 0, 0}, {"JOGM", JOG_MODE, 0, 0},
    {"SVON", JOG_SERVO_ON, 0, 0}, {"PN ", PARAMETER, 0, 0},
};
static_assert(std::size(kPrefixes) == kAreas);

constexpr BYTE kWriting = kNumeric | kMessage | kAsciiField;
constexpr std::array<BYTE, kAreas + 1> kAreaAccess = {0,        kWriting, 0,        0,        0,
                                                      0,        kWriting, kWriting, kWriting, kWriting,
                                                      kWriting, kWriting, kWriting, kWriting, kWriting};

// The command registers serve command fields (field-kind bit 29, or bit 2),
// which may use the other areas too.
bool commandAreaTest(WORD, WORD area, int mask) {
    return !isCommandArea(area) || (mask & (kMaskSpecialArea | kMaskSkipSpecialTest)) != 0;
}

BOOL isIeeeFloat(WORD f) { return f == FLOAT ? TRUE : FALSE; }

}  // namespace

const DriverDescription& driverDescription() {
    static const auto formatAreas = makeFormatAreas();
    static const DriverDescription description = [] {
        DriverDescription d;
        d.protocol = 141;
        d.modelCount = kModels;
        d.areaCount = kAreas;
        d.formatCount = kFormats;
        d.familyText = "Yaskawa SGDx-   ";
        d.models = kModelTable;
        d.areas = kAreaTable;
        d.formats = kFormatTable;
        d.formatAreas = formatAreas.table;
        d.areaAccess = kAreaAccess;
        d.prefixes = kPrefixes;
        d.addressLayout = TenByteMember();
        d.addressLayout.set(AddressField::Block, 0, 0);
        // Sigma II monitor registers lie beyond a 16-bit byte address.
        d.addressLayout.widePanelAddress = true;
        d.variants.address.maskBitZero = true;
        d.variants.page.form = PageForm::Common;
        d.variants.page.areaReport = AreaReport::OnLeave;
        d.hooks.checkTagArea = commandAreaTest;
        d.hooks.checkFieldArea = commandAreaTest;
        d.hooks.isIeeeFloat = isIeeeFloat;
        return d;
    }();
    return description;
}

}  // namespace plc
