// The reference page and the setup dialog of the INI-driven inverters. The
// entry list names the INI file's entries; the "Index" edit (404) shows what
// the entry kind has: a command's area code, a freeform parameter's register,
// the panel memory's offset; parameters have none.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "InverterFamily.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "ListComboHelpers.h"
#include "plcframework/PageControls.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"
#include "win32ui/controls.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace plc::inverter {
namespace {

enum class Kind { Command, Freeform, Internal, Parameter };

constexpr UINT kParameterText = 802, kCommandText = 803, kControlVariableText = 805, kFreeformText = 806;
constexpr WORD kWholeWord = 0xFFFF;
constexpr BYTE kFirstBitCode = 100, kBitCodes = 8;
constexpr int kSetupNode = 517, kSetupMultiple = 537;

WORD modelOf(const _tagDEFIELD& context) { return ModelOf(&context.nodeSetup); }

Kind kindOf(WORD model, WORD code) {
    const std::size_t index = FindEntryByAreaCode(model, code);
    if (index < kCommandEnd) return Kind::Command;
    if (index < kFreeformEnd) return Kind::Freeform;
    if (index < kFirstParameter) return Kind::Internal;
    return Kind::Parameter;
}

Kind kindOf(const _tagDEFIELD& context, const uPLCADR& address) { return kindOf(modelOf(context), AddressArea(address)); }

WORD registerOf(const uPLCADR& a) { return static_cast<WORD>(AddressFieldValue(a, AddressField::Channel)); }

// A number brought into 0..65535 or the area's offsets wraps as a step past
// an end does: below the lowest it becomes the highest, above it the lowest.
LONG wrapped(LONG value, LONG low, LONG high) {
    if (value < low) return high;
    if (value > high) return low;
    return value;
}

bool readDecimal(const char* text, LONG& value) {
    char* end = nullptr;
    const long long read = std::strtoll(text, &end, 10);
    if (end == text) return false;
    value = static_cast<LONG>(std::clamp<long long>(read, -1, 0x7FFFFFFF));
    return true;
}

// --- the "Index" edit 404 and its label 411 -------------------------------------------

bool isPanelMemory(const _tagDEFIELD& context, const uPLCADR& a) {
    return FindEntryByAreaCode(modelOf(context), AddressArea(a)) == kPanelMemory;
}

bool indexShown(const _tagDEFIELD& context, const uPLCADR& a) {
    return kindOf(context, a) != Kind::Parameter || ThisMember().codeIndexEdit;
}

bool indexOpen(const _tagDEFIELD& context, const uPLCADR& a) {
    switch (kindOf(context, a)) {
    case Kind::Command: return false;
    case Kind::Internal: return isPanelMemory(context, a) || !ThisMember().codeIndexEdit;
    default: return true;
    }
}

void indexText(const _tagDEFIELD& context, const uPLCADR& a, char* text, std::size_t size) {
    switch (kindOf(context, a)) {
    case Kind::Command: std::snprintf(text, size, ThisMember().commandIndexHex ? "%X" : "%u", AddressArea(a)); break;
    case Kind::Freeform: std::snprintf(text, size, "%u", registerOf(a)); break;
    case Kind::Internal:
        std::snprintf(text, size, "%u", isPanelMemory(context, a) || !ThisMember().codeIndexEdit
                                            ? static_cast<unsigned>(AddressOffset(a)) : 0u);
        break;
    case Kind::Parameter:
        if (ThisMember().codeIndexEdit)
            std::snprintf(text, size, "%u",
                          static_cast<unsigned>(FindEntryByAreaCode(modelOf(context), AddressArea(a)) - kFirstParameter));
        else
            text[0] = '\0';
        break;
    }
}

void indexEnter(const _tagDEFIELD& context, uPLCADR& a, const char* text) {
    LONG value = 0;
    if (!readDecimal(text, value)) return;
    const WORD model = modelOf(context), area = AddressArea(a);
    switch (kindOf(context, a)) {
    case Kind::Freeform: SetAddressFieldValue(a, AddressField::Channel, static_cast<DWORD>(wrapped(value, 0, kWholeWord))); break;
    case Kind::Internal:
        if (isPanelMemory(context, a) || !ThisMember().codeIndexEdit) {
            SetAddressOffset(a, static_cast<DWORD>(wrapped(value, static_cast<LONG>(GetAreaMinOffset(model, area)),
                                                           static_cast<LONG>(GetAreaMaxOffset(model, area)))));
            break;
        }
        [[fallthrough]];
    default:
        // A number typed for any other entry names the parameter of that number.
        if (ThisMember().codeIndexEdit) {
            const tagFIELDREC* field = FieldOf(context);
            const long long code = static_cast<long long>(value) + static_cast<long long>(kFirstParameter);
            if (field && value >= 0 && code < static_cast<long long>(LoadedTables().entryCount) &&
                CheckTagContext(model, field->display.displayType, static_cast<WORD>(code), field->fieldClass,
                                FieldUsageMask(context)))
                SetAddressArea(a, static_cast<WORD>(code));
        }
        break;
    }
}

// --- the spin 417 -------------------------------------------------------------------

bool spinShown(const _tagDEFIELD& context, const uPLCADR& a) {
    const Member& member = ThisMember();
    switch (kindOf(context, a)) {
    case Kind::Freeform: return true;
    case Kind::Internal: return isPanelMemory(context, a) || !member.codeIndexEdit;
    case Kind::Parameter: return member.groups != nullptr || member.codeIndexEdit;
    default: return false;
    }
}

// The next (delta 1) or previous area the field may use, wrapping between 1
// and the last area code.
WORD steppedArea(const _tagDEFIELD& context, WORD area, int delta) {
    const tagFIELDREC* field = FieldOf(context);
    const WORD model = modelOf(context);
    const int last = static_cast<int>(LoadedTables().entryCount) - 1;
    if (field == nullptr || last < 1) return area;
    int code = area;
    for (int tries = 0; tries < last; ++tries) {
        code += delta;
        if (code > last) code = 1;
        if (code < 1) code = last;
        if (CheckTagContext(model, field->display.displayType, static_cast<WORD>(code), field->fieldClass,
                            FieldUsageMask(context)))
            return static_cast<WORD>(code);
    }
    return area;
}

void spinStep(const _tagDEFIELD& context, uPLCADR& a, int direction) {
    const int delta = direction == 0 ? 1 : -1;
    const WORD model = modelOf(context), area = AddressArea(a);
    if (kindOf(context, a) == Kind::Parameter) {
        SetAddressArea(a, steppedArea(context, area, delta));
        return;
    }
    if (kindOf(context, a) == Kind::Freeform) {
        SetAddressFieldValue(a, AddressField::Channel,
                             static_cast<DWORD>(wrapped(static_cast<LONG>(registerOf(a)) + delta, 0, kWholeWord)));
        return;
    }
    const tagFIELDREC* field = FieldOf(context);
    const int width = field ? field->width : 0;
    SetAddressOffset(a, static_cast<DWORD>(SpinAreaOffset(model, static_cast<LONG>(AddressOffset(a)),
                                                          AddressFormat(a), area, width, FieldUsageMask(context),
                                                          direction)));
}

// The numbers the entry kind fixes, as the page settles the address.
void keepNumbers(const _tagDEFIELD& context, uPLCADR& a, bool) {
    const WORD model = modelOf(context), area = AddressArea(a);
    const Kind kind = kindOf(model, area);
    const Entry* entry = EntryOfArea(model, area);
    if (kind != Kind::Internal) SetAddressOffset(a, GetAreaMinOffset(model, area));
    if (kind != Kind::Freeform) SetAddressFieldValue(a, AddressField::Channel, 0);
    if (kind == Kind::Parameter && entry && ThisMember().values == ValueLists::Full)
        SetAddressBlock(a, static_cast<WORD>(entry->key));
    if (GetAreaMaxBlockNumber(model, area) == 0) SetAddressBlock(a, 0);
    // Only the panel memory offers a bit choice: another entry's bit is its bit code.
    if (kind != Kind::Internal && entry && AddressFormat(a) == FormatBit()) {
        const bool coded = entry->bitCode >= kFirstBitCode && entry->bitCode < kFirstBitCode + kBitCodes;
        SetAddressBitField(a, coded ? static_cast<WORD>(entry->bitCode - kFirstBitCode + 1) : WORD{0});
    }
}

const PageNumberEdit kNumberEdits[] = {
    {.edit = kPageOffset, .spin = 0, .labels = {kPageOffsetLabel, 0}, .shown = indexShown, .enabled = indexOpen,
     .text = indexText, .enter = indexEnter, .step = nullptr, .keep = keepNumbers},
    {.edit = 0, .spin = kPageOffsetSpin, .labels = {0, 0}, .shown = spinShown, .enabled = nullptr, .text = nullptr,
     .enter = nullptr, .step = spinStep, .keep = nullptr},
};

// The entry list: every entry the field may use, by its name, in index order;
// an item's data is the entry's area code.
void fillEntries(HWND page, const _tagDEFIELD& context, const tagFIELDREC& field) {
    HWND list = GetDlgItem(page, kPageArea);
    if (list == nullptr) return;
    const WORD model = modelOf(context), current = AddressArea(field.address);
    const int mask = FieldUsageMask(context);
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    const std::size_t count = LoadedTables().entryCount;
    const int group = ThisMember().groups ? GetAreaGroup(model, current) : 0;
    const std::size_t first = group ? GetGroupFirstArea(model, group) : 1;
    const std::size_t end = group ? std::min<std::size_t>(GetGroupFirstArea(model, group + 1), count) : count;
    for (std::size_t index = first; index < end; ++index) {
        const WORD code = GetEntryAreaCode(model, index);
        if (group && GetAreaGroup(model, code) != group) continue;
        const Entry* entry = EntryAt(model, index);
        if (entry == nullptr || !entry->present() || FindEntryByAreaCode(model, code) != index) continue;
        if (!CheckTagContext(model, field.display.displayType, code, field.fieldClass, mask)) continue;
        const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->name.c_str()));
        SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), code);
    }
    SelectCBItem(list, current);
}

