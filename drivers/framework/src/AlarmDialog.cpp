// The alarm list dialog "ALARMDLG": up to 256 alarms, each a message text in
// the project's string folder, a priority and five options, edited in a work
// buffer and written back into the project's 16-byte alarm table only on OK.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "AlarmDlgRecord.h"
#include "DialogWindowPlacement.h"
#include "StringFolder.h"
#include "plcframework/DialogContext.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/RecordValues.h"
#include "win32/memory.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/gdi.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

using namespace plc;

namespace {

constexpr int kAlarmCount = 256;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kTableSize = kAlarmCount * kEntrySize;
constexpr std::size_t kTextSlot = 129;  // 128 characters and the terminator
constexpr std::size_t kMaxText = kTextSlot - 1;
constexpr int kFolderTextSize = 255;

// The work buffer: one byte per alarm in each of the option and priority
// planes, then the text slots.
enum Plane : std::size_t {
    kTimeAck = 0, kTimeOff = 256, kTimeOn = 512, kOption808 = 768, kOperatorAck = 1024, kPriority = 1536,
    kTexts = 1792,
};
constexpr std::size_t kWorkSize = kTexts + kTextSlot * kAlarmCount;
static_assert(kWorkSize == 0x8800);

// Byte 0 of a table entry.
constexpr BYTE kInUse = 0x80;
struct OptionBit { Plane plane; BYTE bit; int control; };
constexpr OptionBit kOptions[] = {
    {kOperatorAck, 0x40, 804}, {kOption808, 0x20, 808}, {kTimeOn, 0x10, 806}, {kTimeOff, 0x08, 807},
    {kTimeAck, 0x04, 805}};
constexpr BYTE kOptionBits = 0x7C;

constexpr int kNumber = 801, kPriorityEdit = 802, kMessage = 803, kSpecialChars = 809, kRemaining = 810,
              kSpinFrame = 2000, kSpin = 2001;
constexpr UINT kEditReturnMessage = 1124, kSpinStepMessage = 4056;
constexpr LPARAM kSpinUp = 0, kSpinDown = 1;
constexpr int kNumberDigits = 4, kPriorityDigits = 4;
constexpr UINT kReturnKey = 13;

using SpecialCharsProc = int (*)(HWND, int);
using StartProc = int (*)();

struct Session {
    AlarmDlgRecord* record;
    sPROJECT* project;
    BYTE* display;   // kDisplayRecordSize bytes
    BYTE* table;     // kTableSize bytes
    BYTE* work;      // kWorkSize bytes
};

AlarmDlgRecord* recordOf(HWND dialog) { return static_cast<AlarmDlgRecord*>(GetDlgContext(dialog)); }

BYTE* displayOf(const AlarmDlgRecord& record) {
    const auto bytes = win32::resolve(record.display, kDisplayRecordSize);
    return bytes.size() < kDisplayRecordSize ? nullptr : bytes.data();
}

template <typename T>
T readAt(const BYTE* record, std::size_t at) {
    T value;
    std::memcpy(&value, record + at, sizeof value);
    return value;
}

// Everything the dialog works on, resolved; nullopt once a piece is missing.
std::optional<Session> sessionOf(HWND dialog) {
    AlarmDlgRecord* record = recordOf(dialog);
    if (record == nullptr) return std::nullopt;
    auto* project = win32::resolveAs<sPROJECT>(record->project);
    BYTE* display = displayOf(*record);
    const auto table = win32::resolve(record->alarmTable, kTableSize);
    const auto work = win32::resolve(record->workBuffer, kWorkSize);  // the handle is the block's address
    if (project == nullptr || display == nullptr || table.size() < kTableSize || work.size() < kWorkSize)
        return std::nullopt;
    return Session{record, project, display, table.data(), work.data()};
}

char* textSlot(const Session& s, int alarm) { return reinterpret_cast<char*>(s.work + kTexts + kTextSlot * alarm); }

// The alarm whose number 801 shows (0-based); anything else is alarm 1.
int currentAlarm(HWND dialog) {
    char text[16] = {};
    GetDlgItemText(dialog, kNumber, text, sizeof text);
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < 1 || number > kAlarmCount) return 0;
    return static_cast<int>(number - 1);
}

