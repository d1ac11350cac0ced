// The reference page of the parameter-addressed drives: the parameter's
// drive index in an entry of its own (typed to find the parameter, stepped
// through the model's index), the offset entry only for variable areas, the
// fixed format of a parameter, and its decimals pushed into the field's
// fixed point whenever its address changes on the page.
#include <cstdio>
#include <string>

#include "ListComboHelpers.h"
#include "ParamDrive.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/FormatTests.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"
#include "sDISPFORMAT.h"
#include "win32ui/controls.h"
#include "win32ui/window.h"

namespace plc::paramdrive {
namespace {

constexpr int kIndexEdit = 484, kIndexSpin = 486, kIndexLabel = 498;
constexpr int kDecimalsControl = 454, kSignedControl = 452, kUnsignedControl = 453, kDisplayTypeControl = 401;
constexpr WORD kBaseShift = 3, kDecimalBase = 2, kAttributeField = 3, kTextForms = 128;
constexpr const char* kNoParameter = "NONE";

WORD modelOf(const _tagDEFIELD& context) { return ModelOf(&context.nodeSetup); }

const ParameterRecord* parameterOf(const _tagDEFIELD& context, const uPLCADR& address) {
    return FindParameter(modelOf(context), AddressOffset(address), AddressArea(address));
}

// The address the decimals were last applied for: the page applies them
// again only when area, offset or format moved away from it.
struct Applied {
    const _tagDEFIELD* context = nullptr;
    WORD area = 0;
    DWORD offset = 0;
    WORD format = 0;
};
Applied g_applied;

void remember(const _tagDEFIELD& context, const uPLCADR& address) {
    g_applied = {&context, AddressArea(address), AddressOffset(address), AddressFormat(address)};
}

// A context seen for the first time is a page or dialog opening on the field
// as it stands: that is no move.
bool movedSinceApplied(const _tagDEFIELD& context, const uPLCADR& address) {
    if (g_applied.context != &context) {
        remember(context, address);
        return false;
    }
    return g_applied.area != AddressArea(address) || g_applied.offset != AddressOffset(address) ||
           g_applied.format != AddressFormat(address);
}

// A parameter with decimals shows them as a fixed point; one without never
// keeps a fixed point.
void applyDecimals(tagFIELDREC& field, const ParameterRecord* parameter) {
    if (parameter != nullptr && parameter->decimals != 0) {
        field.display.flags |= kDispFixedPoint;
        field.display.decimals = parameter->decimals;
    } else {
        field.display.flags &= static_cast<BYTE>(~kDispFixedPoint);
        field.display.decimals = 0;
    }
}

bool freeIndex(const _tagDEFIELD& context, const uPLCADR& address) {
    return IsFreeIndexArea(modelOf(context), AddressArea(address));
}

bool indexEnabled(const _tagDEFIELD& context, const uPLCADR& address) {
    return parameterOf(context, address) != nullptr || freeIndex(context, address);
}

// The parameter's index; in a free-index area the offset is the index.
void indexText(const _tagDEFIELD& context, const uPLCADR& address, char* text, std::size_t size) {
    const ParameterRecord* parameter = parameterOf(context, address);
    if (freeIndex(context, address)) std::snprintf(text, size, "%u", static_cast<unsigned>(AddressOffset(address)));
    else if (parameter == nullptr) std::snprintf(text, size, "%s", kNoParameter);
    else std::snprintf(text, size, "%u", static_cast<unsigned>(parameter->index));
}

bool numericField(const _tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    return field == nullptr || field->display.displayType == kDisplayNumeric;
}

void moveTo(uPLCADR& address, const IndexEntry& entry) {
    SetAddressArea(address, entry.area);
    SetAddressOffset(address, entry.offset);
}

// A typed index moves the field to its parameter; an index the model does
// not list changes nothing.
void enterIndex(const _tagDEFIELD& context, uPLCADR& address, const char* text) {
    const std::string typed(text ? text : "");
    if (typed.empty() || typed.size() > 10 || typed.find_first_not_of("0123456789") != std::string::npos) return;
    const unsigned long long index = std::stoull(typed);
    if (index > 0xFFFFFFFFull) return;
    if (freeIndex(context, address)) {
        // The typed index is the offset, when the area holds it.
        const WORD model = modelOf(context), area = AddressArea(address);
        if (index >= GetAreaMinOffset(model, area) && index <= GetAreaMaxOffset(model, area))
            SetAddressOffset(address, static_cast<DWORD>(index));
        return;
    }
    if (const auto entry = StepParameterIndex(modelOf(context), static_cast<DWORD>(index), AddressOffset(address),
                                              AddressArea(address), 2))
        moveTo(address, *entry);
}

void stepIndex(const _tagDEFIELD& context, uPLCADR& address, int direction) {
    const ParameterRecord* parameter = parameterOf(context, address);
    if (parameter == nullptr) return;
    if (const auto entry = StepParameterIndex(modelOf(context), parameter->index, AddressOffset(address),
                                              AddressArea(address), direction, !numericField(context)))
        moveTo(address, *entry);
}

// The offset spin of a member without an index spin steps a parameter
// group's field through the index; variable areas step their offset.
bool spinOffset(HWND page, _tagDEFIELD& context, HWND spin, int direction) {
    tagFIELDREC* field = FieldOf(context);
    if (!ThisMember().indexSpinHidden || field == nullptr || spin != GetDlgItem(page, kPageOffsetSpin)) return false;
    if (parameterOf(context, field->address) == nullptr) return false;
    if (direction != 0 && direction != 1) return true;
    SetFocus(spin);
    stepIndex(context, field->address, direction);
    FillLocalDBControls(page, context, kChangePlain);
    return true;
}

// The format and display type a fixed parameter brings: a text parameter
// makes the field an ASCII field, any other a whole value of a numeric one.
void fixFormat(const _tagDEFIELD& context, uPLCADR& address, const ParameterRecord& parameter) {
    tagFIELDREC* field = FieldOf(context);
    const bool types = !ThisMember().textIndexes.empty() && field != nullptr;
    if (IsTextParameter(parameter)) {
        SetAddressFormat(address, kAscii);
        if (types) field->display.displayType = kDisplayAscii;
        return;
    }
    SetAddressFormat(address, kDword);
    if (types && field->display.displayType == kDisplayAscii) field->display.displayType = kDisplayNumeric;
}

// As the page settles the address: a fixed-format parameter takes its
// format, and a moved address takes its parameter's decimals.
void keepParameter(const _tagDEFIELD& context, uPLCADR& address, bool areaChanged) {
    const ParameterRecord* parameter = parameterOf(context, address);
    tagFIELDREC* field = FieldOf(context);
    // A member with text parameters leaves an ASCII field on another area.
    if (areaChanged && !ThisMember().textIndexes.empty() && field != nullptr &&
        field->display.displayType == kDisplayAscii)
        field->display.displayType = kDisplayNumeric;
    if (parameter != nullptr && parameter->fixedFormat != 0) fixFormat(context, address, *parameter);
    if (!movedSinceApplied(context, address)) return;
    if (tagFIELDREC* field = FieldOf(context)) applyDecimals(*field, parameter);
    remember(context, address);
}

// The field dialog's controls the page's refresh also serves (absent on the
// page itself): the sign choice only for a decimal value of a binary format
// shown as a number, and the display type of members with text parameters,
// which those parameters set.
void showSignAndDisplayType(HWND page, const _tagDEFIELD& context, const tagFIELDREC& field) {
    const WORD format = AddressFormat(field.address);
    const WORD base = (field.display.flags >> kBaseShift) & 0x03;
    const bool numericValue = format != kBit && format != kAscii && !IsFormatBCD(format);
    const bool sign = base == kDecimalBase && numericValue && field.fieldClass != kAttributeField &&
                      GetDisplayFormCode(kDisplayNumeric, format, kDecimalBase) < kTextForms;
    for (const int id : {kSignedControl, kUnsignedControl}) EnablePageControl(page, id, sign);
    HWND types = GetDlgItem(page, kDisplayTypeControl);
    if (types == nullptr || ThisMember().textIndexes.empty()) return;
    SelectCBItem(types, field.display.displayType);
    const WORD type = field.display.displayType;
    const bool open = (type != kDisplayNumeric && type != kDisplayAscii) ||
                      IsVariableArea(modelOf(context), AddressArea(field.address));
    EnableWindow(types, open ? TRUE : FALSE);
}

void startPage(_tagDEFIELD& context) {
    if (const tagFIELDREC* field = FieldOf(context)) remember(context, field->address);
}

void refreshPage(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    uPLCADR& address = field->address;
    const WORD model = modelOf(context), area = AddressArea(address);
    const bool variables = IsVariableArea(model, area);
    if (ThisMember().indexWord) {
        // The index entry is shown where the area has indexes.
        const bool indexes = GetAreaMaxBlockNumber(model, area) > GetAreaMinBlockNumber(model, area);
        for (const int id : {kPageSecondNumber, kPageSecondLabel, kPageSecondSpin}) ShowPageControl(page, id, indexes);
    }
    if (!ThisMember().pageWithoutAddress)
        for (const int id : {kPageOffset, kPageOffsetLabel}) ShowPageControl(page, id, variables);
    else
        ShowPageControl(page, kPageAddressLabel, false);
    const ParameterRecord* parameter = parameterOf(context, address);
    const bool fixed = parameter != nullptr && parameter->fixedFormat != 0;
    // A command area's format and text are fixed.
    const bool command = IsCommandArea(area);
    EnablePageControl(page, kPageFormat, !fixed && !command);
    for (const int id : {kPageAddress, kPageFormatLabel, kPageAddressLabel}) EnablePageControl(page, id, !command);
    if (fixed) {
        // The page settled the bit for the format the field had before its
        // parameter fixed it: a whole value has neither bit nor byte index.
        SetAddressBitField(address, 0);
        SetAddressByteIndex(address, 0);
        for (const int id : {kPageBitIndex, kPageBitLabel}) ShowAndEnablePageControl(page, id, false);
    }
    EnablePageControl(page, kIndexLabel, parameter != nullptr);
    const bool decimals = parameter != nullptr && parameter->decimals != 0;
    EnablePageControl(page, kDecimalsControl, decimals);
    showSignAndDisplayType(page, context, *field);
    if (ThisMember().namesParameters || ThisMember().pageWithoutAddress) return;
    // The page names a parameter even where its address text is its position.
    char formatted[kAddressTextSize] = {};
    uPLCSETUP setup = context.nodeSetup;
    if (parameter == nullptr) FormatParamAddress(formatted, sizeof formatted, &setup, &address, field->width, 0);
    const std::string shown = parameter != nullptr ? parameter->name : formatted;
    if (PageText(page, kPageAddress) != shown) {
        SetDlgItemText(page, kPageAddress, shown.c_str());
        NotifyFieldPageChange(page, kNotifyAddressText);
    }
}

// The address control of a page that shows the parameter's name: a typed
// address text is read; the name itself, or any text that names nothing, changes nothing.
bool onCommand(HWND page, _tagDEFIELD& context, int id, int code, bool nested) {
    if (ThisMember().namesParameters || id != kPageAddress) return false;
    tagFIELDREC* field = FieldOf(context);
    if (code != EN_KILLFOCUS || nested || field == nullptr) return true;
    const std::string text = PageText(page, kPageAddress);
    const WORD before = AddressFormat(field->address);
    uPLCSETUP setup = context.nodeSetup;
    if (!text.empty()) ParseParamAddress(text.c_str(), &setup, &field->address, field->width, 0);
    FillLocalDBControls(page, context, AddressFormat(field->address) != before ? kChangeFormat : kChangePlain);
    return true;
}

constexpr PageNumberEdit kIndexEntry = [] {
    PageNumberEdit n;
    n.edit = kIndexEdit;
    n.spin = kIndexSpin;
    n.labels = {kIndexLabel, 0};
    n.enabled = indexEnabled;
    n.text = indexText;
    n.enter = enterIndex;
    n.step = stepIndex;
    n.keep = keepParameter;
    return n;
}();
constexpr PageNumberEdit kNumberEdits[] = {kIndexEntry};
constexpr PageNumberEdit kNumberEditsWithoutSpin[] = {[] {
    PageNumberEdit n = kIndexEntry;
    n.spin = 0;
    return n;
}()};

}  // namespace

void SetParamDrivePage(DriverDescription& d, const Member& member) {
    d.variants.page.form = PageForm::Common;
    if (member.indexSpinHidden) d.pageHooks.numberEdits = kNumberEditsWithoutSpin;
    else d.pageHooks.numberEdits = kNumberEdits;
    d.pageHooks.refresh = refreshPage;
    d.pageHooks.start = startPage;
    d.pageHooks.spin = spinOffset;
    d.pageHooks.command = onCommand;
    if (!member.namesParameters) d.variants.page.addressControlIsFamilys = true;
    if (member.indexWord) {
        d.variants.page.secondNumber = true;
        d.variants.page.secondNumberOnlyWithBlocks = true;
    }
    if (member.pageWithoutAddress) {
        d.variants.page.offsetHidden = true;
        d.variants.page.noAddressText = true;
        d.variants.page.addressControlIsFamilys = false;
    }
}

}  // namespace plc::paramdrive
