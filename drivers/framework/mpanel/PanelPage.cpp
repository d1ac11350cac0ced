// What the panel plug-in's field pages do beyond the framework's: the index
// entry of each variable (page, password number, name, scheduler item),
// Forth and Internal variable names, the trigger list, and new recipe fields
// that start on the page being edited.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "ListComboHelpers.h"
#include "PanelVariables.h"
#include "UtilityFrame.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DialogContext.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PageControls.h"
#include "plcframework/Limits.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "win32/memory.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

using namespace panel;
using namespace plc;

namespace {

constexpr int kIndexEdit = 404, kIndexLabel = 411, kIndexSpin = 417, kIndexSpinLabel = 423, kNameList = 500,
              kWidthEdit = 440, kTriggerLabel = 20000, kTriggerList = 20001, kAddressLabel = 20002;
constexpr UINT kPageLabel = 801, kPasswordLabel = 802, kNameLabel = 803, kItemLabel = 805;
constexpr int kPageActive = -200, kPageLeft = -201;
constexpr WORD kPageNumberVersion = 134;
constexpr std::size_t kPageLeftByte = 103;
constexpr BYTE kPasswordWidth = 4;
constexpr WPARAM kNameTextLimit = 255;

HWND item(HWND page, int id) { return GetDlgItem(page, id); }
bool startsOnPage(WORD variable) {
    return variable == kParameterSetSelect || variable == kRecipeAction || variable == kRecipeKey;
}

// Gives the field a new name block from the host's allocator (the host frees
// it with the record) and frees the old one.
void storeName(tagFIELDREC& field, const std::string& name) {
    const APPFMALLOCPROC allocate = GetAppFmalloc();
    const VADDR block = allocate ? allocate(static_cast<DWORD>(name.size() + 1)) : win32::heapAlloc(name.size() + 1);
    const auto bytes = win32::resolve(block, name.size() + 1);
    if (bytes.size() < name.size() + 1) return;
    std::memset(bytes.data(), 0, bytes.size());
    std::memcpy(bytes.data(), name.data(), name.size());
    if (field.variableName != 0) win32::heapFree(field.variableName);
    field.variableName = block;
}

// "name[n]" -> n; 0 without brackets and digits between them.
WORD bracketIndex(const std::string& text) {
    const std::size_t open = text.find('['), close = text.find(']', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos || close == open + 1) return 0;
    const std::string digits = text.substr(open + 1, close - open - 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 5) return 0;
    return static_cast<WORD>(std::stoul(digits));
}

std::string forthText(const tagFIELDREC& field) {
    const std::string name = VariableName(field);
    if (field.variableIndex == 0) return name;
    char text[300];
    std::snprintf(text, sizeof text, "%s[%u]", name.c_str(), field.variableIndex);
    return text;
}

void fillInternalNames(HWND page, const tagFIELDREC& field) {
    HWND list = item(page, kNameList);
    if (list == nullptr) return;
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    // The host's list: the first node at 8; a node holds its name at 0 and the next node at 8.
    VADDR node = 0;
    if (const auto head = win32::resolve(CurrentProjectData().internalNames, 12); head.size() >= 12)
        std::memcpy(&node, head.data() + 8, sizeof node);
    std::set<VADDR> seen;  // a list that loops stops at its first repeat
    while (node != 0 && seen.insert(node).second) {
        const auto bytes = win32::resolve(node, 12);
        if (bytes.size() < 12) break;
        VADDR name = 0, next = 0;
        std::memcpy(&name, bytes.data(), sizeof name);
        std::memcpy(&next, bytes.data() + 8, sizeof next);
        const auto text = win32::resolve(name);
        if (!text.empty()) {
            const std::string value(reinterpret_cast<const char*>(text.data()),
                                    strnlen(reinterpret_cast<const char*>(text.data()), text.size()));
            SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(value.c_str()));
        }
        node = next;
    }
    SetWindowText(list, VariableName(field).c_str());
}

