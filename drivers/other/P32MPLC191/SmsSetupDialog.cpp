// The SMS GSM setup dialog's own controls: the operation mode, the SMS
// targets (the default one in Interactive mode, one per command header in
// Alarm mode), the alarm-mode blocks and their numbers, and the SMS counter.
// The dialog edits a copy of the targets and the counter that OK takes over.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ListComboHelpers.h"
#include "Sms.h"
#include "SmsProject.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DialogContext.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/SetupDialog.h"
#include "win32/messagebox.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace plc::sms {

void OpenReference(HWND dialog, const PlcSetupDlgRecord& record, std::size_t slot);

namespace {

enum Control : int {
    kMode = 534, kTargetSpin = 416, kTargetLabel = 556, kPassword = 544, kHiLo = 547, kLoHi = 548, kMemory = 520,
    kAlarmBlock = 546, kAlarmWords = 535, kAlarmWordsSpin = 418, kChannelControl = 545, kFreeQueue = 554,
    kFreeQueueButton = 559, kStatusBlock = 558, kStatusWords = 560, kStatusWordsSpin = 419, kUpdate = 557,
    kUpdateSpin = 420, kOffsetAdjust = 561, kOffsetAdjustSpin = 421, kTimeout = 522, kTimeoutSpin = 486,
    kRetries = 523, kRetriesSpin = 487, kCounter = 524, kCounterSpin = 601,
};
constexpr std::size_t kModeByte = 4, kAlarmWordsByte = 5, kUpdateByte = 6, kStatusWordsByte = 7, kFreeQueueByte = 8,
                      kOffsetAdjustWord = 9, kTimeoutByte = 11, kRetriesByte = 12, kOrderByte = 3;
constexpr UINT kModeNames = 1100, kMemoryNames = 1150;
constexpr LONG kCounterMax = 127;

// The six target edits: control, width of the text and its place in a target.
struct TargetEdit { int id; std::size_t width; std::size_t at; };
constexpr TargetEdit kTargetEdits[] = {
    {525, 5, offsetof(Target, centreCountry)}, {543, 5, offsetof(Target, centreNetwork)},
    {533, 12, offsetof(Target, centreNumber)}, {536, 5, offsetof(Target, targetCountry)},
    {541, 5, offsetof(Target, targetNetwork)}, {542, 12, offsetof(Target, targetNumber)}};

// A number of the setup, its edit, its spin, its range and its step.
struct Number { int edit; int spin; std::size_t at; bool isWord; LONG min, max, step; };
constexpr Number kNumbers[] = {
    {kAlarmWords, kAlarmWordsSpin, kAlarmWordsByte, false, 1, 30, 1},
    {kStatusWords, kStatusWordsSpin, kStatusWordsByte, false, 2, 30, 2},
    {kUpdate, kUpdateSpin, kUpdateByte, false, 2, 20, 1},
    {kOffsetAdjust, kOffsetAdjustSpin, kOffsetAdjustWord, true, 0, 1023, 1},
    {kTimeout, kTimeoutSpin, kTimeoutByte, false, 1, 120, 1},
    {kRetries, kRetriesSpin, kRetriesByte, false, 1, 3, 1}};

struct DialogCopy {
    HWND dialog = nullptr;
    std::array<Target, kTargetCount> targets{};
    std::string counter;
    std::size_t target = 0;
};
DialogCopy g_copy;

bool alarmMode(const uPLCSETUP& setup) { return setup.bytes[kModeByte] == 1; }

LONG numberOf(const uPLCSETUP& setup, const Number& n) {
    return n.isWord ? setup.bytes[n.at] | setup.bytes[n.at + 1] << 8 : setup.bytes[n.at];
}
void setNumber(uPLCSETUP& setup, const Number& n, LONG value) {
    setup.bytes[n.at] = static_cast<BYTE>(value);
    if (n.isWord) setup.bytes[n.at + 1] = static_cast<BYTE>(value >> 8);
}

bool allDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The counter's text is taken when its first four characters (or all of a
// shorter one) are digits; its value is kept within area 12's registers.
void readCounter(const std::string& text) {
    const std::string head = text.substr(0, 4);
    if (head.empty() || !allDigits(head)) return;
    g_copy.counter = std::to_string(std::clamp<long>(std::stol(head), 0, kCounterMax));
}

LONG counterValue() {
    const std::string& text = g_copy.counter;
    return !text.empty() && allDigits(text.substr(0, 4)) ? static_cast<LONG>(std::clamp<long>(std::stol(text.substr(0, 4)), 0, kCounterMax))
                                                        : 0;
}

std::string editText(HWND dialog, int id) {
    char text[64] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

void fillModems(HWND dialog, WORD selected) {
    HWND combo = GetDlgItem(dialog, kSetupModel);
    if (combo == nullptr) return;
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (WORD model = 1; model < state().modelCount; ++model) {
        const LRESULT at = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(state().names[model].data()));
        SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), model);
    }
    SelectCBItem(combo, selected);
}