// --- the group level ---------------------------------------------------------------

constexpr int kGroupList = 408;
constexpr int kPanelMemoryGroup = 1;
constexpr WORD kIntelligentTerminalMask = 0x80;  // usage bit 7: the field may use them

// Which groups the group list offers the field.
bool groupOffered(const _tagDEFIELD& context, const tagFIELDREC& field, int group) {
    const int mask = FieldUsageMask(context);
    if (mask & kMaskBlock) return group == kPanelMemoryGroup;
    if (field.display.displayType == kDisplayAscii) return group == kPanelMemoryGroup && field.fieldClass == 2;
    if (group == ThisMember().groups->intelligentTerminals) return (mask & kIntelligentTerminalMask) != 0;
    return true;
}

void fillGroups(HWND page, const _tagDEFIELD& context, const tagFIELDREC& field) {
    HWND list = GetDlgItem(page, kGroupList);
    if (list == nullptr) return;
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    for (int group = 1; group <= kGroupCount; ++group) {
        if (!groupOffered(context, field, group)) continue;
        const std::string name = LoadDriverString(ThisMember().groups->names + static_cast<UINT>(group));
        const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), group);
    }
    SelectCBItem(list, static_cast<UINT>(GetAreaGroup(modelOf(context), AddressArea(field.address))));
}

