// P32MPLC023 "Festo FPC and IPC": FPC 101, FPC 202C (SB202), FPC 404,
// FPC 405, SF3, IPC-PS1 and IPC-FEC over a serial line. Twenty-two areas
// whose ranges are the model's; the input and output elements are a byte on
// the small controllers; four command areas for command fields.
#include "Fpc.h"
#include "WordArea.h"

namespace plc {
namespace {

using namespace wordarea;
using namespace fpc;

constexpr std::array<BYTE, kRdaElementCount> kRdaElements = {2, 0, 2, 2, 2, 2, 2, 0, 4};
constexpr std::array<BYTE, kRdaParamCount> kRdaParams = {0, 0, 0, 100, 0, 100, 0, 0};
constexpr ModelRow model(const char* plcString) { return {plcString, 0x16, 0, 0, 0, kFlag, kRdaElements, kRdaParams}; }

constexpr ModelRow kModels[] = {
    {},
    model("FPC 101."), model("FPC 202C."), model("FPC 404."), model("FPC 405"),
    model("SF3."), model("FST-IPC."), model("FST-FEC."),
};

// Ranges in the models' order of the tables: IPC-FEC, IPC-PS1, SF3, SB202,
// FPC 101, FPC 404, FPC 405.
struct ByModel {
    Range fec, ps1, sf3, sb202, fpc101, fpc404, fpc405;
};
constexpr Range kNone{};

constexpr BYTE kNumericAscii = kNumericType | kAsciiType;
constexpr BYTE kAllWriters = kNumericType | kMessageType | kAsciiType;

constexpr AreaRow area(BYTE element, WORD format, WORD code, BYTE access, const ByModel& r) {
    AreaRow row;
    row.elementSize = element;
    row.wordSize = element ? element : 1;
    row.defaultFormat = format;
    row.projectCode = code;
    row.access = access;
    row.ranges[kIpcFec] = r.fec;
    row.ranges[kIpcPs1] = r.ps1;
    row.ranges[kSf3] = r.sf3;
    row.ranges[kSb202] = r.sb202;
    row.ranges[kFpc101] = r.fpc101;
    row.ranges[kFpc404] = r.fpc404;
    row.ranges[kFpc405] = r.fpc405;
    return row;
}

constexpr auto kAreas = [] {
    std::array<AreaRow, kAreaCount + 1> a{};
    const Range t255 = R(0, 255);
    a[kInput] = area(2, kBit, 0, 0, {t255, t255, R(0, 31), R(0, 7), R(0, 2), R(0, 7), R(0, 15)});
    a[kInputHigh] = area(2, kBit, 0, 0, {kNone, kNone, kNone, kNone, R(10, 15, 10, 17), kNone, kNone});
    a[kOutput] = area(2, kBit, 1, kAllWriters, {t255, t255, R(0, 31), R(0, 7), R(0, 2, 0, 1), R(0, 7), R(0, 15)});
    a[kOutputHigh] = area(2, kBit, 1, kAllWriters, {kNone, kNone, kNone, kNone, R(10, 15, 10, 17), kNone, kNone});
    a[kFlag] = area(2, kWord, 2, kAllWriters,
                    {R(0, 9999), R(0, 9999), R(0, 31, 0, 15), R(0, 15), R(0, 15), R(0, 15), R(0, 63)});
    a[kSimulationInput] = area(2, kBit, 3, kAllWriters, {kNone, kNone, kNone, kNone, kNone, R(0, 7), R(0, 7)});
    a[kSimulationOutput] = area(2, kBit, 4, kAllWriters, {kNone, kNone, kNone, kNone, kNone, R(0, 7), R(0, 7)});
    const ByModel timers = {t255, t255, R(0, 31), R(0, 31), R(0, 31), R(0, 39), R(0, 63)};
    const ByModel counters = {t255, t255, R(0, 31), R(0, 31), R(0, 15), R(0, 47), R(0, 63)};
    a[kTimerStatus] = area(0, kBit, 5, kAllWriters, timers);
    a[kCounterStatus] = area(0, kBit, 6, kAllWriters, counters);
    a[kTimerData] = area(2, kWord, 7, kAllWriters, timers);
    a[kTimerPreselect] = area(2, kWord, 8, kAllWriters, timers);
    a[kTimerAttribute] = area(2, kWord, 9, kAllWriters, {kNone, kNone, R(0, 31), kNone, kNone, R(0, 39), R(0, 63)});
    a[kCounterData] = area(2, kWord, 10, kAllWriters, counters);
    a[kCounterPreselect] = area(2, kWord, 11, kAllWriters, counters);
    a[kCounterAttribute] = area(2, kWord, 12, kAllWriters, {kNone, kNone, R(0, 31), kNone, kNone, R(0, 47), R(0, 63)});
    a[kDataRegister] = area(2, kWord, 13, kAllWriters, {t255, t255, R(0, 127), R(0, 63), R(0, 63), R(0, 63), R(0, 127)});
    a[kFunctionUnit] = area(2, kWord, 19, kAllWriters, {t255, R(0, 63), R(0, 4095), R(0, 47), R(0, 4095), kNone, R(0, 47)});
    a[kString] = area(1, kAscii, 20, kNumericAscii, {R(0, 1023), R(0, 1023), kNone, kNone, kNone, kNone, kNone});
    const ByModel programs = {R(0, 63), R(0, 63), R(0, 15), R(0, 7), kNone, kNone, R(0, 63)};
    a[kRunProgram] = area(1, kByte, 21, kAllWriters, programs);
    a[kStopProgram] = area(1, kByte, 22, kAllWriters, programs);
    const ByModel lock = {R(0, 0), kNone, kNone, kNone, kNone, kNone, kNone};
    a[kPasswordLock] = area(1, kByte, 23, kAllWriters, lock);
    a[kPasswordUnlock] = area(1, kByte, 24, kAllWriters, lock);
    for (const WORD id : {kRunProgram, kStopProgram, kPasswordLock}) a[id].commandTable = 1;
    a[kPasswordUnlock].commandTable = 2;
    a[kFlag].special = a[kDataRegister].special = true;
    for (WORD id = kTimerData; id <= kCounterAttribute; ++id) a[id].newFieldsUnsigned = true;
    for (WORD id = kString; id <= kPasswordUnlock; ++id) a[id].newFieldsUnsigned = true;
    // Read optimisation on the IPC models alone (see areaValues).
    constexpr DWORD kPlain = 1u << kBit | 1u << kByte | 1u << kWord | 1u << kDword;
    for (const WORD id : {kFlag, kTimerData, kTimerPreselect, kTimerAttribute, kCounterPreselect, kCounterAttribute})
        a[id].optimizable = kPlain;
    a[kDataRegister].optimizable = kPlain | 1u << kByteBcd | 1u << kWordBcd;
    return a;
}();

bool smallController(WORD model) { return model == kFpc101 || model == kSb202 || model == kSf3; }

void areaValues(WORD model, WORD area, AreaEntry& entry) {
    const bool inputOutput = area <= kOutputHigh || area == kSimulationInput || area == kSimulationOutput;
    if (inputOutput && smallController(model)) entry.elementSize = entry.wordSize = 1;
    const bool ipc = model == kIpcPs1 || model == kIpcFec;
    if (!ipc) entry.optimizableFormats = 0;
    const bool wordBlock = area == kFlag || (area >= kTimerData && area <= kFunctionUnit);
    entry.readSpan = entry.maxReadSpan = ipc && wordBlock ? 32 : 60;
}

constexpr AreaPrefix kPrefixes[] = {
    {"I", kInput, 1, kBit},      {"IW", kInput, 0, 0},      {"I", kInputHigh, 1, kBit}, {"IW", kInputHigh, 0, 0},
    {"O", kOutput, 1, kBit},     {"OW", kOutput, 0, 0},     {"O", kOutputHigh, 1, kBit}, {"OW", kOutputHigh, 0, 0},
    {"F", kFlag, 1, kBit},       {"FW", kFlag, 0, 0},       {"IS", kSimulationInput, 0, 0},
    {"OS", kSimulationOutput, 0, 0}, {"T", kTimerStatus, 0, 0}, {"C", kCounterStatus, 0, 0},
    {"TW", kTimerData, 0, 0},    {"TP", kTimerPreselect, 0, 0}, {"TA", kTimerAttribute, 0, 0},
    {"CW", kCounterData, 0, 0},  {"CP", kCounterPreselect, 0, 0}, {"CA", kCounterAttribute, 0, 0},
    {"R", kDataRegister, 0, 0},  {"FU", kFunctionUnit, 0, 0}, {"STR", kString, 0, 0},
    {"RP", kRunProgram, 0, 0},   {"SP", kStopProgram, 0, 0},
};

constexpr WORD kPasswordAreas[] = {kPasswordLock, kPasswordUnlock};

Formats formats() {
    Formats f = CommonFormats();
    f[kFormat9] = FormatRow(4, 0);  // a placeholder with a size, allowed nowhere
    return f;
}

void formatAreas(FormatAreas& t) {
    const std::initializer_list<WORD> bits = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 16, 17};
    const std::initializer_list<WORD> bytes = {5, 16, 17, 19, 20, 21, 22};
    const std::initializer_list<WORD> words = {1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 17};
    const std::initializer_list<WORD> doubles = {5, 10, 11, 12, 13, 14, 15, 16, 17};
    const std::initializer_list<WORD> commands = {19, 20, 21, 22};
    constexpr BYTE kCommon = kNumericType | kMessageType | kHorzBarType | kTouchType;
    constexpr BYTE kWider = kVertBarType | kGraphicsType;
    t.types({kBit}, bits, kCommon | kWider);
    t.types({kByte}, bytes, kCommon | kWider);
    t.types({kWord}, words, kCommon | kWider);
    t.types({kDword}, doubles, kCommon | kWider);
    t.types({kAscii}, commands, kNumericType);
    t.types({kByteBcd, kWordBcd}, {16, 17}, kWider);
    t.types({kAscii}, {18, 19, 20, 21, 22}, kAsciiType);
    t.types({kBit}, bits, kTagImport);
    t.types({kByte, kByteBcd, kWordBcd, kDwordBcd}, {16, 17}, kTagImport);
    t.types({kWord, kDword}, doubles, kTagImport);
    std::initializer_list<WORD> notString = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22};
    for (WORD f = kBit; f <= kDwordBcd; ++f) t.bases({f}, notString, kDecimalBase);
    t.bases({kAscii}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}, kDecimalBase);
    t.bases({kByte}, notString, kHexBase);
    t.bases({kWord, kDword}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, kHexBase);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 41;
        m.familyText = "Festo FPC Series";
        m.modelCount = kModelCount;
        m.defaultModel = kIpcFec;
        m.areaCount = kAreaCount;
        m.models = kModels;
        m.areas = kAreas;
        m.prefixes = kPrefixes;
        m.formats = formats;
        m.formatAreas = formatAreas;
        m.areaValues = areaValues;
        m.subAddress = SubAddress::BytePosition;
        m.maxBitItems = 16;
        m.baseSign = BaseSignRule::Untouched;
        m.capability = {1, 0, 0, 0, 0};
        m.areasWithoutAddressText = kPasswordAreas;
        m.asciiArea = kString;
        m.pageClearsAccessOutsideWritable = true;
        DriverDescription d = WordAreaDescription(m);
        FpcProtocolParams(d);
        return d;
    }();
    return description;
}

}  // namespace plc
