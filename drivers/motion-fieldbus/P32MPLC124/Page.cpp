// The J300 address text and reference page: a field is chosen by area and
// parameter number; the parameter then fixes the data format and decimals.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "J300.h"
#include "ListComboHelpers.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PageControls.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"
#include "win32ui/controls.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace plc::j300 {
namespace {

constexpr int kNumberEdit = 484, kNumberLabel = 498, kNumberSpin = 486;
constexpr UINT kBitTexts = 1000;

bool copyOut(const std::string& text, char* out, std::size_t size) {
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return true;
}

WORD offsetOf(const uPLCADR& a) { return static_cast<WORD>(AddressOffset(a)); }

// The format a parameter's size code fixes.
WORD formatOfSize(BYTE sizeCode) {
    switch (sizeCode) {
    case 1: return kByte;
    case 2: return kWord;
    case 4: return kDword;
    default: return kBit;
    }
}

// --- the parameter number (484) ---------------------------------------------------------

void numberText(const _tagDEFIELD&, const uPLCADR& a, char* text, std::size_t size) {
    const ParameterRecord* record = RecordOf(AddressArea(a), offsetOf(a));
    if (record) std::snprintf(text, size, "%u", static_cast<unsigned>(record->number));
    else text[0] = '\0';
}

void numberEnter(const _tagDEFIELD& context, uPLCADR& a, const char* text) {
    char* end = nullptr;
    const unsigned long number = std::strtoul(text, &end, 10);
    if (end == text) return;
    const ParameterRecord* record = FindParameterRecord(ModelOf(&context.nodeSetup), static_cast<DWORD>(number),
                                                        AddressArea(a), offsetOf(a), Lookup::Exact);
    if (record == nullptr) return;
    SetAddressArea(a, record->area);
    SetAddressOffset(a, record->offset);
}

void numberStep(const _tagDEFIELD& context, uPLCADR& a, int direction) {
    const ParameterRecord* record = FindParameterRecord(ModelOf(&context.nodeSetup), 0, AddressArea(a), offsetOf(a),
                                                        direction == 0 ? Lookup::Next : Lookup::Previous);
    if (record == nullptr || record->area == 0) return;
    SetAddressArea(a, record->area);
    SetAddressOffset(a, record->offset);
}

bool never(const _tagDEFIELD&, const uPLCADR&) { return false; }

const PageNumberEdit kNumberEdits[] = {
    {.edit = kNumberEdit, .spin = 0, .labels = {kNumberLabel, 0}, .shown = nullptr, .enabled = nullptr,
     .text = numberText, .enter = numberEnter, .step = nullptr, .keep = nullptr},
    // The parameter spin is kept hidden: the offset spin steps the parameters.
    {.edit = 0, .spin = kNumberSpin, .labels = {0, 0}, .shown = never, .enabled = never, .text = nullptr,
     .enter = nullptr, .step = numberStep, .keep = nullptr},
};

// The format a parameter of a fixed width leaves the user: the given one when
// it fits, else the first that fits from the highest id down.
WORD fittingFormat(WORD model, const tagFIELDREC& field, WORD area, WORD offset, WORD format, int mask) {
    auto fits = [&](WORD f) {
        return FormatFitsParameter(area, offset, f) &&
               IsDataFormatAllowed(model, field.display.displayType, f, area, field.fieldClass, mask);
    };
    if (fits(format)) return format;
    for (WORD f = kFormatCount; f >= 1; --f)
        if (fits(f)) return f;
    return format;
}

void listFormats(HWND page, WORD model, const tagFIELDREC& field, WORD area, WORD offset, int mask) {
    std::vector<LONG> ids;
    for (WORD f = 1; f <= kFormatCount; ++f)
        if (FormatFitsParameter(area, offset, f) &&
            IsDataFormatAllowed(model, field.display.displayType, f, area, field.fieldClass, mask))
            ids.push_back(f);
    FillCodeList(page, kPageFormat, kFormatNameBase, ids, AddressFormat(field.address));
}

// The bit list of a parameter whose width differs from its element.
void listBits(HWND page, tagFIELDREC& field, int bits) {
    WORD bit = AddressBitField(field.address);
    if (bit < 1 || bit > bits) SetAddressBitField(field.address, bit = 1);
    std::vector<LONG> ids;
    for (int i = 1; i <= bits; ++i) ids.push_back(i);
    FillCodeList(page, kPageBitIndex, kBitTexts, ids, bit);
}

// The record's decimals become the field's fixed point.
void applyDecimals(tagFIELDREC& field, const ParameterRecord* record) {
    if (record && record->decimals != 0) {
        field.display.flags |= kDispFixedPoint;
        field.display.decimals = record->decimals;
    } else {
        field.display.flags &= static_cast<BYTE>(~kDispFixedPoint);
    }
}

void settleLimits(tagFIELDREC& field) {
    DWORD maximum = 0, minimum = 0;
    char none[1] = {};
    ExpConvertString2MaxMin(&field.display, &maximum, none, &field.address, 1);
    ExpConvertString2MaxMin(&field.display, &minimum, none, &field.address, 2);
    field.display.maximum = maximum;
    field.display.minimum = minimum;
}

void refresh(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const WORD model = ModelOf(&context.nodeSetup), area = AddressArea(field->address);
    const WORD offset = offsetOf(field->address), before = AddressFormat(field->address);
    const int mask = FieldUsageMask(context);
    const ParameterRecord* record = RecordOf(area, offset);
    for (const int id : {kPageOffset, kPageOffsetLabel}) ShowPageControl(page, id, false);
    if (record && record->fixesFormat()) {
        SetAddressFormat(field->address, formatOfSize(record->sizeCode));
        for (const int id : {kPageBitIndex, kPageBitLabel}) ShowAndEnablePageControl(page, id, false);
        SelectCBItem(GetDlgItem(page, kPageFormat), AddressFormat(field->address));
        EnablePageControl(page, kPageFormat, false);
    } else {
        SetAddressFormat(field->address, fittingFormat(model, *field, area, offset, before, mask));
        listFormats(page, model, *field, area, offset, mask);
        EnablePageControl(page, kPageFormat, true);
        const int width = ParameterWidthBits(area, offset);
        if (AddressFormat(field->address) == kBit && width != 0) listBits(page, *field, width);
    }
    if (AddressFormat(field->address) != kBit) SetAddressBitField(field->address, 0);
    if (AddressFormat(field->address) != before) settleLimits(*field);
    applyDecimals(*field, record);
}

}  // namespace