// The signed flag follows the entry's type with the decimal base; other
// bases and BCD are unsigned. Fixed point stays only where it is allowed.
void settleSign(WORD model, tagFIELDREC& field) {
    const Entry* entry = EntryOfArea(model, AddressArea(field.address));
    const TypeRow* row = entry ? TypeOf(*entry) : nullptr;
    const WORD format = AddressFormat(field.address);
    const WORD base = (field.display.flags & kDispBaseMask) >> kDispBaseShift;
    const bool isSigned = base == kBaseDecimal && !IsFormatBCD(format) && row && row->isSigned;
    field.display.flags = static_cast<BYTE>(isSigned ? field.display.flags | kDispSigned : field.display.flags & ~kDispSigned);
    if (!IsFixedPointAllowed(field.display.displayType, format, base, field.fieldClass))
        field.display.flags &= static_cast<BYTE>(~kDispFixedPoint);
}

void refresh(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const WORD model = modelOf(context), area = AddressArea(field->address);
    const Kind kind = kindOf(model, area);
    const bool grouped = ThisMember().groups != nullptr;
    if (grouped) {
        settleSign(model, *field);
        fillGroups(page, context, *field);
        ShowAndEnablePageControl(page, kPageArea, kind != Kind::Internal);
    }
    fillEntries(page, context, *field);
    const UINT label = kind == Kind::Command    ? kCommandText
                       : kind == Kind::Freeform ? kFreeformText
                       : kind == Kind::Internal ? kControlVariableText
                                                : kParameterText;
    // With groups the panel memory and the parameters keep the label the group list stands beside.
    if (!grouped || kind == Kind::Command || kind == Kind::Freeform)
        SetPageTextIfDifferent(page, kPageAreaLabel, LoadDriverString(label));
    EnablePageControl(page, kPageOffsetLabel, kind != Kind::Command);
    if (!ThisMember().subIndexByte)
        for (const int id : {kPageSecondNumber, kPageSecondLabel, kPageSecondSpin}) ShowAndEnablePageControl(page, id, false);
    // Only the panel memory's bits are chosen; another entry's bit is fixed.
    if (kind != Kind::Internal) EnablePageControl(page, kPageBitIndex, false);
}

