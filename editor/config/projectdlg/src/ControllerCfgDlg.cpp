/*
 * Configures which controller drivers a panel uses: one or two external ones, the internal
 * controller, both kinds, or the internal memory buffer alone. The mode, the two driver codes and
 * two flags hold the state, and refresh derives the names, port labels and OK button from them
 * after a change. m_target and m_second take a picked driver's setup, and the double protocol
 * flag, as soon as the user chooses them, not at OK. OnInitDialog must settle the mode before it
 * checks a radio button, and OnOK tests the driver pair before it closes the dialog.
 */
#include "projectdlg/ControllerCfgDlg.h"

#include <cstring>

#include "NetworkFolder.h"
#include "mec/CPlcInfo.h"
#include "mec/CPlcInfoList.h"
#include "projectdlg/resource.h"

namespace {

// Replaces the text of the external radio button when the memory buffer is available but the
// internal controller is not.
constexpr const char* kMemoryBufferBeside = "External + Internal memory buffer";
constexpr const char* kRemoveDoubleProtocol =
    "Some fields in this project refer to secondary node. Are you sure to remove Double protocol support?.";
constexpr const char* kFirstNotDouble = "The First protocol selected is not Double protocol Enabled";
constexpr const char* kSecondNotDouble = "The Second protocol selected is not Double protocol Enabled";
constexpr const char* kPlcPort = "PLC port";
constexpr const char* kAuxPort = "AUX port";
constexpr const char* kPrinterPort = "PC/Printer port";

// Byte 15 of a panel-side driver: ready for two protocols; uses Ethernet or
// the TCM board, which put it on the AUX port.
constexpr BYTE kDoubleProtocolReady = 0x80;
constexpr BYTE kAuxPortUse = 0x08 | 0x10;
// Bits 1-2 of byte 405 are the internal controller kind; the second
// protocol on more than one port.
constexpr BYTE kSecondOnAllPorts = 3;

// The mode handed to the constructor uses these values. The memory buffer alone has no value of
// its own: it is kModeExternal together with m_bMemoryBufferOnly.
constexpr int kModeExternal = 0;
constexpr int kModeInternal = 1;
constexpr int kModeBoth = 2;

// The working copy takes a setup from the selection dialog; the node tree it
// held goes unless the new setup still holds it.
void TakeSetup(void* working, const uPLCSETUP& chosen) {
    // Both setups are read as node records so that their tree pointers can be compared. If the
    // chosen setup still points at the held tree, deleting it would leave the copied pointer
    // dangling. The deletion has to come before the copy, which overwrites the held pointer.
    auto* held = static_cast<sNETNODEREC*>(working);
    const auto& incoming = reinterpret_cast<const sNETNODEREC&>(chosen);
    if (held->children != 0 && held->children != incoming.children) ExpDeleteNetworkFolder(held);
    std::memcpy(working, &chosen, sizeof chosen);
}

}  // namespace

BEGIN_MESSAGE_MAP(CControllerCfgDlg, CDialog)
    ON_BN_CLICKED(IDC_CFG_MODE_EXTERNAL, OnModeExternal)
    ON_BN_CLICKED(IDC_CFG_MODE_INTERNAL, OnModeInternal)
    ON_BN_CLICKED(IDC_CFG_MODE_BOTH, OnModeBoth)
    ON_BN_CLICKED(IDC_CFG_MODE_MEMORY_ONLY, OnModeMemoryOnly)
    ON_BN_CLICKED(IDC_CFG_DOUBLE_PROTOCOL, OnDoubleProtocol)
    ON_BN_CLICKED(IDC_CFG_CONTROLLER1_SELECT, OnSelectController1)
    ON_BN_CLICKED(IDC_CFG_CONTROLLER2_SELECT, OnSelectController2)
END_MESSAGE_MAP()

CControllerCfgDlg::CControllerCfgDlg(CPlcInfoList* drivers, sTARGSETUP& target, CSecProtocolData& second, int mode,
                                     Services services, CWnd* parent)
    : CDialog(IDD_CONTROLLER_CONFIG, parent),
      m_pDrivers(drivers),
      m_target(target),
      m_second(second),
      m_services(std::move(services)),
      m_nMode(mode) {}