BOOL FormatJ300Address(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int, int) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup), area = AddressArea(*address);
    if (area != kScratch) {
        const ParameterRecord* record = RecordOf(area, offsetOf(*address));
        if (record && record->area != 0) copyOut(record->name, text, size);
        return TRUE;
    }
    std::string out = "Scratch ";
    if (GetAreaMaxOffset(model, area) > GetAreaMinOffset(model, area)) out += std::to_string(AddressOffset(*address));
    const unsigned bit = AddressBitField(*address), element = GetAreaElementSize(model, area);
    if (AddressFormat(*address) == kBit && bit >= 1 && bit <= 8 * element)
        out += GetBitSeparatorChar(model) + LoadDriverString(kBitTexts + bit);
    return copyOut(out, text, size) ? TRUE : FALSE;
}

namespace {

// A new field: four characters on one line, three decimals, area 1 at its
// first parameter.
void fieldDefaults(tagFIELDREC& field, const uPLCSETUP*) {
    field.width = 4;
    field.height = 1;
    field.display.flags |= kDispFixedPoint;
    field.display.decimals = 3;
    settleLimits(field);
}

}  // namespace

void SetJ300Page(DriverDescription& d) {
    PageVariants& page = d.variants.page;
    page.form = PageForm::Common;
    page.baseSign = BaseSignRule::OnChange;
    page.maxBitItems = 32;
    page.refreshesAtStart = true;
    d.pageHooks.numberEdits = kNumberEdits;
    d.pageHooks.refresh = refresh;
    d.hooks.fieldAddressDefaults = fieldDefaults;
}

}  // namespace plc::j300
