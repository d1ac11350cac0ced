#include "panelreportdialogs/PanelPrinterSetup.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "ReportDialogStrings.h"
#include "panelreportdialogs/ReportDialogIds.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/commctrl.h"
#include "win32ui/controls.h"
#include "win32ui/window.h"

namespace reports {
namespace {

const char kModuleAnchor = 0;
constexpr std::size_t kWorkingIndex = 76;
constexpr std::size_t kPort = 80;
constexpr std::size_t kOptions = 81;
constexpr std::size_t kWidth = 82;
constexpr std::size_t kLength = 83;
constexpr std::size_t kType = 88;
constexpr std::size_t kRateTexts = 92;
constexpr int kRates = 10;
constexpr WORD kSpinUp = 0;
constexpr WORD kSpinDown = 1;

// The record each open dialog works on.
std::map<HWND, BYTE*>& Records() {
    static std::map<HWND, BYTE*> records;
    return records;
}

BYTE* RecordOf(HWND dialog) {
    const auto found = Records().find(dialog);
    return found != Records().end() ? found->second : nullptr;
}

DWORD WorkingIndex(const BYTE* record) {
    DWORD index = 0;
    std::memcpy(&index, record + kWorkingIndex, sizeof index);
    return index;
}

void SetWorkingIndex(BYTE* record, DWORD index) { std::memcpy(record + kWorkingIndex, &index, sizeof index); }

// The caller's text for a rate, read through its table; empty when the
// table or the text is missing.
std::string RateText(const BYTE* record, DWORD index) {
    VADDR table = 0;
    std::memcpy(&table, record + kRateTexts, sizeof table);
    const auto entries = win32::resolve(table, kRates * sizeof(VADDR));
    if (entries.empty() || index >= kRates) return {};
    VADDR text = 0;
    std::memcpy(&text, entries.data() + index * sizeof(VADDR), sizeof text);
    const auto bytes = win32::resolve(text);
    const void* end = std::memchr(bytes.data(), 0, bytes.size());
    return end ? std::string(reinterpret_cast<const char*>(bytes.data())) : std::string();
}

void ShowRate(HWND dialog, const BYTE* record) {
    SetDlgItemText(dialog, IDC_PPS_BAUD_TEXT, RateText(record, WorkingIndex(record)).c_str());
}

void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// The dialog sits a third of its width right of the parent's left edge,
// its bottom on the parent's bottom.
void Place(HWND dialog) {
    const HWND parent = GetParent(dialog);
    RECT own{}, outer{};
    if (parent == nullptr || !GetWindowRect(dialog, &own) || !GetWindowRect(parent, &outer)) return;
    const int width = own.right - own.left, height = own.bottom - own.top;
    SetWindowPos(dialog, nullptr, outer.left + width / 3, outer.bottom - height, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void Initialise(HWND dialog, BYTE* record) {
    Records()[dialog] = record;
    SetWorkingIndex(record, record[kPort] & 0x0F);
    Place(dialog);
    const std::string tty = reportdlg::DialogString(IDS_TTY_PRINTER);
    SendDlgItemMessage(dialog, IDC_PPS_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tty.c_str()));
    SendDlgItemMessage(dialog, IDC_PPS_TYPE, CB_SETCURSEL, record[kType], 0);
    const BYTE port = record[kPort], options = record[kOptions];
    const int parity = (port >> 5) & 3;
    Check(dialog, IDC_PPS_PARITY_NONE, parity == 0);
    Check(dialog, IDC_PPS_PARITY_ODD, parity == 1);
    Check(dialog, IDC_PPS_PARITY_EVEN, parity == 2);
    Check(dialog, IDC_PPS_DATA_7, !(port & 0x10));
    Check(dialog, IDC_PPS_DATA_8, port & 0x10);
    Check(dialog, IDC_PPS_STOP_1, !(port & 0x80));
    Check(dialog, IDC_PPS_STOP_2, port & 0x80);
    Check(dialog, IDC_PPS_PROTOCOL_NONE, (options & 0x3F) == 0);
    Check(dialog, IDC_PPS_PROTOCOL_XON, (options & 0x3F) == 1);
    Check(dialog, IDC_PPS_CR, !(options & 0x40));
    Check(dialog, IDC_PPS_CRLF, options & 0x40);
    Check(dialog, IDC_PPS_EJECT_LF, !(options & 0x80));
    Check(dialog, IDC_PPS_EJECT_FF, options & 0x80);
    // Up counts up: the spin runs from 0 to 9 like the index.
    SendDlgItemMessage(dialog, IDC_PPS_BAUD_SPIN, UDM_SETRANGE32, 0, kRates - 1);
    SetDlgItemInt(dialog, IDC_PPS_WIDTH, record[kWidth], FALSE);
    SetDlgItemInt(dialog, IDC_PPS_LENGTH, record[kLength], FALSE);
    ShowRate(dialog, record);
}

// One step of the spin: the index wraps round the ten rates.
void Step(HWND dialog, BYTE* record, WORD direction) {
    DWORD index = WorkingIndex(record) % kRates;
    if (direction == kSpinUp) index = (index + 1) % kRates;
    else if (direction == kSpinDown) index = (index + kRates - 1) % kRates;
    SetWorkingIndex(record, index);
    SetFocus(GetDlgItem(dialog, IDC_PPS_BAUD_SPIN));
    ShowRate(dialog, record);
}

void Store(HWND dialog, BYTE* record) {
    char type[64] = {};
    GetDlgItemText(dialog, IDC_PPS_TYPE, type, sizeof type);
    if (reportdlg::DialogString(IDS_TTY_PRINTER) == type) record[kType] = 0;
    const int parity = Checked(dialog, IDC_PPS_PARITY_ODD) ? 1 : Checked(dialog, IDC_PPS_PARITY_EVEN) ? 2 : 0;
    record[kPort] = static_cast<BYTE>((WorkingIndex(record) & 0x0F) | (Checked(dialog, IDC_PPS_DATA_8) ? 0x10 : 0) |
                                      (parity << 5) | (Checked(dialog, IDC_PPS_STOP_2) ? 0x80 : 0));
    record[kOptions] = static_cast<BYTE>((record[kOptions] & 0x3E) | (Checked(dialog, IDC_PPS_PROTOCOL_XON) ? 1 : 0) |
                                         (Checked(dialog, IDC_PPS_CRLF) ? 0x40 : 0) |
                                         (Checked(dialog, IDC_PPS_EJECT_FF) ? 0x80 : 0));
    record[kWidth] = static_cast<BYTE>(GetDlgItemInt(dialog, IDC_PPS_WIDTH, nullptr, FALSE) & 0xFF);
    record[kLength] = static_cast<BYTE>(GetDlgItemInt(dialog, IDC_PPS_LENGTH, nullptr, FALSE) & 0xFF);
}

void Finish(HWND dialog, INT_PTR result) {
    Records().erase(dialog);
    EndDialog(dialog, result);
}

}  // namespace

HINSTANCE PanelPrinterSetupModule() { return win32::moduleOfAddress(&kModuleAnchor); }

INT_PTR PanelPrinterSetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const WORD shortMessage = static_cast<WORD>(message & 0xFFFF);
    const WORD word = static_cast<WORD>(wParam & 0xFFFF);
    if (shortMessage == WM_INITDIALOG) {
        auto* record = reinterpret_cast<BYTE*>(lParam);
        if (record == nullptr) {
            EndDialog(dialog, 0);
            return 0;
        }
        Initialise(dialog, record);
        return 1;
    }
    BYTE* record = RecordOf(dialog);
    if (record == nullptr) return 0;
    switch (shortMessage) {
        case WM_PPS_SPIN_STEP:
            Step(dialog, record, static_cast<WORD>(lParam & 0xFFFF));
            return 1;
        case WM_NOTIFY: {
            // The spin's arrows arrive as the step message: 0 up, 1 down.
            const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
            if (change == nullptr || change->hdr.idFrom != IDC_PPS_BAUD_SPIN || change->hdr.code != UDN_DELTAPOS)
                return 0;
            PanelPrinterSetupProc(dialog, WM_PPS_SPIN_STEP, 0, change->iDelta > 0 ? kSpinUp : kSpinDown);
            SetWindowLongPtr(dialog, DWLP_MSGRESULT, 1);
            return 1;
        }
        case WM_COMMAND:
            if (word == IDOK) {
                Store(dialog, record);
                Finish(dialog, 1);
            } else if (word == IDCANCEL) {
                Finish(dialog, 0);
            }
            return 0;
        case WM_DESTROY:
            Records().erase(dialog);
            return 0;
        default: return 0;
    }
}

}  // namespace reports