void CControllerCfgDlg::show(int id, bool visible) { ::ShowWindow(::GetDlgItem(m_hWnd, id), visible ? SW_SHOW : SW_HIDE); }

void CControllerCfgDlg::enable(int id, bool enabled) { ::EnableWindow(::GetDlgItem(m_hWnd, id), enabled); }

// Loads the codes, then settles the mode group, the radio button and the double protocol state in
// that order, since each step reads what an earlier one set. refresh comes last because it draws
// from all of them.
BOOL CControllerCfgDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nCode1 = m_target.protocolNumber;
    // The project stores one code for both S5 drivers, so the service flag decides whether the
    // dialog works with the old one.
    if (m_nCode1 == kS5Code && m_services.s5OldKept) m_nCode1 = kS5OldCode;
    m_nCode2 = m_second.controllerType;
    show(IDC_CFG_MODE_MEMORY_ONLY, false);
    // Without the service the size counts as 0, and the memory buffer is then not offered.
    const DWORD memorySize = m_services.readInternalMemorySize ? m_services.readInternalMemorySize() : 0;
    const bool memoryBufferAvailable =
        m_pDrivers != nullptr && m_pDrivers->FindVersion(kMemoryBufferCode) != nullptr && memorySize != 0;
    setupModeGroup(memoryBufferAvailable);
    checkModeRadio();
    // A stored second protocol counts only on a panel that supports two. On other panels the flag
    // is false, and applyDoubleProtocol then sets m_second.used to 0 while the dialog opens.
    m_bDoubleProtocol = m_services.panelHasDoubleProtocol && m_second.used != 0;
    if (!m_services.panelHasDoubleProtocol) show(IDC_CFG_DOUBLE_PROTOCOL, false);
    ::CheckDlgButton(m_hWnd, IDC_CFG_DOUBLE_PROTOCOL, m_bDoubleProtocol ? BST_CHECKED : BST_UNCHECKED);
    applyDoubleProtocol();
    refresh();
    return TRUE;
}

// Decides which mode radio buttons are visible. With the internal controller enabled and listed,
// the normal group stays and the memory buffer is an extra choice. Otherwise the mode is forced to
// external, and the group disappears unless the memory buffer leaves the user something to choose.
void CControllerCfgDlg::setupModeGroup(bool memoryBufferAvailable) {
    const bool internalListed = m_pDrivers != nullptr && m_pDrivers->FindVersion(kInternalControllerCode) != nullptr;
    if (m_services.internalControllerEnabled && internalListed) {
        if (memoryBufferAvailable) show(IDC_CFG_MODE_MEMORY_ONLY, true);
        m_bMemoryBufferOnly = memoryBufferAvailable && m_nCode1 == kMemoryBufferCode;
        return;
    }
    m_nMode = kModeExternal;
    for (const int id : {IDC_CFG_MODE_EXTERNAL, IDC_CFG_MODE_INTERNAL, IDC_CFG_MODE_BOTH, IDC_CFG_MODE_GROUP}) show(id, false);
    if (!memoryBufferAvailable) return;
    // Two choices remain here, external and memory buffer, so their radio buttons and the group
    // frame come back.
    for (const int id : {IDC_CFG_MODE_EXTERNAL, IDC_CFG_MODE_GROUP, IDC_CFG_MODE_MEMORY_ONLY}) show(id, true);
    // The memory-buffer radio moves up to the first hidden place below the
    // external one.
    const auto moveTo = [this](int id, int placeOf) {
        // The window rectangles are in screen coordinates, while SetWindowPos places a child in
        // its parent's client coordinates, hence the mapping. Only the top of the other control is
        // taken over; the moved one keeps its own left edge and size.
        RECT from{}, to{};
        ::GetWindowRect(::GetDlgItem(m_hWnd, id), &from);
        ::GetWindowRect(::GetDlgItem(m_hWnd, placeOf), &to);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&from), 2);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&to), 2);
        ::SetWindowPos(::GetDlgItem(m_hWnd, id), nullptr, from.left, to.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    };
    moveTo(IDC_CFG_MODE_MEMORY_ONLY, IDC_CFG_MODE_INTERNAL);
    SetDlgItemText(IDC_CFG_MODE_EXTERNAL, kMemoryBufferBeside);
    m_bMemoryBufferOnly = m_nCode1 == kMemoryBufferCode;
}

