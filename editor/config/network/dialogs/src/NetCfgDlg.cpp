/*
 * Runs the dialog that edits the working copy of a network: the node list, the maximum node
 * number, the node of the attached panel and the serial or TCP/IP settings. Handlers that change
 * the nodes or their limit write to m_pData and then call refresh, which rebuilds the list, marks
 * the current node and sets the buttons. The enable tick goes to the working target as soon as it
 * changes, while port, clock sync and client access are read from the controls in OnOK.
 * OnInitDialog must set the tick before its first OnEnable, because that call reads the tick back
 * and fills the list.
 */
#include "networkdialogs/NetCfgDlg.h"

#include <algorithm>

#include "CommParameters.h"
#include "NetworkFolder.h"
#include "PanelBaudCode.h"
#include "confignetwork/NetworkFile.h"
#include "confignetwork/NetworkNodes.h"
#include "confignetwork/XmlExport.h"
#include "networkdialogs/resource.h"
#include "win32/module.h"
#include "win32ui/commctrl.h"

using namespace network;

namespace {

constexpr UINT kImportRefusedString = 1012;

void show(HWND dialog, int id, bool visible) { ::ShowWindow(::GetDlgItem(dialog, id), visible ? SW_SHOW : SW_HIDE); }
void enable(HWND dialog, int id, bool on) { ::EnableWindow(::GetDlgItem(dialog, id), on ? TRUE : FALSE); }

// The about-box library keeps the refusal of an import.
std::string importRefusedText() {
    // The text stays empty when the library or the string cannot be loaded. It is copied out of
    // the buffer, so it outlives FreeLibrary.
    std::string text;
    if (HMODULE about = LoadLibrary("PavAbout.dll")) {
        char buffer[512] = {};
        if (::LoadString(about, kImportRefusedString, buffer, sizeof buffer) > 0) text = buffer;
        FreeLibrary(about);
    }
    return text;
}

bool endsWithXml(const std::string& path) {
    // Without this test size() - 3 would wrap round for a shorter path and substr would throw.
    if (path.size() < 3) return false;
    std::string end = path.substr(path.size() - 3);
    // Upper-casing makes the test ignore case, so "line.Xml" gives "XML" and matches. The cast to
    // unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : end) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return end == "XML";
}

}  // namespace

// A menu command arrives with notification code 0, the same as BN_CLICKED, so the popup's
// IDC_NET_ADD item runs OnAdd just like the button does.
BEGIN_MESSAGE_MAP(CNetCfgDlg, CDialog)
    ON_BN_CLICKED(IDC_NET_ENABLE, OnEnable)
    ON_EN_CHANGE(IDC_NET_MAX_NODE, OnMaxNodeChange)
    ON_NOTIFY(UDN_DELTAPOS, IDC_NET_MAX_NODE_SPIN, OnMaxNodeSpin)
    ON_BN_CLICKED(IDC_NET_ADD, OnAdd)
    ON_BN_CLICKED(IDC_NET_PROPERTIES, OnProperties)
    ON_BN_CLICKED(IDC_NET_DELETE, OnDelete)
    ON_COMMAND(ID_SET_CURRENT_NODE, OnSetCurrentNode)
    ON_BN_CLICKED(IDC_NET_COMM, OnNetComm)
    ON_BN_CLICKED(IDC_NET_EXPORT, OnExport)
    ON_BN_CLICKED(IDC_NET_IMPORT, OnImport)
    ON_NOTIFY(NM_DBLCLK, IDC_NET_NODES, OnListDoubleClick)
    ON_NOTIFY(NM_RCLICK, IDC_NET_NODES, OnListRightClick)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_NET_NODES, OnListColumnClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_NET_NODES, OnListChanged)
END_MESSAGE_MAP()

CNetCfgDlg::CNetCfgDlg(CWnd* parent, sNETSETUPDATA* data, NetworkDialogServices services)
    : CDialog(IDD_NET_CONFIG, parent), m_pData(data), m_services(std::move(services)),
      m_pList(std::make_unique<CPlcNodeList>(m_services.drivers, m_services.node.internalControllerOption)),
      m_bEthernet(data->tcpIp.networkOverEthernet != 0) {}

CNetCfgDlg::~CNetCfgDlg() = default;

// Reads the tick box itself, so the answer is current even before OnEnable has copied it to the
// target, but it needs the dialog window to exist.
bool CNetCfgDlg::enabled() const { return IsDlgButtonChecked(IDC_NET_ENABLE) == BST_CHECKED; }

void CNetCfgDlg::message(const std::string& text, UINT icon) {
    ::MessageBox(m_hWnd, text.c_str(), nullptr, MB_OK | icon);
}

