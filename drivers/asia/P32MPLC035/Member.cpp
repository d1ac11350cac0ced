// P32MPLC035 "Koyo DL": DL105 to DL450 over their network or programming
// port. Octal offsets everywhere, one neutral area for the whole controller
// (each area placed in it by its bias), and areas that share a prefix told
// apart by their ranges. The DL340 counts its user areas in bytes and lies
// elsewhere in the neutral space.
#include "Koyo.h"

namespace plc {
namespace {

using namespace asia;

// Describes ten Koyo controllers as constant tables plus a few functions that adjust them, all
// handed over in one DriverDescription. Area numbers 1 to 18 tie the tables together: a row's
// position in kAreas is its position in kRanges, and the same number appears in kPrefixes,
// formatAreas, refusesFormat and areaValues. Model numbers 1 to 10 do the same for kModels, the
// range columns and the model sets. The area rows hold the common values, and areaValues overrides
// them where the DL340 or the DL450 differs.
constexpr WORD kDl340 = 6;
constexpr BYTE kRw = 0x07;
// Every row below starts under code 49. areaValues moves the DL340's bit areas to 51, while its
// word areas stay under 49.
constexpr WORD kNeutralArea = 49, kDl340BitArea = 51;

// Word areas take their bias in words. The counters' 512 is octal 1000, so CTW 10 (octal, 8 in
// decimal) lands on word 520, while TW 10 stays on word 8.
constexpr AreaRow word(LONG bias, BYTE access = 0) {
    return {.elementSize = 2, .defaultFormat = kWord, .radix = 8, .models = kAllModels, .bias = bias,
            .projectCode = kNeutralArea, .readSpan = 60, .access = access};
}
// Bit areas take their bias in points, and the blocks follow one another without overlap. X starts
// at 266240 and has at most 1024 points (0 to 01777), so Y can start at 267264. A wider range here
// must still end before the next area's bias.
constexpr AreaRow bits(LONG bias, BYTE access = 0, WORD models = kAllModels) {
    return {.elementSize = 0, .defaultFormat = kBit, .radix = 8, .models = models, .bias = bias,
            .projectCode = kNeutralArea, .readSpan = 60, .access = access};
}
// The position is the area number, with a blank row at 0. Inserting a row shifts the areas behind
// it, so kRanges, kPrefixes and the literal area numbers in the functions below would have to
// shift too.
constexpr AreaRow kAreas[] = {
    {},
    word(0, kRw),                                               // TMRA
    bits(271360),                                               // TMRS
    word(512, kRw),                                             // CNTA
    bits(271872),                                               // CNTS
    [] { AreaRow r = word(0, kRw); r.specialModels = kAllModels; return r; }(),  // USR1
    word(0, kRw),                                               // USR2
    bits(266240),                                               // X
    bits(267264, kRw),                                          // Y
    bits(262144, kRw, ModelSet({1, 2, 7, 8})),                  // GX
    bits(32768, kRw, ModelSet({7, 8})),                         // GY
    bits(268288, kRw),                                          // C
    bits(270336, kRw, ModelSet({1, 2, 3, 4, 5, 7, 8, 9, 10})),  // SG
    bits(272384),                                               // Sp1
    bits(272384, 0, ModelSet({1, 2, 3, 4, 5, 6, 7, 8})),        // Sp2
    bits(272384, 0, ModelSet({1, 2})),                          // Sp3
    word(0),                                                    // Sy1
    word(0),                                                    // Sy2
    bits(268288, 0x3F, ModelSet({kDl340})),                     // C2
};

// Keeps the table rows short. The limits are octal literals, so R(0, 0477) ends at 319 and covers
// 320 points, and a limit written without its leading 0 would be read as decimal.
constexpr AreaRange R(DWORD min, DWORD max) { return Range(min, max); }
// Fills the column of a model that lacks the area, so that the columns behind it keep their model
// numbers.
constexpr AreaRange kNone{};

// Offsets by area and model 1..10, octal as the controllers number them.
constexpr ModelRanges kRanges[] = {
    {},
    {{{}, R(0, 0377), R(0, 0377), R(0, 077), R(0, 0177), R(0, 0177), R(0600, 0677), R(0, 0377), R(0, 0377), R(0, 0377), R(0, 0377)}},
    {{{}, R(0, 0377), R(0, 0377), R(0, 077), R(0, 0177), R(0, 0177), R(0600, 0677), R(0, 0377), R(0, 0377), R(0, 0377), R(0, 0377)}},
    {{{}, R(0, 0177), R(0, 0177), R(0, 077), R(0, 0177), R(0, 0177), R(0600, 0677), R(0, 0377), R(0, 0377), R(0, 0177), R(0, 0177)}},
    {{{}, R(0, 0177), R(0, 0177), R(0, 077), R(0, 0177), R(0, 0177), R(0600, 0677), R(0, 0377), R(0, 0377), R(0, 0177), R(0, 0177)}},
    {{{}, R(01400, 07377), R(01400, 07377), R(02000, 02377), R(02000, 03777), R(02000, 03777), R(0400, 0577),
      R(01400, 07377), R(01400, 07377), R(01400, 07377), R(01400, 07377)}},
    {{{}, R(010000, 017777), R(010000, 017777), R(04000, 04177), R(04000, 04377), R(04000, 04377), R(0700, 0777),
      R(010000, 037777), R(010000, 037777), R(010000, 017777), R(010000, 017777)}},
    {{{}, R(0, 0477), R(0, 0477), R(0, 0177), R(0, 0177), R(0, 0177), R(0, 0767), R(0, 01777), R(0, 01777), R(0, 0777), R(0, 0777)}},
    {{{}, R(0, 0477), R(0, 0477), R(0, 0177), R(0, 0177), R(0, 0177), R(0, 0767), R(0, 01777), R(0, 01777), R(0, 0777), R(0, 0777)}},
    {{{}, R(0, 01777), R(0, 01777), kNone, kNone, kNone, R(0700, 0767), R(0, 03777), R(0, 03777), kNone, kNone}},
    {{{}, kNone, kNone, kNone, kNone, kNone, R(0400, 0577), R(0, 03777), R(0, 03777), kNone, kNone}},
    {{{}, R(0, 01777), R(0, 01777), R(0, 0377), R(0, 0377), R(0, 0377), R(0160, 0377), R(0, 03777), R(0, 03777), R(0, 01777), R(0, 01777)}},
    {{{}, R(0, 01777), R(0, 01777), R(0, 0377), R(0, 0777), R(0, 0777), kNone, R(0, 01777), R(0, 01777), R(0, 01777), R(0, 01777)}},
    {{{}, R(0, 0137), R(0, 0137), R(0, 0117), R(0, 0137), R(0, 0137), ReadOnly(0400, 0577), R(0, 0137), R(0, 0137), R(0, 0777), R(0, 0777)}},
    {{{}, R(0320, 0617), R(0320, 0617), R(0540, 0577), R(0540, 0617), R(0540, 0617), ReadOnly(0770, 0777),
      Range(0140, 0777, 0320, 0717), Range(0140, 0777, 0320, 0717), kNone, kNone}},
    {{{}, R(0620, 0717), R(0620, 0717), kNone, kNone, kNone, R(01070, 01077), kNone, kNone, kNone, kNone}},
    {{{}, R(0700, 0737), R(0700, 0737), ReadOnly(07620, 07647), ReadOnly(07620, 07737), ReadOnly(07620, 07737),
      ReadOnly(0574, 0577), R(0700, 0777), R(0700, 0777), R(07400, 07777), R(07400, 07777)}},
    {{{}, R(07400, 07777), R(07400, 07777), ReadOnly(07750, 07777), ReadOnly(07746, 07777), ReadOnly(07746, 07777),
      ReadOnly(0770, 0777), R(07400, 07777), R(07400, 07777), R(037000, 037777), R(037000, 037777)}},
    {{{}, kNone, kNone, kNone, kNone, kNone, Range(0770, 01077, 01000, 01077), kNone, kNone, kNone, kNone}},
};

// One prefix per area; V and SP stand for several areas, told apart by range.
constexpr AreaPrefix kPrefixes[] = {
    {"TW", 1, 0, 0},  {"T", 2, 0, 0},   {"CTW", 3, 0, 0}, {"CT", 4, 0, 0},   {"V", 5, 0, 0},   {"V", 6, 0, 0},
    {"X", 7, 0, 0},   {"Y", 8, 0, 0},   {"GX", 9, 0, 0},  {"GY", 10, 0, 0},  {"CR", 11, 0, 0}, {"S", 12, 0, 0},
    {"SP", 13, 0, 0}, {"SP", 14, 0, 0}, {"SP", 15, 0, 0}, {"SY1", 16, 0, 0}, {"SY2", 17, 0, 0}, {"CR2", 18, 0, 0},
};

// The position is the model number used by ModelSet, by the range columns and by tests such as
// model == 1, so reordering the names would attach them to other controllers' ranges.
constexpr const char* kModels[] = {"",           "DL440 N.P.", "DL440 P.P.", "DL230 P.P.", "DL240 N.P.",
                                   "DL240 P.P.", "DL340     ", "DL450 N.P.", "DL450 P.P.", "DL250 N.P.",
                                   "DL250 P.P."};

// The programming-port models; the panel opens their port otherwise.
constexpr WORD kProgrammingPorts = ModelSet({2, 3, 5, 8, 10});

// A float's bytes come swapped; it takes fixed point only in decimal.
Formats formats() {
    Formats f = SerialFormats();
    // Only the float entry is changed; the other formats stay as SerialFormats returns them.
    f[kFloat].swapped = 1;
    f[kFloat].fixedPointBases = kBase2;
    f[kFloat].displayForms[0] = {0, 1, 4, 3};
    return f;
}

FormatAreas formatAreas(WORD count) {
    TableBuilder t{{}, count};
    // Floats get the first group alone, so messages and graphics are not offered for them; the
    // other formats of the user areas get both groups.
    const BYTE fields = kNumeric | kBars, noFloat = kMessage | kGraphics;
    const std::initializer_list<WORD> bitAreas = {2, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18};
    t.types({kWord, kWordBcd, kDword, kDwordBcd}, {1, 3}, fields | noFloat);
    // Tags on timer and counter words stop at single words: the double word formats of the call
    // above are left out here.
    t.types({kWord, kWordBcd}, {1, 3}, kTag);
    t.types({kBit, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd}, {5, 6}, fields | noFloat);
    t.types({kFloat}, {5, 6}, fields);
    t.types({kByte, kByteBcd, kWord, kWordBcd}, {5, 6}, kTag);
    t.types({kBit, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii}, {16, 17}, fields | noFloat | kTag);
    t.types({kBit}, bitAreas, fields | noFloat);
    // The same bit areas as above without 14 and 15, so of the three SP areas just 13 is offered
    // to tags.
    t.types({kBit}, {2, 4, 7, 8, 9, 10, 11, 12, 13, 18}, kTag);
    t.types({kAscii}, {5, 6, 16, 17}, kAsciiField);
    // Gives all formats in all areas their basic setting first; the calls after it single out the
    // areas that also get kBase3.
    for (WORD f = 1; f <= kFormatCount; ++f)
        for (WORD a = 1; a <= count; ++a) t.bases({f}, {a}, kBase2);
    t.bases({kWord, kWordBcd, kDword, kDwordBcd}, {1, 3}, kBase3);
    // User area 5 is named here and user area 6 is not, although both are written with the prefix
    // V and share their field types.
    t.bases({kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd}, {5}, kBase3);
    for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {13, 14}, kBase3);
    return t.table;
}

// The DL440 on its network port reads no single bytes of user area 1.
bool refusesFormat(WORD model, WORD format, WORD area) {
    // formatAreas has no model argument and offers byte formats in area 5 to all models, so this
    // exception has to be made here. Area 6 of the same model keeps its byte formats.
    return model == 1 && area == 5 && (format == kByte || format == kByteBcd);
}

void modelValues(WORD model, ModelEntry& m) {
    // The DL240 on its programming port and the DL340 depart from the parity of 1 given in the
    // description.
    if (model == 5 || model == kDl340) m.parity = 0;
    if (model == 3) m.rdaElements = {0, 8, 0, 0, 0, 0, 0, 0, 4};
}

void areaValues(WORD model, WORD area, AreaEntry& a) {
    // On the DL450, GY follows directly behind GX: GX starts at 262144 and has 2048 points (0 to
    // 03777), which gives 264192. The bias in the table row serves the DL340's neighbours in the
    // model set no longer once this is set.
    if ((area == 10) && (model == 7 || model == 8)) a.offsetBias = 264192;
    // Everything below is for the DL340 alone; the other models keep the biases of the table.
    if (model != kDl340) return;
    switch (area) {
    // The timer and counter range starts at octal 0600, which is 384, so the bias brings its first
    // word to 0. The 64 words up to 0677 fill bytes 0 to 127.
    case 1: case 3: a.offsetBias = -384; break;
    case 5: case 6:
        // These biases count bytes, as the element size drops to 1 below. Area 5 starts at octal
        // 0400, 256, and lands on byte 128, right behind the timer words. Area 6 starts at 0700,
        // 448, and lands on 256, right behind area 5's last byte, 255. Changing a bias or range of
        // one area can make it overlap its neighbour.
        a.offsetBias = area == 5 ? -128 : -192;
        a.elementSize = 1;
        a.wordSize = 1;
        break;
    case 16: case 17: a.offsetBias = 8; break;
    default:
        // Reached by the bit areas, since the word areas all have a case above. A new word area
        // needs its own case, or it would be moved to the bit code here.
        a.offsetBias = 8;
        a.projectCode = kDl340BitArea;
    }
}

// The slave's port kind: 1 on a programming port.
void packParams(const uPLCSETUP& setup, BYTE* record) {
    const WORD model = setup.common.model;
    // The model decides the port, not a setting of the user: model 3 gives 1, model 9 gives 0, and
    // so does the DL340, which is not in the set.
    const BYTE port = InModelSet(kProgrammingPorts, model) ? 1 : 0;
    record[0] = 1;
    // All four bytes are written on every call, so nothing the record held before survives.
    record[1] = record[2] = port;
    record[3] = 0;
}

// Only packing is hooked, because the record holds constants and a value derived from the model.
void setup(DriverDescription& d) { d.hooks.packProtocolParams = packParams; }

}  // namespace

const DriverDescription& driverDescription() {
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference. modelCount has to match the names in kModels and the columns in kRanges.
    static const DriverDescription description = AsiaDescription({
        .protocol = 53,
        .modelCount = 10,
        .plcStrings = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = formats,
        .formatAreas = formatAreas,
        .baudRate = 6,
        .parity = 1,
        .minNode = 1,
        .maxNode = 90,
        .defaultNode = 1,
        .defaultArea = 5,
        .bitSeparator = ' ',
        .familyText = "Koyo ",
        .controllerStringLength = false,
        .ranges = kRanges,
        .modelValues = modelValues,
        .areaValues = areaValues,
        .member = AddressMember::Long10,
        .bitPart = BitPartRule::NumberIsPosition,
        .refusesFormat = refusesFormat,
        .formatAddress = FormatKoyoAddress,
        .specialFile = false,
        .maxBitItems = 16,
        .setup = setup,
    });
    return description;
}

}  // namespace plc
