// P32MPLC011 "Square D SY/MAX": models 100 to 650/700 over a serial line,
// directly or through a 1:N routing system. Registers count from 1 (image
// word n - 1), bits within a register from 1, positions mirrored in the word.
#include "SquareD.h"
#include "WordArea.h"

namespace plc {
namespace {

using namespace wordarea;
using namespace squared;

enum Area : WORD {
    kStorageRegister = 1, kFloatRegister, kInput, kOutput, kInternalRelay, kStatusData, kControlRegister,
    kStatusControl
};
constexpr WORD kAreaCount = 8;
constexpr WORD kModelCount = 6;
constexpr WORD kFloat = kFormat9;

constexpr std::array<BYTE, kRdaParamCount> kRdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
constexpr std::array<BYTE, kRdaElementCount> kSmallRda = {2, 0, 2, 2, 2, 2, 2, 0, 4};
constexpr std::array<BYTE, kRdaElementCount> kLargeRda = {8, 8, 2, 10, 2, 4, 2, 6, 32};
constexpr ModelRow model(const char* plcString, bool small) {
    return {plcString, 0x56, 0, 99, 0, kStorageRegister, small ? kSmallRda : kLargeRda, kRdaParams};
}

constexpr ModelRow kModels[] = {
    {}, model("MODEL 100.", true), model("MODEL 300.", true), model("MODEL 400.", false),
    model("MODEL 500.", false), model("MODEL 600.", false), model("MODEL 650.", false),
};
constexpr DWORD kLastRegister[kModelCount + 1] = {0, 44, 112, 4000, 2008, 6928, 8000};
constexpr BYTE kReadSpan[kModelCount + 1] = {0, 30, 30, 60, 60, 60, 60};

constexpr AreaRow area(WORD format, WORD code, bool exists, BYTE access) {
    AreaRow row;
    row.defaultFormat = format;
    row.projectCode = code;
    row.bias = -1;
    row.mirrored = true;
    row.access = access;
    row.optimizable = 0x3FE;  // formats 1 to 9
    for (WORD m = 1; m <= kModelCount; ++m) {
        row.ranges[m] = R(1, kLastRegister[m]);
        row.ranges[m].exists = exists;
    }
    return row;
}

constexpr BYTE kWriters = kNumericType | kMessageType | kAsciiType;

constexpr auto kAreas = [] {
    std::array<AreaRow, kAreaCount + 1> a{};
    a[kStorageRegister] = area(kWord, 1, true, kWriters);
    a[kStorageRegister].special = true;
    a[kFloatRegister] = area(kWord, 2, false, kWriters);
    a[kInput] = area(kBit, 3, true, kWriters);
    a[kOutput] = area(kBit, 4, true, kWriters);
    a[kInternalRelay] = area(kWord, 5, true, kWriters);
    a[kStatusData] = area(kBit, 0, false, 0);
    a[kControlRegister] = area(kWord, 0, false, kWriters);
    a[kStatusControl] = area(kBit, 0, false, 0);
    for (WORD m = 1; m <= kModelCount; ++m) {
        a[kControlRegister].ranges[m] = R(8001, 8192, 8001, 8176);
        a[kControlRegister].ranges[m].exists = false;
        a[kStatusControl].ranges[m] = R(8001, 8176);
        a[kStatusControl].ranges[m].exists = false;
    }
    return a;
}();

void areaValues(WORD model, WORD, AreaEntry& entry) { entry.readSpan = entry.maxReadSpan = kReadSpan[model]; }

constexpr AreaPrefix kPrefixes[] = {
    {"DR", kStorageRegister, 0, 0}, {"F", kFloatRegister, 0, 0}, {"X", kInput, 0, 0},
    {"Y", kOutput, 0, 0},           {"R", kInternalRelay, 0, 0},
};

Formats formats() {
    Formats f = CommonFormats();
    for (const WORD id : {kWord, kWordBcd, kDword, kDwordBcd, kAscii}) f[id].swapped = 1;
    constexpr BYTE kFixed = kDecimalBase;
    f[kByte] = FormatRow(1, 1);
    f[kByteBcd] = FormatRow(1, 1, true);
    f[kWord].fixedPointBases = f[kWordBcd].fixedPointBases = kFixed;
    f[kFloat] = FormatRow(4, 3, false, 0x0F, 0, kSquareDFloatForm);
    f[kFloat].isFloat = 1;
    return f;
}

void formatAreas(FormatAreas& t) {
    const std::initializer_list<WORD> words = {1, 3, 4, 5, 7};
    const std::initializer_list<WORD> bits = {1, 3, 4, 5, 6, 7, 8};
    constexpr BYTE kOthers = kMessageType | kGraphicsType | kTouchType;
    t.types({kBit}, bits, kNumericType | kOthers);
    t.types({kWord, kDword}, words, kNumericType | kOthers | kBargraphTypes);
    t.types({kFloat}, {kFloatRegister}, kNumericType);
    t.types({kAscii}, words, kAsciiType);
    t.types({kBit}, {1, 2, 3, 4, 5, 6, 7, 8}, kTagImport);
    t.types({kWord, kDword}, {1, 2, 3, 4, 5, 7}, kTagImport);
    for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {1, 2, 3, 4, 5, 6, 7, 8}, kDecimalBase);
    t.bases({kWord, kDword}, {1, 2, 3, 4, 5, 6, 7, 8}, kHexBase);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 31;
        m.familyText = "Square D SY/MAX";
        m.modelCount = kModelCount;
        m.defaultModel = 3;
        m.areaCount = kAreaCount;
        m.models = kModels;
        m.areas = kAreas;
        m.prefixes = kPrefixes;
        m.formats = formats;
        m.formatAreas = formatAreas;
        m.areaValues = areaValues;
        m.subAddress = SubAddress::BitTextMakesBit;
        DriverDescription d = WordAreaDescription(m);
        SquareDSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
