#include "mec/CPlcSelectDlg.h"

#include <cstring>

#include "MECModule.h"
#include "mec/CPlcInfoList.h"
#include "mec/MECPlcDriver.h"
#include "mec/resource.h"
#include "sTARGSETUP.h"

namespace {

// Places in the copy of the panel setup, whose first controller setup starts at 17.
constexpr int kSetupOffset = 17;
constexpr int kNodeCountOffset = kSetupOffset + 38;
constexpr int kNodeListOffset = kSetupOffset + 40;
constexpr int kSetupFlagsOffset = kSetupOffset + 44;
constexpr int kProjectCodeWordOffset = 67;
constexpr int kProjectCodeByteOffset = 69;
constexpr int kNetworkKindOffset = 411;
constexpr BYTE kInternalControllerCode = 107;

static_assert(offsetof(sTARGSETUP, plcSetup) == kSetupOffset);
static_assert(offsetof(sTARGSETUP, networkKind) == kNetworkKindOffset);

void writeWord(BYTE* at, WORD value) { std::memcpy(at, &value, sizeof value); }

bool listHasCode(CPlcInfoList* list, BYTE code) { return list != nullptr && list->FindVersion(code) != nullptr; }

// The wrapper answers TRUE for a file it could not load (and remembers the
// failure); whether a module is there is what counts.
bool loads(MECPlcDriver& driver, CPlcInfo* info) { return driver.LoadDriver(info) && driver.IsValid(); }

}  // namespace

BEGIN_MESSAGE_MAP(CPlcSelectDlg, CDialogEx)
    ON_BN_CLICKED(IDC_MEC_REMOVE, OnRemovePlc)
    ON_BN_CLICKED(IDC_MEC_REFRESH, OnSearchDisk)
    ON_BN_CLICKED(IDC_MEC_PLC_SETUP, OnPlcSetup)
    ON_BN_CLICKED(IDC_MEC_MODE_EXTERNAL, OnModeExternal)
    ON_BN_CLICKED(IDC_MEC_MODE_INTERNAL, OnModeInternal)
    ON_BN_CLICKED(IDC_MEC_MODE_BOTH, OnModeBoth)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_MEC_DRIVER_LIST, OnPlcSelected)
    ON_NOTIFY(NM_DBLCLK, IDC_MEC_DRIVER_LIST, OnListDoubleClick)
END_MESSAGE_MAP()

CPlcSelectDlg::CPlcSelectDlg(CPlcInfoList* list, sPROJECT* project, HINSTANCE currentModule, IPLCMODE mode,
                             int internalAllowed, tagFIELDREC* fieldDefaults, CWnd* parent)
    : CDialogEx(IDD_MEC_PLC_SELECT, parent),
      m_pProject(project),
      m_pDriverList(list),
      m_eMode(mode),
      m_eInitialMode(mode),
      m_nInternalAllowed(internalAllowed),
      m_pFieldDefaults(fieldDefaults) {
    if (project != nullptr) std::memcpy(m_targetCopy, project, kTargetCopySize);
    if (currentModule != nullptr) {
        m_pCurrentDriver = new CPlcInfo;
        m_pCurrentDriver->CreateIndirect(currentModule);
        m_bSetupDone = TRUE;
    }
}

CPlcSelectDlg::~CPlcSelectDlg() { delete m_pCurrentDriver; }

