/*
 * Edits the external devices of a panel: the keyboard, TCM and remote I/O lists, the Ethernet
 * board with its addresses, and the kinds of the two serial ports. The page works directly on the
 * Ethernet block and the target setup record handed to its constructor. LoadPage shows the block,
 * clicks on the Ethernet box write it at once, and StorePage takes the last typed address and
 * packs the serial kinds. The settings dialog edits copies of its own, which reach the block after
 * OK. While NetworkCase holds, the page shows a fixed text in place of the IP address and leaves
 * the stored one alone.
 */
#include "setup/PanelExtDevicesPpg.h"

#include <cstdio>

#include "afxui/ResourceChain.h"
#include "model/panel/PanelFile.h"
#include "setup/resource.h"
#include "setup/PanelSetupContext.h"
#include "setup/PanelSetupStrings.h"
#include "win32ui/commctrl.h"

namespace setup {

IMPLEMENT_DYNAMIC(CPanelExtDevicesPpg, CPanelSetupPpg)

namespace {

// The position in this table is the number stored for a port in serialInterface, so reordering the
// entries would change what saved projects mean.
const char* const kPortKinds[] = {"RS232", "RS485  Half Duplex (Rec-enable)", "RS485  Half Duplex (Normal)",
                                  "RS485  Full Duplex"};
// OnSetActive shows or hides these together; a new serial control belongs here too.
constexpr UINT kSerialControls[] = {IDC_EXT_SERIAL_GROUP, IDC_EXT_PLC_PORT_LABEL, IDC_EXT_PC_PORT_LABEL,
                                    IDC_EXT_PLC_PORT, IDC_EXT_PC_PORT};

void setAddress(HWND control, const BYTE* bytes) {
    ::SendMessage(control, IPM_SETADDRESS, 0, static_cast<LPARAM>(MAKEIPADDRESS(bytes[0], bytes[1], bytes[2], bytes[3])));
}

// Blank fields come back as 0, so the four bytes are written even when the user left the control
// empty.
void getAddress(HWND control, BYTE* bytes) {
    DWORD address = 0;
    ::SendMessage(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    bytes[0] = static_cast<BYTE>(FIRST_IPADDRESS(address));
    bytes[1] = static_cast<BYTE>(SECOND_IPADDRESS(address));
    bytes[2] = static_cast<BYTE>(THIRD_IPADDRESS(address));
    bytes[3] = static_cast<BYTE>(FOURTH_IPADDRESS(address));
}

bool isChecked(HWND control) { return ::SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED; }

}  // namespace

// ---- CPanelEthernetDlg ----

CPanelEthernetDlg::CPanelEthernetDlg(CWnd* parent) : CDialog(IDD_PANEL_ETHERNET, parent) {}

// Call before DoModal: OnInitDialog fills the controls from these copies.
void CPanelEthernetDlg::SetAddresses(const EthernetBlock& block) {
    std::copy_n(block.begin() + kEthernetIp, 4, ip_.begin());
    std::copy_n(block.begin() + kEthernetSubnet, 4, subnet_.begin());
    std::copy_n(block.begin() + kEthernetGateway, 4, gateway_.begin());
}

void CPanelEthernetDlg::GetAddresses(EthernetBlock& block) const {
    std::copy(ip_.begin(), ip_.end(), block.begin() + kEthernetIp);
    std::copy(subnet_.begin(), subnet_.end(), block.begin() + kEthernetSubnet);
    std::copy(gateway_.begin(), gateway_.end(), block.begin() + kEthernetGateway);
    // Accepting the dialog switches gateway use on, whatever gateway address was entered.
    block[kEthernetUseGateway] = 1;
}

BOOL CPanelEthernetDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    setAddress(::GetDlgItem(m_hWnd, IDC_ETH_IP), ip_.data());
    setAddress(::GetDlgItem(m_hWnd, IDC_ETH_SUBNET), subnet_.data());
    setAddress(::GetDlgItem(m_hWnd, IDC_ETH_GATEWAY), gateway_.data());
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_ETH_IP), m_bIpEditable ? SW_SHOW : SW_HIDE);
    // The edit control and this text are never visible together: the text stands in when the
    // caller has cleared m_bIpEditable.
    const HWND networkText = ::GetDlgItem(m_hWnd, IDC_ETH_IP_TEXT);
    ::SetWindowText(networkText, kNetworkIpAddress);
    ::ShowWindow(networkText, m_bIpEditable ? SW_HIDE : SW_SHOW);
    return TRUE;
}

// The controls must be read before the base class ends the dialog, because they no longer exist
// once DoModal returns. Cancel skips this, so the copies keep what SetAddresses gave them.
void CPanelEthernetDlg::OnOK() {
    getAddress(::GetDlgItem(m_hWnd, IDC_ETH_IP), ip_.data());
    getAddress(::GetDlgItem(m_hWnd, IDC_ETH_SUBNET), subnet_.data());
    getAddress(::GetDlgItem(m_hWnd, IDC_ETH_GATEWAY), gateway_.data());
    CDialog::OnOK();
}

// ---- CPanelExtDevicesPpg ----