void fillList(HWND dialog, int id, UINT base, std::initializer_list<LONG> ids) {
    std::vector<LONG> table(ids);
    table.push_back(-1);
    if (HWND combo = GetDlgItem(dialog, id); combo && !CheckCBStrings(combo, base, table.data()))
        SetCBStrings(combo, base, table.data());
}

// Opening: the copy, the edits' limits and the lists.
void open(HWND dialog, const uPLCSETUP& setup) {
    g_copy.dialog = dialog;
    g_copy.targets = state().targets;
    g_copy.counter = state().counterText;
    g_copy.target = alarmMode(setup) ? 1 : 0;
    for (const TargetEdit& e : kTargetEdits) SendDlgItemMessage(dialog, e.id, EM_LIMITTEXT, e.width, 0);
    fillModems(dialog, setup.common.model);
    fillList(dialog, kMode, kModeNames, {1, 2});
    fillList(dialog, kMemory, kMemoryNames, {1, 2, 3});
}

void showMode(HWND dialog, const uPLCSETUP& setup, bool nested) {
    const bool alarm = alarmMode(setup);
    char label[16] = {};
    if (alarm) std::snprintf(label, sizeof label, "CH %zu", g_copy.target);
    SetDlgItemText(dialog, kTargetLabel, label);
    for (const int id : {int{kTargetSpin}, int{kAlarmWordsSpin}, int{kStatusWordsSpin}, int{kUpdateSpin},
                         int{kOffsetAdjustSpin}, int{kTimeoutSpin}, int{kRetriesSpin}, int{kCounterSpin}})
        ShowWindow(GetDlgItem(dialog, id), alarm ? SW_SHOW : SW_HIDE);
    for (const int id : {int{kChannelControl}, int{kAlarmBlock}, int{kStatusBlock}, int{kAlarmWords}, int{kUpdate},
                         int{kStatusWords}, int{kTimeout}, int{kRetries}, int{kFreeQueue}, int{kOffsetAdjust}})
        EnableWindow(GetDlgItem(dialog, id), alarm ? TRUE : FALSE);
    EnableWindow(GetDlgItem(dialog, kFreeQueueButton), alarm && setup.bytes[kFreeQueueByte] ? TRUE : FALSE);
    EnableWindow(GetDlgItem(dialog, kMode), nested ? FALSE : TRUE);
    EnableWindow(GetDlgItem(dialog, kMemory), nested ? FALSE : TRUE);
}

void showTarget(HWND dialog) {
    const auto* record = reinterpret_cast<const char*>(&g_copy.targets[g_copy.target]);
    for (const TargetEdit& e : kTargetEdits) SetDlgItemText(dialog, e.id, record + e.at);
}

void show(HWND dialog, PlcSetupDlgRecord& record) {
    TellMissingIniFile();
    uPLCSETUP& setup = RecordSetup(record);
    if (g_copy.dialog != dialog) open(dialog, setup);
    const bool multiple = (setup.common.flags & kPlcSetupMultipleControllers) != 0;
    SelectCBItem(GetDlgItem(dialog, kSetupModel), setup.common.model);
    EnableWindow(GetDlgItem(dialog, kSetupModel), multiple ? FALSE : TRUE);
    SelectCBItem(GetDlgItem(dialog, kMode), alarmMode(setup) ? 2 : 1);
    CheckRadioButton(dialog, kHiLo, kLoHi, setup.bytes[kOrderByte] & 1 ? kLoHi : kHiLo);
    EnableWindow(GetDlgItem(dialog, kHiLo), multiple ? FALSE : TRUE);
    EnableWindow(GetDlgItem(dialog, kLoHi), multiple ? FALSE : TRUE);
    SelectCBItem(GetDlgItem(dialog, kMemory), ((setup.bytes[kOrderByte] >> 1) & 3) + 1);
    for (const Number& n : kNumbers) SetSetupNumber(dialog, n.edit, numberOf(setup, n));
    SetDlgItemText(dialog, kCounter, g_copy.counter.c_str());
    SetDlgItemText(dialog, kPassword, state().password.c_str());
    CheckDlgButton(dialog, kFreeQueue, setup.bytes[kFreeQueueByte] ? BST_CHECKED : BST_UNCHECKED);
    showTarget(dialog);
    showMode(dialog, setup, CommunicationLocked(record));
}