void fillTriggers(HWND page, const tagFIELDREC& field) {
    HWND list = item(page, kTriggerList);
    if (list == nullptr) return;
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    const auto* project = win32::resolveAs<sPROJECT>(CurrentProjectData().project);
    const std::size_t count = TriggerCount(project);
    for (std::size_t i = 0; i < count && i < 0x10000; ++i) {
        bool found = false;
        const std::string name = TriggerName(project, static_cast<WORD>(i), found);
        SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessage(list, CB_SETCURSEL, AddressBitField(field.address), 0);
}

// The index entry of the field's variable.
void refreshIndexEntry(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const WORD variable = AddressArea(field->address);
    const WORD index = AddressOffset(field->address);
    bool entry = true, nameList = false, address = true;
    EnableWindow(item(page, kWidthEdit), TRUE);
    ShowPageControl(page, kTriggerLabel, false);
    ShowPageControl(page, kTriggerList, false);
    switch (variable) {
    case kRecipeFileStatus: case kDataEntryStatus: case kDataEntryField: case kRecipePageSelection:
    case kPassThrough: case kPlcPortMode: case kPcPortMode: case kPlcPortModule: case kPcPortModule:
        entry = false;
        break;
    case kInternal:
        entry = false;
        nameList = true;
        SetDlgItemText(page, kIndexLabel, LoadDriverString(kNameLabel).c_str());
        fillInternalNames(page, *field);
        break;
    case kForth:
        SetDlgItemText(page, kIndexLabel, LoadDriverString(kNameLabel).c_str());
        SendDlgItemMessage(page, kIndexEdit, EM_LIMITTEXT, kNameTextLimit, 0);
        SetPageTextIfDifferent(page, kIndexEdit, forthText(*field));
        break;
    case kPassword:
        SetDlgItemText(page, kIndexLabel, LoadDriverString(kPasswordLabel).c_str());
        SetPageTextIfDifferent(page, kIndexEdit, std::to_string(index));
        field->width = kPasswordWidth;
        SetDlgItemInt(page, kWidthEdit, kPasswordWidth, FALSE);
        EnableWindow(item(page, kWidthEdit), FALSE);
        break;
    case kScheduler:
    case kSchedulerSelector: {
        SetDlgItemText(page, kIndexLabel, LoadDriverString(kItemLabel).c_str());
        const std::string name = LoadDriverString(kSchedulerItemBase + index);
        SetPageTextIfDifferent(page, kIndexEdit, name.empty() ? std::to_string(index) : name);
        address = false;
        if (variable == kScheduler) {
            ShowPageControl(page, kTriggerLabel, true);
            ShowPageControl(page, kTriggerList, true);
            fillTriggers(page, *field);
        }
        break;
    }
    default:
        SetDlgItemText(page, kIndexLabel, LoadDriverString(kPageLabel).c_str());
        SetPageTextIfDifferent(page, kIndexEdit, std::to_string(index));
        break;
    }
    for (const int id : {kIndexEdit, kIndexSpin, kIndexSpinLabel}) ShowPageControl(page, id, entry);
    // The framework greys an entry whose range is a single value; a name or a
    // scheduler item is still typed there.
    EnableWindow(item(page, kIndexEdit), entry ? TRUE : FALSE);
    ShowPageControl(page, kIndexLabel, entry || nameList);
    ShowPageControl(page, kNameList, nameList);
    ShowPageControl(page, kAddressLabel, address);
    ShowPageControl(page, kPageAddress, address);
}

void startOnEditedPage(_tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr || context.newField == 0) return;
    const WORD variable = AddressArea(field->address);
    if (!startsOnPage(variable)) return;
    if (context.version >= kPageNumberVersion) SetAddressOffset(field->address, context.pageNumber);
    // A fresh record: the host's name pointer is not ours to free.
    field->variableName = 0;
    field->variableIndex = 0;
}

void refreshPage(HWND page, _tagDEFIELD& context) { FillLocalDBControls(page, context, kChangePlain); }

