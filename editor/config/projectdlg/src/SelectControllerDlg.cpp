/*
 * Lets the user pick a controller driver and prepare its setup, or only look at the list in
 * view-only mode. The chosen project code and the setup buffer go together: picking another driver
 * clears and refills the buffer, and outside view-only mode OK closes only when the setup-done
 * flag is set. A second copy of the setup is what Cancel and a removal restore. Selecting rows
 * from code can raise the same notification as a click, so a flag silences the change handler
 * meanwhile.
 */
#include "projectdlg/SelectControllerDlg.h"

#include <cstring>

#include "mec/CPlcInfo.h"
#include "mec/CPlcInfoList.h"
#include "mec/CPlcListCtl.h"
#include "projectdlg/resource.h"

namespace {

constexpr const char* kViewCaption = "View Controllers";
constexpr const char* kNotFound = "Driver Not found";
constexpr const char* kLoadedDriver = "Can not remove the loaded driver";
constexpr const char* kDeleteFileToo = "Driver removed from the list.\nDelete driver file on disk, also ?";

// The controls that only choosing and setting up a driver needs.
constexpr int kChoosingControls[] = {IDC_SELECT_CONTROLLER_SETUP, IDC_SELECT_CURRENT_LABEL, IDC_SELECT_CURRENT_NAME,
                                     IDC_SELECT_REMOVE, IDC_SELECT_HELP};

}  // namespace

BEGIN_MESSAGE_MAP(CSelectControllerDlg, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_SELECT_DRIVER_LIST, OnDriverChanged)
    ON_BN_CLICKED(IDC_SELECT_CONTROLLER_SETUP, OnControllerSetup)
    ON_BN_CLICKED(IDC_SELECT_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_SELECT_REFRESH, OnRefresh)
END_MESSAGE_MAP()

CSelectControllerDlg::CSelectControllerDlg(CPlcInfoList* drivers, WORD preselectedCode, const sTARGSETUP* target,
                                           const uPLCSETUP* setup, BOOL secondProtocol, Services services, CWnd* parent)
    : CDialog(IDD_SELECT_CONTROLLER, parent),
      m_pDrivers(drivers),
      m_services(std::move(services)),
      m_nChosenCode(preselectedCode),
      m_nPreselectedCode(preselectedCode),
      m_bSecondProtocol(secondProtocol) {
    // Either pointer may be null; the member then keeps its initial value. The structs are copied,
    // so plug-ins write to this dialog's buffer and not to the caller's.
    if (target != nullptr) m_target = *target;
    if (setup != nullptr) m_setup = *setup;
    // Cancel gives the caller's setup back, whatever the plug-ins wrote.
    m_backup = m_setup;
}

CSelectControllerDlg::~CSelectControllerDlg() = default;

BOOL CSelectControllerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_pList = std::make_unique<CPlcListCtl>();
    m_pList->SubclassDlgItem(IDC_SELECT_DRIVER_LIST, this);
    m_pList->HideInternalControllers(m_bHideInternal);
    m_pList->HideClients(m_bHideClient);
    m_pList->ShowDProtocolControllers(m_bSecondProtocol != FALSE);
    if (m_bViewOnly) {
        SetWindowText(kViewCaption);
        for (const int id : kChoosingControls) {
            ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
            ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
        }
    }
    fillList();
    // With no DLL name from the caller, the preselected driver counts as the loaded one, which
    // OnRemove() refuses to remove. This has to follow fillList(), which makes the selection.
    if (m_services.currentDll.IsEmpty())
        if (const CPlcInfo* current = selected()) m_services.currentDll = current->GetDLLName();
    return TRUE;
}

CPlcInfo* CSelectControllerDlg::selected() { return m_pList ? m_pList->GetSelectedDriver() : nullptr; }

void CSelectControllerDlg::fillList() {
    m_bFilling = true;
    m_pList->UpdateDriverList(m_pDrivers);
    selectCode(m_nChosenCode);
    m_bFilling = false;
    enableButtons();
}

