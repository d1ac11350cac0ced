/*
 * Edits how the editor reaches the panel: over a serial port, Ethernet or MPI. The constructor
 * copies link settings from the options into members, and OnInitPage shows them together with
 * those read straight from the options. The three link buttons set m_nLinkKind and switch the
 * control groups so that the chosen link's controls can be used. OnOK writes the link kind and
 * that link's own settings back, so settings of the other links mostly keep their old values. The
 * modem tick also adds or removes pages of the surrounding sheet at once, before OK.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mec/SubClassControls.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "shell/options/OptionsMgr.h"
#include "shell/options/OptionsPages.h"
#include "win32ui/commctrl.h"

IMPLEMENT_DYNAMIC(CPppComPort, COptionsPage)

namespace {

// The three link buttons need consecutive ids in this order, because CheckRadioButton clears the
// whole range from kSerialPort to kMpiPort before it checks one.
enum : UINT {
    kSerialPort = 6407,
    kEthernetPort = 6408,
    kMpiPort = 6409,
    kPortList = 6335,
    kParityNone = 3452,
    kStopBitsOne = 3455,
    kBaudRate = 3457,
    kBaudSpin = 1090,
    kUseModem = 3458,
    kIpAddress = 6174,
    kPickPanel = 1270,
    kPortNumber = 2108,
    kPanelInLan = 1277,
    kMpiAddress = 2109,
};

constexpr UINT kSerialControls[] = {kPortList, 3452, 3453, 3454, 3455, 3456, kUseModem, kBaudRate, kBaudSpin};
constexpr int kHighestPort = 32;

}  // namespace

BEGIN_MESSAGE_MAP(CPppComPort, COptionsPage)
    ON_BN_CLICKED(kSerialPort, OnSerialPort)
    ON_BN_CLICKED(kEthernetPort, OnEthernetPort)
    ON_BN_CLICKED(kMpiPort, OnMpiPort)
    ON_BN_CLICKED(kUseModem, OnUseModem)
    ON_BN_CLICKED(kPanelInLan, OnPanelInLan)
    ON_BN_CLICKED(kPickPanel, OnPickPanel)
    ON_EN_KILLFOCUS(kMpiAddress, OnLeaveMpiAddress)
END_MESSAGE_MAP()

CPppComPort::CPppComPort(COptionsMgr* options, BOOL mpiTemplate)
    : COptionsPage(mpiTemplate ? 6208 : 93, options),
      m_nLinkKind(options->nTransferPort),
      m_nParity(options->nParity),
      m_nStopBits(options->nStopBits),
      m_nPortNumber(options->nPortNumber),
      m_bLANPanel(options->bLANPanel),
      m_nMPIAddress(options->nMPIAddress) {}

// Parity and stop bits are exchanged as zero-based positions in their radio groups, counted from
// the first button. The MPI address takes part only while MPI is the link, so an empty MPI field
// cannot make the exchange fail for the other links.
void CPppComPort::DoDataExchange(CDataExchange* exchange) {
    COptionsPage::DoDataExchange(exchange);
    DDX_Text(exchange, kPortNumber, m_nPortNumber);
    DDV_MinMaxUInt(exchange, m_nPortNumber, 0, 65535);
    DDX_Check(exchange, kPanelInLan, m_bLANPanel);
    DDX_Radio(exchange, kParityNone, m_nParity);
    DDX_Radio(exchange, kStopBitsOne, m_nStopBits);
    if (m_nLinkKind == kTransferMpi) DDX_Text(exchange, kMpiAddress, m_nMPIAddress);
}

void CPppComPort::EnableSerial(BOOL enable) {
    for (UINT id : kSerialControls) EnableDlgItem(id, enable);
}

void CPppComPort::EnableEthernet(BOOL enable) {
    for (UINT id : {kIpAddress, kPanelInLan, kPortNumber, kPickPanel}) EnableDlgItem(id, enable);
}

// In the LAN the panel always listens on its own port.
void CPppComPort::FollowPanelInLan() {
    if (m_bLANPanel) {
        m_nPortNumber = kDefaultPanelPort;
        SetDlgItemInt(kPortNumber, m_nPortNumber, FALSE);
    }
    // The port field and the pick button are opposites: in the LAN the port is locked and a panel
    // can be picked, outside it the port is typed by hand. EnableEthernet(TRUE) turns both on, so
    // this has to run after it.
    EnableDlgItem(kPortNumber, !m_bLANPanel);
    EnableDlgItem(kPickPanel, m_bLANPanel);
}

void CPppComPort::OnInitPage() {
    EnableDlgItem(kMpiPort, MPI_IsSupported() != 0);
    switch (m_nLinkKind) {
    case kTransferEthernet:
        EnableSerial(FALSE);
        EnableEthernet(TRUE);
        EnableDlgItem(kMpiAddress, FALSE);
        CheckRadioButton(kSerialPort, kMpiPort, kEthernetPort);
        break;
    case kTransferMpi:
        EnableSerial(FALSE);
        EnableEthernet(FALSE);
        EnableDlgItem(kMpiAddress, TRUE);
        CheckRadioButton(kSerialPort, kMpiPort, kMpiPort);
        break;
    default:
        EnableSerial(TRUE);
        EnableEthernet(FALSE);
        EnableDlgItem(kMpiAddress, FALSE);
        CheckRadioButton(kSerialPort, kMpiPort, kSerialPort);
        break;
    }
    ShowAddress(m_pOptions->dwIPAddress);
    // The members go to the controls before FollowPanelInLan runs; in the other order the stored
    // port number would overwrite nothing but the default port just shown, yet the field must end
    // up agreeing with m_nPortNumber.
    UpdateData(FALSE);
    if (m_nLinkKind == kTransferMpi) SetDlgItemInt(kMpiAddress, static_cast<UINT>(m_nMPIAddress));
    if (m_nLinkKind == kTransferEthernet) FollowPanelInLan();
    // The spin and edit controls are bound to m_baudRate first, since the range and the current
    // rate are then set through it.
    mec::SubClassControls(m_baudRate, kBaudSpin, kBaudRate, m_hWnd);
    m_baudRate.SetBaudRateRange(9600, 38400);
    m_baudRate.SetBaudRate(m_pOptions->nBaudRate);
    FillPortList();
    CheckDlgButton(kUseModem, m_pOptions->bUseModem ? BST_CHECKED : BST_UNCHECKED);
}

// Offers the ports from COM1 to COM32 that are present. The item data is the zero-based number
// that nCommPort uses, so COM3 carries 2. If the stored port is absent, the selection falls back
// to the first item.
void CPppComPort::FillPortList() {
    SendDlgItemMessage(kPortList, CB_RESETCONTENT);
    int selected = 0;
    for (int number = 1; number <= kHighestPort; ++number) {
        if (!IsComPortPresent(number)) continue;
        char name[16];
        std::snprintf(name, sizeof name, "COM%d", number);
        const auto item = static_cast<int>(SendDlgItemMessage(kPortList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name)));
        SendDlgItemMessage(kPortList, CB_SETITEMDATA, static_cast<WPARAM>(item), number - 1);
        if (static_cast<DWORD>(number - 1) == m_pOptions->nCommPort) selected = item;
    }
    SendDlgItemMessage(kPortList, CB_SETCURSEL, static_cast<WPARAM>(selected));
}

// The address control's first field holds the address's lowest byte.
void CPppComPort::ShowAddress(DWORD address) {
    // MAKEIPADDRESS puts its first argument into the highest byte, the reverse of the options'
    // order, so the bytes are taken out lowest first: 0x04030201 shows as the fields 1, 2, 3, 4.
    SendDlgItemMessage(kIpAddress, IPM_SETADDRESS, 0,
                       static_cast<LPARAM>(MAKEIPADDRESS(address & 0xFF, address >> 8 & 0xFF, address >> 16 & 0xFF,
                                                         address >> 24 & 0xFF)));
}

// CheckDlgButton sends no click notification, so OnUseModem is called by hand to take the modem
// pages out of the sheet. The early return avoids removing pages when the modem was not ticked.
void CPppComPort::DropModem() {
    if (IsDlgButtonChecked(kUseModem) != BST_CHECKED) return;
    CheckDlgButton(kUseModem, BST_UNCHECKED);
    OnUseModem();
}

void CPppComPort::OnSerialPort() {
    m_nLinkKind = kTransferSerial;
    EnableEthernet(FALSE);
    EnableDlgItem(kMpiAddress, FALSE);
    EnableSerial(TRUE);
}

void CPppComPort::OnEthernetPort() {
    m_nLinkKind = kTransferEthernet;
    // The port field and the pick button are left to FollowPanelInLan, which sets them by the LAN
    // tick. That tick is read from the button here, as m_bLANPanel otherwise changes only in a
    // data exchange.
    EnableDlgItem(kIpAddress, TRUE);
    EnableDlgItem(kPanelInLan, TRUE);
    EnableSerial(FALSE);
    EnableDlgItem(kMpiAddress, FALSE);
    m_bLANPanel = IsDlgButtonChecked(kPanelInLan) == BST_CHECKED;
    FollowPanelInLan();
    DropModem();
}

void CPppComPort::OnMpiPort() {
    m_nLinkKind = kTransferMpi;
    EnableSerial(FALSE);
    EnableEthernet(FALSE);
    EnableDlgItem(kMpiAddress, TRUE);
    // Choosing MPI restarts the address at 1, the lowest value OnLeaveMpiAddress lets stand.
    SetDlgItemInt(kMpiAddress, 1);
    DropModem();
}

// Changes only the sheet's pages; bUseModem itself is written in OnOK.
void CPppComPort::OnUseModem() {
    const bool wanted = IsDlgButtonChecked(kUseModem) == BST_CHECKED;
    for (CPropertyPage* page : m_pOptions->GetModemPages()) {
        if (wanted) m_pOptions->AddSheetPage(page);
        else m_pOptions->RemoveSheetPage(page);
    }
}

void CPppComPort::OnPanelInLan() {
    // The exchange brings the new tick into m_bLANPanel, and the typed port into m_nPortNumber,
    // before the controls are set by them.
    UpdateData(TRUE);
    FollowPanelInLan();
}

// The control's address in the options' form, its first field lowest.
DWORD CPppComPort::ShownAddress() const {
    DWORD shown = 0;
    SendDlgItemMessage(kIpAddress, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&shown));
    // Reverses the byte order, undoing ShowAddress: fields 1, 2, 3, 4 come back as 0x04030201.
    return FIRST_IPADDRESS(shown) | SECOND_IPADDRESS(shown) << 8 | THIRD_IPADDRESS(shown) << 16 |
           static_cast<DWORD>(FOURTH_IPADDRESS(shown)) << 24;
}

void CPppComPort::OnPickPanel() {
    // Sixteen bytes hold the longest dotted address, fifteen characters, and the closing null. The
    // buffer carries the shown address into the picker and the picked one out; a zero result
    // leaves the page as it was.
    char address[16] = {};
    const CString shown = FormatIPAddress(ShownAddress());
    std::snprintf(address, sizeof address, "%s", shown.GetString());
    if (EthSelectMirakNode(address) == 0) return;
    DWORD picked = 0;
    const char* part = address;
    for (int octet = 0; octet < 4 && part != nullptr; ++octet) {
        // Field n lands in byte n, so the fields 1, 2, 3, 4 build 0x04030201. The mask keeps a
        // field from spilling into its neighbour, and fields missing at the end stay 0.
        picked |= (static_cast<DWORD>(std::strtoul(part, nullptr, 10)) & 0xFF) << (8 * octet);
        part = std::strchr(part, '.');
        if (part != nullptr) ++part;
    }
    ShowAddress(picked);
    m_nPortNumber = kDefaultPanelPort;
    SetDlgItemInt(kPortNumber, m_nPortNumber, FALSE);
}

void CPppComPort::OnLeaveMpiAddress() {
    // Keeps the address within 1 to 255 on leaving the field: 300 becomes 255, -5 becomes 1. Empty
    // or unreadable text reads as 0 and so also becomes 1.
    const int typed = static_cast<int>(GetDlgItemInt(kMpiAddress, nullptr, TRUE));
    if (typed >= 256) SetDlgItemInt(kMpiAddress, 255);
    else if (typed <= 0) SetDlgItemInt(kMpiAddress, 1);
}

void CPppComPort::OnOK() {
    COptionsMgr& o = *m_pOptions;
    o.nTransferPort = m_nLinkKind;
    switch (m_nLinkKind) {
    case kTransferSerial: {
        // The modem setting is taken over for a serial link and cleared for Ethernet.
        o.bUseModem = IsDlgButtonChecked(kUseModem) == BST_CHECKED;
        const LRESULT item = SendDlgItemMessage(kPortList, CB_GETCURSEL);
        o.nCommPort = static_cast<DWORD>(SendDlgItemMessage(kPortList, CB_GETITEMDATA, static_cast<WPARAM>(item)));
        o.nParity = m_nParity;
        o.nStopBits = m_nStopBits;
        o.nBaudRate = static_cast<int>(m_baudRate.GetBaudRate());
        break;
    }
    case kTransferEthernet: {
        o.bUseModem = FALSE;
        o.dwIPAddress = ShownAddress();
        o.nPortNumber = m_nPortNumber;
        o.bLANPanel = m_bLANPanel;
        break;
    }
    case kTransferMpi:
        // Read from the control itself, because OnMpiPort and OnLeaveMpiAddress change the field
        // without updating m_nMPIAddress.
        o.nMPIAddress = static_cast<int>(GetDlgItemInt(kMpiAddress, nullptr, TRUE));
        break;
    default: break;
    }
    COptionsPage::OnOK();
}