// A chosen group's first area the field may use; the group's first area when
// it has none (the page then falls back as for any area it refuses).
WORD firstOfferedArea(const _tagDEFIELD& context, const tagFIELDREC& field, int group) {
    const WORD model = modelOf(context), first = GetGroupFirstArea(model, group);
    const std::size_t end = std::min<std::size_t>(GetGroupFirstArea(model, group + 1), LoadedTables().entryCount);
    for (std::size_t code = first; code < end; ++code)
        if (GetAreaGroup(model, static_cast<WORD>(code)) == group &&
            CheckTagContext(model, field.display.displayType, static_cast<WORD>(code), field.fieldClass,
                            FieldUsageMask(context)))
            return static_cast<WORD>(code);
    return first;
}

// A chosen parameter's decimals become the field's fixed point and scaling.
void applyEntryDecimals(tagFIELDREC& field, const Entry& entry) {
    constexpr DWORD kDenominators[] = {10000, 1000, 100, 10};
    const BYTE d = entry.decimals;
    if (d == 255) {
        field.display.flags &= static_cast<BYTE>(~kDispFixedPoint);
        field.display.decimals = 0;
    } else {
        field.display.flags |= kDispFixedPoint;
        field.display.decimals = field.width < 2 ? 0 : static_cast<BYTE>(std::min<int>(d, field.width - 1));
    }
    field.display.numerator = 1;
    field.display.denominator = d < 4 ? kDenominators[d] : 1;
    field.display.offset = 0;
}

bool chooseEntry(HWND page, _tagDEFIELD& context, int code) {
    if (code != CBN_SELCHANGE && code != CBN_SELENDOK) return true;
    tagFIELDREC* field = FieldOf(context);
    const LONG area = GetCBSelectionData(GetDlgItem(page, kPageArea));
    if (field == nullptr || area < 1) return true;
    SetAddressArea(field->address, static_cast<WORD>(area));
    const Entry* entry = EntryOfArea(modelOf(context), static_cast<WORD>(area));
    if (entry && static_cast<std::size_t>(area) >= kFirstParameter) applyEntryDecimals(*field, *entry);
    FillLocalDBControls(page, context, kChangeArea);
    return true;
}