BOOL CPlcSelectDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    m_list.SubclassDlgItem(IDC_MEC_DRIVER_LIST, this);
    m_list.HideInternalControllers(true);
    m_list.HideClients(true);
    m_list.ShowDProtocolControllers(false);
    m_list.UpdateDriverList(m_pDriverList);
    if (!m_nInternalAllowed || !listHasCode(m_pDriverList, kInternalControllerCode)) {
        m_eMode = m_eInitialMode = IPLCMODE_EXTERNAL;
        EnableDlgItems(FALSE, 3, IDC_MEC_MODE_INTERNAL, IDC_MEC_MODE_EXTERNAL, IDC_MEC_MODE_BOTH);
    }
    const UINT modeButton = m_eMode == IPLCMODE_INTERNAL ? IDC_MEC_MODE_INTERNAL
                            : m_eMode == IPLCMODE_BOTH   ? IDC_MEC_MODE_BOTH
                                                         : IDC_MEC_MODE_EXTERNAL;
    CheckRadioButton(IDC_MEC_MODE_INTERNAL, IDC_MEC_MODE_BOTH, static_cast<int>(modeButton));
    if (m_pCurrentDriver != nullptr) {
        m_list.SetSelectedDriver(m_pCurrentDriver);
        SetDlgItemText(IDC_MEC_ACTIVE_DRIVER, m_pCurrentDriver->GetName());
    }
    UpdateCtls();
    m_list.SetFocus();
    m_bInitialised = TRUE;
    return FALSE;
}

void CPlcSelectDlg::SetSelectedDriver(CPlcInfo* info) {
    if (info == nullptr) return;
    m_list.SetSelectedDriver(info);
    m_strSelectedDll = info->GetDLLName();
    UpdateCtls();
}

void CPlcSelectDlg::UpdateCtls() {
    const bool selected = m_list.GetSelectedDriver() != nullptr;
    EnableDlgItem(IDC_MEC_REMOVE, selected);
    EnableDlgItem(IDOK, selected || m_eMode == IPLCMODE_INTERNAL);
    const bool external = m_eMode != IPLCMODE_INTERNAL;
    EnableDlgItem(IDC_MEC_PLC_SETUP, selected && external);
    EnableDlgItem(IDC_MEC_DRIVER_LIST, external);
    const bool showCurrent = m_pCurrentDriver != nullptr && m_eMode != IPLCMODE_INTERNAL;
    UpdateDlgItemText(IDC_MEC_ACTIVE_DRIVER, showCurrent ? m_pCurrentDriver->GetName().GetString() : "");
}

void CPlcSelectDlg::OnModeExternal() {
    m_eMode = IPLCMODE_EXTERNAL;
    UpdateCtls();
}

void CPlcSelectDlg::OnModeInternal() {
    m_eMode = IPLCMODE_INTERNAL;
    UpdateCtls();
}

void CPlcSelectDlg::OnModeBoth() {
    m_eMode = IPLCMODE_BOTH;
    UpdateCtls();
}

void CPlcSelectDlg::OnPlcSelected(NMHDR*, LRESULT* result) {
    *result = 0;
    if (!m_bInitialised) return;
    // The current driver's description is the dialog's own, never a row's:
    // any row picked, the current driver's too, brings its defaults, so the
    // copy always belongs to the driver shown selected.
    CPlcInfo* info = m_list.GetSelectedDriver();
    if (info != nullptr && info != m_pCurrentDriver) takeDriverDefaults(info);
    m_strSelectedDll = m_list.GetSelectedDriverDll();
    UpdateCtls();
}

// The copy takes the picked driver's defaults, with no controller network
// and the driver's project code. The plug-in stays loaded for the rest of
// the run, with its state, as the setup dialog expects to find it.
void CPlcSelectDlg::takeDriverDefaults(CPlcInfo* info) {
    std::memset(m_targetCopy, 0, sizeof m_targetCopy);
    MECPlcDriver driver;
    auto* target = reinterpret_cast<sTARGSETUP*>(m_targetCopy);
    auto* setup = reinterpret_cast<uPLCSETUP*>(m_targetCopy + kSetupOffset);
    if (loads(driver, info)) driver.InitPlcDefaults(target, setup, setup, nullptr, 0);
    writeWord(m_targetCopy + kNodeCountOffset, 0);
    std::memset(m_targetCopy + kNodeListOffset, 0, sizeof(DWORD));
    m_targetCopy[kSetupFlagsOffset] &= static_cast<BYTE>(~0x01);
    writeWord(m_targetCopy + kProjectCodeWordOffset, info->GetProjectCode());
    m_targetCopy[kProjectCodeByteOffset] = info->GetProjectCode();
    driver.GetPlcSetup(setup);
    m_bSetupDone = FALSE;
}

