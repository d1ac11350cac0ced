/*
 * Edits one network node, which holds one controller or, with double protocol, two. OpenNode fills
 * m_edit, the controls show it, and choosing a controller updates m_edit together with the names
 * and the OK button. The other fields stay in the controls until OnOK, where readForm collects
 * them and StoreNode puts them into the working data. Host services supply the driver names, the
 * controller choice and the compatibility checks; a service that is not set is tested for before
 * it is called.
 */
#include "networkdialogs/NodeCfgDlg.h"

#include <algorithm>
#include <cstring>

#include "confignetwork/NetworkNodes.h"
#include "networkdialogs/resource.h"
#include "win32ui/commctrl.h"

using namespace network;

namespace {

// Records keep the timeout in steps of 100 ms while the dialog shows milliseconds, so the upper
// limit of 25500 equals 255 steps.
constexpr unsigned kTimeoutStep = 100;
constexpr unsigned kTimeoutMin = 100;
constexpr unsigned kTimeoutMax = 25500;

void show(HWND dialog, int id, bool visible) { ::ShowWindow(::GetDlgItem(dialog, id), visible ? SW_SHOW : SW_HIDE); }
void enable(HWND dialog, int id, bool on) { ::EnableWindow(::GetDlgItem(dialog, id), on ? TRUE : FALSE); }

}  // namespace

BEGIN_MESSAGE_MAP(CNodeCfgDlg, CDialog)
    ON_BN_CLICKED(IDC_NODE_DOUBLE, OnDoubleProtocol)
    ON_BN_CLICKED(IDC_NODE_FIRST_CHOOSE, OnChooseFirst)
    ON_BN_CLICKED(IDC_NODE_SECOND_CHOOSE, OnChooseSecond)
    ON_BN_CLICKED(IDC_NODE_DORO, OnInternalController)
    ON_EN_KILLFOCUS(IDC_NODE_RETRIES, OnRetriesKillFocus)
    ON_NOTIFY(UDN_DELTAPOS, IDC_NODE_TIMEOUT_SPIN, OnTimeoutSpin)
END_MESSAGE_MAP()

CNodeCfgDlg::CNodeCfgDlg(WORD nodeKey, sNETSETUPDATA* data, bool ethernet, UINT captionId,
                         NodeDialogServices services, CWnd* parent)
    : CDialog(IDD_NODE_CONFIG, parent), m_services(std::move(services)), m_pData(data), m_nodeKey(nodeKey),
      m_bEthernet(ethernet), m_captionId(captionId) {}

BOOL CNodeCfgDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bInitialising = true;
    char caption[128] = {};
    AfxLoadString(m_captionId, caption, sizeof caption);
    SetWindowText(caption);
    ::SendDlgItemMessage(m_hWnd, IDC_NODE_RETRIES_SPIN, UDM_SETBUDDY,
                         reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, IDC_NODE_RETRIES)), 0);
    ::SendDlgItemMessage(m_hWnd, IDC_NODE_RETRIES_SPIN, UDM_SETRANGE32, 1, 255);
    CheckRadioButton(IDC_NODE_PRINTER_PORT, IDC_NODE_PLC_PORT, IDC_NODE_PRINTER_PORT);
    // The caption id decides whether the node is opened as a new one. The fields shown below all
    // come from m_edit, so this must run before them.
    m_edit = OpenNode(*m_pData, m_nodeKey, m_captionId == IDS_ADD_PANEL_NODE,
                      [this](const std::string& text) { ::MessageBox(m_hWnd, text.c_str(), nullptr, MB_OK); });
    SetDlgItemInt(IDC_NODE_NUMBER, m_edit.NodeNumber(), FALSE);
    show(m_hWnd, IDC_NODE_DORO, m_services.internalControllerOption);
    show(m_hWnd, IDC_NODE_DOUBLE, m_services.doubleProtocolPanel);
    CheckDlgButton(IDC_NODE_DOUBLE, m_edit.doubleProtocol ? BST_CHECKED : BST_UNCHECKED);
    // The visibility of the second controller depends on m_edit.doubleProtocol, which OpenNode has
    // just set.
    applyDoubleState();
    showFields();
    updateControllerTexts();
    m_bInitialising = false;
    return TRUE;
}

