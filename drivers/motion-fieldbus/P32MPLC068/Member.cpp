// P32MPLC068 "Atos": Atos controllers, one model, three byte-wide areas
// whose offsets are written in hexadecimal. The BLOC area serves tags and
// the read optimisation only; optimised reads start on four-byte bounds.
#include "PrefixTableFamily.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

namespace plc {
namespace {

using namespace prefixtable;

constexpr ModelRow kModels[] = {
    {},
    {.listText = "1)Atos         ",
     .plcString = "Atos  ",
     .minNode = 1,
     .maxNode = 31,
     .defaultNode = 1,
     .defaultArea = 2,
     .rdaArea = 2,
     .rdaElements = {2, 2, 2, 2, 2, 2, 2, 2, 2}},
};

constexpr BYTE kReadWrite = kType0 | kType1 | kType2;
constexpr DWORD kFormatsToAscii = 0x1FE;  // formats 1 to 8

constexpr AreaRow kAreas[] = {
    {},
    {.defaultFormat = kByte, .maxOffset = 1023, .elementSize = 1, .unitSize = 1, .projectCode = 1, .radix = 16,
     .access = kReadWrite, .readSpan = 60},
    {.defaultFormat = kWord, .maxOffset = 7999, .minOffset = 1024, .elementSize = 1, .unitSize = 1,
     .projectCode = 2, .radix = 16, .special = true, .access = kReadWrite, .readSpan = 60},
    {.defaultFormat = kByte, .maxOffset = 7999, .elementSize = 1, .unitSize = 1, .projectCode = 3, .radix = 16,
     .offered = false, .access = kReadWrite, .readSpan = 60, .optimizableFormats = kFormatsToAscii},
};

constexpr AreaPrefix kPrefixes[] = {{"BYT", 1, 0, 0}, {"VAR", 2, 0, 0}, {"BLOC", 3, 0, 0}};

Formats formats() {
    Formats f = CommonFormats();
    constexpr BYTE kDecimal = 0x04, kEveryBase = 0x0F;
    constexpr BYTE kScaled = kType0 | kType3 | kType4;
    f[kByteBcd] = FormatRow(1, 1, true);
    f[kWord] = FormatRow(2, 2, false, kDecimal, kScaled);
    f[kWordBcd] = FormatRow(2, 2, true, kDecimal, kScaled);
    f[kDword] = FormatRow(4, 3, false, 0, kScaled);
    f[kDwordBcd] = FormatRow(4, 3, true, 0, kScaled);
    f[kReal] = FormatRow(4, 3, false, kEveryBase, 0, 129);
    // Words travel in the other byte order.
    f[kWord].swapped = f[kWordBcd].swapped = 1;
    return f;
}

void formatAreas(FormatAreas& t) {
    // Field types 0 and 1 (numeric, message).
    t.types({kBit, kByte}, {1, 2, 3}, kType0 | kType1);
    t.types({kByteBcd}, {2}, kType0 | kType1);
    t.types({kByteBcd}, {3}, kType1);
    t.types({kWord, kWordBcd}, {2, 3}, kType0 | kType1);
    t.types({kDword, kDwordBcd, kAscii}, {3}, kType0 | kType1);
    // ASCII fields take formats 1 to 8 everywhere.
    t.types({kBit, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii}, {1, 2, 3}, kType2);
    // Bar graphs, graphics and touch graphics.
    t.types({kBit}, {2}, kType3 | kType4 | kType5 | kType6);
    t.types({kBit}, {3}, kType5);
    t.types({kBit}, {1}, kType6);
    t.types({kByte}, {1, 3}, kType3 | kType4 | kType5 | kType6);
    t.types({kByte}, {2}, kType3 | kType4 | kType6);
    t.types({kByteBcd}, {2}, kType3 | kType4);
    t.types({kWord, kWordBcd}, {2, 3}, kType3 | kType4 | kType5 | kType6);
    t.types({kDword, kDwordBcd}, {3}, kType3 | kType4 | kType5 | kType6);
    t.types({kByte}, {1, 3}, kTag);
    t.types({kWord, kWordBcd}, {1, 2, 3}, kTag);
    t.bases({kBit, kByte, kByteBcd, kWord, kWordBcd, kReal, kSpecial2, kSpecial3, kSpecial4, kSpecial5, kSpecial6},
            {1, 2, 3}, 0x04);
    t.bases({kDword, kDwordBcd, kAscii}, {1, 3}, 0x04);
    t.bases({kByte, kWord}, {1, 2, 3}, 0x08);
    t.bases({kDword}, {1, 3}, 0x08);
}

// The panel's flag, input and output areas are read as they lie; every
// other read starts and ends on a four-byte bound.
constexpr BYTE kUnalignedCodes[] = {'F', 'I', 'O'};
constexpr std::size_t kNeutralCode = 1, kNeutralOffset = 2;

bool alignsReads(BYTE code) {
    for (const BYTE unaligned : kUnalignedCodes)
        if (code == unaligned) return false;
    return true;
}
DWORD neutralOffset(const BYTE* neutral) { return DWORD{neutral[kNeutralOffset]} | DWORD{neutral[kNeutralOffset + 1]} << 8; }

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = PrefixTableDescription({
        .protocol = 86,
        .familyText = "Atos",
        .models = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = formats,
        .formatAreas = formatAreas,
        .fallbackRdaArea = 2,
        .maxBitItems = 16,
    });
    return description;
}

}  // namespace plc

// The neutral address holds its byte offset in the word at byte 2 (byte 4
// stays 0): only the bytes of the family's neutral form are read or written.
DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* neutral, uPLCSETUP*, DWORD length, DWORD align, DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    if (neutral == nullptr) return 0;
    DWORD offset = plc::neutralOffset(neutral);
    if (align && plc::alignsReads(neutral[plc::kNeutralCode])) {
        offset &= ~3u;
        if (lengthOut) *lengthOut = (length + 3u) & ~3u;
    }
    return offset;
}

DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP*) {
    if (out == nullptr || in == nullptr) return 0;
    const DWORD length = ExpGetGALength();
    for (DWORD i = 0; i < length; ++i) out[i] = in[i];
    DWORD offset = plc::neutralOffset(in);
    if (plc::alignsReads(in[plc::kNeutralCode])) offset &= ~3u;
    out[plc::kNeutralOffset] = static_cast<BYTE>(offset);
    out[plc::kNeutralOffset + 1] = static_cast<BYTE>(offset >> 8);
    return 1;
}