void CPlcSelectDlg::OnListDoubleClick(NMHDR*, LRESULT* result) {
    *result = 0;
    OnPlcSetup();
}

// A driver that does not load counts as set up, so OK does not ask for it
// again and again.
void CPlcSelectDlg::OnPlcSetup() {
    MECPlcDriver driver;
    if (!loads(driver, m_list.GetSelectedDriver())) {
        m_bSetupDone = TRUE;
        return;
    }
    const int targetFlag = m_targetCopy[kNetworkKindOffset] == 0 ? 1 : 0;
    auto* target = reinterpret_cast<sTARGSETUP*>(m_targetCopy);
    auto* setup = reinterpret_cast<uPLCSETUP*>(m_targetCopy + kSetupOffset);
    // The plug-in only asks whether a project exists before it resets defaults.
    if (driver.DoPlc(m_hWnd, targetFlag, target, setup, m_pFieldDefaults, m_pProject != nullptr ? 1 : 0, FALSE))
        m_bSetupDone = TRUE;
}

void CPlcSelectDlg::OnRemovePlc() {
    CPlcInfo* selected = m_list.GetSelectedDriver();
    if (selected != nullptr) {
        if (m_pCurrentDriver != nullptr && selected->GetDLLName() == m_pCurrentDriver->GetDLLName()) {
            MessageBox(mec::ownString(IDS_MEC_REMOVE_CURRENT), nullptr, MB_OK | MB_ICONEXCLAMATION);
        } else {
            const int answer = MessageBox(mec::ownString(IDS_MEC_REMOVE_FROM_DISK), nullptr,
                                          MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
            if (answer != IDCANCEL) {
                m_list.DeleteDriverItem(selected);
                if (m_pDriverList != nullptr) m_pDriverList->DeleteItem(selected, answer == IDYES);
                m_list.SetSelectedDriver(m_pCurrentDriver);
            }
        }
    }
    UpdateCtls();
}

void CPlcSelectDlg::OnSearchDisk() {
    CWaitCursor wait;
    if (m_pDriverList != nullptr) m_pDriverList->Load(TRUE);
    m_list.UpdateDriverList(m_pDriverList);
    m_list.SetSelectedDriver(m_pCurrentDriver);
    SetDlgItemText(IDC_MEC_ACTIVE_DRIVER, m_pCurrentDriver != nullptr ? m_pCurrentDriver->GetName().GetString() : "");
    UpdateCtls();
}

bool CPlcSelectDlg::needsSwitchConfirmation() const {
    if (m_pCurrentDriver == nullptr) return true;
    CPlcInfo* selected = const_cast<CPlcListCtl&>(m_list).GetSelectedDriver();
    if (selected != nullptr && selected->GetProjectCode() != m_pCurrentDriver->GetProjectCode() &&
        selected->GetCompatibility() != m_pCurrentDriver->GetCompatibility())
        return true;
    const bool wasInternalOnly = m_eInitialMode == IPLCMODE_INTERNAL;
    const bool isInternalOnly = m_eMode == IPLCMODE_INTERNAL;
    return wasInternalOnly != isInternalOnly;
}

void CPlcSelectDlg::OnOK() {
    if (!m_bSetupDone) {
        OnPlcSetup();
        if (!m_bSetupDone) return;
    }
    m_strSelectedDll = m_list.GetSelectedDriverDll();
    if (needsSwitchConfirmation() &&
        MessageBox(mec::ownString(IDS_MEC_SWITCH_CONTROLLER), nullptr, MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL)
        return;
    EndDialog(IDOK);
}