bool command(HWND page, _tagDEFIELD& context, int id, int code, bool nested) {
    if (id == kPageArea && ThisMember().entryDecimals && !nested) return chooseEntry(page, context, code);
    if (id != kGroupList || ThisMember().groups == nullptr) return false;
    if (nested || (code != CBN_SELCHANGE && code != CBN_SELENDOK)) return true;
    tagFIELDREC* field = FieldOf(context);
    const LONG group = GetCBSelectionData(GetDlgItem(page, kGroupList));
    if (field == nullptr || group < 1) return true;
    SetAddressArea(field->address, firstOfferedArea(context, *field, static_cast<int>(group)));
    FillLocalDBControls(page, context, kChangeArea);
    return true;
}

// The host learns (kind flag bit 0) whether the chosen entry is one only
// marked fields may use.
void left(HWND, _tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    const Entry* entry = field ? EntryOfArea(modelOf(context), AddressArea(field->address)) : nullptr;
    if (entry && entry->access() == 2) context.kindFlags |= 1u;
    else context.kindFlags &= ~1u;
}

// A new field's sign follows its entry's type.
void fieldDefaults(tagFIELDREC& field, const uPLCSETUP* setup) {
    const WORD model = setup ? ModelOf(setup) : WORD{1};
    settleSign(model, field);
    DWORD maximum = 0, minimum = 0;
    char none[1] = {};
    ExpConvertString2MaxMin(&field.display, &maximum, none, &field.address, 1);
    ExpConvertString2MaxMin(&field.display, &minimum, none, &field.address, 2);
    field.display.maximum = maximum;
    field.display.minimum = minimum;
}

}  // namespace

int GetAreaGroup(WORD model, WORD area) {
    const GroupTable* groups = ThisMember().groups;
    if (groups == nullptr || area == kPanelMemory || model >= groups->starts.size() || model == 0)
        return kPanelMemoryGroup;
    const auto& starts = groups->starts[model];
    for (int group = 2; group <= kGroupCount; ++group)
        if (area >= starts[group] + kFirstParameter && area < starts[group + 1] + kFirstParameter) return group;
    return kPanelMemoryGroup;
}

WORD GetGroupFirstArea(WORD model, int group) {
    const GroupTable* groups = ThisMember().groups;
    if (groups == nullptr || model == 0 || model >= groups->firstAreas.size() || group < 1 || group > kGroupCount + 1)
        return static_cast<WORD>(kPanelMemory);
    return groups->firstAreas[model][static_cast<std::size_t>(group)];
}

void SetInverterPage(DriverDescription& d) {
    PageVariants& page = d.variants.page;
    page.form = PageForm::AddressOnly;
    page.baseSign = BaseSignRule::OnChange;
    page.maxBitItems = 32;
    page.refreshesAtStart = true;
    d.pageHooks.numberEdits = kNumberEdits;
    d.pageHooks.refresh = refresh;
    d.pageHooks.command = command;
    d.pageHooks.left = left;
    d.hooks.fieldAddressDefaults = fieldDefaults;
    if (ThisMember().groups) page.form = PageForm::Common;
    if (ThisMember().subIndexByte) {
        page.secondNumber = true;
        page.secondNumberOnlyWithBlocks = true;
    }
}

namespace {

void showSetup(HWND dialog, PlcSetupDlgRecord&) {
    TellMissingParameterFile();
    if (!ThisMember().hidesNodeControls) return;
    for (const int id : {kSetupMultiple, kSetupNode}) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
}

}  // namespace

void SetInverterSetupDialog(DriverDescription& d) { d.setupDialog.show = showSetup; }

}  // namespace plc::inverter