// Shows the record of the first protocol; the second contributes only its controller name, which
// updateControllerTexts handles.
void CNodeCfgDlg::showFields() {
    const sSETUPNETINFO& record = m_edit.first;
    SetDlgItemInt(IDC_NODE_PRINTOUT, PrintoutShown(m_edit), FALSE);
    CheckRadioButton(IDC_NODE_PRINTER_PORT, IDC_NODE_PLC_PORT,
                     record.panelPort == 1 ? IDC_NODE_PRINTER_PORT : IDC_NODE_PLC_PORT);
    // A stored value of 5 appears as 500.
    SetDlgItemInt(IDC_NODE_TIMEOUT, record.timeout * kTimeoutStep, FALSE);
    ::SendDlgItemMessage(m_hWnd, IDC_NODE_RETRIES_SPIN, UDM_SETPOS32, 0, record.retries);
    SetDlgItemInt(IDC_NODE_RETRIES, record.retries, FALSE);
    ::SendDlgItemMessage(m_hWnd, IDC_NODE_IP, IPM_SETADDRESS, 0,
                         MAKEIPADDRESS(record.ipAddress[0], record.ipAddress[1], record.ipAddress[2], record.ipAddress[3]));
    CheckDlgButton(IDC_NODE_DORO, (record.internalFlags & kInternalControllerBit) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_NODE_MEMORY_BUFFER, (record.flags & kMemoryBufferBit) ? BST_CHECKED : BST_UNCHECKED);
    // The address belongs to Ethernet and the choice of port to the serial network, so one group
    // replaces the other.
    for (int id : {IDC_NODE_IP_LABEL, IDC_NODE_IP}) show(m_hWnd, id, m_bEthernet);
    for (int id : {IDC_NODE_PORT_GROUP, IDC_NODE_PRINTER_PORT, IDC_NODE_PLC_PORT}) show(m_hWnd, id, !m_bEthernet);
}

void CNodeCfgDlg::updateControllerTexts() {
    // Without the service, or for a code it does not know, there is no name, and the controller
    // counts as not installed.
    auto nameOf = [this](const sSETUPNETINFO& record) {
        return m_services.driverName ? m_services.driverName(record.projectCodeLow) : std::nullopt;
    };
    const auto first = nameOf(m_edit.first);
    SetDlgItemText(IDC_NODE_FIRST_NAME, first.value_or("").c_str());
    bool installed = first.has_value();
    if (m_edit.doubleProtocol) {
        const auto second = nameOf(m_edit.second);
        SetDlgItemText(IDC_NODE_SECOND_NAME, second.value_or("").c_str());
        // OK needs a known driver for each protocol in use. The second one counts only with double
        // protocol, so a leftover second record does not block a single one.
        installed = installed && second.has_value();
    }
    enable(m_hWnd, IDC_NODE_SECOND_NAME, m_edit.doubleProtocol);
    enable(m_hWnd, IDC_NODE_SECOND_CHOOSE, m_edit.doubleProtocol);
    enable(m_hWnd, IDOK, installed);
    // The internal controller runs beside a controller, never as one.
    const WORD code = m_edit.first.projectCodeLow;
    enable(m_hWnd, IDC_NODE_DORO,
           m_services.internalControllerOption && code != kClientCode && code != kInternalControllerCode &&
               code != kInternalMemoryCode);
}

void CNodeCfgDlg::applyDoubleState() {
    for (int id : {IDC_NODE_SECOND_LABEL, IDC_NODE_SECOND_NAME, IDC_NODE_SECOND_CHOOSE, IDC_NODE_SECOND_FRAME})
        show(m_hWnd, id, m_edit.doubleProtocol);
}