// Turns the mode and the memory buffer flag into one radio button and clears the other three. The
// flag is tested first because the memory buffer shares kModeExternal with the plain external
// mode.
void CControllerCfgDlg::checkModeRadio() {
    int radio = IDC_CFG_MODE_EXTERNAL;
    if (m_nMode == kModeExternal && m_bMemoryBufferOnly) radio = IDC_CFG_MODE_MEMORY_ONLY;
    else if (m_nMode == kModeInternal) radio = IDC_CFG_MODE_INTERNAL;
    else if (m_nMode == kModeBoth) radio = IDC_CFG_MODE_BOTH;
    for (const int id : {IDC_CFG_MODE_EXTERNAL, IDC_CFG_MODE_INTERNAL, IDC_CFG_MODE_BOTH, IDC_CFG_MODE_MEMORY_ONLY})
        ::CheckDlgButton(m_hWnd, id, id == radio ? BST_CHECKED : BST_UNCHECKED);
}

// This handler and the next two must clear the memory buffer flag, since refresh would otherwise
// keep both controllers blank.
void CControllerCfgDlg::OnModeExternal() {
    m_bMemoryBufferOnly = false;
    m_nMode = kModeExternal;
    refresh();
}

void CControllerCfgDlg::OnModeInternal() {
    m_bMemoryBufferOnly = false;
    m_nMode = kModeInternal;
    refresh();
}

void CControllerCfgDlg::OnModeBoth() {
    m_bMemoryBufferOnly = false;
    m_nMode = kModeBoth;
    refresh();
}

void CControllerCfgDlg::OnModeMemoryOnly() {
    m_nMode = kModeExternal;
    m_bMemoryBufferOnly = true;
    refresh();
}

// The question appears only when the box is being cleared while fields still refer to the second
// node. Answering No ticks the box again, and the rest then runs as if nothing had changed.
void CControllerCfgDlg::OnDoubleProtocol() {
    bool checked = ::IsDlgButtonChecked(m_hWnd, IDC_CFG_DOUBLE_PROTOCOL) == BST_CHECKED;
    if (!checked && m_services.fieldsUseSecondNode && m_services.fieldsUseSecondNode() &&
        ::MessageBox(m_hWnd, kRemoveDoubleProtocol, nullptr, MB_YESNO | MB_ICONQUESTION) == IDNO) {
        checked = true;
        ::CheckDlgButton(m_hWnd, IDC_CFG_DOUBLE_PROTOCOL, BST_CHECKED);
    }
    m_bDoubleProtocol = checked;
    applyDoubleProtocol();
    refresh();
}

// Writes the flag into the second protocol's data at once and shows or hides the second
// controller's row to match.
void CControllerCfgDlg::applyDoubleProtocol() {
    m_second.used = m_bDoubleProtocol ? 1 : 0;
    for (const int id : {IDC_CFG_CONTROLLER2_LABEL, IDC_CFG_CONTROLLER2_NAME, IDC_CFG_CONTROLLER2_PORT, IDC_CFG_CONTROLLER2_SELECT})
        show(id, m_bDoubleProtocol);
}

// Gives an empty name for a missing list, code 0, a code above 0xFF or a driver that is not
// listed; refresh takes empty as unknown. FindVersion receives one byte, so without the range test
// code 0x101 would be looked up as driver 1.
CString CControllerCfgDlg::driverFileName(WORD code) const {
    if (m_pDrivers == nullptr || code == 0 || code > 0xFF) return CString();
    const CPlcInfo* info = m_pDrivers->FindVersion(static_cast<unsigned char>(code));
    return info != nullptr ? info->GetDLLName() : CString();
}

