// The S5 family's controller reference page: area, data block with its spin,
// offset (the word number in word areas) with its spin, left or right byte,
// bit index, data format and the address text. It replaces the framework's
// page procedure and refresh for every member of the family.
#include <algorithm>
#include <string>
#include <vector>

#include <cstdlib>

#include "ListComboHelpers.h"
#include "S5Family.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/AddressText.h"
#include "plcframework/DialogContext.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PageControls.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "win32ui/controls.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

using namespace plc;
using namespace plc::s5;

namespace {

enum : int { kSideGroup = 413, kRightByte = 430, kLeftByte = 431, kFocusAfterStart = 458 };
constexpr DWORD kPreferredFormatFlag = 1u << 22, kFocusFlag = 1u << 30;
constexpr int kModePlain = kChangePlain, kModeFormat = kChangeFormat, kModeArea = kChangeArea;

HWND item(HWND page, int id) { return GetDlgItem(page, id); }
WORD modelOf(const _tagDEFIELD& context) {
    const WORD model = context.nodeSetup.common.model;
    return IsValidModel(model) ? model : WORD{1};
}
bool preferred(const _tagDEFIELD& context) { return (context.kindFlags & kPreferredFormatFlag) != 0; }

// The element offset with wrap-around bounds: above the highest start the
// lowest offset, below the lowest the highest start.
LONG wrapOffset(WORD model, WORD area, WORD format, LONG offset) {
    const LONG lowest = GetAreaMinOffset(model, area), highest = HighestStart(model, area, format, 1);
    if (offset > highest) return lowest;
    if (offset < lowest) return highest;
    return offset;
}

WORD elementOffset(WORD model, const sPLCADRSHORT& a) {
    return GetAreaElementSize(model, a.area) == 2 ? static_cast<WORD>(a.offset / 2) : a.offset;
}

void setElementOffset(WORD model, sPLCADRSHORT& a, LONG element, BYTE right) {
    a.offset = GetAreaElementSize(model, a.area) == 2 ? static_cast<WORD>(element * 2 + right) : static_cast<WORD>(element);
}

bool sidesApply(WORD model, const sPLCADRSHORT& a) {
    const BYTE f = a.format;
    return GetAreaElementSize(model, a.area) >= 2 && (f == kBit || f == kByte || f == kAscii || f == kByteBcd);
}

// Brings the field's address in line with the tables before every refresh.
void normalise(_tagDEFIELD& context, tagFIELDREC& field, int mode) {
    sPLCADRSHORT& a = field.address.reference;
    const WORD model = modelOf(context);
    const WORD type = field.display.displayType;
    const int mask = FieldUsageMask(context);
    if (a.area == 0) a.area = 1;
    const WORD entered = a.area;
    if (!CheckTagContext(model, type, a.area, field.fieldClass, mask)) {
        for (WORD area = 1; area <= kAreaCount; ++area)
            if (CheckTagContext(model, type, area, field.fieldClass, mask)) {
                a.area = area;
                break;
            }
    }
    if (a.area != entered || mode == kModeArea) {
        a.format = static_cast<BYTE>(GetAreaDefaultFormat(model, a.area));
        setElementOffset(model, a, GetAreaMinOffset(model, a.area), 0);
    }
    if (a.area == kDataBlock) {
        if (a.node < kMinDataBlock) a.node = static_cast<BYTE>(kMinDataBlock);
    } else {
        a.node = 0;
    }
    if (!IsDataFormatAllowed(model, type, a.format, a.area, field.fieldClass, mask))
        a.format = static_cast<BYTE>(FindAllowedDataFormat(model, type, a.format, a.area, field.fieldClass, mask));
    const BYTE right = GetAreaElementSize(model, a.area) == 2 ? a.offset & 1 : 0;
    setElementOffset(model, a, wrapOffset(model, a.area, a.format, elementOffset(model, a)), right);
    if (!(a.format == kBit && GetAreaElementSize(model, a.area) != 0 && a.bit <= 7)) a.bit = 0;
    BYTE flags = field.display.flags;
    const bool hexadecimal = ((flags & kDispBaseMask) >> kDispBaseShift) == kBaseHexadecimal;
    flags = hexadecimal ? flags & ~kDispSigned : flags | kDispSigned;
    if (IsFormatBCD(a.format))
        flags = static_cast<BYTE>(((flags & ~kDispBaseMask) | (kBaseDecimal << kDispBaseShift)) & ~kDispSigned);
    field.display.flags = flags;
    DWORD maximum = field.display.maximum, minimum = field.display.minimum;
    ExpValidateMaxMin(&field.display, &maximum, &minimum, &field.address, 0, 1);
    field.display.maximum = maximum;
    field.display.minimum = minimum;
}

BOOL refresh(HWND page, _tagDEFIELD& context, int mode) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return FALSE;
    normalise(context, *field, mode);
    sPLCADRSHORT& a = field->address.reference;
    const WORD model = modelOf(context);
    const WORD type = field->display.displayType;
    const int mask = FieldUsageMask(context);
    FillCodeList(page, kPageArea, kAreaNameBase,
                 CodesWhere(kAreaCount, [&](WORD id) { return CheckTagContext(model, type, id, field->fieldClass, mask); }),
                 a.area);
    const bool dataBlock = a.area == kDataBlock;
    SetDlgItemInt(page, kPageSecondNumber, a.node, FALSE);
    for (const int id : {kPageSecondNumber, kPageSecondLabel, kPageSecondSpin, kPageSecondSpinLabel})
        ShowAndEnablePageControl(page, id, dataBlock);
    const std::string offset = std::to_string(elementOffset(model, a));
    if (PageText(page, kPageOffset) != offset) SetDlgItemText(page, kPageOffset, offset.c_str());
    const bool sides = sidesApply(model, a);
    for (const int id : {kSideGroup, kLeftByte, kRightByte}) EnableWindow(item(page, id), sides ? TRUE : FALSE);
    if (!sides && GetAreaElementSize(model, a.area) == 2) a.offset &= static_cast<WORD>(~1u);
    CheckRadioButton(page, kRightByte, kLeftByte, sides && (a.offset & 1) ? kRightByte : kLeftByte);
    const bool bitList = a.format == kBit && GetAreaElementSize(model, a.area) != 0;
    if (bitList) FillCodeList(page, kPageBitIndex, kBitTextBase, {0, 1, 2, 3, 4, 5, 6, 7}, a.bit);
    ShowAndEnablePageControl(page, kPageBitIndex, bitList);
    ShowAndEnablePageControl(page, kPageBitLabel, bitList);
    FillCodeList(page, kPageFormat, kFormatNameBase,
                 CodesWhere(driverDescription().formatCount,
                          [&](WORD id) { return IsDataFormatAllowed(model, type, id, a.area, field->fieldClass, mask); }),
                 a.format);
    char text[kAddressTextSize] = {};
    uPLCSETUP setup = context.nodeSetup;
    FormatS5Address(text, sizeof text, &setup, &field->address, field->width, preferred(context) ? 1 : 0);
    if (PageText(page, kPageAddress) != text) {
        SetDlgItemText(page, kPageAddress, text);
        NotifyFieldPageChange(page, kNotifyAddressText);
    }
    return TRUE;
}

