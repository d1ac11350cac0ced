#include "CommDlg.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "CardMedia.h"
#include "PanelConnection.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "win32/file.h"
#include "win32/handle.h"
#include "win32ui/commctrl.h"
#include "win32ui/controls.h"

namespace {

constexpr int kHiddenMpiHeight = 70;
constexpr int kComPorts = 32;

const int kLinkControls[] = {IDC_COM_PORT,          IDC_FORCE_9600,       IDC_ISAGRAF_SLAVE, IDC_PICK_PANEL,
                             IDC_IP_ADDRESS,        IDC_ISAGRAF_ETH_SLAVE, IDC_ISAGRAF_ETH_PORT, IDC_MPI_ADDRESS,
                             IDC_MPI_LABEL,         IDC_DRIVE_LIST,        IDC_DRIVE_LABEL};
const int kLinkRadios[] = {IDC_LINK_SERIAL, IDC_LINK_ETHERNET, IDC_LINK_MPI, IDC_LINK_CARD, IDC_LINK_USB};
const int kIsagrafControls[] = {IDC_SLAVE_LABEL,      IDC_ISAGRAF_SLAVE,  IDC_ETH_SLAVE_LABEL,
                                IDC_ISAGRAF_ETH_SLAVE, IDC_ETH_PORT_LABEL, IDC_ISAGRAF_ETH_PORT};

// Unescapes the octal escapes (\040 for a blank) of a mount table field.
std::string mountField(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
                text += char(std::strtol(digits.c_str(), nullptr, 8));
                i += 3;
                continue;
            }
        }
        text += field[i];
    }
    return text;
}

}  // namespace

std::vector<std::string> ListRemovableDrives() {
    std::vector<std::string> drives;
    std::ifstream mounts("/proc/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint;
        if (!(fields >> device >> mountPoint)) continue;
        mountPoint = mountField(mountPoint);
        for (const char* root : {"/media/", "/run/media/"})
            if (mountPoint.rfind(root, 0) == 0 && mountPoint.size() > std::strlen(root)) {
                drives.push_back(mountPoint + "/");
                break;
            }
    }
    return drives;
}

BEGIN_MESSAGE_MAP(CCommDlg, CDialog)
    ON_BN_CLICKED(IDC_LINK_SERIAL, OnSerial)
    ON_BN_CLICKED(IDC_LINK_ETHERNET, OnEthernet)
    ON_BN_CLICKED(IDC_LINK_MPI, OnMpi)
    ON_BN_CLICKED(IDC_LINK_CARD, OnMemoryCard)
    ON_BN_CLICKED(IDC_LINK_USB, OnUsb)
    ON_BN_CLICKED(IDC_PICK_PANEL, OnPickPanel)
END_MESSAGE_MAP()

CCommDlg::CCommDlg(int linkKind, const BYTE* ipAddress, int portIndex, CWnd* parent)
    : CDialog(IDD_COMMUNICATION, parent), m_portIndex(portIndex), m_linkKind(linkKind) {
    if (ipAddress) std::copy(ipAddress, ipAddress + 4, m_ipAddress);
}

void CCommDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Check(exchange, IDC_FORCE_9600, m_force9600);
    DDX_Text(exchange, IDC_MPI_ADDRESS, m_mpiAddress);
    DDV_MinMaxInt(exchange, m_mpiAddress, 1, 254);
    DDX_Text(exchange, IDC_ISAGRAF_SLAVE, m_isagrafSlave);
    DDV_MinMaxUInt(exchange, m_isagrafSlave, 1, 254);
    DDX_Text(exchange, IDC_ISAGRAF_ETH_SLAVE, m_isagrafEthSlave);
    DDV_MinMaxUInt(exchange, m_isagrafEthSlave, 1, 254);
    DDX_Text(exchange, IDC_ISAGRAF_ETH_PORT, m_isagrafEthPort);
    DDV_MinMaxUInt(exchange, m_isagrafEthPort, 0, 65535);
}

void CCommDlg::enable(std::initializer_list<int> ids, bool enabled) {
    for (const int id : ids)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enabled ? TRUE : FALSE);
}

void CCommDlg::resetLinkControls() {
    for (const int id : kLinkRadios) CheckDlgButton(id, BST_UNCHECKED);
    for (const int id : kLinkControls)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
}

void CCommDlg::OnSerial() {
    resetLinkControls();
    m_linkKind = kLinkSerial;
    CheckDlgButton(IDC_LINK_SERIAL, BST_CHECKED);
    enable({IDC_COM_PORT, IDC_FORCE_9600, IDC_ISAGRAF_SLAVE}, true);
}

void CCommDlg::OnEthernet() {
    resetLinkControls();
    m_linkKind = kLinkEthernet;
    CheckDlgButton(IDC_LINK_ETHERNET, BST_CHECKED);
    enable({IDC_PICK_PANEL, IDC_IP_ADDRESS, IDC_ISAGRAF_ETH_SLAVE, IDC_ISAGRAF_ETH_PORT}, true);
}

void CCommDlg::OnMpi() {
    resetLinkControls();
    m_linkKind = kLinkMpi;
    CheckDlgButton(IDC_LINK_MPI, BST_CHECKED);
    enable({IDC_MPI_ADDRESS, IDC_MPI_LABEL}, true);
}

void CCommDlg::OnMemoryCard() {
    resetLinkControls();
    m_linkKind = kLinkMemoryCard;
    CheckDlgButton(IDC_LINK_CARD, BST_CHECKED);
}

void CCommDlg::OnUsb() {
    resetLinkControls();
    m_linkKind = kLinkUsbStick;
    CheckDlgButton(IDC_LINK_USB, BST_CHECKED);
    enable({IDC_DRIVE_LIST, IDC_DRIVE_LABEL}, true);
}