CPanelExtDevicesPpg::CPanelExtDevicesPpg(CTargetSetupData* targetSetup, EthernetBlock* ethernet,
                                         CPanelDisplayData* panelModel)
    : CPanelSetupPpg(IDD_PANEL_EXT_DEVICES), targetSetup_(targetSetup), ethernet_(ethernet), panelModel_(panelModel) {}

CPanelExtDevicesPpg::~CPanelExtDevicesPpg() {
    // BM_SETIMAGE does not hand the bitmap over to the buttons. The page owns it and has to delete
    // it.
    if (buttonPicture_ != nullptr) ::DeleteObject(reinterpret_cast<HGDIOBJ>(buttonPicture_));
}

// Needs both a network kind in the target setup and a nonzero project network word. Without a
// sheet the word is unknown and the answer is false.
bool CPanelExtDevicesPpg::NetworkCase() const {
    const WORD* projectNetwork = SetupSheet() != nullptr ? SetupSheet()->ProjectWord() : nullptr;
    return targetSetup_->GetRecord()->networkKind != 0 && projectNetwork != nullptr && *projectNetwork != 0;
}

BOOL CPanelExtDevicesPpg::OnInitDialog() {
    CPanelSetupPpg::OnInitDialog();
    LoadPage();
    m_bReload = FALSE;
    const LPCSTR picture = MAKEINTRESOURCE(IDB_DEVICE_BUTTON);
    buttonPicture_ = ::LoadBitmap(AfxFindResourceHandle(picture, RT_BITMAP), picture);
    for (UINT button : {IDC_EXT_KEYBOARD_BUTTON, IDC_EXT_TCM_BUTTON, IDC_EXT_REMOTE_IO_BUTTON, IDC_EXT_ETHERNET_BUTTON})
        ::SendMessage(control(button), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(buttonPicture_));
    ShowByKey(CurrentPanelSetup().firmwareVersion, IDC_EXT_ETHERNET_BUTTON, "GatewaySupport");
    // Two kinds share this byte: the low nibble is the PLC port, the high one the PC port. 0x21
    // means kind 1 (half duplex with Rec-enable) for the PLC and kind 2 (half duplex normal) for
    // the PC.
    const BYTE serial = targetSetup_->GetRecord()->serialInterface;
    for (UINT combo : {IDC_EXT_PLC_PORT, IDC_EXT_PC_PORT}) {
        for (int kind = 0; kind < 4; ++kind) {
            // The kind is attached as item data at the returned index, so lookups do not depend on
            // where the combo placed the text.
            const LRESULT index = ::SendMessage(control(combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kPortKinds[kind]));
            ::SendMessage(control(combo), CB_SETITEMDATA, static_cast<WPARAM>(index), kind);
        }
    }
    SelectComboItemByData(IDC_EXT_PLC_PORT, serial & 0x0F);
    SelectComboItemByData(IDC_EXT_PC_PORT, serial >> 4);
    return TRUE;
}

BOOL CPanelExtDevicesPpg::OnSetActive() {
    const BOOL result = CPanelSetupPpg::OnSetActive();
    // The serial ports can be set only on panels with a programmable
    // interface; a sheet without the settings page cannot tell, so it offers them.
    BOOL serial = TRUE;
    // Asked on each activation, not once at creation, so the answer follows changes made on other
    // pages in the meantime.
    if (SetupSheet() != nullptr) serial = SetupSheet()->SerialInterfaceOffered();
    for (UINT id : kSerialControls) {
        ShowDlgItem(id, serial ? SW_SHOW : SW_HIDE);
        EnableDlgItem(id, serial);
    }
    return result;
}

void CPanelExtDevicesPpg::LoadPage() {
    const int version = CurrentPanelSetup().firmwareVersion;
    const struct {
        UINT id;
        const char* key;
    } lists[] = {{IDC_EXT_KEYBOARD, "ExternalKeyboard"}, {IDC_EXT_TCM, "TCMModule"}, {IDC_EXT_REMOTE_IO, "RemoteIO"}};
    for (const auto& list : lists) {
        // The index returned by the fill is the entry to preselect for this firmware version.
        const int defaultIndex = FillComboFromList(version, list.id, list.key);
        ::SendMessage(control(list.id), CB_SETCURSEL, static_cast<WPARAM>(defaultIndex), 0);
    }
    const EthernetBlock& block = *ethernet_;
    CheckBoxFromKey(version, IDC_EXT_ETHERNET, "TcpIpSupport", block[kEthernetInUse]);
    // A board the model builds in shows ticked and cannot be unticked, so
    // no click ever records it: the project has it from here, or a
    // controller on Ethernet could never be downloaded to the panel.
    if (block[kEthernetInUse] == 0 && isChecked(control(IDC_EXT_ETHERNET)) &&
        !::IsWindowEnabled(control(IDC_EXT_ETHERNET)))
        OnEthernetClicked();
    // Read after the handler above may have run, so the button and the address follow the final
    // state of the box.
    const bool checked = isChecked(control(IDC_EXT_ETHERNET));
    EnableDlgItem(IDC_EXT_ETHERNET_BUTTON, checked);
    if (NetworkCase()) {
        ShowDlgItem(IDC_EXT_IP, SW_HIDE);
        ::SetWindowText(control(IDC_EXT_IP_TEXT), kNetworkIpAddress);
        ShowDlgItem(IDC_EXT_IP_TEXT, SW_SHOW);
    } else {
        ShowAddress(checked);
    }
    ShowByKey(version, IDC_EXT_ETHERNET_BUTTON, "GatewaySupport");
}

