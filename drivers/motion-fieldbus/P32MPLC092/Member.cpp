// P32MPLC092 "Warner SECO": Warner SECO and Danaher drives, whose
// parameters 0 to 999 lie in numbered menus. The two models differ in the
// element size and the default format; address byte 10 carries the model.
#include "PrefixTableFamily.h"
#include "plcframework/DriverTables.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"

namespace plc {
namespace {

using namespace prefixtable;

constexpr WORD kSeco = 1, kDanaher = 2;

constexpr ModelRow kModels[] = {
    {},
    {.listText = "1) Warner Seco", .plcString = "Seco"},
    {.listText = "2) Danaher", .plcString = "Danaher"},
};

// One menu: parameters 0 to 999, its code the menu's position in the list.
constexpr AreaRow menu(WORD area, bool offered) {
    return {.maxOffset = 999, .projectCode = static_cast<WORD>(area - 1), .offered = offered, .special = true,
            .access = kAllTypes};
}

// Menus 0 to 6 and 9 (areas 1 to 7 and 10) are offered to ordinary fields.
constexpr auto kAreas = [] {
    std::array<AreaRow, 36> areas{};
    for (WORD area = 1; area <= 35; ++area) areas[area] = menu(area, area <= 7 || area == 10);
    return areas;
}();

constexpr AreaPrefix kPrefixes[] = {
    {" MENU 0.", 1, 0, 0},
    {" MENU 1.", 2, 0, 0},
    {" MENU 2.", 3, 0, 0},
    {" MENU 3.", 4, 0, 0},
    {" MENU 4.", 5, 0, 0},
    {" MENU 5.", 6, 0, 0},
    {" MENU 6.", 7, 0, 0},
    {" MENU 7.", 8, 0, 0},
    {" MENU 8.", 9, 0, 0},
    {" MENU 9.", 10, 0, 0},
    {" MENU 10.", 11, 0, 0},
    {" MENU 11.", 12, 0, 0},
    {" MENU 12.", 13, 0, 0},
    {" MENU 13.", 14, 0, 0},
    {" MENU 14.", 15, 0, 0},
    {" MENU 15.", 16, 0, 0},
    {" MENU 16.", 17, 0, 0},
    {" MENU 17.", 18, 0, 0},
    {" MENU 18.", 19, 0, 0},
    {" MENU 19.", 20, 0, 0},
    {" MENU 20.", 21, 0, 0},
    {" MENU 70.", 22, 0, 0},
    {" MENU 71.", 23, 0, 0},
    {" MENU 72.", 24, 0, 0},
    {" MENU 73.", 25, 0, 0},
    {" MENU 80.", 26, 0, 0},
    {" MENU 81.", 27, 0, 0},
    {" MENU 82.", 28, 0, 0},
    {" MENU 83.", 29, 0, 0},
    {" MENU 84.", 30, 0, 0},
    {" MENU 85.", 31, 0, 0},
    {" MENU 86.", 32, 0, 0},
    {" MENU 88.", 33, 0, 0},
    {" MENU 90.", 34, 0, 0},
    {" MENU 91.", 35, 0, 0},
};

// A Warner Seco counts two bytes an element (its first menu in a four-byte
// unit) and defaults to BYTE; a Danaher counts four and defaults to WORD.
void adjustArea(WORD model, WORD area, AreaEntry& entry) {
    const bool seco = model == kSeco;
    entry.elementSize = seco ? 2 : 4;
    entry.wordSize = seco && area != 1 ? 2 : 4;
    entry.defaultFormat = seco ? kByte : kWord;
}

Formats formats() {
    Formats f = CommonFormats();
    constexpr BYTE kDecimal = 0x04;
    constexpr BYTE kScaledFour = kType0 | kType3 | kType4 | kType5, kScaledThree = kType0 | kType3 | kType4;
    f[kByteBcd] = FormatRow(1, 1, true);
    f[kWord] = FormatRow(2, 2, false, kDecimal, kScaledFour);
    f[kWordBcd] = FormatRow(2, 2, true, kDecimal, kScaledThree);
    f[kDword] = FormatRow(4, 3, false, kDecimal, kScaledFour);
    f[kDwordBcd] = FormatRow(4, 3, true, kDecimal, kScaledThree);
    f[kReal] = FormatRow(0, 0);  // not offered
    return f;
}

void formatAreas(FormatAreas& t) {
    for (WORD area = 1; area <= 35; ++area) {
        for (WORD format = 1; format <= kFormatCount; ++format) {
            t.at(format, area).displayTypes |= kTag;
            t.at(format, area).numericBases |= 0x08;
            if (format != kSpecial6 || area <= 34) t.at(format, area).numericBases |= 0x04;
        }
        t.at(kWord, area).displayTypes |= kType0 | kType1 | kType6 | (area <= 33 ? kType3 | kType4 | kType5 : 0);
        t.at(kDword, area).displayTypes |= kType0 | kType1 | kType3 | kType4 | kType5 | kType6;
        if (area <= 6) t.at(kBit, area).displayTypes |= kType0 | kType1;
    }
}

// Neutral byte 0 names the model (the default controller-name index for an
// unknown one), byte 1 carries setup byte 4.
void packProtocol(const uPLCSETUP& setup, BYTE* record) {
    const WORD model = setup.common.model;
    record[0] = static_cast<BYTE>(IsValidModel(model) ? model - 1 : kDanaher);
    record[1] = setup.bytes[4];
}
void unpackProtocol(const BYTE* record, uPLCSETUP& setup) { setup.bytes[4] = record[1]; }

// Address byte 10 tells the panel how to show the value: its low nibble the
// decimals of a fixed-point field, bit 6 an unsigned value; bits 4-5 (the
// model) and bit 7 stay.
void pageRefresh(HWND, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    BYTE& shown = field->address.bytes[10];
    BYTE value = static_cast<BYTE>(shown & 0xB0);
    if (field->display.flags & kDispFixedPoint) value = static_cast<BYTE>(value | (field->display.decimals & 0x0F));
    if (!(field->display.flags & kDispSigned)) value |= 0x40;
    shown = value;
}

void finish(DriverDescription& d) {
    d.hooks.packProtocolParams = packProtocol;
    d.hooks.unpackProtocolParams = unpackProtocol;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = PrefixTableDescription({
        .protocol = 110,
        .defaultModel = kDanaher,
        .familyText = "SECO",
        .models = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = formats,
        .formatAreas = formatAreas,
        .adjustArea = adjustArea,
        .fallbackRdaArea = 2,
        .maxBitItems = 16,
        .neutralNeedsOrdinaryArea = true,
        .modelInByteTen = true,
        .prefixLeadingBlanks = true,
        .pageRefresh = pageRefresh,
        .finish = finish,
    });
    return description;
}

}  // namespace plc
