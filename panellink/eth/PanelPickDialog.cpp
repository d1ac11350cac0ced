/*
 * Runs the modal panel picker on one thread, with all its state in a PickDialog on the caller's
 * stack that the window reaches through its user data. Receive threads only push records into the
 * inbox; a posted wake or the timer makes the dialog drain it, and each record then passes through
 * WM_COMMAND into the node list and the list control. Lines are appended in node order, so a line
 * number and a node index are the same value. After each handled message the toolbar is brought
 * into step with the selection.
 */
#include "PanelPickDialog.h"

#include <cstring>
#include <map>
#include <memory>

#include "PanelAddressDialog.h"
#include "PanelPickResources.h"
#include "PanelPickSockets.h"
#include "PanelPickView.h"
#include "panellink/EthLinkState.h"
#include "ethpanlink/resource.h"
#include "win32ui/commctrl.h"
#include "win32ui/menus.h"
#include "win32ui/windows.h"

namespace panellink {

namespace {

// Posted by the receive threads when node records wait in the inbox.
constexpr UINT kInboxWakeMessage = WM_APP + 0x125;
// A context menu asked for from the keyboard opens this far right of and
// below the dialog's client origin.
constexpr int kKeyboardMenuOffset = 5;

struct PickDialog {
    std::string preset;  // kept, not shown
    HWND window = nullptr;
    PanelNodeList nodes;
    // Modes shown while a switch is under way, until the panel reports again.
    std::map<MacAddress, DWORD> transientModes;
    // Declared before the link and the listener, which hold references to it, so that it is
    // destroyed after them.
    AnnouncementInbox inbox;
    std::unique_ptr<PickerLink> link;
    std::unique_ptr<DiscoveryListener> discovery;
    WORD sequence = 0;
    // Set before the dialog ends with IDOK; read once the modal run has returned.
    std::optional<PanelNode> picked;
    HWND toolbar = nullptr;
    HIMAGELIST modeImages = nullptr;
    bool closing = false;
};

PickDialog* stateOf(HWND dialog) { return reinterpret_cast<PickDialog*>(GetWindowLongPtr(dialog, DWLP_USER)); }

HWND listOf(const PickDialog& state) { return GetDlgItem(state.window, IDC_PANEL_LIST); }

// The node of a list line: its item data is the node's index.
std::optional<std::size_t> nodeOfLine(const PickDialog& state, LRESULT line) {
    if (line < 0) return std::nullopt;
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = static_cast<int>(line);
    if (!SendMessage(listOf(state), LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item))) return std::nullopt;
    // Rejects an index that the node list no longer has, as after a refresh has emptied it.
    if (item.lParam < 0 || static_cast<std::size_t>(item.lParam) >= state.nodes.nodes().size()) return std::nullopt;
    return static_cast<std::size_t>(item.lParam);
}

std::optional<std::size_t> selectedLine(const PickDialog& state) {
    // The search starts before the first line; its -1 for no selection becomes nothing in
    // nodeOfLine.
    return nodeOfLine(state, SendMessage(listOf(state), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// A switch under way hides the mode the panel last reported.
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

struct CommandRule {
    UINT command;
    bool (*applies)(const PanelNode&);
};
// The toolbar and the context menu both read this table, so a command added here is enabled alike
// in both. The transient modes satisfy none of the rules, which blocks a second command while a
// panel is switching.
constexpr CommandRule kCommandRules[] = {
    {ID_PANEL_CHANGE_ADDRESS, PanelNodeList::canChangeAddress},
    {ID_PANEL_TO_CONFIGURATION, PanelNodeList::canSwitchToConfiguration},
    {ID_PANEL_TO_OPERATION, PanelNodeList::canSwitchToOperation},
};

// The idle update: the toolbar's buttons follow the enabling rules.
void updateToolbar(const PickDialog& state) {
    // The toolbar does not exist until open has created it, and must not be touched once closing
    // has begun.
    if (!state.toolbar || state.closing) return;
    const auto node = selectedNode(state);
    for (const CommandRule& rule : kCommandRules)
        SendMessage(state.toolbar, TB_ENABLEBUTTON, rule.command, MAKELPARAM(node && rule.applies(*node), 0));
}

// The same rules for the context menu's items.
void updateMenu(const PickDialog& state, HMENU menu) {
    const auto node = selectedNode(state);
    for (const CommandRule& rule : kCommandRules)
        EnableMenuItem(menu, rule.command, MF_BYCOMMAND | (node && rule.applies(*node) ? MF_ENABLED : MF_GRAYED));
}

// Puts a node's line into the list: a new line at the end whose texts and
// image are asked for when shown, or a redraw of the line that is there.
void showLine(PickDialog& state, std::size_t line) {
    HWND list = listOf(state);
    const auto count = static_cast<std::size_t>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    // With three lines shown, index 1 redraws the second line and index 3 adds a fourth.
    if (line < count) {
        SendMessage(list, LVM_REDRAWITEMS, line, line);
        return;
    }
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = static_cast<int>(count);
    // The control keeps no text or image of its own and asks through LVN_GETDISPINFO, so a redraw
    // is enough to show a changed node.
    item.pszText = LPSTR_TEXTCALLBACK;
    item.iImage = I_IMAGECALLBACK;
    item.lParam = static_cast<LPARAM>(line);
    const LRESULT at = SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    // Restores the selection that a refresh removed. An empty reselected() equals no line.
    if (at >= 0 && state.nodes.reselected() == line) {
        LVITEM selected{};
        selected.state = selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&selected));
    }
}

// LVN_GETDISPINFO: a line's column text and mode image.
void supplyLine(const PickDialog& state, NMLVDISPINFO& info) {
    if (info.item.lParam < 0 || static_cast<std::size_t>(info.item.lParam) >= state.nodes.nodes().size()) return;
    const PanelNode& node = state.nodes.nodes()[static_cast<std::size_t>(info.item.lParam)];
    const DWORD mode = shownMode(state, node);
    if ((info.item.mask & LVIF_TEXT) && info.item.pszText && info.item.cchTextMax > 0 && info.item.iSubItem >= 0 &&
        info.item.iSubItem < 4) {
        const std::string text = nodeLineTexts(node, mode)[static_cast<std::size_t>(info.item.iSubItem)];
        // One place is kept for the terminator: a buffer of 64 takes at most 63 characters, and
        // longer text is cut.
        const auto room = static_cast<std::size_t>(info.item.cchTextMax - 1);
        const std::size_t copied = std::min(text.size(), room);
        std::memcpy(info.item.pszText, text.data(), copied);
        info.item.pszText[copied] = '\0';
    }
    // The mode value itself is the image index, so the image list must follow the order of the
    // mode constants.
    if (info.item.mask & LVIF_IMAGE) info.item.iImage = static_cast<int>(mode);
}

bool sendDiscovery(PickDialog& state) {
    // A WORD, so after 65535 it wraps to 0.
    ++state.sequence;
    return state.discovery->isOpen() &&
           state.discovery->sendTo(broadcastAddress(), kPanelUdpPort, discoveryRequest(state.sequence)) == 0;
}

void refresh(PickDialog& state) {
    // The selection is read while the control still has its lines; the node list remembers its MAC
    // for showLine to reselect.
    state.nodes.refresh(selectedLine(state));
    // Switches still pending are forgotten, and the next replies show what the panels report.
    state.transientModes.clear();
    SendMessage(listOf(state), LVM_DELETEALLITEMS, 0, 0);
    if (!sendDiscovery(state)) showError(state, IDS_SOCKET_SEND_ERROR);
}

// Command 1025: a node record from a discovery reply or from the panel that
// switches its mode.
void addOrUpdate(PickDialog& state, const NodeAnnouncement& announcement) {
    const auto* recordBytes = reinterpret_cast<const BYTE*>(&announcement.record);
    // The record is wrapped as a discovery reply again so that applyReply checks and merges it by
    // the same rules as a datagram from the network.
    auto datagram = buildDatagram(kDiscovery | kReplyFlag, 0, 0, std::span(recordBytes, sizeof(NodeRecord)),
                                  kAnnouncementMark);
    auto line = state.nodes.applyReply(datagram, announcement.ip);
    if (!line) return;
    // The panel has reported, so its real mode replaces the transient one before the line is
    // drawn.
    state.transientModes.erase(state.nodes.nodes()[*line].mac);
    showLine(state, *line);
}

void drainInbox(PickDialog& state) {
    // SendMessage returns only after the command is handled, so the pointer into the taken vector
    // stays valid. Posting it would leave the pointer dangling.
    for (const NodeAnnouncement& announcement : state.inbox.take())
        SendMessage(state.window, WM_COMMAND, kNodeAnnouncementCommand, reinterpret_cast<LPARAM>(&announcement));
}

// Mode 0 asks for configuration and 1 for operation. The line shows a transient mode until a
// record from the panel arrives or the list is refreshed.
void switchMode(PickDialog& state, BYTE mode) {
    auto node = selectedNode(state);
    if (!node) return;
    const UINT failure = mode == 0 ? IDS_CANNOT_SWITCH_TO_CONFIGURATION : IDS_CANNOT_SWITCH_TO_OPERATION;
    if (!state.link->isReady()) return showError(state, failure);
    state.transientModes[node->mac] = mode == 0 ? kNodeSwitchingToConfiguration : kNodeSwitchingToOperation;
    showLine(state, *selectedLine(state));
    // Set before the request goes out, because a quick announcement from a panel not yet watched
    // would be dropped.
    state.link->watch(node->mac);
    // The mode change is sent only if the target was accepted.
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
    // An address that does not parse is shown as 0.0.0.0.
    request.current = {parseDotted(node->ip).value_or(0), node->subnet, node->gateway};
    // In other modes the dialog only displays the addresses.
    request.editable = node->mode == kNodeConfiguration;
    auto addresses = runPanelAddressDialog(state.window, request);
    // A panel in operation mode keeps its addresses.
    if (!addresses || node->mode == kNodeOperation) return;
    // The list is not changed here; it shows new addresses when a later reply brings them.
    state.link->setAddressOfMac(node->mac, addresses->ip, addresses->subnet, addresses->gateway);
}

void pick(PickDialog& state) {
    PanelNode picked;  // OK without a selection picks an empty address
    // Takes the node as stored, so its mode is the one last reported and not a transient one.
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
    // Attached before the sockets exist, since records pushed into a detached inbox are lost.
    state.inbox.attach(dialog, kInboxWakeMessage);
    state.link = std::make_unique<PickerLink>(state.inbox);
    state.link->ensureSocket();
    state.discovery = std::make_unique<DiscoveryListener>(state.inbox);
    state.discovery->open();
    state.toolbar = createPickToolbar(dialog);
    state.sequence = 0;
    state.modeImages = setUpNodeList(listOf(state));
    SetFocus(listOf(state));
    // Needs both the open discovery socket and the prepared list: it clears the one and broadcasts
    // through the other.
    refresh(state);
    SetTimer(dialog, kDiscoveryTimer, kDiscoveryPeriod, nullptr);
}

void close(PickDialog& state) {
    // The window still exists while WM_DESTROY is handled, so the toolbar update that follows
    // relies on this flag to do nothing.
    state.closing = true;
    KillTimer(state.window, kDiscoveryTimer);
    ImageList_Destroy(state.modeImages);
    state.modeImages = nullptr;
    // Detached before the sockets go, so a record that arrives during their shutdown is dropped
    // and not posted to the dying window.
    state.inbox.detach();
    state.link.reset();
    state.discovery.reset();
}

// Returns false for an unknown command, which leaves it to the default handling.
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
    default: return false;
    }
    (void)code;
    return true;
}