void CCommDlg::runLinkKindHandler() {
    switch (m_linkKind) {
    case kLinkSerial: OnSerial(); break;
    case kLinkEthernet: OnEthernet(); break;
    case kLinkMpi: OnMpi(); break;
    case kLinkMemoryCard: OnMemoryCard(); break;
    case kLinkUsbStick: OnUsb(); break;
    default: break;
    }
}

void CCommDlg::hideMpiChoice() {
    for (const int id : {IDC_LINK_MPI, IDC_MPI_ADDRESS, IDC_MPI_LABEL, IDC_MPI_GROUP})
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    for (const int id : {IDOK, IDCANCEL}) {
        CWnd* button = GetDlgItem(id);
        if (button == nullptr) continue;
        RECT rect{};
        button->GetWindowRect(&rect);
        ScreenToClient(&rect);
        button->MoveWindow(rect.left, rect.top - kHiddenMpiHeight, rect.right - rect.left, rect.bottom - rect.top);
    }
    RECT window{};
    GetWindowRect(&window);
    MoveWindow(window.left, window.top, window.right - window.left, window.bottom - window.top - kHiddenMpiHeight);
}

void CCommDlg::setIpControl(const BYTE* address) {
    SendDlgItemMessage(IDC_IP_ADDRESS, IPM_SETADDRESS, 0, LPARAM(MAKEIPADDRESS(address[0], address[1], address[2], address[3])));
}

void CCommDlg::fillDrives() {
    CComboBox drives;
    drives.Attach(GetDlgItem(IDC_DRIVE_LIST)->m_hWnd);
    drives.ResetContent();
    int selected = 0;
    for (const std::string& drive : ListRemovableDrives()) {
        const int index = drives.AddString(drive.c_str());
        if (drive == m_usbDisk.GetString()) selected = index;
    }
    drives.SetCurSel(selected);
    drives.Detach();
}

void CCommDlg::fillComPorts() {
    CComboBox ports;
    ports.Attach(GetDlgItem(IDC_COM_PORT)->m_hWnd);
    ports.ResetContent();
    for (int port = 1; port <= kComPorts; ++port) {
        char device[32];
        std::snprintf(device, sizeof device, "\\\\.\\COM%d", port);
        const HANDLE handle = CreateFile(device, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE) continue;
        CloseHandle(handle);
        char name[16];
        std::snprintf(name, sizeof name, "COM%d", port);
        const int index = ports.AddString(name);
        ports.SetItemData(index, DWORD_PTR(port - 1));
    }
    int selected = 0;
    for (int index = 0; index < ports.GetCount(); ++index)
        if (int(ports.GetItemData(index)) == m_portIndex) selected = index;
    if (ports.GetCount() > 0) ports.SetCurSel(selected);
    ports.Detach();
}

BOOL CCommDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const bool mpiSupported = MPI_IsSupported() != 0;
    if (!m_mpiShown) hideMpiChoice();
    else enable({IDC_LINK_MPI}, mpiSupported);
    for (const int id : kIsagrafControls)
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(m_isagrafShown ? SW_SHOW : SW_HIDE);
    if (!TheCardProgram().IsAvailable()) {
        enable({IDC_LINK_CARD}, false);
        if (m_linkKind == kLinkMemoryCard) m_linkKind = kLinkSerial;
    }
    runLinkKindHandler();
    setIpControl(m_ipAddress);
    fillDrives();
    fillComPorts();
    return TRUE;
}

void CCommDlg::OnPickPanel() {
    char address[16] = {};
    DWORD current = 0;
    SendDlgItemMessage(IDC_IP_ADDRESS, IPM_GETADDRESS, 0, LPARAM(&current));
    std::snprintf(address, sizeof address, "%u.%u.%u.%u", unsigned(FIRST_IPADDRESS(current)),
                  unsigned(SECOND_IPADDRESS(current)), unsigned(THIRD_IPADDRESS(current)),
                  unsigned(FOURTH_IPADDRESS(current)));
    if (EthSelectMirakNode(address) != 1) return;
    address[sizeof address - 1] = '\0';
    BYTE fields[4] = {};
    const char* part = address;
    for (int i = 0; i < 4 && part != nullptr; ++i) {
        fields[i] = BYTE(std::atoi(part));
        part = std::strchr(part, '.');
        if (part) ++part;
    }
    setIpControl(fields);
}

void CCommDlg::OnOK() {
    const LRESULT port = SendDlgItemMessage(IDC_COM_PORT, CB_GETCURSEL);
    if (port != CB_ERR) m_portIndex = int(SendDlgItemMessage(IDC_COM_PORT, CB_GETITEMDATA, WPARAM(port)));
    DWORD address = 0;
    SendDlgItemMessage(IDC_IP_ADDRESS, IPM_GETADDRESS, 0, LPARAM(&address));
    m_ipAddress[0] = BYTE(FIRST_IPADDRESS(address));
    m_ipAddress[1] = BYTE(SECOND_IPADDRESS(address));
    m_ipAddress[2] = BYTE(THIRD_IPADDRESS(address));
    m_ipAddress[3] = BYTE(FOURTH_IPADDRESS(address));
    const LRESULT drive = SendDlgItemMessage(IDC_DRIVE_LIST, CB_GETCURSEL);
    if (drive != CB_ERR) {
        char text[512] = {};
        if (SendDlgItemMessage(IDC_DRIVE_LIST, CB_GETLBTEXTLEN, WPARAM(drive)) < LRESULT(sizeof text)) {
            SendDlgItemMessage(IDC_DRIVE_LIST, CB_GETLBTEXT, WPARAM(drive), LPARAM(text));
            m_usbDisk = text;
        }
    }
    CDialog::OnOK();
}
