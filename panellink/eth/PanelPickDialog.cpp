#include "PanelPickDialog.h"

#include <map>
#include <memory>

#include "PanelAddressDialog.h"
#include "PanelPickResources.h"
#include "PanelPickSockets.h"
#include "PanelPickView.h"
#include "panellink/EthLinkState.h"
#include "resource.h"
#include "win32ui/windows.h"

namespace panellink {

namespace {

// Posted by the receive threads when node records wait in the inbox.
constexpr UINT kInboxWakeMessage = WM_APP + 0x125;

struct PickDialog {
    std::string preset;  // kept, not shown
    HWND window = nullptr;
    PanelNodeList nodes;
    // Modes shown while a switch is under way, until the panel reports again.
    std::map<MacAddress, DWORD> transientModes;
    AnnouncementInbox inbox;
    std::unique_ptr<PickerLink> link;
    std::unique_ptr<DiscoveryListener> discovery;
    WORD sequence = 0;
    std::optional<PanelNode> picked;
};

PickDialog* stateOf(HWND dialog) { return reinterpret_cast<PickDialog*>(GetWindowLongPtr(dialog, DWLP_USER)); }

HWND listOf(const PickDialog& state) { return GetDlgItem(state.window, IDC_PANEL_LIST); }

std::optional<std::size_t> selectedLine(const PickDialog& state) {
    LRESULT line = SendMessage(listOf(state), LB_GETCURSEL, 0, 0);
    if (line < 0 || static_cast<std::size_t>(line) >= state.nodes.nodes().size()) return std::nullopt;
    return static_cast<std::size_t>(line);
}

DWORD shownMode(const PickDialog& state, const PanelNode& node) {
    auto transient = state.transientModes.find(node.mac);
    return transient == state.transientModes.end() ? node.mode : transient->second;
}

// The selected node with the mode the dialog shows for it.
std::optional<PanelNode> selectedNode(const PickDialog& state) {
    auto line = selectedLine(state);
    if (!line) return std::nullopt;
    PanelNode node = state.nodes.nodes()[*line];
    node.mode = shownMode(state, node);
    return node;
}

void showError(const PickDialog& state, UINT textId) {
    MessageBox(state.window, ethPanLinkText(textId).c_str(), "", MB_OK | MB_ICONEXCLAMATION);
}

// The enabling rules of the commands, applied whenever something changed.
void updateCommands(const PickDialog& state) {
    auto node = selectedNode(state);
    EnableWindow(GetDlgItem(state.window, ID_PANEL_CHANGE_ADDRESS), node && PanelNodeList::canChangeAddress(*node));
    EnableWindow(GetDlgItem(state.window, ID_PANEL_TO_CONFIGURATION),
                 node && PanelNodeList::canSwitchToConfiguration(*node));
    EnableWindow(GetDlgItem(state.window, ID_PANEL_TO_OPERATION), node && PanelNodeList::canSwitchToOperation(*node));
}

std::string lineText(const PickDialog& state, std::size_t line) {
    const PanelNode& node = state.nodes.nodes()[line];
    return nodeLineText(nodeLineTexts(node, shownMode(state, node)));
}

// Puts a node's line into the list: appended when new, else rewritten in place.
void showLine(PickDialog& state, std::size_t line) {
    HWND list = listOf(state);
    const std::string text = lineText(state, line);
    const auto count = static_cast<std::size_t>(SendMessage(list, LB_GETCOUNT, 0, 0));
    if (line >= count) {
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (state.nodes.reselected() == line) SendMessage(list, LB_SETCURSEL, line, 0);
    } else {
        const bool wasSelected = SendMessage(list, LB_GETCURSEL, 0, 0) == static_cast<LRESULT>(line);
        SendMessage(list, LB_DELETESTRING, line, 0);
        SendMessage(list, LB_INSERTSTRING, line, reinterpret_cast<LPARAM>(text.c_str()));
        if (wasSelected) SendMessage(list, LB_SETCURSEL, line, 0);
    }
    InvalidateRect(list, nullptr, TRUE);
}

bool sendDiscovery(PickDialog& state) {
    ++state.sequence;
    return state.discovery->isOpen() &&
           state.discovery->sendTo(broadcastAddress(), kPanelUdpPort, discoveryRequest(state.sequence)) == 0;
}

void refresh(PickDialog& state) {
    state.nodes.refresh(selectedLine(state));
    state.transientModes.clear();
    SendMessage(listOf(state), LB_RESETCONTENT, 0, 0);
    if (!sendDiscovery(state)) showError(state, IDS_SOCKET_SEND_ERROR);
}

// Command 1025: a node record from a discovery reply or from the panel that
// switches its mode.
void addOrUpdate(PickDialog& state, const NodeAnnouncement& announcement) {
    const auto* recordBytes = reinterpret_cast<const BYTE*>(&announcement.record);
    auto datagram = buildDatagram(kDiscovery | kReplyFlag, 0, 0, std::span(recordBytes, sizeof(NodeRecord)),
                                  kAnnouncementMark);
    auto line = state.nodes.applyReply(datagram, announcement.ip);
    if (!line) return;
    state.transientModes.erase(state.nodes.nodes()[*line].mac);
    showLine(state, *line);
}

void drainInbox(PickDialog& state) {
    for (const NodeAnnouncement& announcement : state.inbox.take())
        SendMessage(state.window, WM_COMMAND, kNodeAnnouncementCommand, reinterpret_cast<LPARAM>(&announcement));
}

void switchMode(PickDialog& state, BYTE mode) {
    auto node = selectedNode(state);
    if (!node) return;
    const UINT failure = mode == 0 ? IDS_CANNOT_SWITCH_TO_CONFIGURATION : IDS_CANNOT_SWITCH_TO_OPERATION;
    if (!state.link->isReady()) return showError(state, failure);
    state.transientModes[node->mac] = mode == 0 ? kNodeSwitchingToConfiguration : kNodeSwitchingToOperation;
    showLine(state, *selectedLine(state));
    state.link->watch(node->mac);
    if (state.link->setTarget(node->ip) != kEthOk || state.link->sendModeChange(mode) != kEthOk)
        showError(state, failure);
}

void changeAddress(PickDialog& state) {
    auto node = selectedNode(state);
    if (!node) return;
    if (!state.link->isReady()) return showError(state, IDS_CANNOT_ACCESS_PANEL);
    state.link->setTarget(node->ip);
    PanelAddressRequest request;
    request.macText = macText(node->mac);
    request.current = {parseDotted(node->ip).value_or(0), node->subnet, node->gateway};
    request.editable = node->mode == kNodeConfiguration;
    auto addresses = runPanelAddressDialog(state.window, request);
    // A panel in operation mode keeps its addresses.
    if (!addresses || node->mode == kNodeOperation) return;
    state.link->setAddressOfMac(node->mac, addresses->ip, addresses->subnet, addresses->gateway);
}

void pick(PickDialog& state) {
    PanelNode picked;  // OK without a selection picks an empty address
    if (auto line = selectedLine(state)) picked = state.nodes.nodes()[*line];
    state.picked = picked;
    EndDialog(state.window, IDOK);
}

void open(HWND dialog, PickDialog& state) {
    state.window = dialog;
    // Makes sure this thread's message queue is known before the receive
    // threads start posting to it.
    MSG pending;
    PeekMessage(&pending, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD);
    SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    state.inbox.attach(dialog, kInboxWakeMessage);
    state.link = std::make_unique<PickerLink>(state.inbox);
    state.link->ensureSocket();
    state.discovery = std::make_unique<DiscoveryListener>(state.inbox);
    state.discovery->open();
    createPickToolbar(dialog);
    createColumnTitles(dialog);
    state.sequence = 0;
    SetFocus(listOf(state));
    refresh(state);
    SetTimer(dialog, kDiscoveryTimer, kDiscoveryPeriod, nullptr);
    updateCommands(state);
}

void close(PickDialog& state) {
    KillTimer(state.window, kDiscoveryTimer);
    state.inbox.detach();
    state.link.reset();
    state.discovery.reset();
}

bool onCommand(PickDialog& state, WORD id, WORD code, LPARAM lParam) {
    switch (id) {
    case ID_PANEL_REFRESH_BUTTON:
    case ID_PANEL_REFRESH: refresh(state); break;
    case ID_PANEL_TO_CONFIGURATION: switchMode(state, 0); break;
    case ID_PANEL_TO_OPERATION: switchMode(state, 1); break;
    case ID_PANEL_CHANGE_ADDRESS: changeAddress(state); break;
    case IDOK: pick(state); return true;
    case IDCANCEL: EndDialog(state.window, IDCANCEL); return true;
    case kNodeAnnouncementCommand:
        if (lParam != 0) addOrUpdate(state, *reinterpret_cast<const NodeAnnouncement*>(lParam));
        break;
    case IDC_PANEL_LIST:
        if (code == LBN_DBLCLK) {
            pick(state);
            return true;
        }
        if (code != LBN_SELCHANGE) return false;
        break;
    default: return false;
    }
    updateCommands(state);
    return true;
}

INT_PTR CALLBACK pickDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        open(dialog, *reinterpret_cast<PickDialog*>(lParam));
        return FALSE;  // the focus went to the list
    }
    if (message == WM_MEASUREITEM) {  // comes while the list is created
        measureNodeLine(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    }
    PickDialog* state = stateOf(dialog);
    if (!state) return FALSE;
    switch (message) {
    case WM_COMMAND: return onCommand(*state, LOWORD(wParam), HIWORD(wParam), lParam);
    case WM_TIMER:
        if (wParam != kDiscoveryTimer) return FALSE;
        sendDiscovery(*state);  // a failed repeat is not shown
        drainInbox(*state);
        return TRUE;
    case kInboxWakeMessage:
        drainInbox(*state);
        return TRUE;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID != IDC_PANEL_LIST || item.itemID >= state->nodes.nodes().size()) return FALSE;
        const PanelNode& node = state->nodes.nodes()[item.itemID];
        const DWORD mode = shownMode(*state, node);
        drawNodeLine(item, mode, nodeLineTexts(node, mode));
        return TRUE;
    }
    case WM_DESTROY:
        close(*state);
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

std::optional<PanelNode> runPanelPickDialog(const std::string& preset, HWND parent) {
    PickDialog state;
    state.preset = preset;
    INT_PTR ended = DialogBoxParam(ethPanLinkInstance(), MAKEINTRESOURCE(IDD_PANEL_PICK), parent,
                                   pickDialogProcedure, reinterpret_cast<LPARAM>(&state));
    if (ended != IDOK) return std::nullopt;
    return state.picked;
}

void installPanelPickDialog() {
    // The link library's own discovery round is not needed: the dialog
    // discovers the panels itself.
    setNodePicker([](const PanelNodeList&, const std::string& preset) { return runPanelPickDialog(preset); });
}

namespace {
const bool installedAtLoad = (installPanelPickDialog(), true);
}  // namespace

}  // namespace panellink
