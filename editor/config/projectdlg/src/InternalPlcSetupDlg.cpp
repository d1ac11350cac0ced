/*
 * Lets the user choose the runtime of the internal controller and run its setup, working directly
 * on the project's record. proxyToDll switches the active runtime, so it is called before defaults
 * are fetched or a setup dialog runs. A change of runtime discards the stored setup, and for that
 * reason it is confirmed first.
 */
#include "projectdlg/InternalPlcSetupDlg.h"

#include <cstring>

#include "afxui/ResourceChain.h"
#include "projectdlg/resource.h"

namespace {

constexpr WORD kRecordSize = sizeof(sINTERNALPLCREC);
// The internal controller serves the first protocol: bits 1-2 of byte 405.
constexpr int kFirstProtocolKind = 1;

bool IsKnownRuntime(int choice) { return choice == kInternalRuntimeIsagraf || choice == kInternalRuntimeCodesys; }

}  // namespace

BEGIN_MESSAGE_MAP(CiPLCSetupDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_INTERNAL_PLC_LIST, OnSelectionChange)
    ON_BN_CLICKED(IDC_INTERNAL_PLC_SETUP, OnSetup)
END_MESSAGE_MAP()

CiPLCSetupDlg::CiPLCSetupDlg(Services services, CWnd* parent)
    : CDialog(IDD_INTERNAL_PLC_TYPE, parent), m_services(std::move(services)) {}

BOOL CiPLCSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // With a single runtime CoDeSys is made active first, so the query with -1 below comes after
    // that switch.
    if (singleRuntime()) m_services.proxyToDll(kInternalRuntimeCodesys);
    m_nCurrent = m_services.proxyToDll(-1);
    m_pRecord = m_services.findRecord ? m_services.findRecord() : nullptr;
    if (m_pRecord != nullptr) {
        // A record that already holds a setup keeps it; an unknown choice is
        // shown without a selection and left as it is.
        m_nCurrent = m_pRecord->choice;
        if (IsKnownRuntime(m_nCurrent)) m_services.proxyToDll(m_nCurrent);
    } else {
        m_pRecord = m_services.createRecord ? m_services.createRecord() : nullptr;
        // Without a record there is nothing to edit, so the dialog ends with 0 before the list is
        // filled.
        if (m_pRecord == nullptr) {
            EndDialog(0);
            return TRUE;
        }
        m_pRecord->size = kRecordSize;
        resetSetup(static_cast<WORD>(m_nCurrent));
    }
    fillList();
    enableSetup();
    // One entry leaves no choice, so the dialog closes itself with IDOK. In the single-runtime
    // case it stays open for the setup button.
    if (!singleRuntime() && ::SendDlgItemMessage(m_hWnd, IDC_INTERNAL_PLC_LIST, LB_GETCOUNT, 0, 0) == 1) EndDialog(IDOK);
    return TRUE;
}

// Stores the choice and replaces the setup with the defaults, or with zeros when no service
// supplies them. The caller must have made the matching runtime active.
void CiPLCSetupDlg::resetSetup(WORD choice) {
    m_pRecord->choice = choice;
    std::memset(&m_pRecord->setup, 0, sizeof m_pRecord->setup);
    uPLCSETUP setup{};
    if (m_services.initDefaults) m_services.initDefaults(setup);
    std::memcpy(&m_pRecord->setup, &setup, sizeof setup);
}

// The choice is kept as item data, so later lookups do not depend on an entry's position in the
// list.
void CiPLCSetupDlg::fillList() {
    const HWND list = ::GetDlgItem(m_hWnd, IDC_INTERNAL_PLC_LIST);
    const auto add = [list](const char* name, int choice) {
        const LRESULT item = ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        ::SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(item), choice);
    };
    if (!singleRuntime()) add("ISaGRAF", kInternalRuntimeIsagraf);
    // This call tests whether CoDeSys is available, but it also switches to it. The next line
    // therefore switches back to the current runtime.
    if (m_services.proxyToDll(kInternalRuntimeCodesys) != 0) add("CoDeSys", kInternalRuntimeCodesys);
    if (IsKnownRuntime(m_nCurrent)) m_services.proxyToDll(m_nCurrent);
    selectChoice(m_nCurrent);
}

// Clears the selection first, so a choice that is not listed leaves nothing selected. LB_SETCURSEL
// sends no selection notice, so OnSelectionChange does not run again from here.
void CiPLCSetupDlg::selectChoice(int choice) {
    const HWND list = ::GetDlgItem(m_hWnd, IDC_INTERNAL_PLC_LIST);
    const int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
    ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    for (int item = 0; item < count; ++item)
        if (::SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0) == choice)
            ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

// Gives -1 when nothing is selected, which is why callers test for a value of at least 0.
int CiPLCSetupDlg::selectedChoice() const {
    const HWND list = ::GetDlgItem(m_hWnd, IDC_INTERNAL_PLC_LIST);
    const LRESULT item = ::SendMessage(list, LB_GETCURSEL, 0, 0);
    return item < 0 ? -1 : static_cast<int>(::SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0));
}

void CiPLCSetupDlg::enableSetup() {
    const int selected = selectedChoice();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_INTERNAL_PLC_SETUP), selected >= 0 && selected != kInternalRuntimeIsagraf);
}

void CiPLCSetupDlg::OnSelectionChange() {
    const int selected = selectedChoice();
    if (selected >= 0 && selected != m_nCurrent) {
        char question[256] = {};
        AfxLoadString(IDS_CHANGE_INTERNAL_MODEL, question, sizeof question);
        if (::MessageBox(m_hWnd, question, m_services.caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
            // The switch comes first so that resetSetup asks for defaults with the new runtime
            // active.
            m_services.proxyToDll(selected);
            resetSetup(static_cast<WORD>(selected));
            m_nCurrent = selected;
        } else {
            selectChoice(m_nCurrent);
        }
    }
    enableSetup();
}

// Runs the setup dialog on a local copy and writes the copy back whatever the dialog returned.
void CiPLCSetupDlg::OnSetup() {
    const int selected = selectedChoice();
    if (selected < 0) return;
    m_services.proxyToDll(selected);
    uPLCSETUP setup{};
    std::memcpy(&setup, &m_pRecord->setup, sizeof setup);
    if (m_services.runSetup) m_services.runSetup(m_hWnd, setup);
    std::memcpy(&m_pRecord->setup, &setup, sizeof setup);
    // With the internal controller as the first protocol, its setup is the
    // first protocol's.
    sTARGSETUP* target = m_services.target;
    // For example, features1 of 0x02 gives kind 1 and the setup is copied to the target, while
    // 0x04 gives 2 and the target is left alone.
    if (target != nullptr && ((target->features1 >> 1) & 0x03) == kFirstProtocolKind)
        std::memcpy(target->plcSetup, &setup, sizeof target->plcSetup);
}
