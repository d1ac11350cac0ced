// P32MPLC073 "CT UNIDRIVE": Control Techniques drives (Unidrive, Dinverter,
// Quantum, Dinverter B, Commander SE, Unidrive SP) addressed by menu and
// parameter number. The address keeps the field's decimals and the drive
// family for the panel in its drive flags byte; the Unidrive SP counts in
// 4-byte parameters, the others in 2-byte ones.
#include "MenuDrive.h"

namespace plc {
namespace {

using namespace menudrive;

// Menu number and the models that have it (bit m: model m), by area id.
constexpr MenuRow kMenus[] = {
    {},
    {0, 0x3E, 0x3E},
    {1, 0x3E, 0x3E},
    {2, 0x3E, 0x3E},
    {3, 0x3E, 0x3E},
    {4, 0x3E, 0x3E},
    {5, 0x3E, 0x3E},
    {6, 0x3E, 0x3E},
    {7, 0x3E, 0x3E},
    {8, 0x3E, 0x3E},
    {9, 0x3E, 0x3E},
    {10, 0x3E, 0x3E},
    {11, 0x3E, 0x3E},
    {12, 0x3E, 0x3E},
    {13, 0x2E, 0x2E},
    {14, 0x3E, 0x3E},
    {15, 0x3E, 0x3E},
    {16, 0x2E, 0x2E},
    {17, 0x2E, 0x2E},
    {18, 0x3E, 0x3E},
    {19, 0x3E, 0x3E},
    {20, 0x3E, 0x3E},
    {70, 0x2E, 0x2E},
    {71, 0x2E, 0x2E},
    {72, 0x2E, 0x2E},
    {73, 0x2E, 0x2E},
    {80, 0x2E, 0x2E},
    {81, 0x2E, 0x2E},
    {82, 0x2E, 0x2E},
    {83, 0x2E, 0x2E},
    {84, 0x2E, 0x2E},
    {85, 0x2E, 0x2E},
    {86, 0x2E, 0x2E},
    {88, 0x2E, 0x2E},
    {90, 0x2E, 0x2E},
    {91, 0x2E, 0x2E},
    {21, 0x30, 0x30},
    {22, 0x20, 0x20},
    {74, 0x20, 0x20},
    {75, 0x20, 0x20},
};

// The menu list in menu order: 0 to 22, 70 to 75, 80 to 91.
constexpr WORD kDisplayOrder[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                  21, 36, 37, 22, 23, 24, 25, 38, 39, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};

// These are area ids, not menu numbers. Menu 0 has id 1, so menu 1 is row 2 of kMenus and menu 20
// is row 21. The shift by one ends there: id 22 is menu 70, and menu 21 has id 36.
constexpr WORD kMenu1 = 2, kMenu20 = 21;

// The sp flag sets three values that belong together: 4-byte elements, double word as the default
// format and format group 1, which matches the place of unidriveSp in the list of area functions
// below. With sp left out, the row gets 2 bytes, word and group 0.
constexpr ModelRow model(const char* plcString, BYTE familyCode, bool sp = false) {
    ModelRow r;
    ModelEntry& m = r.entry;
    m.plcString = plcString;
    m.baudRate = 5;
    m.parity = 2;
    m.dataBits = 0;
    m.stopBits = 0;
    m.minNode = 0;
    m.maxNode = 255;
    m.defaultNode = 11;
    m.defaultArea = kMenu1;
    m.rdaArea = kMenu20;
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = ' ';
    r.elementSize = sp ? 4 : 2;
    r.defaultFormat = sp ? kDword : kWord;
    // The family code does not identify a model: Unidrive and Commander SE both carry 1.
    r.familyCode = familyCode;
    r.formatGroup = sp ? 1 : 0;
    return r;
}

// The position in this table is the model number, and the masks in kMenus count on it. 0x2E has
// bits 1, 2, 3 and 5, so it leaves out model 4, Commander SE, while 0x20 is model 5, Unidrive SP,
// alone. Reordering rows would shift the menus to other drives.
constexpr ModelRow kModels[] = {
    {},
    [] {
        // model() has no parameter for firstMenuSingle, so this row is built in its own lambda.
        // The other rows keep the default.
        ModelRow r = model("Unidrive ", 1);
        r.firstMenuSingle = true;
        return r;
    }(),
    model("Quantum ", 2), model("DINVERTER", 3), model("Commander SE", 1), model("Unidrive SP", 0, true),
};

std::array<FormatEntry, kFormatCount + 1> formats() {
    // The two scaling masks differ only in bit 5: 0x39 has bits 0, 3, 4 and 5, while 0x19 for the
    // BCD formats has 0, 3 and 4.
    constexpr BYTE kDecimal = 0x04, kScaled = 0x39, kScaledBcd = 0x19;
    std::array<FormatEntry, kFormatCount + 1> f{};
    f[kBit] = FormatRow(0, 0, false, 0, kScaled);
    f[kByte] = FormatRow(1, 1);
    f[kByteBcd] = FormatRow(1, 1, true);
    f[kWord] = FormatRow(2, 2, false, kDecimal, kScaled);
    f[kWordBcd] = FormatRow(2, 2, true, kDecimal, kScaledBcd);
    f[kDword] = FormatRow(4, 3, false, kDecimal, kScaled);
    f[kDwordBcd] = FormatRow(4, 3, true, kDecimal, kScaledBcd);
    f[kAscii] = FormatRow(0, 4);
    // FLOAT has the same size and code as the double word, 4 and 3, so only the isFloat flag tells
    // the two rows apart. The inverted formats below differ from their plain ones by swapped in
    // the same way.
    f[kFloat] = FormatRow(4, 3, false, kDecimal, kScaled);
    f[kFloat].isFloat = 1;
    f[kWordInverted] = FormatRow(2, 2, false, kDecimal, kScaled);
    f[kWordInverted].swapped = 1;
    f[kDwordInverted] = FormatRow(4, 3, false, kDecimal, kScaled);
    f[kDwordInverted].swapped = 1;
    // The rest of the ids get rows of size zero. The loop starts right behind kDwordInverted, so a
    // format given a row above must have an id no higher than that, or it is overwritten here.
    for (WORD id = kDwordInverted + 1; id <= kFormatCount; ++id) f[id] = FormatRow(0, 0);
    return f;
}

// Field types 0, 1, 3, 4 and 5 take FLOAT besides the formats of type 6;
// tags take every format.
constexpr BYTE kWithFloat = 0x3B, kTouchGraphics = 0x40, kTags = 0x80;

// Area ids start at 1; area 0 is the empty row of kMenus and gets nothing.
void everyArea(FormatAreas& t, WORD areaCount, std::initializer_list<WORD> formats, BYTE types) {
    for (WORD area = 1; area <= areaCount; ++area) t.types(formats, {area}, types);
}

// This covers each id up to kFormatCount, including those whose rows have size zero.
void common(FormatAreas& t, WORD areaCount) {
    for (WORD f = 1; f <= kFormatCount; ++f) everyArea(t, areaCount, {f}, kTags);
    for (WORD area = 1; area <= areaCount; ++area)
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {area}, 0x0C);
}

// Double words are missing from both lists, so on these drives tags alone can use them. The second
// call repeats the first without FLOAT, because type 6 must not get it.
void twoByteModels(FormatAreas& t, WORD areaCount) {
    common(t, areaCount);
    everyArea(t, areaCount, {kBit, kWord, kFloat, kWordInverted}, kWithFloat);
    everyArea(t, areaCount, {kBit, kWord, kWordInverted}, kTouchGraphics);
}

// The lists are those of the 2-byte models plus the double word and its inverted form, which fit
// the 4-byte parameters.
void unidriveSp(FormatAreas& t, WORD areaCount) {
    common(t, areaCount);
    everyArea(t, areaCount, {kBit, kWord, kDword, kFloat, kWordInverted, kDwordInverted}, kWithFloat);
    everyArea(t, areaCount, {kBit, kWord, kDword, kWordInverted, kDwordInverted}, kTouchGraphics);
}

}  // namespace

// The description is built on the first call and kept for the life of the module, so each caller
// gets a reference to the same object.
const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 91;
        // Both counts leave out the empty row 0 of their table: kModels has 5 rows after it and
        // kMenus 39. A new menu needs its row, a higher areaCount and an entry in kDisplayOrder.
        m.modelCount = 5;
        m.areaCount = 39;
        m.familyText = "Unidrive";
        m.models = kModels;
        m.menus = kMenus;
        m.displayOrder = kDisplayOrder;
        m.driveFlags = true;
        m.optionModule = true;
        m.formats = formats;
        m.formatAreas = {twoByteModels, unidriveSp};
        return MenuDriveDescription(m);
    }();
    return description;
}

}  // namespace plc