void readTarget(HWND dialog) {
    auto* record = reinterpret_cast<char*>(&g_copy.targets[g_copy.target]);
    for (const TargetEdit& e : kTargetEdits) {
        const std::string text = editText(dialog, e.id);
        if (text.size() > e.width || !allDigits(text)) continue;  // the stored text stays
        std::memset(record + e.at, 0, e.width + 1);
        std::memcpy(record + e.at, text.data(), text.size());
    }
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    const LONG mode = GetCBSelectionData(GetDlgItem(dialog, kMode)) - 1;
    setup.bytes[kModeByte] = mode == 1 ? 1 : 0;
    for (const Number& n : kNumbers) setNumber(setup, n, static_cast<LONG>(std::clamp<long>(SetupNumberIn(dialog, n.edit), n.min, n.max)));
    const long memory = std::clamp<long>(GetCBSelectionData(GetDlgItem(dialog, kMemory)) - 1, 0, 2);
    setup.bytes[kOrderByte] = static_cast<BYTE>((IsDlgButtonChecked(dialog, kLoHi) ? 1 : 0) | memory << 1);
    setup.bytes[kFreeQueueByte] = IsDlgButtonChecked(dialog, kFreeQueue) ? 1 : 0;
    setup.common.nodeId = 0;  // the dialog has no node edit
    setup.common.flags |= kPlcSetupNodeIdSet;
    readCounter(editText(dialog, kCounter));
    readTarget(dialog);
}

void warnNoSecondProtocol(HWND dialog) {
    MessageBox(dialog,
               "The panel is not configured for double protocol yet!\n\rYou might find it neccessary to exit the "
               "Controller Setup (by clicking OK buttons)\n\rand/or save the project for settings to take efect.\n\r"
               "Then you can retrun and try again",
               "Warning", MB_OK | MB_ICONWARNING);
}

void modeChosen(HWND dialog, PlcSetupDlgRecord& record) {
    apply(dialog, record);
    uPLCSETUP& setup = RecordSetup(record);
    if (alarmMode(setup) && !HasSecondProtocol(record.projectValue)) {
        warnNoSecondProtocol(dialog);
        setup.bytes[kModeByte] = 0;
    }
    g_copy.target = alarmMode(setup) ? 1 : 0;
    show(dialog, record);
}

constexpr std::size_t referenceSlot(int id) {
    return id == kAlarmBlock ? 0 : id == kChannelControl ? 1 : id == kFreeQueueButton ? 2 : 3;
}

bool command(HWND dialog, PlcSetupDlgRecord& record, int id, int code) {
    switch (id) {
    case kMode:
        if (code == CBN_SELCHANGE) modeChosen(dialog, record);
        return true;
    case kMemory:
        if (code == CBN_SELCHANGE) {
            apply(dialog, record);
            show(dialog, record);
        }
        return true;
    case kFreeQueue:
        apply(dialog, record);
        show(dialog, record);
        return true;
    case kAlarmBlock:
    case kChannelControl:
    case kFreeQueueButton:
    case kStatusBlock:
        apply(dialog, record);
        OpenReference(dialog, record, referenceSlot(id));
        return true;
    case IDOK:
        apply(dialog, record);
        state().targets = g_copy.targets;
        state().counterText = g_copy.counter;
        g_copy.dialog = nullptr;
        return false;  // the framework reads the rest and closes with 1
    case IDCANCEL:
        g_copy.dialog = nullptr;
        return false;
    default:
        break;
    }
    // An edit that loses the focus is read; not once the dialog is gone.
    if (code == EN_KILLFOCUS && GetDlgItem(dialog, id) != nullptr && id != kSetupModel) {
        apply(dialog, record);
        return true;
    }
    return false;
}

// A spin steps its number (wrapping at both ends) after the typed values are read.
LONG wrapped(LONG value, LONG step, LONG min, LONG max) {
    value += step;
    if (value > max) return min;
    if (value < min) return max;
    return value;
}

void spin(HWND dialog, int id, bool up) {
    auto* record = static_cast<PlcSetupDlgRecord*>(GetDlgContext(dialog));
    if (record == nullptr) return;
    apply(dialog, *record);
    uPLCSETUP& setup = RecordSetup(*record);
    if (id == kTargetSpin && alarmMode(setup)) {
        g_copy.target = static_cast<std::size_t>(wrapped(static_cast<LONG>(g_copy.target), up ? 1 : -1, 1, 10));
    } else if (id == kCounterSpin) {
        g_copy.counter = std::to_string(wrapped(counterValue(), up ? 1 : -1, 0, kCounterMax));
    } else {
        for (const Number& n : kNumbers)
            if (n.spin == id) setNumber(setup, n, wrapped(numberOf(setup, n), up ? n.step : -n.step, n.min, n.max));
    }
    show(dialog, *record);
}

}  // namespace

void SetSmsSetupDialog(DriverDescription& d) {
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
    d.setupDialog.command = command;
    d.setupDialog.spin = spin;
    d.setupDialog.ownCommand = kFreeQueue;
}

}  // namespace plc::sms
