// P32MPLC118 "SEW Movilink": MOVIDRIVE drives on the Movilink serial protocol,
// addressed by ten parameter groups, the IPOS variables and custom indexes.
// Its address texts are a group's prefix and the parameter's position; the
// page still names the parameter.
#include "Parameters.h"

namespace plc {
namespace {

using namespace paramdrive;

constexpr WORD kMovidrive = 1;
constexpr WORD kVariables = 11;

constexpr ModelEntry kModels[] = {{}, [] {
    ModelEntry m;
    m.plcString = "MOVIDRIVE.";
    m.baudRate = 6;
    m.parity = 2;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = m.defaultNode = 0;
    m.maxNode = 31;
    m.defaultArea = m.rdaArea = kVariables;
    m.rdaElements = {8, 8, 2, 2, 2, 4, 2, 0, 32};
    m.rdaParams = {0, 0, 0, 100, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}()};

constexpr AreaRow group(DWORD maxOffset, const char* prefix) { return {kMovidrive, maxOffset, prefix}; }

// The variables and custom indexes are read ahead, four bytes at a time.
constexpr AreaRow optimised(AreaRow row) {
    row.optimised = true;
    return row;
}

constexpr AreaRow kAreas[] = {
    {},
    group(149, "DIS"), group(39, "SET"), group(18, "CON"), group(23, "MOT"), group(17, "REF"),
    group(11, "MON"), group(28, "TER"), group(21, "CTR"), group(39, "UNT"), group(15, "IP"),
    optimised({kMovidrive, 1023, "IPOSV ", AreaKind::Variables, 0, 4, 4}),
    optimised({kMovidrive, 24578, "Custom ", AreaKind::FreeIndex, 8000, 1, 4}),
};

const ModelParameters kParameters[] = {
    {},
    {movilink::kMovidriveParameters, {-1, 0, 150, 190, 209, 233, 251, 263, 292, 314, 354, -1, -1}},
};

// The user dimensions hold texts.
constexpr DWORD kTextIndexes[] = {8772, 8773};

// The formats of the family with the panel's other byte order for WORD(Bin)
// and DBLE WORD(Bin).
std::array<FormatEntry, kFormatCount + 1> formats() {
    std::array<FormatEntry, kFormatCount + 1> f = FamilyFormats();
    f[kWord].swapped = f[kDword].swapped = 1;
    return f;
}

void formatAreas(FormatAreas& t, WORD areaCount) {
    constexpr BYTE kDecimalBase = 0x04, kHexBase = 0x08;
    constexpr BYTE kNumeric = 0x01, kAsciiField = 0x04, kBargraphs = 0x18, kAllButAscii = 0x7B;
    constexpr WORD kUnitFunctions = 9;
    for (WORD area = 1; area <= areaCount; ++area) {
        t.types({kBit, kByte, kWord, kDword}, {area}, kAllButAscii | kAttributeFieldBit);
        t.types({kAscii}, {area}, kAsciiField);
        if (area <= kVariables) t.types({kAscii}, {area}, kBargraphs);
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {area}, kDecimalBase);
        t.bases({kByte, kWord, kDword}, {area}, kHexBase);
    }
    t.types({kAscii}, {kUnitFunctions}, kNumeric);
    t.bases({kAscii}, {kUnitFunctions}, kHexBase);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 136;
        m.modelCount = 1;
        m.areaCount = 12;
        m.familyText = "SEW Movilink";
        m.models = kModels;
        m.areas = kAreas;
        m.parameters = kParameters;
        m.upperCaseText = true;
        m.namesParameters = false;
        m.colonLogicalTag = false;
        m.indexInTableOrder = true;
        m.positionSuffix = true;
        m.asciiKeepsFormat = true;
        m.textIndexes = kTextIndexes;
        m.indexSpinHidden = true;
        m.formats = formats;
        m.formatAreas = formatAreas;
        return ParamDriveDescription(m);
    }();
    return description;
}

}  // namespace plc
