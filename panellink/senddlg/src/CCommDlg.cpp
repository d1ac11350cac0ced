// The communication settings dialog. It validates nothing: a list left
// without a selection gives -1, which the transfer sequences cope with.
// Linux has no drive letters: the "Disk:" list shows the user's mounted
// removable volumes, each root ending in "/".
#include "PanelBaudCode.h"
#include "senddlg/CCommDlg.h"

#include <cstdio>
#include <cstring>

#include "SendDlgState.h"
#include "panellink/EthPanLink.h"
#include "senddlg/resource.h"
#include "senddlg/SendDlgHost.h"
#include "win32ui/commctrl.h"

namespace {

// One row of a fixed list: its caption and the number kept with it as item data. The settings
// travel as that number, so captions can change or be translated without touching stored values.
struct Entry {
    const char* text;  // shown as is, unless textId names a string of the library
    UINT textId;
    int data;
};

const Entry kPorts[] = {{"Com 1", 0, 0}, {"Com 2", 0, 1}, {"Com 3", 0, 2}, {"Com 4", 0, 3}};
// The item data repeats the index into kPanelBaudNames, so both must change together; an m_baud of
// 8 selects the third row.
const Entry kBauds[] = {{kPanelBaudNames[6], 0, 6}, {kPanelBaudNames[7], 0, 7}, {kPanelBaudNames[8], 0, 8}};
const Entry kParities[] = {{nullptr, IDS_PARITY_NONE, 0}, {nullptr, IDS_PARITY_ODD, 1}, {nullptr, IDS_PARITY_EVEN, 2}};
const Entry kStops[] = {{nullptr, IDS_ONE_STOP_BIT, 0}, {nullptr, IDS_TWO_STOP_BITS, 1}};
const Entry kDataBits[] = {{nullptr, IDS_SEVEN_DATA_BITS, 0}, {nullptr, IDS_EIGHT_DATA_BITS, 1}};

template <std::size_t N>
void addEntries(CComboBox& list, const Entry (&entries)[N]) {
    for (const Entry& entry : entries) {
        CString text = entry.text ? CString(entry.text) : senddlg::text(entry.textId);
        // AddString returns the row's actual position, so the number stays with its caption even
        // if the list sorts its rows.
        int index = list.AddString(text);
        list.SetItemData(index, static_cast<DWORD_PTR>(entry.data));
    }
}

// Clearing the selection first means a value that no row carries leaves the list blank: an m_baud
// of 5 matches nothing here, and selectedData then gives -1.
void selectByData(CComboBox& list, int value) {
    list.SetCurSel(-1);
    for (int i = 0; i < list.GetCount(); ++i)
        if (static_cast<int>(list.GetItemData(i)) == value) {
            list.SetCurSel(i);
            return;
        }
}

int selectedData(CComboBox& list) {
    int index = list.GetCurSel();
    return index < 0 ? -1 : static_cast<int>(list.GetItemData(index));
}

}  // namespace

BEGIN_MESSAGE_MAP(CCommDlg, CDialog)
    ON_BN_CLICKED(IDC_SERIAL_PORT, OnSerialPort)
    ON_BN_CLICKED(IDC_ETHERNET_PORT, OnEthernetPort)
    ON_BN_CLICKED(IDC_PICK_NODE, OnPickNode)
    ON_BN_CLICKED(IDC_USE_USB, OnUseUsb)
    ON_CBN_SELCHANGE(IDC_DISK, OnDiskChange)
END_MESSAGE_MAP()

CCommDlg::CCommDlg(int ethernet, const BYTE address[4], int useUsb, const CString& usbDisk, CWnd* parent)
    : CDialog(IDD, parent), m_ethernet(ethernet), m_useUsb(useUsb), m_usbDisk(usbDisk) {
    // The dialog works on its own copy, so a cancelled dialog leaves the caller's address as it
    // was.
    std::memcpy(m_ip, address, 4);
}

// Only controls are attached here. The values are moved by hand, in by OnInitDialog and out by
// OnOK.
void CCommDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_PORT, m_portList);
    DDX_Control(exchange, IDC_BAUD, m_baudList);
    DDX_Control(exchange, IDC_PARITY, m_parityList);
    DDX_Control(exchange, IDC_STOP, m_stopList);
    DDX_Control(exchange, IDC_DATA, m_dataList);
    DDX_Control(exchange, IDC_DISK, m_diskList);
    DDX_Control(exchange, IDC_IP_ADDRESS, m_address);
}

void CCommDlg::enableLineLists(BOOL on) {
    for (CComboBox* list : {&m_portList, &m_dataList, &m_stopList, &m_parityList, &m_baudList})
        list->EnableWindow(on);
}

void CCommDlg::setAddress(const BYTE bytes[4]) {
    m_address.SendMessage(IPM_SETADDRESS, 0, MAKEIPADDRESS(bytes[0], bytes[1], bytes[2], bytes[3]));
}