BOOL CNetCfgDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Port and client refusal apply to Ethernet only; the serial parameters button below is
    // enabled only for the other medium.
    for (int id : {IDC_NET_PORT_LABEL, IDC_NET_PORT, IDC_NET_REFUSE_CLIENTS}) show(m_hWnd, id, m_bEthernet);
    enable(m_hWnd, IDC_NET_COMM, !m_bEthernet);
    // The initial ticks and the current node come from the project's own target, while later
    // changes go to m_pData->target.
    const sTARGSETUP& project = *m_pData->projectTarget;
    CheckDlgButton(IDC_NET_ENABLE, NetworkEnabled(project) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_NET_CLOCK_SYNC, ClockSyncEnabled(project) ? BST_CHECKED : BST_UNCHECKED);
    m_currentNode = project.networkNode;
    ::SendDlgItemMessage(m_hWnd, IDC_NET_MAX_NODE_SPIN, UDM_SETBUDDY,
                         reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, IDC_NET_MAX_NODE)), 0);
    ::SendDlgItemMessage(m_hWnd, IDC_NET_MAX_NODE_SPIN, UDM_SETRANGE32, 1, kHighestNode);
    // The command made the working copies; they are the dialog's data.
    showMaxNode();
    CheckDlgButton(IDC_NET_REFUSE_CLIENTS,
                   (m_pData->tcpIp.clientAccess & kRefuseUndeclaredClients) ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(IDC_NET_PORT, m_pData->tcpIp.networkPort, FALSE);
    // The list control must be attached before its columns are set up, and both must be done
    // before OnEnable, which fills the list through refresh.
    m_pList->SubclassDlgItem(IDC_NET_NODES, this);
    m_pList->SetupColumns();
    OnEnable();
    m_pList->Sort(true);
    return TRUE;
}

void CNetCfgDlg::showMaxNode() {
    // SetDlgItemInt sends EN_CHANGE before it returns. The flag makes OnMaxNodeChange ignore that
    // echo, which would otherwise parse the text again and start another refresh.
    m_bShowingMaxNode = true;
    SetDlgItemInt(IDC_NET_MAX_NODE, m_pData->network.maxNode, FALSE);
    m_bShowingMaxNode = false;
}

void CNetCfgDlg::enableButtons() {
    WORD key = 0;
    // Delete and Properties need a selected row in a list that is itself enabled.
    const bool selected = m_pList->SelectedKey(key) && m_pList->IsWindowEnabled();
    enable(m_hWnd, IDC_NET_DELETE, selected);
    enable(m_hWnd, IDC_NET_PROPERTIES, selected);
    // With a maximum of 8, Add stays available up to 7 rows and is disabled at 8.
    enable(m_hWnd, IDC_NET_ADD, m_pList->GetItemCount() < m_pData->network.maxNode);
}

// Call this after a change to the nodes, the maximum or the enable tick. The row of the current
// node is looked up after the sort, because sorting moves rows.
void CNetCfgDlg::refresh() {
    m_pList->Fill(&m_pData->network, [this](const std::string& text) { message(text); });
    m_pList->Sort(true);
    enableButtons();
    // A disabled network shows no mark, but m_currentNode keeps its value, so ticking the box
    // again brings the same node back if it still has a row.
    if (!enabled() || m_pList->GetItemCount() == 0) return;
    int row = m_currentNode != 0 ? m_pList->FindRow(m_currentNode) : -1;
    // The current node is unset or has lost its row, for example after an import. The first row of
    // the sorted list takes its place, so an enabled network with rows has a current node.
    if (row < 0) {
        row = 0;
        m_currentNode = static_cast<WORD>(m_pList->GetItemData(0));
    }
    m_pList->SetMark(row, true);
}

void CNetCfgDlg::OnEnable() {
    SetNetworkEnabled(m_pData->target, enabled());
    enable(m_hWnd, IDC_NET_CLOCK_SYNC, enabled());
    refresh();
}

void CNetCfgDlg::OnMaxNodeChange() {
    // Skips the echo of showMaxNode, so only text changed by other means is parsed.
    if (m_bShowingMaxNode || m_pData == nullptr) return;
    CString text;
    GetDlgItemText(IDC_NET_MAX_NODE, text);
    const std::string typed = text.GetString();
    // The value stored so far is handed over as well, for MaxNodeFromText to work from when it
    // reads the new text.
    const WORD stored = MaxNodeFromText(typed, m_pData->network.maxNode);
    m_pData->network.maxNode = stored;
    // Letters bring the value back; numbers stay as typed.
    if (!ParseUnsigned(typed)) showMaxNode();
    refresh();
}