// The address is edited while the board is in use and shown as text otherwise.
void CPanelExtDevicesPpg::ShowAddress(bool inUse) {
    const BYTE* ip = ethernet_->data() + kEthernetIp;
    // Both forms are filled from the block before one is shown, so the hidden one is never out of
    // date. Whatever was typed and not yet taken is overwritten here.
    setAddress(control(IDC_EXT_IP), ip);
    char text[40];
    std::snprintf(text, sizeof text, "%3d . %3d . %3d . %3d ", ip[0], ip[1], ip[2], ip[3]);
    ::SetWindowText(control(IDC_EXT_IP_TEXT), text);
    ShowDlgItem(IDC_EXT_IP, inUse ? SW_SHOW : SW_HIDE);
    ShowDlgItem(IDC_EXT_IP_TEXT, inUse ? SW_HIDE : SW_SHOW);
}

// Copies the control into the block, except under NetworkCase, where the control is hidden and its
// content must not replace the stored address.
void CPanelExtDevicesPpg::TakeTypedAddress() {
    if (!NetworkCase()) getAddress(control(IDC_EXT_IP), ethernet_->data() + kEthernetIp);
}

BOOL CPanelExtDevicesPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_EXT_ETHERNET) {
        OnEthernetClicked();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_EXT_ETHERNET_BUTTON) {
        OnEthernetSettings();
        return TRUE;
    }
    return CPanelSetupPpg::OnCommand(wParam, lParam);
}

void CPanelExtDevicesPpg::OnEthernetClicked() {
    // NetworkCase forces this to false, so the in-use flag is then stored as 0 and the settings
    // button is disabled even with the box ticked.
    const bool inUse = isChecked(control(IDC_EXT_ETHERNET)) && !NetworkCase();
    if (!NetworkCase()) {
        // Must precede ShowAddress, which refills the control from the block and would otherwise
        // discard what the user typed.
        TakeTypedAddress();
        ShowAddress(inUse);
    }
    EnableDlgItem(IDC_EXT_ETHERNET_BUTTON, inUse);
    EthernetBlock& block = *ethernet_;
    block[kEthernetInUse] = inUse ? 1 : 0;
    // Stays 0 without a model file or with the board off, which also clears the gateway flag
    // below.
    LONG gateway = 0;
    const model::CPanelFile* file = CurrentPanelSetup().panelFile;
    if (inUse && file != nullptr) file->GetSupport("GatewaySupport", CurrentPanelSetup().firmwareVersion, gateway, true);
    block[kEthernetUseGateway] = inUse && gateway != 0 ? 1 : 0;
}

void CPanelExtDevicesPpg::OnEthernetSettings() {
    // Brings a freshly typed address into the block so that the dialog opens with it. This part
    // remains even if the dialog is cancelled.
    TakeTypedAddress();
    CPanelEthernetDlg dialog(this);
    dialog.SetAddresses(*ethernet_);
    dialog.m_bIpEditable = !NetworkCase();
    if (dialog.DoModal() != IDOK) return;
    dialog.GetAddresses(*ethernet_);
    // The dialog may have changed the IP address, so the page's own display is refreshed from the
    // block.
    if (!NetworkCase()) ShowAddress(isChecked(control(IDC_EXT_ETHERNET)));
}

// The Ethernet flags were written when the box was clicked, which leaves the typed address and the
// serial kinds. The target setup is marked modified without a comparison, and the page never
// refuses to close.
BOOL CPanelExtDevicesPpg::StorePage() {
    TakeTypedAddress();
    sTARGSETUP& setup = *targetSetup_->GetRecord();
    // A port without a chosen kind keeps its stored kind.
    const auto kindOf = [&](UINT combo, int stored) {
        // CB_GETCURSEL answers -1 when nothing is selected, for instance when the stored nibble is
        // above 3 and matches no entry.
        const LRESULT selected = ::SendMessage(control(combo), CB_GETCURSEL, 0, 0);
        return selected < 0 ? stored : static_cast<int>(GetComboSelItemData(combo) & 0x0F);
    };
    const int pcPort = kindOf(IDC_EXT_PC_PORT, setup.serialInterface >> 4);
    const int plcPort = kindOf(IDC_EXT_PLC_PORT, setup.serialInterface & 0x0F);
    // PC kind 2 and PLC kind 1 give (2 << 4) | 1 = 0x21, the layout OnInitDialog takes apart.
    setup.serialInterface = static_cast<BYTE>((pcPort << 4) | plcPort);
    if (SetupSheet() != nullptr) SetupSheet()->MarkTargetSetupModified();
    return TRUE;
}

}  // namespace setup