BOOL CCommDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the list members to their windows; nothing
    // below works before it.
    CDialog::OnInitDialog();
    for (CComboBox* list : {&m_portList, &m_parityList, &m_baudList, &m_stopList}) list->ResetContent();
    addEntries(m_portList, kPorts);
    CheckDlgButton(IDC_ETHERNET_PORT, m_ethernet ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SERIAL_PORT, m_ethernet ? BST_UNCHECKED : BST_CHECKED);
    enableLineLists(m_ethernet ? FALSE : TRUE);
    GetDlgItem(IDC_PICK_NODE)->EnableWindow(m_ethernet ? TRUE : FALSE);
    m_address.EnableWindow(m_ethernet ? TRUE : FALSE);
    addEntries(m_baudList, kBauds);
    addEntries(m_parityList, kParities);
    addEntries(m_stopList, kStops);
    addEntries(m_dataList, kDataBits);
    setAddress(m_ip);
    fillDrives();
    CheckDlgButton(IDC_USE_USB, m_useUsb ? BST_CHECKED : BST_UNCHECKED);
    // CheckDlgButton sends no click notification, so the handler is called directly to enable or
    // disable the disk list.
    OnUseUsb();
    // The caller sets these members between construction and DoModal. Selecting has to follow
    // addEntries, because it searches the rows already present.
    selectByData(m_portList, m_port);
    selectByData(m_parityList, m_parity);
    selectByData(m_baudList, m_baud);
    selectByData(m_stopList, m_stop);
    selectByData(m_dataList, m_data);
    return TRUE;
}

// Preselects the stored disk if it is mounted, ignoring case, and otherwise falls back to the
// first volume. With no volumes at all, m_usbDisk keeps its stored name.
void CCommDlg::fillDrives() {
    bool selected = false;
    for (const std::string& root : senddlg::removableVolumes()) {
        int index = m_diskList.AddString(root.c_str());
        if (!selected && m_usbDisk.CompareNoCase(root.c_str()) == 0) {
            m_diskList.SetCurSel(index);
            selected = true;
        }
    }
    if (!selected && m_diskList.GetCount() > 0) {
        m_diskList.SetCurSel(0);
        // SetCurSel raises no selection change notification, so m_usbDisk is brought into line
        // with the fallback row here.
        OnDiskChange();
    }
}

void CCommDlg::OnSerialPort() {
    m_ethernet = 0;
    enableLineLists(TRUE);
    GetDlgItem(IDC_PICK_NODE)->EnableWindow(FALSE);
    m_address.EnableWindow(FALSE);
    CheckDlgButton(IDC_ETHERNET_PORT, BST_UNCHECKED);
}

void CCommDlg::OnEthernetPort() {
    m_ethernet = 1;
    GetDlgItem(IDC_PICK_NODE)->EnableWindow(TRUE);
    m_address.EnableWindow(TRUE);
    CheckDlgButton(IDC_SERIAL_PORT, BST_UNCHECKED);
    enableLineLists(FALSE);
}

// Starts the node selection from the address now in the field and writes the chosen one back to
// the field only; m_ip follows in OnOK.
void CCommDlg::OnPickNode() {
    DWORD packed = 0;
    m_address.SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&packed));
    char buffer[16] = {};
    char typed[32] = {};
    std::snprintf(typed, sizeof typed, "%d.%d.%d.%d", static_cast<int>(FIRST_IPADDRESS(packed)),
                  static_cast<int>(SECOND_IPADDRESS(packed)), static_cast<int>(THIRD_IPADDRESS(packed)),
                  static_cast<int>(FOURTH_IPADDRESS(packed)));
    std::strncpy(buffer, typed, sizeof buffer - 1);
    // A result of 0 leaves the address field unchanged.
    if (EthSelectMirakNode(buffer) == 0) return;
    buffer[sizeof buffer - 1] = '\0';
    BYTE picked[4] = {0, 0, 0, 0};
    const char* at = buffer;
    for (int i = 0; i < 4 && *at != '\0'; ++i) {
        // strtoul stops at the dot, and the loop then steps past it. Octets that are missing stay
        // 0, so "10.5" becomes 10.5.0.0.
        picked[i] = static_cast<BYTE>(std::strtoul(at, nullptr, 10));
        const char* dot = std::strchr(at, '.');
        if (dot == nullptr) break;
        at = dot + 1;
    }
    setAddress(picked);
}

void CCommDlg::OnUseUsb() {
    m_useUsb = IsDlgButtonChecked(IDC_USE_USB) == BST_CHECKED ? 1 : 0;
    // Switching USB off only disables the list; m_usbDisk keeps its value for the next time.
    m_diskList.EnableWindow(m_useUsb ? TRUE : FALSE);
}

void CCommDlg::OnDiskChange() {
    int index = m_diskList.GetCurSel();
    if (index < 0) return;
    char text[512] = {};
    m_diskList.SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    m_usbDisk = text;
}

// Reads the controls while their windows still exist. The line lists are read even when disabled,
// so the serial settings survive a choice of Ethernet. The link choice and the USB settings need
// no reading, since their handlers keep the members current.
void CCommDlg::OnOK() {
    m_port = selectedData(m_portList);
    m_parity = selectedData(m_parityList);
    m_baud = selectedData(m_baudList);
    m_stop = selectedData(m_stopList);
    m_data = selectedData(m_dataList);
    DWORD packed = 0;
    m_address.SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&packed));
    m_ip[0] = static_cast<BYTE>(FIRST_IPADDRESS(packed));
    m_ip[1] = static_cast<BYTE>(SECOND_IPADDRESS(packed));
    m_ip[2] = static_cast<BYTE>(THIRD_IPADDRESS(packed));
    m_ip[3] = static_cast<BYTE>(FOURTH_IPADDRESS(packed));
    CDialog::OnOK();
}