void CNodeCfgDlg::OnDoubleProtocol() {
    const bool ticked = IsDlgButtonChecked(IDC_NODE_DOUBLE) == BST_CHECKED;
    // Asks only when double protocol is really being removed and the host reports fields that use
    // the second node. The services are tested before the call, so a host without them gets no
    // question.
    if (!ticked && m_edit.doubleProtocol && m_services.doubleProtocolPanel && !m_bInitialising &&
        m_services.fieldsUseSecondNode && m_services.fieldsUseSecondNode() &&
        ::MessageBox(m_hWnd,
                     "Some fields in this project refer to secondary node. Are you sure to remove Double protocol "
                     "support?.",
                     nullptr, MB_YESNO) == IDNO) {
        // The click has already cleared the box, so a No has to set it again; m_edit has not been
        // changed yet.
        CheckDlgButton(IDC_NODE_DOUBLE, BST_CHECKED);
        return;
    }
    m_edit.doubleProtocol = ticked;
    applyDoubleState();
    updateControllerTexts();
}

// Returns an empty text when there is nothing to object to. Each driver is checked on its own
// first, and only then the pair, so the message names the protocol at fault where it can.
std::string CNodeCfgDlg::compatibilityProblem() {
    if (!m_edit.doubleProtocol) return {};
    auto capable = [this](const sSETUPNETINFO& record) {
        // A driver counts as capable only if it is installed and the host says so; a missing
        // service therefore counts as not capable.
        const WORD code = record.projectCodeLow;
        return m_services.driverName && m_services.driverName(code) && m_services.doubleProtocolCapable &&
               m_services.doubleProtocolCapable(code);
    };
    if (!capable(m_edit.first)) return "The First protocol selected is not Double protocol Enabled";
    if (!capable(m_edit.second)) return "The Second protocol selected is not Double protocol Enabled";
    if (!m_services.pairCheck) return {};
    // The ports are read from the controls, not from m_edit, because the user's present choice has
    // not been stored yet.
    const bool printer = IsDlgButtonChecked(IDC_NODE_PRINTER_PORT) == BST_CHECKED;
    return m_services.pairCheck(m_edit.first.projectCodeLow, m_edit.second.projectCodeLow,
                                IsDlgButtonChecked(IDC_NODE_DORO) == BST_CHECKED, m_bEthernet ? 4 : 3, printer ? 1 : 2);
}