void CNetCfgDlg::OnMaxNodeSpin(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
    // Only the proposed delta is taken from the spin; the new value is worked out from the stored
    // maximum, not from the spin's position.
    m_pData->network.maxNode = SpinMaxNode(m_pData->network.maxNode, change->iDelta);
    showMaxNode();
    refresh();
    *result = 1;  // the wrap is ours, not the spin's
}

// The caption does more than label the dialog: CNodeCfgDlg treats IDS_ADD_PANEL_NODE as the sign
// of a new node, so the caption must match the action.
bool CNetCfgDlg::editNode(WORD key, UINT captionId) {
    CNodeCfgDlg dialog(key, m_pData, m_bEthernet, captionId, m_services.node, this);
    return dialog.DoModal() == IDOK;
}

void CNetCfgDlg::OnAdd() {
    // Every record counts, the unlisted clients too: a new node never takes
    // the number of a client and so its record.
    std::vector<WORD> keys;
    for (const sSETUPNETINFO& node : NodesOf(m_pData->network.root))
        if (!(node.nodeKey & kSecondHalf)) keys.push_back(node.nodeKey);
    const WORD number = ProposeNodeNumber(keys);
    if (!editNode(number, IDS_ADD_PANEL_NODE)) return;
    refresh();
}

void CNetCfgDlg::OnProperties() {
    WORD key = 0;
    if (!m_pList->SelectedKey(key)) return;
    if (editNode(key, IDS_EDIT_PANEL_NODE)) refresh();
}

void CNetCfgDlg::OnDelete() {
    WORD key = 0;
    if (!m_pList->SelectedKey(key)) return;
    // The node of the attached panel is protected only while the network is enabled; with the tick
    // off it can be deleted like the others.
    if (key == m_currentNode && enabled()) {
        message("This Node is used in the project file as the Node for the attached panel. It cannot be deleted. To "
                "delete this Node a different Node number must be selected.");
    } else if (::MessageBox(m_hWnd, "Do you really want to delete this Node ?", nullptr, MB_YESNO | MB_ICONQUESTION) ==
               IDYES) {
        // Both halves of a double-protocol node go with its row.
        DeleteNode(m_pData->network.root, key);
    }
    // Clears the selection after all three outcomes, including a refusal or an answer of No, so a
    // second Delete needs a fresh choice of row.
    for (int i = 0; i < m_pList->GetItemCount(); ++i) m_pList->SetItemState(i, 0, LVIS_SELECTED);
    refresh();
}

void CNetCfgDlg::OnSetCurrentNode() {
    WORD key = 0;
    if (!m_pList->SelectedKey(key)) return;
    if (enabled()) {
        const int previous = m_currentNode != 0 ? m_pList->FindRow(m_currentNode) : -1;
        // The old mark is removed before the new one is set, otherwise two rows would show as
        // current. A previous node without a row gives -1 and is skipped.
        if (previous >= 0 && m_currentNode != key) m_pList->SetMark(previous, false);
        m_pList->SetMark(m_pList->FindRow(key), true);
        m_currentNode = key;
    } else {
        m_currentNode = 0;
    }
    m_pData->target.networkNode = m_currentNode;
}

void CNetCfgDlg::OnNetComm() {
    sCOMMPARAMS parameters{};
    parameters.settings = &m_pData->network.serialSettings;
    // The dialog receives a pointer to the stored settings and a separate copy to work on. The
    // baud names are passed by pointer too, so they must stay valid during the call.
    parameters.working = m_pData->network.serialSettings;
    parameters.baudNames = kPanelBaudNames.data();
    parameters.lowestIndex = 0;
    parameters.highestIndex = 9;
    ExecCommParameters(m_hWnd, &parameters);
}

void CNetCfgDlg::OnExport() {
    sNETCONFIG record = m_pData->network;
    // The plain copy above shares its node tree with the working data. The duplicate gives the
    // record a tree of its own, so that rekeying for the file leaves the edited nodes alone.
    if (!ExpDuplicateNetworkFolder(&record.root, &m_pData->network.root)) return;
    if (m_services.rekeyForExport) m_services.rekeyForExport(record);
    CFileDialog dialog(FALSE, "net", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                       "Network file (*.net)|*.net|XML file (*.xml)|*.xml|All files (*.*)|*.*||", this);
    if (dialog.DoModal() == IDOK) {
        const std::string path = dialog.GetPathName().GetString();
        if (endsWithXml(path)) {
            CString port;
            // The port is taken from the box because the working copy only receives it in OnOK.
            // Text that is not a number is written as 0.
            GetDlgItemText(IDC_NET_PORT, port);
            CXmlExport(path, &record, static_cast<int>(ParseUnsigned(port.GetString()).value_or(0))).Write();
        } else {
            SaveNetworkFile(path, m_services.project, record, [this](const std::string& text) { message(text); });
        }
    }
    // Reached after a cancelled file dialog as well as after a save, since the duplicated tree
    // belongs to this method.
    ExpDeleteNetworkFolder(&record.root);
}