void showRemaining(HWND dialog, const Session& s) {
    const int maximum = readAt<WORD>(s.display, kDisplayMaxMessageLength);
    const int length = GetWindowTextLength(GetDlgItem(dialog, kMessage));
    SetDlgItemInt(dialog, kRemaining, static_cast<UINT>(std::max(maximum - length, 0)), FALSE);
}

void showAlarm(HWND dialog, const Session& s, int alarm) {
    SetDlgItemInt(dialog, kNumber, static_cast<UINT>(alarm + 1), FALSE);
    SetDlgItemInt(dialog, kPriorityEdit, s.work[kPriority + alarm], FALSE);
    SetDlgItemText(dialog, kMessage, textSlot(s, alarm));
    for (const OptionBit& option : kOptions)
        CheckDlgButton(dialog, option.control, s.work[option.plane + alarm] ? BST_CHECKED : BST_UNCHECKED);
    showRemaining(dialog, s);
}

void storePriority(HWND dialog, const Session& s, int alarm) {
    char text[16] = {};
    GetDlgItemText(dialog, kPriorityEdit, text, sizeof text);
    const BYTE priority = static_cast<BYTE>(std::strtoul(text, nullptr, 10) & 0xFF);
    s.work[kPriority + alarm] = priority;
    SetDlgItemInt(dialog, kPriorityEdit, priority, FALSE);
}

void storeText(HWND dialog, const Session& s, int alarm) {
    char text[kFolderTextSize + 1] = {};
    GetDlgItemText(dialog, kMessage, text, sizeof text);
    char* slot = textSlot(s, alarm);
    std::memset(slot, 0, kTextSlot);
    std::memcpy(slot, text, strnlen(text, kMaxText));
}

void storeOption(HWND dialog, const Session& s, int alarm, const OptionBit& option) {
    s.work[option.plane + alarm] = IsDlgButtonChecked(dialog, option.control) == BST_CHECKED ? 1 : 0;
}

// Keeps what the controls show for the current alarm.
void storeControls(HWND dialog, const Session& s) {
    const int alarm = currentAlarm(dialog);
    storePriority(dialog, s, alarm);
    storeText(dialog, s, alarm);
    for (const OptionBit& option : kOptions)
        if (GetDlgItem(dialog, option.control) != nullptr) storeOption(dialog, s, alarm, option);
}

// Unpacks the alarms in use into the work buffer.
void loadAlarms(const Session& s) {
    const int inUse = std::min<int>(s.project->extraPlcDataCount, kAlarmCount);
    for (int alarm = 0; alarm < inUse; ++alarm) {
        const BYTE* entry = s.table + kEntrySize * alarm;
        char text[kFolderTextSize + 1] = {};
        if (RemoveString(readAt<WORD>(entry, 2), s.project, text, kFolderTextSize, FALSE) == nullptr) continue;
        std::memcpy(textSlot(s, alarm), text, strnlen(text, kMaxText));
        s.work[kPriority + alarm] = entry[1];
        for (const OptionBit& option : kOptions) s.work[option.plane + alarm] = (entry[0] & option.bit) ? 1 : 0;
    }
}

// Writes every alarm back into the table and the string folder.
void saveAlarms(const Session& s) {
    WORD inUse = 0;
    for (int alarm = 0; alarm < kAlarmCount; ++alarm) {
        BYTE* entry = s.table + kEntrySize * alarm;
        const WORD old = readAt<WORD>(entry, 2);
        if (old != 0) RemoveString(old, s.project, nullptr, 0, TRUE);
        entry[0] &= static_cast<BYTE>(~kInUse);
        const char* text = textSlot(s, alarm);
        const WORD index = text[0] != '\0' ? CheckStringIn(text, s.project) : 0;
        std::memcpy(entry + 2, &index, sizeof index);
        if (text[0] == '\0') continue;
        entry[1] = s.work[kPriority + alarm];
        BYTE flags = static_cast<BYTE>((entry[0] & ~kOptionBits) | kInUse);
        for (const OptionBit& option : kOptions)
            if (s.work[option.plane + alarm]) flags |= option.bit;
        entry[0] = flags;
        inUse = static_cast<WORD>(alarm + 1);
    }
    s.project->extraPlcDataCount = inUse;
}

