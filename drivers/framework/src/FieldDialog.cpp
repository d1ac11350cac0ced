// The modal "Define Field" dialog: the reference page's controls in its
// upper part (every message it does not handle goes to DefineLocalDBProc)
// and the field's display attributes below, written into the host's field
// record at once.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FileFind.h"
#include "LibVersion.h"
#include "ListComboHelpers.h"
#include "DialogWindowPlacement.h"
#include "StringFolder.h"
#include "ValueFolder.h"
#include "plcframework/DialogContext.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "sFOLDER.h"
#include "sPROJECT.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/resources.h"
#include "win32ui/controls.h"
#include "win32ui/htmlhelp.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace plc {
namespace {

enum FieldControl : int {
    kDisplayType = 401, kReferenceGroup = 409, kReadOnly = 432, kReadWrite = 433, kLowPriority = 437,
    kHighPriority = 438, kWidth = 440, kHeight = 441, kMaximum = 444, kMinimum = 445, kDecimal = 450,
    kHexadecimal = 451, kSigned = 452, kUnsigned = 453, kFixedPoint = 454, kPlacement = 455, kFocusTarget = 458,
    kScalingOption = 459, kNumerator = 460, kDenominator = 461, kScaleOffset = 462, kStatic = 471, kDynamic = 472,
    kBlink = 474, kReverse = 475, kHighlight = 476, kIndexed = 479, kDelete = 480, kHelp = 481, kEditMessage = 482,
    kEditGraphics = 483,
};
constexpr INT_PTR kDeleteResult = 0x8000;
constexpr UINT kVersionMessage = 813, kRecipeSuffix = 810, kIndexedSuffix = 811, kIndexSuffix = 812;
constexpr UINT kDisplayTypeNames = 100;
constexpr DWORD kFoldFlag = 1u << 20, kNetworkFlag = 1u << 23, kFocusFlag = 1u << 30, kLeaveFlags = 0x3;
constexpr BYTE kUsageRecipeItem = 2, kMessageType = 1, kAsciiType = 2, kTouchGraphicsType = 6;
constexpr int kMaxMessageWidth = 128, kIndexRange = 256, kEditorRange = 1024, kEntrySize = 16;
constexpr std::size_t kSetupBytes = 64;
constexpr UINT kHelpTopic = 115;
constexpr std::size_t kFolderAt = 40, kMessageBackupCount = 40, kGraphicBackupCount = 44;

_tagDEFIELD* contextOf(HWND dialog) { return static_cast<_tagDEFIELD*>(GetDlgContext(dialog)); }
HWND item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
void refresh(HWND dialog, _tagDEFIELD& context, int change) { FillLocalDBControls(dialog, context, change); }
std::string textOf(HWND dialog, int id) {
    char text[256] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}
unsigned numberOf(HWND dialog, int id) { return static_cast<unsigned>(std::strtoul(textOf(dialog, id).c_str(), nullptr, 10)); }
bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void setFlag(BYTE& flags, BYTE bit, bool on) { flags = static_cast<BYTE>(on ? flags | bit : flags & ~bit); }
sPROJECT* projectOf(const _tagDEFIELD& context) { return win32::resolveAs<sPROJECT>(context.project); }
// A host callback in the context: a 32-bit address of a block that holds
// the function's address (a real pointer does not fit the record).
template <typename Function>
Function callbackAt(VADDR block) {
    const std::span<BYTE> bytes = win32::resolve(block, sizeof(Function));
    if (bytes.size() < sizeof(Function)) return nullptr;
    Function function;
    std::memcpy(&function, bytes.data(), sizeof function);
    return function;
}

template <typename T>
void storeAt(_tagDEFIELD& context, std::size_t at, T value) {
    std::memcpy(reinterpret_cast<BYTE*>(&context) + at, &value, sizeof value);
}

void setCaption(HWND dialog, const tagFIELDREC& field) {
    char text[256] = {};
    GetWindowText(dialog, text, sizeof text);
    std::string caption = text;
    if (const WORD version = DecodeLibVersion(PluginModule())) {
        char number[16];
        const BYTE low = static_cast<BYTE>(version);
        std::snprintf(number, sizeof number, "%d.%02d", low >> 4, low & 0x0F);
        caption += number;
    }
    if (field.usage == kUsageRecipeItem) caption += LoadDriverString(kRecipeSuffix);
    if (field.indexFlags & 0x02) caption += LoadDriverString(kIndexedSuffix);
    if (field.indexFlags & 0x01) caption += LoadDriverString(kIndexSuffix);
    SetWindowText(dialog, caption.c_str());
}

// The attribute part shows the field as it is.
void showAttributes(HWND dialog, const tagFIELDREC& field) {
    if (HWND types = item(dialog, kDisplayType)) {
        const LONG table[] = {0, 1, 2, 3, 4, 5, 6, kStringTableEnd};
        SetCBStrings(types, kDisplayTypeNames, table);
        SelectCBItem(types, field.display.displayType);
    }
    const BYTE flags = field.display.flags;
    CheckRadioButton(dialog, kReadOnly, kReadWrite, (field.display.access & 1) ? kReadWrite : kReadOnly);
    CheckRadioButton(dialog, kLowPriority, kHighPriority, (field.address.record.linkFlags & 1) ? kHighPriority : kLowPriority);
    CheckRadioButton(dialog, kDecimal, kHexadecimal, ((flags & kDispBaseMask) >> kDispBaseShift) == 3 ? kHexadecimal : kDecimal);
    CheckRadioButton(dialog, kSigned, kUnsigned, (flags & kDispSigned) ? kSigned : kUnsigned);
    CheckDlgButton(dialog, kFixedPoint, (flags & kDispFixedPoint) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kScalingOption, (flags & kDispScaling) ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(dialog, kWidth, field.width, FALSE);
    SetDlgItemInt(dialog, kHeight, field.height, FALSE);
    SetDlgItemInt(dialog, kPlacement, field.display.decimals, FALSE);
    CheckRadioButton(dialog, kStatic, kDynamic, (field.attribute & 0x80) ? kDynamic : kStatic);
    CheckDlgButton(dialog, kBlink, (field.attribute & 1) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kHighlight, (field.attribute & 2) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kReverse, (field.attribute & 4) ? BST_CHECKED : BST_UNCHECKED);
}

void showLimit(HWND dialog, tagFIELDREC& field, int id, DWORD value) {
    char text[64] = {};
    ExpConvertMaxMin2String(&field.display, value, text, &field.address);
    SetDlgItemText(dialog, id, text);
}

// The maximum is cut so that the range holds at most `range` values.
void limitRange(HWND dialog, tagFIELDREC& field, LONG range) {
    sDISPFORMAT& d = field.display;
    const bool tooWide = (d.flags & kDispSigned)
                             ? std::int64_t{static_cast<LONG>(d.maximum)} - static_cast<LONG>(d.minimum) > range - 1
                             : std::int64_t{d.maximum} - d.minimum > range - 1;
    if (!tooWide) return;
    d.maximum = d.minimum + static_cast<DWORD>(range - 1);
    showLimit(dialog, field, kMaximum, d.maximum);
}

// Runs a host callback with the dialog moved out of sight.
template <typename Call>
void hiddenWhile(HWND dialog, Call call) {
    RECT saved{};
    GetWindowRect(dialog, &saved);
    SetWindowPos(dialog, nullptr, 0, 0, 1, 1, SWP_NOZORDER | SWP_NOACTIVATE);
    call();
    SetWindowPos(dialog, nullptr, saved.left, saved.top, saved.right - saved.left, saved.bottom - saved.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// A copy of a 16-byte entry list, each entry's string taking one more reference.
HGLOBAL backupList(HGLOBAL list, WORD count, sPROJECT* project) {
    const std::span<BYTE> source = win32::resolve(list);
    const std::size_t bytes = std::min<std::size_t>(source.size(), std::size_t{count} * kEntrySize);
    const HGLOBAL copy = GlobalAlloc(GHND, bytes);
    if (copy == 0) return 0;
    std::memcpy(GlobalLock(copy), source.data(), bytes);
    GlobalUnlock(copy);
    for (std::size_t entry = 0; entry + kEntrySize <= bytes; entry += kEntrySize) {
        WORD index;
        std::memcpy(&index, source.data() + entry + 4, sizeof index);
        if (project) CheckIndexIn(index, project);
    }
    return copy;
}

void openHostEditor(HWND dialog, _tagDEFIELD& context, tagFIELDREC& field) {
    limitRange(dialog, field, kEditorRange);
    if (context.messageCopy == 0 && field.messageList != 0) {
        context.messageCopy = backupList(field.messageList, field.messageCount, projectOf(context));
        storeAt<WORD>(context, kMessageBackupCount, field.messageCount);
        if (field.display.displayType == kTouchGraphicsType) {
            const WORD graphics = field.recipeFolder.count;
            const HGLOBAL list = field.recipeFolder.block;
            context.graphicCopy = list ? backupList(list, graphics, projectOf(context)) : 0;
            storeAt<WORD>(context, kGraphicBackupCount, graphics);
        }
    }
    using Editor = DWORD (*)(HWND, void*);
    const auto editor = callbackAt<Editor>(context.editCallback);
    if (editor == nullptr) return;
    hiddenWhile(dialog, [&] { context.callbackResult |= editor(dialog, reinterpret_cast<BYTE*>(&context) + kMessageBackupCount); });
}

void openIndexedEditor(HWND dialog, _tagDEFIELD& context, tagFIELDREC& field) {
    limitRange(dialog, field, kIndexRange);
    using Indexed = DWORD (*)(HWND);
    const auto callback = callbackAt<Indexed>(context.indexedCallback);
    if (callback == nullptr) return;
    hiddenWhile(dialog, [&] { context.indexedResult |= callback(dialog); });
}

// A recipe item's value folder holds numbers, or string indexes for ASCII.
void matchRecipeFolder(_tagDEFIELD& context, tagFIELDREC& field) {
    if (field.usage != kUsageRecipeItem) return;
    auto* folder = reinterpret_cast<sFOLDER*>(reinterpret_cast<BYTE*>(&field) + kFolderAt);
    const WORD kind = field.display.displayType == kAsciiType ? 0 : 1;
    if (folder->kind == kind) return;
    ExpDeleteFolder(folder, projectOf(context));
    folder->kind = kind;
}

void closeDialog(HWND dialog, _tagDEFIELD& context, int id, LPARAM control) {
    SetFocus(item(dialog, id));
    context.kindFlags &= ~kLeaveFlags;
    DefineLocalDBProc(dialog, WM_COMMAND, static_cast<WPARAM>(id), control);
    tagFIELDREC* field = FieldOf(context);
    if (id == IDOK && field) matchRecipeFolder(context, *field);
    EndDialog(dialog, id == IDOK ? 1 : id == kDelete ? kDeleteResult : 0);
}

unsigned widthLimit(const _tagDEFIELD& context, BYTE displayType) {
    unsigned limit = displayType == kMessageType ? kMaxMessageWidth : 255;
    const auto* rooms = win32::resolveAs<DWORD>(context.roomValues);
    if (rooms && context.roomDivisor && context.roomCount) {
        const std::span<BYTE> bytes = win32::resolve(context.roomValues, context.roomCount * sizeof(DWORD));
        for (std::size_t i = 0; i + sizeof(DWORD) <= bytes.size(); i += sizeof(DWORD)) {
            DWORD room;
            std::memcpy(&room, bytes.data() + i, sizeof room);
            limit = std::min<unsigned>(limit, room / context.roomDivisor);
        }
    }
    return limit;
}

unsigned heightLimit(const _tagDEFIELD& context, BYTE width) {
    unsigned limit = 1;
    if (!context.roomDivisor || !context.roomCount) return 255;
    const std::span<BYTE> bytes = win32::resolve(context.roomValues, context.roomCount * sizeof(DWORD));
    for (std::size_t i = sizeof(DWORD); i + sizeof(DWORD) <= bytes.size(); i += sizeof(DWORD)) {
        DWORD room;
        std::memcpy(&room, bytes.data() + i, sizeof room);
        if (room / context.roomDivisor < width) break;
        ++limit;
    }
    return limit;
}

void onCommand(HWND dialog, _tagDEFIELD& context, int id, LPARAM control, int code) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    sDISPFORMAT& d = field->display;
    const bool focusLost = code == EN_KILLFOCUS;
    switch (id) {
    case IDOK:
    case IDCANCEL:
    case kDelete:
        closeDialog(dialog, context, id, control);
        return;
    case kDisplayType:
        if (code == CBN_SELCHANGE || code == CBN_SELENDOK) {
            const LONG type = GetCBSelectionData(item(dialog, id));
            if (type != -1) d.displayType = static_cast<BYTE>(type);
            refresh(dialog, context, kChangePlain);
        }
        return;
    case kReadOnly:
    case kReadWrite:
        setFlag(d.access, 1, checked(dialog, kReadWrite));
        refresh(dialog, context, kChangePlain);
        return;
    case kLowPriority:
    case kHighPriority:
        setFlag(field->address.record.linkFlags, 1, !checked(dialog, kLowPriority));
        return;
    case kWidth: {
        if (!focusLost) return;
        unsigned width = numberOf(dialog, id);
        const unsigned limit = widthLimit(context, d.displayType);
        if (width > limit) {
            width = limit;
            SetDlgItemInt(dialog, id, width, FALSE);
        }
        if (width != 0) field->width = static_cast<BYTE>(width);
        else SetDlgItemInt(dialog, id, field->width, FALSE);
        refresh(dialog, context, kChangePlain);
        return;
    }
    case kHeight: {
        if (!focusLost) return;
        unsigned height = numberOf(dialog, id);
        if (field->fieldClass == 2 && (d.displayType < 3 || d.displayType > 6)) height = 1;
        else height = std::min(height, heightLimit(context, field->width));
        if (height != 0) field->height = static_cast<BYTE>(height);
        SetDlgItemInt(dialog, id, field->height, FALSE);
        refresh(dialog, context, kChangePlain);
        return;
    }
    case kMaximum:
    case kMinimum: {
        if (!focusLost) return;
        std::string text = textOf(dialog, id);
        // The record is packed: convert into an aligned word, then store it.
        DWORD value = id == kMaximum ? d.maximum : d.minimum;
        ExpConvertString2MaxMin(&d, &value, text.data(), &field->address, 0);
        (id == kMaximum ? d.maximum : d.minimum) = value;
        refresh(dialog, context, id == kMaximum ? 16 : 32);
        return;
    }
    case kDecimal:
    case kHexadecimal:
        d.flags = static_cast<BYTE>((d.flags & ~kDispBaseMask) | ((checked(dialog, kDecimal) ? 2 : 3) << kDispBaseShift));
        refresh(dialog, context, 8);
        return;
    case kSigned:
    case kUnsigned:
        setFlag(d.flags, kDispSigned, checked(dialog, kSigned));
        refresh(dialog, context, 64);
        return;
    case kFixedPoint:
    case kScalingOption: {
        const BYTE bit = id == kFixedPoint ? kDispFixedPoint : kDispScaling;
        d.flags ^= bit;
        CheckDlgButton(dialog, id, (d.flags & bit) ? BST_CHECKED : BST_UNCHECKED);
        refresh(dialog, context, kChangePlain);
        return;
    }
    case kPlacement:
        if (!focusLost) return;
        d.decimals = field->width == 0 ? 0 : static_cast<BYTE>(std::min<unsigned>(numberOf(dialog, id), field->width - 1u));
        SetDlgItemInt(dialog, id, d.decimals, FALSE);
        refresh(dialog, context, kChangePlain);
        return;
    case kNumerator:
    case kDenominator:
    case kScaleOffset: {
        if (!focusLost) return;
        std::string text = textOf(dialog, id);
        DWORD value = 0;
        ExpConvertString2ScaleFac(id - kNumerator, &d, &value, text.data(), &field->address);
        (id == kNumerator ? d.numerator : id == kDenominator ? d.denominator : d.offset) = value;
        refresh(dialog, context, kChangePlain);
        return;
    }
    case kStatic:
    case kDynamic:
        setFlag(field->attribute, 0x80, checked(dialog, kDynamic));
        refresh(dialog, context, kChangePlain);
        return;
    case kBlink:
    case kReverse:
    case kHighlight:
        setFlag(field->attribute, 1, checked(dialog, kBlink));
        setFlag(field->attribute, 2, checked(dialog, kHighlight));
        setFlag(field->attribute, 4, checked(dialog, kReverse));
        refresh(dialog, context, kChangePlain);
        return;
    case kIndexed:
        openIndexedEditor(dialog, context, *field);
        return;
    case kEditMessage:
    case kEditGraphics:
        openHostEditor(dialog, context, *field);
        return;
    case kHelp: {
        char help[260] = {};
        // The help file is found along the path; one that is nowhere is
        // named to the user by the help call, instead of a bare beep.
        if (!GetHelpFileName(PluginModule(), help, sizeof help)) {
            std::strcpy(help, "MPLC.HLP");
            FindFile(help, sizeof help, nullptr);
        }
        WinHelp(dialog, help, HELP_CONTEXT, 115);
        return;
    }
    default:
        DefineLocalDBProc(dialog, WM_COMMAND, MAKEWPARAM(id, code), control);
        return;
    }
}

INT_PTR onInit(HWND dialog, WPARAM wParam, LPARAM lParam) {
    CenterDialogBox(dialog);
    auto* context = reinterpret_cast<_tagDEFIELD*>(lParam);
    if (context == nullptr || SetDlgContext(dialog, context) != 0) {
        EndDialog(dialog, 0);
        return 1;
    }
    if (context->version != kDeFieldVersion) {
        MessageBox(dialog, LoadDriverString(kVersionMessage).c_str(), nullptr, MB_ICONINFORMATION);
        EndDialog(dialog, 0);
        return 1;
    }
    if (const auto setup = win32::resolve(context->plcSetup, kSetupBytes); setup.size() >= kSetupBytes)
        std::memcpy(&context->nodeSetup, setup.data(), kSetupBytes);
    if (context->kindFlags & kFoldFlag) XDialogFold(dialog, kReferenceGroup, FALSE, TRUE, nullptr);
    context->kindFlags &= ~kNetworkFlag;
    if (const sPROJECT* project = projectOf(*context)) {
        const BYTE* p = reinterpret_cast<const BYTE*>(project);
        const BYTE* s = context->nodeSetup.bytes;
        WORD projectKey, projectCode, nodeKey, nodeCode;
        std::memcpy(&projectKey, p + 409, 2);
        std::memcpy(&projectCode, p + 15, 2);
        std::memcpy(&nodeKey, s + 34, 2);
        std::memcpy(&nodeCode, s + 50, 2);
        if (p[411] != 0 && nodeKey != projectKey && nodeCode != projectCode) context->kindFlags |= kNetworkFlag;
    }
    DefineLocalDBProc(dialog, WM_INITDIALOG, 0, lParam);
    refresh(dialog, *context, kChangePlain);
    if (tagFIELDREC* field = FieldOf(*context)) {
        showAttributes(dialog, *field);
        showLimit(dialog, *field, kMaximum, field->display.maximum);
        showLimit(dialog, *field, kMinimum, field->display.minimum);
        setCaption(dialog, *field);
    }
    if (context->kindFlags & kFocusFlag) {
        SetFocus(item(dialog, kFocusTarget));
        return 0;
    }
    return 1;
}

}  // namespace
}  // namespace plc

using namespace plc;

WIN32_EXPORT PLC_OVERRIDABLE INT_PTR DefineDBProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return 1;
    case WM_INITDIALOG:
        return onInit(dialog, wParam, lParam);
    case WM_COMMAND:
        if (_tagDEFIELD* context = contextOf(dialog))
            onCommand(dialog, *context, LOWORD(wParam), lParam, HIWORD(wParam));
        return 1;
    default:
        return DefineLocalDBProc(dialog, message, wParam, lParam);
    }
}

WIN32_EXPORT PLC_OVERRIDABLE INT_PTR ExecPLCFieldDlg(HWND parent, _tagDEFIELD* context) {
    if (FindResource(PluginModule(), "DEFINEFIELDDLG", RT_DIALOG) == nullptr) return -1;
    return DialogBoxParam(PluginModule(), "DefineFieldDlg", parent, DefineDBProc, reinterpret_cast<LPARAM>(context));
}