void CNetCfgDlg::OnImport() {
    // OnEnable keeps this flag in step with the tick box, so clearing the tick is enough to allow
    // an import; the dialog need not be closed first.
    if (NetworkEnabled(m_pData->target)) {
        message(importRefusedText());
        return;
    }
    CFileDialog dialog(TRUE, "net", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "Network file (*.net)|*.net|All files (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK) return;
    auto imported = LoadNetworkFile(dialog.GetPathName().GetString(), [this](const std::string& text) { message(text); });
    if (!imported) return;
    // The old tree is freed only after the file has loaded, so a failed load keeps the present
    // nodes. It must be freed before the assignment, which overwrites the root that leads to it.
    ExpDeleteNetworkFolder(&m_pData->network.root);
    m_pData->network = *imported;
    showMaxNode();
    refresh();
}

void CNetCfgDlg::OnListDoubleClick(NMHDR*, LRESULT* result) {
    *result = 0;
    // A double click on empty space has no selected key, and OnProperties then returns without
    // opening anything.
    OnProperties();
}

void CNetCfgDlg::OnListColumnClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    // Only the first column changes the sort order; clicks on other headings do nothing.
    if (reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem == 0) m_pList->ToggleSort();
}

void CNetCfgDlg::OnListChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    enableButtons();
}

void CNetCfgDlg::OnListRightClick(NMHDR*, LRESULT* result) {
    *result = 0;
    const LPCSTR name = MAKEINTRESOURCE(IDR_NET_NODE_MENU);
    HMENU menu = ::LoadMenu(AfxFindResourceHandle(name, RT_MENU), name);
    if (menu == nullptr) return;
    WORD key = 0;
    // Submenu 0 serves a selected row and submenu 1 the case without a selection.
    HMENU popup = ::GetSubMenu(menu, m_pList->SelectedKey(key) ? 0 : 1);
    ::EnableMenuItem(popup, ID_SET_CURRENT_NODE, MF_BYCOMMAND | (enabled() ? MF_ENABLED : MF_GRAYED));
    const bool room = m_pData->network.maxNode > m_pList->GetItemCount();
    ::EnableMenuItem(popup, IDC_NET_ADD, MF_BYCOMMAND | (room ? MF_ENABLED : MF_GRAYED));
    POINT at{};
    ::GetCursorPos(&at);
    ::TrackPopupMenu(popup, TPM_LEFTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
}

void CNetCfgDlg::OnOK() {
    // Checked before anything is stored, so a refusal leaves the working copy as it was. A maximum
    // of 10 with a node 12 in the list is refused, while a maximum of 12 is accepted.
    if (m_pData->network.maxNode < HighestNodeNumber(m_pList->Keys())) {
        message("The Maximum Node Number is smaller than the node number of one of the Configured Nodes. No nodes can "
                "have a node number greater than the Maximum Node Number.");
        return;
    }
    SetNetworkEnabled(m_pData->target, enabled());
    if (enabled()) {
        m_pData->target.networkNode = m_currentNode;
        SetClockSync(m_pData->target, IsDlgButtonChecked(IDC_NET_CLOCK_SYNC) == BST_CHECKED);
    } else {
        // A disabled network is stored without a panel node and without clock sync, whatever the
        // controls still show.
        m_currentNode = 0;
        m_pData->target.networkNode = 0;
        SetClockSync(m_pData->target, false);
    }
    if (m_bEthernet) {
        // Only the one bit changes; the other bits of clientAccess keep their values.
        m_pData->tcpIp.clientAccess = IsDlgButtonChecked(IDC_NET_REFUSE_CLIENTS) == BST_CHECKED
                                          ? (m_pData->tcpIp.clientAccess | kRefuseUndeclaredClients)
                                          : (m_pData->tcpIp.clientAccess & ~kRefuseUndeclaredClients);
        CString port;
        GetDlgItemText(IDC_NET_PORT, port);
        // Text that is not a number gives port 0, and larger numbers keep their low 16 bits, so
        // 70000 is stored as 4464.
        m_pData->tcpIp.networkPort = static_cast<WORD>(ParseUnsigned(port.GetString()).value_or(0) & 0xFFFF);
        if (enabled()) {
            m_pData->tcpIp.tcpIpInUse = 1;
            // The panel takes its own address from the record of the current node, which is why
            // m_currentNode must be settled by this point.
            if (auto node = FindNode(m_pData->network.root, m_currentNode))
                std::copy(std::begin(node->ipAddress), std::end(node->ipAddress), m_pData->tcpIp.panelAddress);
        }
    }
    CDialog::OnOK();
}