// Applies the same limits as driverFileName, so an unknown driver counts as not capable.
bool CControllerCfgDlg::isDoubleProtocolCapable(WORD code) const {
    const CPlcInfo* info =
        m_pDrivers != nullptr && code != 0 && code <= 0xFF ? m_pDrivers->FindVersion(static_cast<unsigned char>(code)) : nullptr;
    return info != nullptr && info->IsDProto() != 0;
}

// Names the port a driver uses, or gives an empty text if its flags are missing or lack the 0x80
// bit. For example, flags 0x88 give the AUX port, and 0x80 gives the PLC port for the first
// driver. The first driver's result is remembered for the second, so the first must be asked
// first.
std::string CControllerCfgDlg::portLabel(WORD code, bool second) {
    const std::optional<BYTE> flags = m_services.driverPairFlags ? m_services.driverPairFlags(code) : std::nullopt;
    if (!flags || (*flags & kDoubleProtocolReady) == 0) return std::string();
    const bool aux = (*flags & kAuxPortUse) != 0;
    if (!second) {
        m_bController1OnAux = aux;
        return aux ? kAuxPort : kPlcPort;
    }
    if (aux) return kAuxPort;
    // A second driver not bound to AUX goes to the printer port if the panel has one, and
    // otherwise to whichever port the first driver left free. With the first on PLC it gets AUX,
    // and the other way round.
    if (m_services.printerPort != 0) return kPrinterPort;
    return m_bController1OnAux ? kPlcPort : kAuxPort;
}

void CControllerCfgDlg::clearController(int nameId, int portId, int selectId) {
    SetDlgItemText(nameId, "");
    SetDlgItemText(portId, "");
    enable(nameId, false);
    enable(portId, false);
    enable(selectId, false);
}

// The internal controller and the memory buffer get a blank name as first controller. refresh
// looks the driver up separately, so the blank name does not disable OK.
void CControllerCfgDlg::showController(WORD code, int nameId, int portId, int selectId, bool second) {
    const bool special = !second && (code == kInternalControllerCode || code == kMemoryBufferCode);
    SetDlgItemText(nameId, special ? "" : driverFileName(code).GetString());
    SetDlgItemText(portId, portLabel(code, second).c_str());
    enable(nameId, true);
    enable(portId, true);
    enable(selectId, true);
}

// Redraws both controller rows and decides whether OK is available.
void CControllerCfgDlg::refresh() {
    // Reset first, because portLabel leaves the flag untouched when the first driver has no usable
    // flags, and a value from an earlier driver would then affect the second port.
    m_bController1OnAux = false;
    // No external driver is needed in these cases, so both rows are blanked and OK stays available
    // whatever the two codes are.
    if (m_nMode == kModeInternal || m_bMemoryBufferOnly) {
        clearController(IDC_CFG_CONTROLLER1_NAME, IDC_CFG_CONTROLLER1_PORT, IDC_CFG_CONTROLLER1_SELECT);
        clearController(IDC_CFG_CONTROLLER2_NAME, IDC_CFG_CONTROLLER2_PORT, IDC_CFG_CONTROLLER2_SELECT);
        enable(IDOK, true);
        return;
    }
    showController(m_nCode1, IDC_CFG_CONTROLLER1_NAME, IDC_CFG_CONTROLLER1_PORT, IDC_CFG_CONTROLLER1_SELECT, false);
    // OK needs a listed driver for the first controller and, with double protocol on, for the
    // second one too.
    bool known = !driverFileName(m_nCode1).IsEmpty();
    if (m_bDoubleProtocol) {
        showController(m_nCode2, IDC_CFG_CONTROLLER2_NAME, IDC_CFG_CONTROLLER2_PORT, IDC_CFG_CONTROLLER2_SELECT, true);
        known = known && !driverFileName(m_nCode2).IsEmpty();
    }
    enable(IDOK, known);
}

