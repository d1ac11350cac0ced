// P32MPLC046 "SattCon COMLI": SattCon 05, 115, 15, 125, 31 and 35 over a
// serial line with the COMLI protocol. Octal I/O numbers, analog inputs
// numbered in quarters of octal numbers, registers mirrored in the panel's
// word, and two formats of its own (FLOAT and 10 Bit Analog).
#include "SattCon.h"
#include "WordArea.h"

namespace plc {
namespace {

using namespace wordarea;
using namespace sattcon;

enum Area : WORD { kInputOutput = 1, kDataRegister, kAnalogInput, kFloatRegister, kTimer, kExtendedIo };
constexpr WORD kAreaCount = 6;
constexpr WORD kModelCount = 6;
constexpr WORD kFloat = kFormat9, kAnalog = kFormat10;

constexpr std::array<BYTE, kRdaElementCount> kRdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
constexpr std::array<BYTE, kRdaParamCount> kRdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
constexpr ModelRow model(const char* plcString) {
    return {plcString, 0x36, 1, 247, 1, kDataRegister, kRdaElements, kRdaParams};
}

constexpr ModelRow kModels[] = {
    {}, model("SattCon 05."), model("SattCon 115."), model("SattCon 15."),
    model("SattCon 125."), model("SattCon 31."), model("SattCon 35."),
};

constexpr BYTE kWriters = kNumericType | kMessageType | kAsciiType;
constexpr DWORD kOptimised = 0x7FE;  // formats 1 to 10

// Ranges by model: SattCon 05, 115, 15, 125, 31, 35.
constexpr AreaRow area(BYTE element, BYTE radix, WORD format, WORD code, LONG bias, BYTE access,
                       std::array<Range, kModelCount> ranges) {
    AreaRow row;
    row.elementSize = element;
    row.wordSize = element ? element : 1;
    row.radix = radix;
    row.defaultFormat = format;
    row.projectCode = code;
    row.bias = bias;
    row.mirrored = element != 0;
    row.access = access;
    row.readSpan = 58;
    row.optimizable = kOptimised;
    row.newFieldsUnsigned = true;
    for (WORD m = 1; m <= kModelCount; ++m) row.ranges[m] = ranges[m - 1];
    return row;
}

constexpr Range kNone{};

constexpr auto kAreas = [] {
    std::array<AreaRow, kAreaCount + 1> a{};
    a[kInputOutput] = area(0, 8, kBit, 0, 0, kWriters,
                           {R(0, 3071), R(0, 511), R(0, 1023), R(0, 2047), R(0, 2559), R(0, 4095)});
    a[kDataRegister] = area(2, 10, kWord, 1, 1024, kWriters,
                            {R(0, 28000), R(0, 3071), R(0, 511), R(0, 3071), R(0, 3071), R(0, 3071)});
    a[kAnalogInput] = area(2, 10, kWord, 2, 0, 0, {R(16, 79), R(0, 127), R(0, 255), R(0, 511), R(0, 639), R(0, 383)});
    a[kFloatRegister] = area(4, 10, kFloat, 3, 0, kWriters, {kNone, kNone, kNone, kNone, R(0, 255), kNone});
    a[kFloatRegister].newFieldsUnsigned = false;
    a[kTimer] = area(4, 10, kDword, 4, 0, kWriters, {kNone, R(0, 511), R(0, 63), R(0, 511), R(0, 95), R(0, 511)});
    a[kExtendedIo] = area(0, 8, kBit, 0, 0, kWriters, {kNone, kNone, kNone, kNone, kNone, R(5120, 10239)});
    a[kInputOutput].special = a[kDataRegister].special = a[kExtendedIo].special = true;
    return a;
}();

constexpr AreaPrefix kPrefixes[] = {
    {"I/O", kInputOutput, 0, 0}, {"R", kDataRegister, 0, 0}, {"AI", kAnalogInput, 0, 0},
    {"FR", kFloatRegister, 0, 0}, {"TIM", kTimer, 0, 0},     {"EI/O", kExtendedIo, 0, 0},
};

Formats formats() {
    Formats f = CommonFormats();
    for (const WORD id : {kWord, kWordBcd, kDword, kDwordBcd}) f[id].swapped = 1;
    // Fixed point in every base for FLOAT.
    f[kFloat] = FormatRow(4, 3, false, 0x0F, 0, kFloatForm);
    f[kFloat].swapped = 1;
    f[kFloat].isFloat = 1;
    f[kAnalog] = FormatRow(2, 2, false, 0, 0, kAnalogForm);
    f[kAnalog].swapped = 1;
    return f;
}

void formatAreas(FormatAreas& t) {
    constexpr BYTE kOthers = kMessageType | kGraphicsType | kTouchType;
    const std::initializer_list<WORD> all = {1, 2, 3, 4, 5, 6};
    t.types({kBit}, {kInputOutput, kDataRegister, kExtendedIo}, kNumericType | kOthers | kBargraphTypes | kTagImport);
    t.types({kByte, kByteBcd, kWord, kWordBcd}, {kDataRegister, kAnalogInput}, kNumericType);
    t.types({kDword, kDwordBcd}, {kDataRegister, kTimer}, kNumericType);
    t.types({kFloat}, {kFloatRegister}, kNumericType);
    t.types({kAnalog}, {kAnalogInput}, kNumericType);
    t.types({kByte, kWord}, {kDataRegister, kAnalogInput}, kOthers | kBargraphTypes | kTagImport);
    t.types({kByteBcd}, {kAnalogInput}, kOthers);
    t.types({kDword}, {kDataRegister, kTimer}, kOthers | kBargraphTypes | kTagImport);
    t.types({kAscii}, {kDataRegister}, kAsciiType);
    for (WORD f = kBit; f <= kAnalog; ++f) t.bases({f}, all, kDecimalBase);
    t.bases({kByte, kWord, kDword}, all, kHexBase);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 64;
        m.familyText = "SattCon COMLI";
        m.modelCount = kModelCount;
        m.defaultModel = 2;
        m.areaCount = kAreaCount;
        m.models = kModels;
        m.areas = kAreas;
        m.prefixes = kPrefixes;
        m.formats = formats;
        m.formatAreas = formatAreas;
        m.subAddress = SubAddress::BytePosition;
        m.bitPartNeedsBit = false;
        m.quarterOctalArea = kAnalogInput;
        m.maxBitItems = 32;
        DriverDescription d = WordAreaDescription(m);
        SattConValues(d);
        return d;
    }();
    return description;
}

}  // namespace plc
