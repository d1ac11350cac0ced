// P32MPLC018 "Mitsubishi A": A series CPUs over a serial link, on the octal
// members' code with decimal and hexadecimal areas. Special relays and
// registers share M and D with the ordinary ones and are told apart by
// range; the three smallest CPUs place their bit areas' bytes twice as far
// apart in the neutral form.
#include "Koyo.h"
#include "_tagDEFIELD.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PlcExports.h"
#include "plcframework/ReferencePage.h"
#include "sDISPFORMAT.h"
#include "tagFIELDREC.h"

namespace plc {
namespace {

using namespace asia;

constexpr BYTE kRw = 0x07;
constexpr WORD kA3u = 7;
constexpr WORD kAllButA3u = kAllModels & ~(1u << kA3u);

// Highest offsets by model 1..7.
using Max = std::array<DWORD, kMaxModels + 1>;
constexpr Max upTo(DWORD max, DWORD a3u) { return {0, max, max, max, max, max, max, a3u}; }

constexpr AreaRow area(BYTE element, BYTE radix, Max max, WORD code, LONG bias, BYTE access = kRw,
                       WORD models = kAllModels) {
    return {.elementSize = element, .defaultFormat = element == 0 ? WORD{kBit} : WORD{kWord}, .radix = radix,
            .maxOffset = max, .models = models, .bias = bias, .projectCode = code, .readSpan = 58, .access = access};
}
constexpr AreaRow special(BYTE element, WORD code, LONG bias) {
    AreaRow row = area(element, 10, upTo(9255, 9255), code, bias);
    row.minOffset = 9000;
    return row;
}

constexpr Max kIo = {0, 255, 511, 2047, 2047, 1023, 2047, 2047};

constexpr AreaRow kAreas[] = {
    {},
    area(0, 16, kIo, 0, 262144, 0),                                          // X
    area(0, 16, kIo, 1, 266240),                                             // Y
    area(0, 10, upTo(2047, 8191), 2, 270336),                                // M
    area(0, 10, upTo(2047, 0), 3, 270336, kRw, kAllButA3u),                  // L
    area(0, 10, upTo(2047, 0), 4, 270336, kRw, kAllButA3u),                  // S
    area(0, 16, upTo(1023, 8191), 5, 274432),                                // B
    area(0, 10, upTo(255, 2047), 6, 276480),                                 // F
    area(0, 10, upTo(255, 2047), 7, 319488),                                 // TC
    area(0, 10, upTo(255, 2047), 8, 277504),                                 // TS
    area(2, 10, upTo(255, 2047), 12, 19456),                                 // TN
    area(0, 10, upTo(255, 1023), 9, 320000),                                 // CC
    area(0, 10, upTo(255, 1023), 10, 278016),                                // CS
    area(2, 10, upTo(255, 1023), 13, 19712),                                 // CN
    [] {
        AreaRow r = area(2, 10, {0, 1023, 1023, 1023, 1023, 6143, 6143, 8191}, 14, 17408);
        r.specialModels = kAllModels;
        return r;
    }(),                                                                     // D
    area(2, 16, {0, 1023, 1023, 1023, 1023, 4095, 4095, 8191}, 15, 18432),   // W
    special(0, 11, 267992),                                                  // MS
    special(2, 16, 11096),                                                   // DS
    area(2, 10, {0, 0, 4095, 8191, 8191, 8191, 8191, 8191}, 17, 0, kRw, 0),  // R: in no model
};

constexpr bool signedByDefault(WORD area) { return area == 14 || area == 15 || area == 17 || area == 18; }

constexpr AreaPrefix kPrefixes[] = {
    {"X", 1, 0, 0},   {"Y", 2, 0, 0},   {"M", 3, 0, 0},   {"L", 4, 0, 0},   {"S", 5, 0, 0},  {"B", 6, 0, 0},
    {"F", 7, 0, 0},   {"TC", 8, 0, 0},  {"TS", 9, 0, 0},  {"TN", 10, 0, 0}, {"CC", 11, 0, 0}, {"CS", 12, 0, 0},
    {"CN", 13, 0, 0}, {"D", 14, 0, 0},  {"W", 15, 0, 0},  {"M", 16, 0, 0},  {"D", 17, 0, 0}, {"R", 18, 0, 0},
};

constexpr const char* kModels[] = {"", "A1N.", "A2C/A2N/A1S.", "A3N.", "A3H/A3M.", "A2A-S1.", "A3A.", "A3U."};

// The models whose bit areas' neutral bytes lie twice as far apart.
constexpr WORD kDoubledModels = 0x0E;

// Q's formats up to ASCII; format 9 is a special form of no size.
Formats formats() {
    Formats f = QFormats();
    f[kFloat] = f[kSpecial2] = MakeFormat(0, 0);
    return f;
}

FormatAreas formatAreas(WORD count) {
    TableBuilder t{{}, count};
    const BYTE all = kNumeric | kAsTags;
    const std::initializer_list<WORD> wide = {14, 15, 17, 18};
    t.types({kBit, kByte, kByteBcd, kWord, kWordBcd}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}, all);
    t.types({kBit, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd}, wide, all);
    t.types({kAscii}, wide, kAsciiField);
    for (WORD a = 1; a <= count; ++a) {
        t.bases({kBit, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd}, {a}, kBase2);
        t.bases({kByte, kWord, kDword}, {a}, kBase3);
    }
    return t.table;
}

void modelValues(WORD, ModelEntry& m) { m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 8, 32}; }