// FindVersion() takes an unsigned char, so codes outside 1 to 255 are turned away first: 0x101
// would otherwise be cut to 1 and match another driver. A driver that is found but that
// SetSelectedDriver() does not accept also shows the not-found text.
void CSelectControllerDlg::selectCode(WORD code) {
    CPlcInfo* info = (m_pDrivers != nullptr && code != 0 && code <= 0xFF)
                         ? m_pDrivers->FindVersion(static_cast<unsigned char>(code))
                         : nullptr;
    const bool shown = info != nullptr && m_pList->SetSelectedDriver(info);
    SetDlgItemText(IDC_SELECT_CURRENT_NAME, shown ? info->GetName().GetString() : kNotFound);
}

void CSelectControllerDlg::enableButtons() {
    const bool chosen = selected() != nullptr;
    if (!m_bViewOnly) ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SELECT_REMOVE), chosen);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), chosen || m_bViewOnly);
}

void CSelectControllerDlg::OnDriverChanged(NMHDR*, LRESULT* result) {
    if (result != nullptr) *result = 0;
    if (m_bFilling) return;
    enableButtons();
    if (m_bViewOnly) return;
    const CPlcInfo* info = selected();
    // One click can notify more than once. Comparing codes keeps a repeat, or choosing the same
    // driver again, from wiping a setup already made.
    if (info == nullptr || info->GetProjectCode() == m_nChosenCode) return;
    m_nChosenCode = info->GetProjectCode();
    // initDefaults is optional, so the buffer is zeroed first and no byte of the previous driver's
    // setup is left for the new one.
    std::memset(&m_setup, 0, sizeof m_setup);
    if (m_services.initDefaults) m_services.initDefaults(m_nChosenCode, m_target, m_setup);
    m_bSetupDone = false;
}

void CSelectControllerDlg::OnControllerSetup() {
    if (m_bViewOnly || selected() == nullptr || !m_services.runSetup) return;
    if (m_services.runSetup(m_hWnd, m_nChosenCode, m_target, m_setup, m_bSecondProtocol)) m_bSetupDone = true;
}

void CSelectControllerDlg::OnOK() {
    if (!m_bViewOnly) {
        if (selected() == nullptr) return;
        // OK without a finished setup opens the setup itself; if that is absent or returns false,
        // the dialog stays open.
        if (!m_bSetupDone) OnControllerSetup();
        if (!m_bSetupDone) return;
        m_backup = m_setup;
    }
    CDialog::OnOK();
}

void CSelectControllerDlg::OnCancel() {
    if (!m_bViewOnly) m_setup = m_backup;
    CDialog::OnCancel();
}

void CSelectControllerDlg::OnRemove() {
    CPlcInfo* info = selected();
    if (m_bViewOnly || info == nullptr || m_pDrivers == nullptr) return;
    if (info->GetDLLName().CompareNoCase(m_services.currentDll) == 0) {
        ::MessageBox(m_hWnd, kLoadedDriver, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // No drops only the list entry, Yes the file as well, and Cancel leaves both. MB_DEFBUTTON2
    // makes No the default, so a stray Enter keeps the file.
    const int answer = ::MessageBox(m_hWnd, kDeleteFileToo, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer != IDYES && answer != IDNO) return;
    m_pList->DeleteDriverItem(info);
    // The description goes with the list's entry: drop the row first.
    m_pDrivers->DeleteItem(info, answer == IDYES);
    // The current driver is the choice again, with the caller's setup.
    m_nChosenCode = m_nPreselectedCode;
    m_setup = m_backup;
    m_bSetupDone = false;
    // Without the flag, this reselection could reach OnDriverChanged() as if the user had made it.
    m_bFilling = true;
    selectCode(m_nChosenCode);
    m_bFilling = false;
    enableButtons();
}

void CSelectControllerDlg::OnRefresh() {
    if (m_pDrivers == nullptr) return;
    CWaitCursor wait;
    if (m_services.rescan) m_services.rescan(*m_pDrivers);
    else m_pDrivers->Load(TRUE);
    fillList();
}
