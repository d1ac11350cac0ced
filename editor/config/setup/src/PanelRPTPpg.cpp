/*
 * Edits one pass-through record: its port settings, its hardware or remote mode and six command
 * texts. LoadPage copies the record into the controls and remembers the port numbers it found;
 * StorePage compares the controls with those numbers and with the record, writes just the
 * differences and tells the sheet whether there were any. The command edits are enabled in remote
 * mode only, so EnableCommandEdits runs after a load and after a click on either mode button.
 */
#include "setup/PanelRPTPpg.h"

#include <cstring>
#include <vector>

#include "setup/resource.h"
#include "setup/PanelSetupContext.h"
#include "setup/PanelSetupDlg.h"

namespace setup {

IMPLEMENT_DYNAMIC(CPanelRPTPpg, CPanelSetupPpg)

namespace {

constexpr BYTE kHardwareMode = 0;
constexpr BYTE kRemoteMode = 1;

// The six command edits and the record's text each one shows.
struct CommandEdit {
    UINT id;
    int text;
};
constexpr CommandEdit kCommandEdits[] = {
    {IDC_RPT_START_RESPONSE, 3}, {IDC_RPT_START_REQUEST, 4}, {IDC_RPT_STOP_RESPONSE, 5},
    {IDC_RPT_STOP_REQUEST, 6},   {IDC_RPT_CFG_RESPONSE, 7},  {IDC_RPT_CFG_REQUEST, 8},
};

// A string of the record; one without its terminating zero ends with its
// 255 bytes.
std::string StoredText(const sPASSTHROUGH& record, int text) {
    return std::string(record.texts[text], strnlen(record.texts[text], kPassThroughTextSize));
}

// The port settings offered, as "text;number" items.
struct ComboItems {
    UINT id;
    std::vector<const char*> items;
};
const ComboItems kPortCombos[] = {
    {IDC_RPT_BAUD, {"1200;1200", "2400;2400", "4800;4800", "9600;9600", "19200;19200", "38400;38400"}},
    {IDC_RPT_PARITY, {"None;0", "Odd;1", "Even;2", "Mark;3", "Space;4"}},
    {IDC_RPT_DATA_BITS, {"7;7", "8;8"}},
    {IDC_RPT_STOP_BITS, {"1;1", "2;2"}},
};

}  // namespace

CPanelRPTPpg::CPanelRPTPpg(CPanelRPTData* passthrough) : CPanelSetupPpg(IDD_PANEL_RPT), passthrough_(passthrough) {}

BOOL CPanelRPTPpg::OnInitDialog() {
    CPanelSetupPpg::OnInitDialog();
    // Each list is filled completely before ConvertComboItems handles it; the number after the
    // semicolon is what the page later reads and compares as item data, not the list index.
    for (const ComboItems& combo : kPortCombos) {
        for (const char* item : combo.items)
            ::SendMessage(control(combo.id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        ConvertComboItems(control(combo.id));
    }
    return TRUE;
}

// Returns the item data of the selected entry, or -1 when nothing is selected, which StorePage
// takes as "leave the field alone".
LONG CPanelRPTPpg::SelectedNumber(UINT combo) const {
    const HWND window = control(combo);
    const LRESULT selected = ::SendMessage(window, CB_GETCURSEL, 0, 0);
    if (selected < 0) return -1;
    return static_cast<LONG>(::SendMessage(window, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
}

// Selects the entry whose item data equals the number. Without a match it falls back to the last
// entry or the first, as lastWhenNone says: a rate of 57600 would show as 38400, the last rate
// offered.
void CPanelRPTPpg::SelectNumber(UINT combo, LONG number, bool lastWhenNone) {
    const HWND window = control(combo);
    const int count = static_cast<int>(::SendMessage(window, CB_GETCOUNT, 0, 0));
    int chosen = lastWhenNone ? count - 1 : 0;
    for (int i = 0; i < count; ++i)
        if (static_cast<LONG>(::SendMessage(window, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == number) chosen = i;
    ::SendMessage(window, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

void CPanelRPTPpg::LoadPage() {
    const sPASSTHROUGH& record = *passthrough_->GetRecord();
    // A stored rate the list lacks stays stored unless the user picks one.
    loadedBaud_ = record.baudRate;
    loadedParity = record.parity;
    loadedStopBits_ = record.stopBits;
    loadedDataBits_ = record.dataBits;
    SelectNumber(IDC_RPT_BAUD, loadedBaud_, true);
    SelectNumber(IDC_RPT_PARITY, loadedParity, false);
    SelectNumber(IDC_RPT_STOP_BITS, loadedStopBits_, false);
    SelectNumber(IDC_RPT_DATA_BITS, loadedDataBits_, false);
    // Remembering the fallback entry makes StorePage see no difference. A stored 57600 shown as
    // 38400 is compared as 38400 with 38400, and the record keeps 57600.
    if (SelectedNumber(IDC_RPT_BAUD) != loadedBaud_) loadedBaud_ = SelectedNumber(IDC_RPT_BAUD);

    const bool remote = record.mode == kRemoteMode;
    ::SendMessage(control(IDC_RPT_HARDWARE), BM_SETCHECK, remote ? BST_UNCHECKED : BST_CHECKED, 0);
    ::SendMessage(control(IDC_RPT_REMOTE), BM_SETCHECK, remote ? BST_CHECKED : BST_UNCHECKED, 0);
    const int version = CurrentPanelSetup().firmwareVersion;
    // These calls can clear a mode button the firmware version doesn't support, so they come after
    // the buttons are set and before EnableCommandEdits reads the remote one.
    EnableOrUncheckByKey(version, IDC_RPT_HARDWARE, "HWPassthroughSupport");
    EnableOrUncheckByKey(version, IDC_RPT_REMOTE, "RemoteHWPassthroughSupport");
    for (const CommandEdit& edit : kCommandEdits)
        ::SetWindowText(control(edit.id), CPanelRPTData::ControlToCaret(StoredText(record, edit.text)).c_str());
    EnableCommandEdits();
}

void CPanelRPTPpg::EnableCommandEdits() {
    const BOOL remote = ::SendMessage(control(IDC_RPT_REMOTE), BM_GETCHECK, 0, 0) == BST_CHECKED;
    for (const CommandEdit& edit : kCommandEdits) EnableDlgItem(edit.id, remote);
}

BOOL CPanelRPTPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IDC_RPT_HARDWARE || id == IDC_RPT_REMOTE)) EnableCommandEdits();
    return CPanelSetupPpg::OnCommand(wParam, lParam);
}

BOOL CPanelRPTPpg::StorePage() {
    sPASSTHROUGH& record = *passthrough_->GetRecord();
    bool changed = false;
    // Writes a field only if an entry is selected and differs from the number remembered at load,
    // converting it to the field's own type.
    const auto storeNumber = [&](UINT combo, LONG loaded, auto& field) {
        const LONG selected = SelectedNumber(combo);
        if (selected < 0 || selected == loaded) return;
        field = static_cast<std::remove_reference_t<decltype(field)>>(selected);
        changed = true;
    };
    storeNumber(IDC_RPT_BAUD, loadedBaud_, record.baudRate);
    storeNumber(IDC_RPT_PARITY, loadedParity, record.parity);
    storeNumber(IDC_RPT_STOP_BITS, loadedStopBits_, record.stopBits);
    storeNumber(IDC_RPT_DATA_BITS, loadedDataBits_, record.dataBits);

    const bool hardware = ::SendMessage(control(IDC_RPT_HARDWARE), BM_GETCHECK, 0, 0) == BST_CHECKED;
    const bool remote = ::SendMessage(control(IDC_RPT_REMOTE), BM_GETCHECK, 0, 0) == BST_CHECKED;
    // With neither button checked the stored mode stays as it is; with both checked, remote wins.
    if (hardware || remote) {
        const BYTE mode = remote ? kRemoteMode : kHardwareMode;
        if (record.mode != mode) {
            record.mode = mode;
            changed = true;
        }
    }
    for (const CommandEdit& edit : kCommandEdits) {
        std::string text;
        // In hardware mode the text stays empty, so the comparison below finds any stored command
        // different and clears it.
        if (!hardware) {
            char typed[4 * kPassThroughTextSize] = {};
            ::GetWindowText(control(edit.id), typed, sizeof typed);
            text = CPanelRPTData::CaretToControl(typed);
        }
        char* stored = record.texts[edit.text];
        if (text == StoredText(record, edit.text)) continue;
        // The whole slot is zeroed first and at most one byte less than its size is copied, so the
        // stored text keeps a terminating zero and no remnant of a longer one.
        std::memset(stored, 0, kPassThroughTextSize);
        std::memcpy(stored, text.data(), std::min<std::size_t>(text.size(), kPassThroughTextSize - 1));
        changed = true;
    }
    if (SetupSheet() != nullptr) SetupSheet()->MarkPassthroughModified(changed);
    return TRUE;
}

}  // namespace setup