void CControllerCfgDlg::OnSelectController1() {
    uPLCSETUP setup{};
    std::memcpy(&setup, m_target.plcSetup, sizeof setup);
    // The list hides internal controllers, so the internal code is passed as 0, meaning no
    // preselection.
    CSelectControllerDlg dialog(m_pDrivers, m_nCode1 == kInternalControllerCode ? 0 : m_nCode1, &m_target, &setup,
                                m_bDoubleProtocol ? TRUE : FALSE, m_services.select, this);
    dialog.HideInternalControllers(true);
    dialog.HideNetworkClient(true);
    // A chosen code of 0 is treated like Cancel and leaves everything as it was.
    if (dialog.DoModal() != IDOK || dialog.GetChosenCode() == 0) return;
    m_nCode1 = dialog.GetChosenCode();
    if (!driverFileName(m_nCode1).IsEmpty()) {
        // The target setup copy carries the setup as it was: the working
        // copy's own stays in place until the chosen one replaces it.
        std::memcpy(&setup, m_target.plcSetup, sizeof setup);
        // This assignment also overwrites the embedded setup. The saved bytes are put back
        // afterwards so that TakeSetup compares the new node tree with the one held before.
        m_target = dialog.GetTargetSetup();
        std::memcpy(m_target.plcSetup, &setup, sizeof setup);
        TakeSetup(m_target.plcSetup, dialog.GetWorkingSetup());
    }
    refresh();
}

// Differs from the first controller in that just the setup is taken over, not the target setup,
// and the choice is recorded in the second protocol's own data.
void CControllerCfgDlg::OnSelectController2() {
    CSelectControllerDlg dialog(m_pDrivers, m_nCode2, &m_target, &m_second.setup, TRUE, m_services.select, this);
    dialog.HideInternalControllers(true);
    dialog.HideNetworkClient(true);
    if (dialog.DoModal() != IDOK || dialog.GetChosenCode() == 0) return;
    m_nCode2 = dialog.GetChosenCode();
    if (!driverFileName(m_nCode2).IsEmpty()) TakeSetup(&m_second.setup, dialog.GetWorkingSetup());
    m_second.controllerType = m_nCode2;
    m_second.multiPort = kSecondOnAllPorts;
    refresh();
}

// Finishes the choice. The memory buffer alone replaces the first driver and switches the second
// protocol off, so it needs no pair check; a refused pair keeps the dialog open.
void CControllerCfgDlg::OnOK() {
    if (m_bMemoryBufferOnly) {
        m_nMode = kModeExternal;
        m_nCode1 = kMemoryBufferCode;
        m_target.protocolNumber = kMemoryBufferCode;
        m_bDoubleProtocol = false;
        m_second.used = 0;
        if (m_services.initMemoryBuffer) m_services.initMemoryBuffer(m_target);
    } else if (m_bDoubleProtocol && !checkPair()) {
        return;
    }
    // Runs before the base OnOK ends the dialog, so this window can still own the setup dialog.
    // The memory buffer branch has set the mode to external and therefore skips it.
    if ((m_nMode == kModeInternal || m_nMode == kModeBoth) && m_services.internalControllerAvailable &&
        m_services.internalControllerSetup)
        m_services.internalControllerSetup(m_hWnd);
    CDialog::OnOK();
}

// Returns true when both drivers may run together. Missing support is reported for the first
// driver before the second, and the service is asked only when both support it; a text it returns
// is a refusal and is shown to the user.
bool CControllerCfgDlg::checkPair() {
    const char* refusal = nullptr;
    if (!isDoubleProtocolCapable(m_nCode1)) refusal = kFirstNotDouble;
    else if (!isDoubleProtocolCapable(m_nCode2)) refusal = kSecondNotDouble;
    std::string message = refusal != nullptr ? refusal : std::string();
    if (message.empty() && m_services.checkDoubleProtocol) message = m_services.checkDoubleProtocol(m_nCode1, m_nCode2);
    if (message.empty()) return true;
    ::MessageBox(m_hWnd, message.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return false;
}