// Frees the work buffer, unlocks the table, gives up the message font unless
// it is the host's current font, and ends the dialog.
void closeDialog(HWND dialog, INT_PTR result) {
    AlarmDlgRecord* record = recordOf(dialog);
    if (record != nullptr) {
        if (record->workBuffer != 0) {
            GlobalFree(record->workBuffer);
            record->workBuffer = 0;
        }
        if (auto* project = win32::resolveAs<sPROJECT>(record->project)) GlobalUnlock(project->extraPlcData);
        record->alarmTable = 0;
        if (BYTE* display = displayOf(*record)) {
            const VADDR messageFont = readAt<VADDR>(display, kDisplayMessageFont);
            const DWORD current = readAt<DWORD>(display, kDisplayCurrentFont);
            const std::size_t slot = kDisplayFontTable + sizeof(VADDR) * current;
            const HFONT font = ValueInBlock<HFONT>(messageFont);
            const HFONT currentFont = slot + sizeof(VADDR) <= kDisplayMessageFont
                                          ? ValueInBlock<HFONT>(readAt<VADDR>(display, slot))
                                          : nullptr;
            if (font != nullptr && font != currentFont) DeleteObject(reinterpret_cast<HGDIOBJ>(font));
            std::memset(display + kDisplayMessageFont, 0, sizeof(VADDR));
        }
    }
    EndDialog(dialog, result);
}

BOOL onInit(HWND dialog, AlarmDlgRecord* record) {
    SetDlgContext(dialog, record);
    CenterDialogBox(dialog);
    auto* project = win32::resolveAs<sPROJECT>(record->project);
    BYTE* display = displayOf(*record);
    void* table = project ? GlobalLock(project->extraPlcData) : nullptr;
    record->alarmTable = win32::addressOf(table);
    const auto start = ValueInBlock<StartProc>(record->start);
    if (table == nullptr || display == nullptr || start == nullptr || start() == 0) {
        if (table != nullptr) GlobalUnlock(project->extraPlcData);
        record->alarmTable = 0;
        EndDialog(dialog, 0);
        return TRUE;
    }
    record->workBuffer = GlobalAlloc(GHND, kWorkSize);
    const auto session = sessionOf(dialog);
    if (!session) {
        closeDialog(dialog, 0);
        return TRUE;
    }
    if (const HFONT font = ValueInBlock<HFONT>(readAt<VADDR>(display, kDisplayMessageFont)))
        SendDlgItemMessage(dialog, kMessage, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    SendDlgItemMessage(dialog, kPriorityEdit, EM_LIMITTEXT, kPriorityDigits, 0);
    SendDlgItemMessage(dialog, kMessage, EM_LIMITTEXT, readAt<WORD>(display, kDisplayMaxMessageLength), 0);
    loadAlarms(*session);
    showAlarm(dialog, *session, 0);
    SendDlgItemMessage(dialog, kNumber, EM_LIMITTEXT, kNumberDigits, 0);
    SetProp(GetDlgItem(dialog, kNumber), "RET", reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(kReturnKey)));
    SetProp(GetDlgItem(dialog, kSpin), "FocHwnd", GetDlgItem(dialog, kSpinFrame));
    return TRUE;
}

void appendSpecialCharacters(HWND dialog, const Session& s) {
    const auto choose = ValueInBlock<SpecialCharsProc>(s.record->specialChars);
    const int cookie = static_cast<int>(reinterpret_cast<std::uintptr_t>(dialog) & 0xFFFF) + 0x10000;
    if (choose == nullptr || choose(dialog, cookie) == 0) return;
    char text[kFolderTextSize + 1] = {};
    GetDlgItemText(dialog, kMessage, text, sizeof text);
    const std::string added = TextAt(s.record->specialText);
    const std::size_t length = std::strlen(text);
    std::memcpy(text + length, added.data(), std::min(added.size(), kFolderTextSize - length));
    SetDlgItemText(dialog, kMessage, text);
    SetFocus(GetDlgItem(dialog, kMessage));
}