// Only a point over a line of the list opens the menu; the keyboard's request
// is placed near the dialog's top left corner.
void openContextMenu(PickDialog& state, LPARAM lParam) {
    // Screen coordinates, read as signed because a monitor left of or above the main one gives
    // negative values. The pair -1, -1 marks a request from the keyboard.
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (at.x == -1 && at.y == -1) {
        at = POINT{kKeyboardMenuOffset, kKeyboardMenuOffset};
        ClientToScreen(state.window, &at);
    }
    LVHITTESTINFO hit{};
    // Only this copy is converted to the list's coordinates; the menu opens at the screen
    // position.
    hit.pt = at;
    ScreenToClient(listOf(state), &hit.pt);
    if (SendMessage(listOf(state), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0) return;
    const HMENU menu = LoadMenu(ethPanLinkInstance(), MAKEINTRESOURCE(IDR_PANEL_MENU));
    if (const HMENU popup = GetSubMenu(menu, 0))
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, state.window, nullptr);
    // Also frees the popup, which belongs to the loaded menu. The chosen item arrives as an
    // ordinary WM_COMMAND.
    DestroyMenu(menu);
}

bool onNotify(PickDialog& state, const NMHDR& header) {
    if (header.idFrom != IDC_PANEL_LIST) return false;
    switch (header.code) {
    case LVN_GETDISPINFO:
        // The header is the first member of the larger structure, and the const is cast away
        // because the answer is written into it.
        supplyLine(state, *reinterpret_cast<NMLVDISPINFO*>(const_cast<NMHDR*>(&header)));
        return true;
    case NM_DBLCLK:
        // A double click on the empty part of the list carries item -1 and must not close the
        // dialog.
        if (reinterpret_cast<const NMITEMACTIVATE&>(header).iItem < 0) return false;
        pick(state);
        return true;
    default: return false;
    }
}