WORD wrapBlock(LONG block) { return static_cast<WORD>(block < kMinDataBlock ? kMaxDataBlock : block > kMaxDataBlock ? kMinDataBlock : block); }

void onCommand(HWND page, _tagDEFIELD& context, int id, int code) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    sPLCADRSHORT& a = field->address.reference;
    const WORD model = modelOf(context);
    const bool listChosen = code == CBN_SELCHANGE;
    const bool focusLost = code == EN_KILLFOCUS;
    switch (id) {
    case kPageFormat:
        if (!listChosen) return;
        if (const LONG format = ChosenCode(page, id, a.format); format > 0) {
            a.format = static_cast<BYTE>(format);
            refresh(page, context, kModeFormat);
            NotifyFieldPageChange(page, kNotifyFormatChosen);
        }
        return;
    case kPageArea:
        if (!listChosen) return;
        if (const LONG area = ChosenCode(page, id, a.area); area > 0) {
            a.area = static_cast<WORD>(area);
            refresh(page, context, kModeArea);
        }
        return;
    case kPageOffset: {
        if (!focusLost) return;
        const LONG number = static_cast<LONG>(std::strtoul(PageText(page, id).c_str(), nullptr, 10));
        const BYTE right = sidesApply(model, a) && IsDlgButtonChecked(page, kRightByte) ? 1 : 0;
        setElementOffset(model, a, wrapOffset(model, a.area, a.format, std::min<LONG>(number, 0xFFFF)), right);
        refresh(page, context, kModePlain);
        return;
    }
    case kPageSecondNumber: {
        if (!focusLost) return;
        const unsigned long block = std::strtoul(PageText(page, id).c_str(), nullptr, 10);
        a.node = static_cast<BYTE>(block < kMinDataBlock || block > kMaxDataBlock ? kMinDataBlock : block);
        refresh(page, context, kModePlain);
        return;
    }
    case kPageAddress: {
        if (!focusLost) return;
        const BYTE before = a.format;
        uPLCSETUP setup = context.nodeSetup;
        ParseS5Address(PageText(page, id).c_str(), &setup, &field->address, field->width, preferred(context) ? 1 : 0);
        refresh(page, context, a.format != before ? kModeFormat : kModePlain);
        return;
    }
    case kPageBitIndex:
        if (!listChosen) return;
        if (const LONG bit = ChosenCode(page, id, a.bit); bit >= 0) {
            a.bit = static_cast<BYTE>(bit);
            refresh(page, context, kModePlain);
        }
        return;
    case kLeftByte:
    case kRightByte:
        setElementOffset(model, a, elementOffset(model, a), id == kRightByte ? 1 : 0);
        refresh(page, context, kModePlain);
        return;
    default:
        return;
    }
}

void onSpin(HWND page, _tagDEFIELD& context, HWND spin, int direction) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr || (direction != 0 && direction != 1)) return;
    sPLCADRSHORT& a = field->address.reference;
    const WORD model = modelOf(context);
    const int step = direction == 0 ? 1 : -1;
    if (spin == item(page, kPageOffsetSpin)) {
        const BYTE right = GetAreaElementSize(model, a.area) == 2 ? a.offset & 1 : 0;
        setElementOffset(model, a, wrapOffset(model, a.area, a.format, elementOffset(model, a) + step), right);
    } else if (spin == item(page, kPageSecondSpin)) {
        a.node = static_cast<BYTE>(wrapBlock(LONG{a.node} + step));
    } else {
        return;
    }
    refresh(page, context, kModePlain);
}

const FamilyPage kS5Page{refresh, onCommand, onSpin, kFocusFlag, kFocusAfterStart};

}  // namespace

INT_PTR DefineLocalDBProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    return RunFamilyPage(kS5Page, page, message, wParam, lParam);
}

BOOL ExpInitFieldControls(HWND page, _tagDEFIELD* context, int change) {
    return InitFamilyPage(kS5Page, page, context, change);
}