void onCommand(HWND dialog, int id, int code) {
    const auto session = sessionOf(dialog);
    if (!session) {
        if (id == IDCANCEL || id == IDOK) closeDialog(dialog, 0);
        return;
    }
    const Session& s = *session;
    const int alarm = currentAlarm(dialog);
    switch (id) {
    case kNumber:
        if (code == EN_KILLFOCUS) showAlarm(dialog, s, alarm);
        return;
    case kPriorityEdit:
        if (code == EN_KILLFOCUS) storePriority(dialog, s, alarm);
        return;
    case kMessage:
        if (code == EN_KILLFOCUS) storeText(dialog, s, alarm);
        if (code == EN_CHANGE) showRemaining(dialog, s);
        return;
    case kSpecialChars:
        if (code == BN_CLICKED) appendSpecialCharacters(dialog, s);
        return;
    case IDOK:
        if (code != BN_CLICKED) return;
        storeControls(dialog, s);
        saveAlarms(s);
        closeDialog(dialog, 1);
        return;
    case IDCANCEL:
        if (code == BN_CLICKED) closeDialog(dialog, 0);
        return;
    default:
        for (const OptionBit& option : kOptions)
            if (option.control == id) storeOption(dialog, s, alarm, option);
        return;
    }
}

void onSpin(HWND dialog, LPARAM direction) {
    const auto session = sessionOf(dialog);
    if (!session) return;
    storeControls(dialog, *session);
    int alarm = currentAlarm(dialog);
    if (direction == kSpinUp) alarm = alarm == 0 ? kAlarmCount - 1 : alarm - 1;
    else if (direction == kSpinDown) alarm = alarm == kAlarmCount - 1 ? 0 : alarm + 1;
    showAlarm(dialog, *session, alarm);
}

// Makes room for every alarm, the new entries zero-filled; 0 without memory.
HGLOBAL growTable(sPROJECT& project) {
    const HGLOBAL old = project.extraPlcData;
    const std::size_t had = old != 0 ? GlobalSize(old) : 0;
    const HGLOBAL table = old != 0 && had != 0 ? GlobalReAlloc(old, kTableSize, GMEM_MOVEABLE | GMEM_ZEROINIT)
                                               : GlobalAlloc(GHND, kTableSize);
    if (table == 0) return 0;
    if (had < kTableSize) {
        auto* bytes = static_cast<BYTE*>(GlobalLock(table));
        if (bytes != nullptr) std::memset(bytes + had, 0, kTableSize - had);
        GlobalUnlock(table);
    }
    return table;
}

}  // namespace

WIN32_EXPORT PLC_OVERRIDABLE INT_PTR AlarmProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return 0;
    case WM_INITDIALOG:
        return onInit(dialog, reinterpret_cast<AlarmDlgRecord*>(lParam));
    case WM_COMMAND:
        onCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case kEditReturnMessage:
        SetFocus(GetDlgItem(dialog, kPriorityEdit));
        return 0;
    case kSpinStepMessage:
        onSpin(dialog, lParam);
        return 1;
    default:
        return 0;
    }
}

WIN32_EXPORT PLC_OVERRIDABLE DWORD ExecAlarmDlg(HWND parent, AlarmDlgRecord* record) {
    auto* project = record ? win32::resolveAs<sPROJECT>(record->project) : nullptr;
    if (project == nullptr) return 0;
    const HGLOBAL table = growTable(*project);
    if (table == 0) return 0;
    project->extraPlcData = table;
    const INT_PTR result = DialogBoxParam(PluginModule(), "AlarmDlg", parent, AlarmProc, reinterpret_cast<LPARAM>(record));
    const std::size_t kept = std::min<std::size_t>(project->extraPlcDataCount, kAlarmCount) * kEntrySize;
    if (const HGLOBAL shrunk = GlobalReAlloc(project->extraPlcData, kept, GMEM_MOVEABLE)) project->extraPlcData = shrunk;
    return result == 1 ? 1 : 0;
}