void CNodeCfgDlg::choose(bool second) {
    if (!m_services.chooseController) return;
    sSETUPNETINFO& record = second ? m_edit.second : m_edit.first;
    // The chooser works on copies of the record and the target, so a cancelled choice or an
    // unknown driver leaves both unchanged.
    sSETUPNETINFO chosen = record;
    sTARGSETUP target = m_pData->target;
    if (!m_services.chooseController(m_hWnd, chosen, target, second)) return;
    if (chosen.projectCodeLow == 0 || !m_services.driverName || !m_services.driverName(chosen.projectCodeLow)) return;
    if (second) {
        // The internal controller bit is kept with the first protocol only.
        chosen.internalFlags &= static_cast<BYTE>(~kInternalControllerBit);
    } else {
        // Compared before the record is overwritten below. The flag stays set once raised and is
        // passed to NodeOkRefusal in OnOK.
        if (chosen.projectCode != record.projectCode) m_bControllerChanged = true;
        // The target setup follows the chosen driver; the first protocol's
        // setup stays the working copy's own tree.
        std::memcpy(target.plcSetup, m_pData->target.plcSetup, sizeof target.plcSetup);
        m_pData->target = target;
    }
    // The choice is kept even when the check below objects. That message is a warning here; OnOK
    // refuses while the problem remains.
    record = chosen;
    updateControllerTexts();
    const sSETUPNETINFO& other = second ? m_edit.first : m_edit.second;
    // A code of 0 means no controller has been chosen on the other side, so there is no pair to
    // compare yet.
    if (other.projectCodeLow == 0) return;
    const std::string problem = compatibilityProblem();
    if (!problem.empty()) ::MessageBox(m_hWnd, problem.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void CNodeCfgDlg::OnChooseFirst() { choose(false); }
void CNodeCfgDlg::OnChooseSecond() { choose(true); }

void CNodeCfgDlg::OnInternalController() {
    const std::string problem = compatibilityProblem();
    if (!problem.empty()) ::MessageBox(m_hWnd, problem.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

// Puts the text through RetriesFromText and gives the result to both the box and the spin, so the
// two agree.
void CNodeCfgDlg::OnRetriesKillFocus() {
    CString text;
    GetDlgItemText(IDC_NODE_RETRIES, text);
    const BYTE retries = RetriesFromText(std::string(text.GetString()));
    SetDlgItemInt(IDC_NODE_RETRIES, retries, FALSE);
    ::SendDlgItemMessage(m_hWnd, IDC_NODE_RETRIES_SPIN, UDM_SETPOS32, 0, retries);
}

unsigned CNodeCfgDlg::timeoutMs() const {
    CString text;
    GetDlgItemText(IDC_NODE_TIMEOUT, text);
    // Text that is not a number counts as 100 ms. The clamp applies to typed values as well, so
    // 30000 reads as 25500.
    const auto value = ParseUnsigned(std::string(text.GetString())).value_or(kTimeoutMin);
    return static_cast<unsigned>(std::clamp<unsigned long>(value, kTimeoutMin, kTimeoutMax));
}

void CNodeCfgDlg::OnTimeoutSpin(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
    // Only the sign of the delta is used, so an accelerated spin still moves 100 ms at a time:
    // 1000 goes to 1100. From 150 a step down gives 50, which the clamp raises to 100.
    const long next = static_cast<long>(timeoutMs()) + (change->iDelta > 0 ? 1 : -1) * static_cast<long>(kTimeoutStep);
    SetDlgItemInt(IDC_NODE_TIMEOUT, static_cast<UINT>(std::clamp<long>(next, kTimeoutMin, kTimeoutMax)), FALSE);
    *result = 1;  // the step is ours
}

NodeForm CNodeCfgDlg::readForm() {
    NodeForm form;
    CString text;
    GetDlgItemText(IDC_NODE_PRINTOUT, text);
    form.printoutText = text.GetString();
    form.timeoutMs = timeoutMs();
    // Pressing Enter can confirm the dialog while the focus is still in the retries box, so the
    // text is brought over to the spin before its position is read.
    OnRetriesKillFocus();
    form.retries = static_cast<BYTE>(::SendDlgItemMessage(m_hWnd, IDC_NODE_RETRIES_SPIN, UDM_GETPOS32, 0, 0));
    form.printerPort = IsDlgButtonChecked(IDC_NODE_PRINTER_PORT) == BST_CHECKED;
    DWORD address = 0;
    ::SendDlgItemMessage(m_hWnd, IDC_NODE_IP, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    for (int i = 0; i < 4; ++i) form.ip[i] = static_cast<BYTE>(address >> (24 - 8 * i));
    form.internalController = IsDlgButtonChecked(IDC_NODE_DORO) == BST_CHECKED;
    form.memoryBuffer = IsDlgButtonChecked(IDC_NODE_MEMORY_BUFFER) == BST_CHECKED;
    return form;
}

void CNodeCfgDlg::OnOK() {
    auto refuse = [this](const std::string& text) { ::MessageBox(m_hWnd, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION); };
    // The checks that need no stored data come first, and the question to overwrite is asked only
    // when they have passed.
    if (const std::string problem = compatibilityProblem(); !problem.empty()) return refuse(problem);
    if (auto refusal = NodeOkRefusal(*m_pData, m_edit, m_bControllerChanged)) return refuse(*refusal);
    if (::MessageBox(m_hWnd, "Do you really want to overwrite the existing data for this Configured Node ?", nullptr,
                     MB_YESNO | MB_ICONQUESTION) != IDYES) {
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_NODE_NUMBER));
        return;
    }
    NodeForm form = readForm();
    const auto refusal = StoreNode(*m_pData, m_edit, form);
    // The box shows the form's text as it stands after StoreNode, before a refusal is reported, so
    // the user sees the text the refusal refers to.
    SetDlgItemText(IDC_NODE_PRINTOUT, form.printoutText.c_str());
    if (refusal) {
        refuse(*refusal);
        updateControllerTexts();
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_NODE_PRINTOUT));
        // A refused store leaves the dialog open with the focus on the printout number.
        return;
    }
    // The key is taken from m_edit once the store has succeeded, and the dialog closes only after
    // that.
    m_nodeKey = m_edit.nodeKey;
    CDialog::OnOK();
}