// `nested`: the framework greys and clears the index edit as it refreshes,
// and the focus the edit loses then is no user's entry.
bool onCommand(HWND page, _tagDEFIELD& context, int id, int code, bool nested) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return false;
    const WORD variable = AddressArea(field->address);
    if (id == kIndexEdit && code == EN_KILLFOCUS && variable == kForth) {
        if (nested) return true;
        const std::string text = PageText(page, id);
        storeName(*field, text.substr(0, text.find('[')));
        field->variableIndex = bracketIndex(text);
        refreshPage(page, context);
        return true;
    }
    if (id == kNameList && variable == kInternal && (code == CBN_SELCHANGE || code == CBN_SELENDOK || code == CBN_KILLFOCUS)) {
        std::string text = PageText(page, id);
        if (code != CBN_KILLFOCUS) {
            const LRESULT at = SendMessage(item(page, id), CB_GETCURSEL, 0, 0);
            char chosen[256] = {};
            if (at >= 0 && SendMessage(item(page, id), CB_GETLBTEXT, static_cast<WPARAM>(at),
                                       reinterpret_cast<LPARAM>(chosen)) > 0)
                text = chosen;
        }
        storeName(*field, text);
        return true;
    }
    if (id == kTriggerList && (code == CBN_SELCHANGE || code == CBN_SELENDOK)) {
        const LRESULT at = SendMessage(item(page, id), CB_GETCURSEL, 0, 0);
        if (at >= 0) SetAddressBitField(field->address, static_cast<WORD>(at));
        refreshPage(page, context);
        return true;
    }
    return false;
}

// The spin of a Forth variable steps the bracketed index of its name.
bool onSpin(HWND page, _tagDEFIELD& context, HWND spin, int direction) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr || spin != item(page, kIndexSpin) || AddressArea(field->address) != kForth) return false;
    WORD index = bracketIndex(PageText(page, kIndexEdit));
    if (direction == 0) ++index;
    else if (direction == 1 && index > 0) --index;
    field->variableIndex = index;
    SetDlgItemText(page, kIndexEdit, forthText(*field).c_str());
    return true;
}

void clearPageLeft(HWND, _tagDEFIELD& context) {
    if (tagFIELDREC* field = FieldOf(context)) reinterpret_cast<BYTE*>(field)[kPageLeftByte] = 0;
}

// After the framework's normalisation: the scaling factors are written and
// read again for the field's (perhaps new) format, so they fit its range,
// and scaling is on exactly when the format takes it and the factors scale.
void normaliseScaling(tagFIELDREC& field) {
    sDISPFORMAT& display = field.display;
    // The record is packed: the factors are handled as copies.
    DWORD factors[] = {display.numerator, display.denominator, display.offset};
    for (int type = kScaleNumerator; type <= kScaleOffset; ++type) {
        const std::string text = FormatScaleFactor(display, factors[type], field.address);
        ParseScaleFactor(type, display, factors[type], text.c_str(), field.address);
    }
    display.numerator = factors[kScaleNumerator];
    display.denominator = factors[kScaleDenominator];
    display.offset = factors[kScaleOffset];
    sDISPFORMAT neutral = display;
    DWORD unused = 0;
    ParseScaleFactor(kScaleReset, neutral, unused, nullptr, field.address);
    const bool scales = display.numerator != neutral.numerator || display.denominator != neutral.denominator ||
                        display.offset != neutral.offset;
    const bool allowed = IsScalingAllowed(display.displayType, AddressFormat(field.address), field.fieldClass);
    display.flags = static_cast<BYTE>(allowed && scales ? display.flags | kDispScaling : display.flags & ~kDispScaling);
}

}  // namespace

namespace plc {

void PanelRefreshFieldPage(HWND page, _tagDEFIELD& context) {
    if (tagFIELDREC* field = FieldOf(context)) normaliseScaling(*field);
    refreshIndexEntry(page, context);
}

void SetPanelPage(DriverDescription& d) {
    d.variants.page.refreshesOnActivation = true;
    d.pageHooks.refresh = PanelRefreshFieldPage;
    d.pageHooks.command = onCommand;
    d.pageHooks.spin = onSpin;
    d.pageHooks.start = startOnEditedPage;
    d.pageHooks.left = clearPageLeft;
}

}  // namespace plc
