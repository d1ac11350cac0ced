// P32MPLC128 "API IDRIVE": the DM-224i servo drive, addressed through its
// user, GIM and device variables (hexadecimal numbers) and four motion
// commands, which only fields the host marks as command fields may use.
#include "ParamDrive.h"

namespace plc {
namespace {

using namespace paramdrive;

// The index of the one drive in kModels; the area rows name it to say that the drive has them.
constexpr WORD kDrive = 1;
constexpr WORD kFloat = 9;

// Entry 0 is empty so the model number indexes the table directly. The drive's entry is filled by
// a lambda that runs at compile time, and its default area 1 is the user variables.
constexpr ModelEntry kModels[] = {{}, [] {
    ModelEntry m;
    m.plcString = "DM-224i.";
    m.baudRate = 7;
    m.parity = 0;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = m.defaultNode = 1;
    m.maxNode = 32;
    m.defaultArea = m.rdaArea = 1;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}()};

// Numeric and message fields may read and write variables, numeric fields send commands.
constexpr BYTE kVariableAccess = 0x03, kCommandAccess = 0x01;
// The read-block table names 60 bytes everywhere, though no field joins an optimised read.
constexpr BYTE kReadBlock = 60;

// The three variable ranges adjoin without overlapping: 0x00 to 0x7F, 0x80 to 0xFF and 0x100 to
// 0xFFFF. A number therefore belongs to one prefix, and with radix 16 variable 128 is written as
// 80 under "GVar ".
constexpr AreaRow variables(DWORD first, DWORD last, const char* prefix, SHORT code) {
    AreaRow r{kDrive, last, prefix, AreaKind::Variables, first, kElementSize, kReadBlock};
    r.projectCode = code;
    r.access = kVariableAccess;
    r.offsetRadix = 16;
    return r;
}
// The highest offset is 0, since a command has no number to choose.
constexpr AreaRow command(const char* prefix, SHORT code) {
    AreaRow r{kDrive, 0, prefix, AreaKind::Variables, 0, kElementSize, kReadBlock};
    r.defaultFormat = kWord;
    r.projectCode = code;
    r.access = kCommandAccess;
    r.offsetRadix = 16;
    r.command = true;
    return r;
}
// Reserved areas the drive does not have.
constexpr AreaRow reserved(const char* prefix) {
    // Model 0 is no drive, so these rows merely hold their area numbers.
    AreaRow r{0, 0, prefix, AreaKind::Variables, 0, 2};
    r.defaultFormat = kWord;
    r.projectCode = 0;
    r.access = 0;
    return r;
}

// The position is the area number used by formatAreas: 1 to 3 are variables, 4 to 7 commands and 8
// to 13 reserved. Inserting a row would shift the lists there.
constexpr AreaRow kAreas[] = {
    {},
    variables(0x00, 0x7F, "UVar ", 1), variables(0x80, 0xFF, "GVar ", 2), variables(0x100, 0xFFFF, "DVar ", 3),
    command("CMov ", 4), command("Strt ", 5), command("SDec ", 6), command("SImm ", 7),
    reserved("Res1 "), reserved("Res2 "), reserved("Res3 "), reserved("Res4 "), reserved("Res5 "), reserved("Res6 "),
};

const ModelParameters kParameters[] = {
    {}, {{}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}};

// Indexed by format id, with entry 0 unused.
std::array<FormatEntry, kFormatCount + 1> formats() {
    constexpr BYTE kDecimal = 0x04, kEveryBase = 0x0F, kScaled = 0x19;
    std::array<FormatEntry, kFormatCount + 1> f{};
    f[kBit] = FormatRow(0, 0);
    f[kByte] = FormatRow(1, 1, false, 0, kScaled);
    f[kByteBcd] = FormatRow(1, 1, true);
    f[kWord] = FormatRow(2, 2, false, kDecimal, kScaled);
    f[kWordBcd] = FormatRow(2, 2, true, kDecimal);
    f[kDword] = FormatRow(4, 3, false, kDecimal, kScaled);
    f[kDwordBcd] = FormatRow(4, 3, true, kDecimal);
    f[kAscii] = FormatRow(0, 4);
    f[kFloat] = FormatRow(4, 3, false, kEveryBase, kScaled);
    // The float has the same size as a double word, so this mark is what tells the two apart.
    f[kFloat].isFloat = 1;
    for (WORD id = kFloat + 1; id <= kFormatCount; ++id) f[id] = FormatRow(0, 0);
    return f;
}

// The field type masks split all eight bits between them: 0x01, 0x3A, 0x04, 0x40 and 0x80 add up
// to 0xFF. Touch fields are kept out of kOthers because they get a narrower choice of their own.
void formatAreas(FormatAreas& t, WORD areaCount) {
    constexpr BYTE kNumeric = 0x01, kOthers = 0x3A, kAsciiField = 0x04, kTouch = 0x40, kTags = 0x80;
    constexpr BYTE kDecimal = 0x04, kHex = 0x08;
    const std::initializer_list<WORD> variableAreas = {1, 2, 3}, commandAreas = {4, 5, 6, 7};
    t.types({kBit, kByte, kWord, kDword}, variableAreas, kNumeric | kOthers | kTags);
    t.types({kAscii}, commandAreas, kNumeric | kAsciiField);
    // Touch fields get words alone, and neither area 2 nor the commands in areas 6 and 7.
    t.types({kWord, kWordBcd}, {1, 3, 4, 5}, kTouch);
    t.bases({kBit, kByte, kWord, kDword}, variableAreas, kDecimal);
    t.bases({kByte, kWord, kDword}, variableAreas, kHex);
    t.bases({kAscii}, commandAreas, kDecimal);
    // Gives kFloat and the ids after it a decimal base in every area up to areaCount, the reserved
    // ones included.
    for (WORD area = 1; area <= areaCount; ++area)
        for (WORD f = kFloat; f <= kFormatCount; ++f) t.bases({f}, {area}, kDecimal);
}

}  // namespace

// Built once on the first call, then shared by later callers.
const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 146;
        m.modelCount = 1;
        // Counts the six reserved rows but not the empty entry 0: 3 variable, 4 command and 6
        // reserved areas.
        m.areaCount = 13;
        m.familyText = "API IDRIVE";
        m.models = kModels;
        m.areas = kAreas;
        m.parameters = kParameters;
        m.upperCaseText = true;
        m.namesParameters = false;
        m.colonLogicalTag = false;
        m.positionSuffix = true;
        m.asciiKeepsFormat = true;
        m.formats = formats;
        m.formatAreas = formatAreas;
        return ParamDriveDescription(m);
    }();
    return description;
}

}  // namespace plc
