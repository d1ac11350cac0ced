// P32MPLC153 "Festo EasyIP": FST controllers over Ethernet. One model; six
// areas of 16-bit words (and a string area of bytes) among eighteen ids, the
// others named "not used!".
#include "EasyIp.h"
#include "WordArea.h"

namespace plc {
namespace {

using namespace wordarea;

// These ids index kAreas directly and are not the project codes: kFlag is id 5 but code 2. Ids
// without a name here keep a default row.
enum Area : WORD { kInput = 1, kOutput = 3, kFlag = 5, kTimerPreselect = 11, kDataRegister = 16, kStrings = 18 };
constexpr WORD kAreaCount = 18;

// Row 0 is empty so that model 1 is found at index 1, the same index that word() uses for its
// range.
constexpr ModelRow kModels[] = {
    {},
    {"FST-IPC.", 0x16, 0, 255, 0, kFlag, {2, 0, 2, 2, 2, 2, 2, 0, 4}, {0, 0, 0, 100, 0, 100, 0, 0}},
};

constexpr BYTE kWriters = kNumericType | kMessageType | kAsciiType | kTouchType;
// One bit for each format, at the position of the format's own number.
constexpr DWORD kOptimised = 1u << kBit | 1u << kByte | 1u << kWord | 1u << kDword;

// Fills only the range of model 1, the single model. A second model would need its own entry in
// ranges.
constexpr AreaRow word(WORD format, WORD code, DWORD max, BYTE access) {
    AreaRow row;
    row.defaultFormat = format;
    row.projectCode = code;
    row.special = true;
    row.access = access;
    row.optimizable = kOptimised;
    row.ranges[1] = R(0, max);
    return row;
}

// Built at compile time with one slot more than kAreaCount, so that id 18 is still a valid index
// and slot 0 stays unused.
constexpr auto kAreas = [] {
    std::array<AreaRow, kAreaCount + 1> areas{};
    // Inputs take only the touch type, while the other word areas take all of kWriters.
    areas[kInput] = word(kBit, 0, 255, kTouchType);
    areas[kOutput] = word(kBit, 1, 255, kWriters);
    areas[kFlag] = word(kWord, 2, 9999, kWriters);
    areas[kTimerPreselect] = word(kWord, 8, 255, kWriters);
    areas[kDataRegister] = word(kWord, 13, 255, kWriters);
    AreaRow& strings = areas[kStrings];
    // The whole row is assigned first, and the members that differ for strings come after it. In
    // the other order word() would overwrite them.
    strings = word(kAscii, kEasyIpStringCode, 1023, kNumericType | kAsciiType);
    strings.elementSize = strings.wordSize = 1;
    strings.special = false;
    strings.optimizable = 0;
    return areas;
}();

// Inputs, outputs and flags have two prefixes each for the same area: the short one carries kBit,
// the one with W carries no format.
constexpr AreaPrefix kPrefixes[] = {
    {"I", kInput, 1, kBit},   {"IW", kInput, 0, 0},  {"O", kOutput, 1, kBit}, {"OW", kOutput, 0, 0},
    {"F", kFlag, 1, kBit},    {"FW", kFlag, 0, 0},   {"TP", kTimerPreselect, 0, 0},
    {"R", kDataRegister, 0, 0}, {"STR", kStrings, 0, 0},
};

Formats formats() {
    Formats f = CommonFormats();
    f[kFormat9].fixedPointBases = kDecimalBase;
    return f;
}

// Bits, bytes and double words are not offered alike: inputs and outputs get only kBit and kWord
// for fields, and the word areas get no kBit among kOthers.
void formatAreas(FormatAreas& t) {
    const std::initializer_list<WORD> bits = {kInput, kOutput};
    const std::initializer_list<WORD> words = {kFlag, kTimerPreselect, kDataRegister};
    const std::initializer_list<WORD> all = {kInput, kOutput, kFlag, kTimerPreselect, kDataRegister, kStrings};
    constexpr BYTE kOthers = kBargraphTypes | kGraphicsType | kTouchType;
    t.types({kBit, kWord}, bits, kNumericType | kMessageType);
    t.types({kBit, kByte, kWord, kDword}, words, kNumericType | kMessageType);
    t.types({kAscii}, {kStrings}, kAsciiType);
    t.types({kBit, kWord}, bits, kOthers);
    t.types({kByte, kWord, kDword}, words, kOthers);
    t.types({kBit, kByte, kWord, kDword}, all, kTagImport);
    // The loop relies on the format numbers running without a gap from kBit to kAscii.
    for (WORD f = kBit; f <= kAscii; ++f) t.bases({f}, all, kDecimalBase);
    t.bases({kByte, kWord, kDword}, all, kHexBase);
}

}  // namespace

const DriverDescription& driverDescription() {
    // Built once, on the first call. The reference returned stays valid until the program ends.
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 171;
        m.familyText = "Festo EasyIP";
        m.areaCount = kAreaCount;
        m.models = kModels;
        m.areas = kAreas;
        m.prefixes = kPrefixes;
        m.formats = formats;
        m.formatAreas = formatAreas;
        m.subAddress = SubAddress::WordsCounted;
        m.maxBitItems = 32;
        DriverDescription d = WordAreaDescription(m);
        // Has to follow WordAreaDescription, because it sets hooks and dialog functions on the
        // finished description.
        EasyIpSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
