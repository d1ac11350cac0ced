/*
 * Edits the panel's timeouts, communication error page, upload password, filling character and the
 * way the command menu opens. LoadPage turns stored values into controls and remembers the
 * timeouts and the filling character as loaded; StorePage builds the stored form again and writes
 * what differs. Three timeouts are bytes with an on bit, the screen saver is a plain word, and in
 * both forms 0 means off. The filling character and the command menu byte belong to the setup
 * sheet, so without a sheet they are shown as unset and are not stored. Ticking the error page box
 * is the one change written before StorePage.
 */
#include "setup/PanelMiscPpg.h"

#include <cstdlib>

#include "model/panel/PanelFile.h"
#include "setup/resource.h"
#include "setup/PanelSetupContext.h"
#include "setup/PanelSetupDlg.h"

namespace setup {

IMPLEMENT_DYNAMIC(CPanelMiscPpg, CPanelSetupPpg)

namespace {

// Byte timeouts keep the seconds in the low seven bits and set this bit while the timeout is on:
// 30 seconds is stored as 0x9E.
constexpr BYTE kTimeOutOn = 0x80;
constexpr BYTE kSecondsMask = 0x7F;
constexpr int kPasswordLength = 8;

// Gives at most 63 characters, and an empty string for an empty window.
std::string windowText(HWND window) {
    char text[64] = {};
    ::GetWindowText(window, text, sizeof text);
    return text;
}

}  // namespace

// Yields 0, meaning no choice, without a model file, without the key, or when the value is a list:
// "1" gives 1, while "0|1" gives 0. Text that does not start with a number also ends as 0.
LONG CmdMenuMacroOption() {
    const model::CPanelFile* file = CurrentPanelSetup().panelFile;
    if (file == nullptr) return 0;
    const auto value = file->GetString("CmdMenuMacroSupport", CurrentPanelSetup().firmwareVersion);
    if (!value || value->find_first_of("|;") != std::string::npos) return 0;
    return std::strtol(value->c_str(), nullptr, 10);
}

// In the order of the target setup fields below.
const std::array<CPanelMiscPpg::TimeSetting, 4> CPanelMiscPpg::kTimeSettings = {{
    {IDC_MISC_MENU_TIMEOUT, IDC_MISC_MENU_TIMEOUT_EDIT, IDC_MISC_MENU_TIMEOUT_SPIN, "CmdTimeOutSupport", 127},
    {IDC_MISC_DATA_TIMEOUT, IDC_MISC_DATA_TIMEOUT_EDIT, IDC_MISC_DATA_TIMEOUT_SPIN, "DataTimeOutSupport", 127},
    {IDC_MISC_FIELD_TIMEOUT, IDC_MISC_FIELD_TIMEOUT_EDIT, IDC_MISC_FIELD_TIMEOUT_SPIN, "FieldSelTimeOutSupport", 127},
    {IDC_MISC_SAVER, IDC_MISC_SAVER_EDIT, IDC_MISC_SAVER_SPIN, "ScreenSaverSupport", 65535},
}};

// Both pointers are kept, so their targets must outlive the page. The password may be null; the
// target setup may not, since it is used unchecked.
CPanelMiscPpg::CPanelMiscPpg(CTargetSetupData* targetSetup, std::string* uploadPassword)
    : CPanelSetupPpg(IDD_PANEL_MISC), targetSetup_(targetSetup), uploadPassword_(uploadPassword) {}

BOOL CPanelMiscPpg::OnInitDialog() {
    CPanelSetupPpg::OnInitDialog();
    for (std::size_t i = 0; i < kTimeSettings.size(); ++i) {
        timers_[i].SubClassControls(kTimeSettings[i].spin, kTimeSettings[i].edit, m_hWnd);
        timers_[i].SetTimerMode(TIMER_SECONDS_ONLY);
        // The range starts at 1 because off is expressed by the box, not by zero seconds. The
        // maximum of 127 is what seven bits can hold, and 65535 what the screen saver's word can.
        timers_[i].SetRangeStepSec(1, kTimeSettings[i].maximum, 1);
    }
    menuDelay_.SubClassControls(IDC_MISC_MENU_DELAY_SPIN, IDC_MISC_MENU_DELAY_EDIT, m_hWnd);
    menuDelay_.SetTimerMode(TIMER_SECONDS_ONLY);
    // The upper limit has to fit the five bits StorePage keeps for the delay, which end at 31.
    menuDelay_.SetRangeStepSec(2, 30, 1);
    LimitDlgItemText(IDC_MISC_PASSWORD, kPasswordLength);
    LimitDlgItemText(IDC_MISC_FILL_CHAR, 1);
    return TRUE;
}

// Returns the raw stored value, on bit included. The index follows kTimeSettings, so the cases
// here and in StoreSeconds must change together with that table.
int CPanelMiscPpg::StoredSeconds(int index) const {
    const sTARGSETUP& setup = *targetSetup_->GetRecord();
    switch (index) {
        case 0: return setup.commandMenuTimeout;
        case 1: return setup.dataEntryTimeout;
        case 2: return setup.fieldSelectTimeout;
        default: return setup.screenSaverSeconds;
    }
}

void CPanelMiscPpg::StoreSeconds(int index, int value) {
    sTARGSETUP& setup = *targetSetup_->GetRecord();
    switch (index) {
        case 0: setup.commandMenuTimeout = static_cast<BYTE>(value); break;
        case 1: setup.dataEntryTimeout = static_cast<BYTE>(value); break;
        case 2: setup.fieldSelectTimeout = static_cast<BYTE>(value); break;
        default: setup.screenSaverSeconds = static_cast<WORD>(value); break;
    }
}

bool CPanelMiscPpg::IsChecked(UINT id) const { return ::SendMessage(control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool CPanelMiscPpg::MenuChoiceOffered() const { return CmdMenuMacroOption() != 0; }

void CPanelMiscPpg::LoadPage() {
    const int version = CurrentPanelSetup().firmwareVersion;
    const sTARGSETUP& setup = *targetSetup_->GetRecord();
    // Kept raw, but shown as a signed number below, so a stored 0xFFFF appears as -1.
    loadedCommPage_ = setup.commErrorPage;
    CheckBoxFromKey(version, IDC_MISC_COMM_PAGE, "CommErrorPageSupport", loadedCommPage_ != 0);
    ::SetDlgItemInt(m_hWnd, IDC_MISC_COMM_PAGE_EDIT, static_cast<SHORT>(loadedCommPage_), TRUE);
    // Has to follow the tick set above, because the edit field is enabled by the state of the box.
    EnableCommPage();
    for (std::size_t i = 0; i < kTimeSettings.size(); ++i) {
        const int stored = StoredSeconds(static_cast<int>(i));
        // Remembered with the on bit, the same form StorePage computes, so the two can be compared
        // directly.
        loadedSeconds_[i] = stored;
        CheckBoxFromKey(version, kTimeSettings[i].box, kTimeSettings[i].key, stored != 0);
        const bool isByte = i < 3;
        // Removes the on bit from the byte settings: 0x9E is shown as 30. The screen saver has no
        // such bit and is shown as stored.
        timers_[i].SetTimerPos(isByte ? stored & kSecondsMask : stored, TIMER_SECONDS);
        EnableTimeControl(static_cast<int>(i));
    }
    ::SetWindowText(control(IDC_MISC_PASSWORD), uploadPassword_ ? uploadPassword_->c_str() : "");
    // A zero character stands for none and is shown as an empty field.
    const char filling = SetupSheet() ? SetupSheet()->FillingCharacter() : '\0';
    fillingText_ = filling ? std::string(1, filling) : std::string();
    ::SetWindowText(control(IDC_MISC_FILL_CHAR), fillingText_.c_str());

    // Holds the macro-only flag and, from kMenuDelayShift upwards, the delay in seconds.
    const BYTE menu = SetupSheet() ? SetupSheet()->CommandMenuByte() : 0;
    const bool offered = MenuChoiceOffered();
    const bool macroOnly = offered && (menu & kMenuMacroOnly);
    ::SendMessage(control(IDC_MISC_MACRO_ONLY), BM_SETCHECK, macroOnly ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessage(control(IDC_MISC_ON_DELAY), BM_SETCHECK, macroOnly ? BST_UNCHECKED : BST_CHECKED, 0);
    // A model without the choice shows the default delay, not the stored one.
    menuDelay_.SetTimerPos(offered ? menu >> kMenuDelayShift : kDefaultMenuDelay, TIMER_SECONDS);
    EnableDlgItems(offered, 2, IDC_MISC_ON_DELAY, IDC_MISC_MACRO_ONLY);
    EnableMenuDelay();
}

void CPanelMiscPpg::EnableTimeControl(int index) {
    timers_[static_cast<std::size_t>(index)].Enable(IsChecked(kTimeSettings[static_cast<std::size_t>(index)].box));
}

void CPanelMiscPpg::EnableCommPage() { EnableDlgItem(IDC_MISC_COMM_PAGE_EDIT, IsChecked(IDC_MISC_COMM_PAGE)); }

// The delay has a meaning only when the menu opens on a delay, so macro-only disables it, as does
// a model without the choice.
void CPanelMiscPpg::EnableMenuDelay() {
    menuDelay_.Enable(MenuChoiceOffered() && !IsChecked(IDC_MISC_MACRO_ONLY));
}

// Handles its clicks without returning early, so the base class sees them as well.
BOOL CPanelMiscPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        for (std::size_t i = 0; i < kTimeSettings.size(); ++i)
            if (id == kTimeSettings[i].box) EnableTimeControl(static_cast<int>(i));
        if (id == IDC_MISC_ON_DELAY || id == IDC_MISC_MACRO_ONLY) EnableMenuDelay();
        if (id == IDC_MISC_COMM_PAGE) {
            EnableCommPage();
            if (IsChecked(IDC_MISC_COMM_PAGE)) {
                BOOL read = FALSE;
                const int page = static_cast<int>(::GetDlgItemInt(m_hWnd, IDC_MISC_COMM_PAGE_EDIT, &read, TRUE));
                // An empty, unreadable or zero field becomes page 1, since 0 is stored for no
                // page. A page of 7 stays 7.
                const int shown = read && page != 0 ? page : 1;
                ::SetDlgItemInt(m_hWnd, IDC_MISC_COMM_PAGE_EDIT, static_cast<UINT>(shown), TRUE);
                // The working copy takes the page at once, as the user sees it.
                if (shown > 0) targetSetup_->GetRecord()->commErrorPage = static_cast<WORD>(shown);
                if (SetupSheet() != nullptr) SetupSheet()->MarkTargetSetupModified();
            }
        }
    }
    return CPanelSetupPpg::OnCommand(wParam, lParam);
}

BOOL CPanelMiscPpg::StorePage() {
    sTARGSETUP& setup = *targetSetup_->GetRecord();
    bool modified = false;
    BOOL read = FALSE;
    const int typedPage = static_cast<int>(::GetDlgItemInt(m_hWnd, IDC_MISC_COMM_PAGE_EDIT, &read, TRUE));
    // Unticked or unreadable counts as 0, no page. A negative entry fails the test below and
    // leaves the stored page alone, so a stored 0xFFFF, shown as -1, survives the round trip.
    const int page = IsChecked(IDC_MISC_COMM_PAGE) ? (read ? typedPage : 0) : 0;
    // Compared with the working copy, which a tick of the box changed at once.
    if (page >= 0 && page != setup.commErrorPage) {
        setup.commErrorPage = static_cast<WORD>(page);
        modified = true;
    }
    for (std::size_t i = 0; i < kTimeSettings.size(); ++i) {
        const bool isByte = i < 3;
        const int seconds = timers_[i].GetTimerValue();
        // An unticked box gives 0. A ticked one with 30 seconds gives 30 | 0x80 = 0x9E for the
        // byte settings, while a screen saver of 600 stays 600.
        const int value = !IsChecked(kTimeSettings[i].box) ? 0 : isByte ? ((seconds & kSecondsMask) | kTimeOutOn) : seconds;
        if (value != loadedSeconds_[i]) {
            StoreSeconds(static_cast<int>(i), value);
            modified = true;
        }
    }
    if (modified && SetupSheet() != nullptr) SetupSheet()->MarkTargetSetupModified();
    const std::string password = windowText(control(IDC_MISC_PASSWORD));
    if (uploadPassword_ != nullptr && password != *uploadPassword_) *uploadPassword_ = password;
    const std::string filling = windowText(control(IDC_MISC_FILL_CHAR));
    // Compared with the text LoadPage showed. Emptying the field stores the zero character again.
    if (filling != fillingText_ && SetupSheet() != nullptr) SetupSheet()->SetFillingCharacter(filling.empty() ? '\0' : filling[0]);

    const bool offered = MenuChoiceOffered();
    const bool macroOnly = offered && IsChecked(IDC_MISC_MACRO_ONLY);
    // When the model offers no choice, the default delay and a cleared macro flag replace whatever
    // the byte held.
    const int delay = offered ? menuDelay_.GetTimerValue() : kDefaultMenuDelay;
    if (SetupSheet() != nullptr) {
        const BYTE menu = SetupSheet()->CommandMenuByte();
        const bool storedMacro = menu & kMenuMacroOnly;
        // The byte is rebuilt only on a difference. Its two lowest bits are not edited here and
        // are carried over from the stored value.
        if (macroOnly != storedMacro || delay != (menu >> kMenuDelayShift))
            SetupSheet()->SetCommandMenuByte(static_cast<BYTE>((menu & 0x03) | (macroOnly ? kMenuMacroOnly : 0) |
                                                               ((delay & 0x1F) << kMenuDelayShift)));
    }
    return TRUE;
}

}  // namespace setup
