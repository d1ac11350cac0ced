// P32MPLC037 "Toshiba": the EX series, one controller. Seven word areas
// whose bytes the panel keeps mirrored in the word; no float format; the
// bit digits are written with two digits ("X5 0F").
#include "Toshiba.h"

namespace plc {
namespace {

using namespace toshiba;

// Describes three EX models through tables indexed by area number 1 to 7 and model number 1 to 3.
// formats and formatAreas adapt the shared Toshiba formats and state which areas accept them, and
// driverDescription gathers all of it into a Member that ToshibaDescription turns into the final
// description.
constexpr const char* kPlcStrings[kModelCount + 1] = {"", "EX250-2K.", "EX250-4K.", "EX500."};

constexpr AreaRow area(WORD code, std::array<DWORD, kModelCount + 1> max, bool writable, bool special = false) {
    AreaRow row;
    row.projectCode = code;
    row.maxOffset = max;
    // Bit n stands for model n, so 0x0E covers models 1, 2 and 3.
    row.models = 0x0E;
    row.specialModels = special ? 0x0E : 0;
    row.access = writable ? 0x07 : 0;
    row.readSpan = 58;
    row.optimizableFormats = 0x1FE;
    return row;
}

// The position is the area number and differs from the code passed first: R is area 3 with code 3,
// but Z is area 4 with code 2, T is 6 with 6 and C is 7 with 5.
constexpr AreaRow kAreas[] = {
    {},
    area(0, {0, 31, 31, 63}, false),       area(1, {0, 31, 31, 63}, true),  area(3, {0, 63, 63, 63}, true),
    area(2, {0, 31, 31, 31}, true),        area(4, {0, 511, 1535, 1535}, true, true),
    area(6, {0, 127, 127, 127}, false),    area(5, {0, 95, 95, 95}, false),
};

constexpr AreaPrefix kPrefixes[] = {
    {"X", 1, 1, kBit}, {"XW", 1, 1, kByte}, {"XW", 1, 1, kWord}, {"XW", 1, 1, kDword}, {"XW", 1, 0, 0},
    {"Y", 2, 1, kBit}, {"YW", 2, 1, kByte}, {"YW", 2, 1, kWord}, {"YW", 2, 1, kDword}, {"YW", 2, 0, 0},
    {"R", 3, 1, kBit}, {"RW", 3, 1, kByte}, {"RW", 3, 1, kWord}, {"RW", 3, 1, kDword}, {"RW", 3, 0, 0},
    {"Z", 4, 1, kBit}, {"ZW", 4, 1, kByte}, {"ZW", 4, 1, kWord}, {"ZW", 4, 1, kDword}, {"ZW", 4, 0, 0},
    {"D", 5, 0, 0},    {"T", 6, 0, 0},      {"C", 7, 0, 0},
};
// Four areas with five rows and three with one make 23; adding or dropping a row stops the build
// until this is updated.
static_assert(std::size(kPrefixes) == 23);

Formats formats() {
    Formats f = TFormats();
    for (const WORD id : {kFloat, kFloatIeee}) {
        // Blanking the entry also clears its display forms, so they are put back right after.
        f[id] = FormatEntry{};
        f[id].displayForms = CommonDisplayForms();
    }
    for (const WORD id : {kWord, kWordBcd, kDword, kDwordBcd}) f[id].swapped = 1;
    return f;
}

void formatAreas(FormatAreas& t) {
    const std::initializer_list<WORD> all = {1, 2, 3, 4, 5, 6, 7}, toData = {1, 2, 3, 4, 5};
    constexpr BYTE kNumeric = 0x01, kOthers = 0x7A, kTag = 0x80;
    t.types({kBit, kByte, kWord}, all, kNumeric | kOthers | kTag);
    t.types({kByteBcd, kWordBcd}, all, kNumeric);
    // Double words stop at area 5; T and C take single words at most.
    t.types({kDword}, toData, kNumeric | kOthers | kTag);
    t.types({kDwordBcd}, toData, kNumeric);
    t.types({kAscii}, {5}, 0x04);
    for (WORD f = 1; f <= kAscii; ++f) t.bases({f}, all, 0x04);
    t.bases({kByte, kWord}, all, 0x08);
    t.bases({kDword}, toData, 0x08);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 55;
        // Must agree with the rows of kAreas and with pageLastArea below.
        m.areaCount = 7;
        m.plcStrings = kPlcStrings;
        m.familyText = "Toshiba";
        m.areas = kAreas;
        m.prefixes = kPrefixes;
        m.formats = formats;
        m.formatAreas = formatAreas;
        m.baudRate = 5;
        m.parity = 2;
        m.minNode = 255;
        m.rdaSeventh = 8;
        m.bytesMirrored = true;
        m.clearsWordThree = false;
        m.pageLastArea = 7;
        return ToshibaDescription(m);
    }();
    return description;
}

}  // namespace plc