INT_PTR onMessage(PickDialog& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: return onCommand(state, LOWORD(wParam), HIWORD(wParam), lParam);
    case WM_NOTIFY: return lParam && onNotify(state, *reinterpret_cast<const NMHDR*>(lParam));
    case WM_CONTEXTMENU: openContextMenu(state, lParam); return TRUE;
    case WM_INITMENUPOPUP: updateMenu(state, reinterpret_cast<HMENU>(wParam)); return TRUE;
    case WM_TIMER:
        if (wParam != kDiscoveryTimer) return FALSE;
        sendDiscovery(state);  // a failed repeat is not shown
        // Also collects records whose wake-up message could not be posted.
        drainInbox(state);
        return TRUE;
    case kInboxWakeMessage:
        drainInbox(state);
        return TRUE;
    case WM_DESTROY:
        close(state);
        return FALSE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK pickDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto& state = *reinterpret_cast<PickDialog*>(lParam);
        open(dialog, state);
        updateToolbar(state);
        return FALSE;  // the focus went to the list
    }
    PickDialog* state = stateOf(dialog);
    // Messages that arrive before WM_INITDIALOG find no state yet.
    if (!state) return FALSE;
    const INT_PTR handled = onMessage(*state, message, wParam, lParam);
    // The dialog may be gone; the state lives until the dialog's run returns.
    if (IsWindow(dialog)) updateToolbar(*state);
    return handled;
}

}  // namespace

std::optional<PanelNode> runPanelPickDialog(const std::string& preset, HWND parent) {
    PickDialog state;
    state.preset = preset;
    INT_PTR ended = DialogBoxParam(ethPanLinkInstance(), MAKEINTRESOURCE(IDD_PANEL_PICK), parent,
                                   pickDialogProcedure, reinterpret_cast<LPARAM>(&state));
    // Cancel and a dialog that could not be created both end here.
    if (ended != IDOK) return std::nullopt;
    return state.picked;
}

void installPanelPickDialog() {
    // The link library's own discovery round is not needed: the dialog
    // discovers the panels itself.
    setNodePicker([](const std::string& preset) { return runPanelPickDialog(preset); });
}

namespace {
// The initializer runs when the library is loaded, which is how loading alone installs the picker;
// the comma expression only supplies a value to store.
const bool installedAtLoad = (installPanelPickDialog(), true);
}  // namespace

}  // namespace panellink