void areaValues(WORD model, WORD area, AreaEntry& a) {
    if (model != 5) return;
    if (area == 14) a.offsetBias = 8192;
    if (area == 15) a.offsetBias = 4096;
    if (area == 17) a.offsetBias = -6440;
}

// The CPU's link kind in the slave's protocol bytes.
void packParams(const uPLCSETUP& setup, BYTE* record) {
    const WORD model = setup.common.model;
    record[0] = model >= 1 && model <= 3 ? 1 : 0;
    record[1] = model == 2 ? 162 : model >= 3 && model <= 6 ? 164 : 161;
}

// A decimal field shows its value signed where the area holds signed
// values; any other base, and BCD, unsigned.
void signByArea(HWND, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const WORD base = (field->display.flags & kDispBaseMask) >> kDispBaseShift;
    const WORD format = AddressFormat(field->address);
    const bool sign = base == kBaseDecimal && !IsFormatBCD(format) && signedByDefault(AddressArea(field->address));
    field->display.flags = static_cast<BYTE>(sign ? field->display.flags | kDispSigned
                                                  : field->display.flags & ~kDispSigned);
}

void setup(DriverDescription& d) {
    d.hooks.packProtocolParams = packParams;
    d.pageHooks.refresh = signByArea;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = AsiaDescription({
        .protocol = 36,
        .modelCount = 7,
        .plcStrings = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = formats,
        .formatAreas = formatAreas,
        .baudRate = 6,
        .parity = 1,
        .minNode = 0,
        .maxNode = 0,
        .defaultNode = 0,
        .defaultArea = 14,
        .familyText = "Mitsubishi A",
        .modelValues = modelValues,
        .areaValues = areaValues,
        .member = AddressMember::Long10,
        .bitPart = BitPartRule::NumberIsPosition,
        .formatAddress = FormatKoyoAddress,
        .doubledBitBytes = kDoubledModels,
        .specialFile = false,
        .maxBitItems = 16,
        .setup = setup,
    });
    return description;
}

}  // namespace plc

// An optimised read starts at the controller's byte, not the neutral one.
PLC_OVERRIDABLE DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP* setup, DWORD length, DWORD,
                                                      DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    return panel == nullptr ? 0 : plc::asia::OptimisedBytePosition(panel, setup);
}
