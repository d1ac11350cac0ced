// P32MPLC056 "IPM": the IP1612L controller on a serial line, with timers,
// counters and relay groups that the panel sees as one memory at fixed base
// offsets.
#include "ParamDrive.h"

namespace plc {
namespace {

using namespace paramdrive;

constexpr WORD kController = 1;
constexpr WORD kRelayGroups = 3;

constexpr ModelEntry kModels[] = {{}, [] {
    ModelEntry m;
    m.plcString = "IP1612L.";
    m.baudRate = 3;
    m.parity = 0;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = m.defaultNode = m.maxNode = 0;
    m.defaultArea = m.rdaArea = kRelayGroups;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}()};

// Numeric, message and ASCII fields may read and write every area.
// The read-block table names an element's bytes, though no field joins an optimised read.
constexpr AreaRow area(const char* prefix, DWORD maxOffset, BYTE element, WORD format, SHORT code, LONG bias,
                       bool special) {
    AreaRow r{kController, maxOffset, prefix, AreaKind::Variables, 0, element, element};
    r.defaultFormat = format;
    r.projectCode = code;
    r.offsetBias = bias;
    r.access = 0x07;
    r.special = special;
    return r;
}

constexpr AreaRow kAreas[] = {
    {},
    area("T", 31, 2, kByte, 1, 0, false),
    area("C", 31, 2, kByte, 2, 32, false),
    area("R", 255, 1, kBit, 3, 192, true),
};

const ModelParameters kParameters[] = {
    {}, {{}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}};

std::array<FormatEntry, kFormatCount + 1> formats() {
    constexpr BYTE kDecimal = 0x04, kScaled = 0x19;
    std::array<FormatEntry, kFormatCount + 1> f{};
    f[kBit] = FormatRow(0, 0);
    f[kByte] = FormatRow(1, 1);
    f[kByteBcd] = FormatRow(1, 1, true);
    f[kWord] = FormatRow(2, 2, false, kDecimal, kScaled);
    f[kWordBcd] = FormatRow(2, 2, true, kDecimal, kScaled);
    f[kDword] = FormatRow(4, 3, false, kDecimal, kScaled);
    f[kDwordBcd] = FormatRow(4, 3, true, kDecimal, kScaled);
    f[kAscii] = FormatRow(0, 4);
    for (WORD id = kAscii + 1; id <= kFormatCount; ++id) f[id] = FormatRow(0, 0);
    return f;
}

void formatAreas(FormatAreas& t, WORD areaCount) {
    constexpr BYTE kNumeric = 0x01, kAsciiType = 0x04, kOthers = 0x7A, kTags = 0x80;
    const std::initializer_list<WORD> timersAndCounters = {1, 2};
    t.types({kWord}, timersAndCounters, kNumeric | kOthers | kTags);
    t.types({kAscii}, timersAndCounters, kAsciiType);
    t.types({kBit}, {kRelayGroups}, kNumeric | kOthers | kTags);
    t.types({kByte, kByteBcd}, {kRelayGroups}, kNumeric);
    for (WORD area = 1; area <= areaCount; ++area) t.bases({1, 2, 3, 4, 5, 6, 7, 8}, {area}, 0x0C);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 74;
        m.modelCount = 1;
        m.areaCount = 3;
        m.familyText = "IPM";
        m.models = kModels;
        m.areas = kAreas;
        m.parameters = kParameters;
        m.upperCaseText = true;
        m.namesParameters = false;
        m.colonLogicalTag = false;
        m.asciiKeepsFormat = true;
        m.formats = formats;
        m.formatAreas = formatAreas;
        return ParamDriveDescription(m);
    }();
    return description;
}

}  // namespace plc
