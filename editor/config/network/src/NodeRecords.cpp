/*
 * Moves one node between the working network and an edit form. OpenNode loads its record, or both
 * records of a double-protocol node, into a NodeEdit; NodeOkRefusal tests the edit against the
 * network's limits; StoreNode writes the form into the records, settles their keys and registers
 * them. A refusal is returned as text, and an empty optional means the step was accepted. Storing
 * the panel's own node also renews the first protocol setup in the target.
 */
#include "confignetwork/NodeRecords.h"

#include <cstdio>
#include <cstring>

#include "NetworkFolder.h"
#include "confignetwork/NetworkNodes.h"

namespace network {

namespace {

constexpr BYTE kDefaultTimeout = 100;  // units of 100 ms
constexpr BYTE kDefaultRetries = 3;
constexpr BYTE kNewNodePort = 200;

sSETUPNETINFO newRecord() {
    sSETUPNETINFO record{};
    record.timeout = kDefaultTimeout;
    record.retries = kDefaultRetries;
    return record;
}

bool configured(const sNETSETUPDATA& data, WORD node) {
    // A double-protocol node has no record under its plain number, so its first-half key is tried
    // as well.
    return FindNode(data.network.root, node) || FindNode(data.network.root, static_cast<WORD>(node | kFirstHalf));
}

// The printout node of the form; false after its refusal.
std::optional<std::string> resolvePrintout(const sNETSETUPDATA& data, const NodeEdit& edit, NodeForm& form,
                                           WORD& printout) {
    const auto typed = ParseUnsigned(form.printoutText);
    // Text that is no number, or one above kHighestNode, is not refused: the node prints on itself
    // and the form's text is rewritten to show that.
    if (!typed || *typed > kHighestNode) {
        printout = edit.NodeNumber();
        form.printoutText = std::to_string(printout);
        return std::nullopt;
    }
    printout = static_cast<WORD>(*typed);
    // A node may name itself before it has been registered; any other printout node must already
    // be in the network.
    if (printout == edit.NodeNumber() || configured(data, printout)) return std::nullopt;
    char text[256];
    std::snprintf(text, sizeof text,
                  "Node %d uses Node %d for Printouts. The Node used for Printouts is not in the list of "
                  "Configured Nodes.",
                  int{edit.nodeKey}, int{printout});
    return std::string(text);
}

void fillRecord(sSETUPNETINFO& record, const NodeEdit& edit, const NodeForm& form, WORD printout, bool second) {
    // Only the memory buffer bit follows the form; the record's other flags are kept.
    record.flags = form.memoryBuffer ? (record.flags | kMemoryBufferBit) : (record.flags & ~kMemoryBufferBit);
    record.nodeNumber = static_cast<BYTE>(edit.NodeNumber());
    // The form holds milliseconds and the record tenths of a second: 10000 becomes 100, and 250 is
    // cut to 2.
    record.timeout = static_cast<BYTE>(form.timeoutMs / 100);
    record.retries = form.retries;
    record.printoutNode = printout;
    record.printoutNodeCopy = printout;
    record.panelPort = form.printerPort ? 1 : 2;
    std::memcpy(record.ipAddress, form.ip, sizeof record.ipAddress);
    record.zero56 = 0;
    // The bit is cleared, whatever the form says, for a second half, a client and a node that is
    // itself an internal controller.
    const bool noInternal = second || record.projectCode == kClientCode || record.projectCode == kInternalControllerCode;
    record.internalFlags = (noInternal || !form.internalController) ? (record.internalFlags & ~kInternalControllerBit)
                                                                   : (record.internalFlags | kInternalControllerBit);
}

// The first record's key; the records a change of protocol count leaves
// behind are removed first.
WORD rekeyFirst(sNETSETUPDATA& data, NodeEdit& edit) {
    sNETNODEREC& root = data.network.root;
    // Going from single to double, record 5 is deleted and 0x1005 is returned. Going back, 0x1005
    // and 0x2005 are both deleted and the edit's key becomes 5. Without this the old records would
    // stay beside the new one.
    if (edit.doubleProtocol) {
        if (!(edit.nodeKey & kFirstHalf) && FindNode(root, edit.nodeKey)) ExpDeleteNetNodeData(&root, edit.nodeKey);
        return static_cast<WORD>(edit.nodeKey | kFirstHalf);
    }
    if (edit.nodeKey & kFirstHalf) {
        const WORD second = static_cast<WORD>(NodeNumberOf(edit.nodeKey) | kSecondHalf);
        if (FindNode(root, edit.nodeKey)) ExpDeleteNetNodeData(&root, edit.nodeKey);
        if (FindNode(root, second)) ExpDeleteNetNodeData(&root, second);
        edit.nodeKey = NodeNumberOf(edit.nodeKey);
    }
    return edit.nodeKey;
}

bool isPanelNode(const sNETSETUPDATA& data, const NodeEdit& edit) {
    // The panel's node is compared by number alone, so a key with a half bit still matches. With
    // networking off, no node is the panel's.
    return NetworkEnabled(data.target) && NodeNumberOf(data.target.networkNode) == edit.NodeNumber();
}

// The panel's own node is the first protocol's setup of the project.
bool copyIntoFirstProtocol(sNETSETUPDATA& data, const sSETUPNETINFO& record) {
    sNETNODEREC& setup = FirstProtocolSetupOf(data.target);
    // The target's old setup is freed first, because the copy overwrites the handle that leads to
    // it.
    ExpDeleteNetworkFolder(&setup);
    const sNETNODEREC source = AsNodeRecord(record);
    return ExpDuplicateNetworkFolder(&setup, &source) != FALSE;
}

}  // namespace

NodeEdit OpenNode(const sNETSETUPDATA& data, WORD key, bool adding, const MessageSink& message) {
    NodeEdit edit;
    edit.nodeKey = key;
    // A key without a record opens as a new node with the default timeout and retries.
    edit.first = FindNode(data.network.root, key).value_or(newRecord());
    if (key & kFirstHalf) {
        if (auto second = FindNode(data.network.root, static_cast<WORD>(NodeNumberOf(key) | kSecondHalf))) {
            edit.second = *second;
            edit.doubleProtocol = true;
        } else {
            if (message) message("Sec protocol node missing. Reverting to Single protocol");
            edit.nodeKey = static_cast<WORD>(key & ~kFirstHalf);
        }
    }
    // This port lasts only until the node is stored, when fillRecord sets 1 or 2 from the form.
    if (adding) edit.first.panelPort = kNewNodePort;
    return edit;
}

// A stored printout node of 0 is shown as the node itself.
WORD PrintoutShown(const NodeEdit& edit) {
    return edit.first.printoutNode != 0 ? edit.first.printoutNode : edit.NodeNumber();
}

BYTE RetriesFromText(const std::string& text) {
    const auto value = ParseUnsigned(text);
    // Empty text, letters and 0 all give one retry; 300 is limited to 255 so that it fits the
    // byte.
    if (!value || *value < 1) return 1;
    return static_cast<BYTE>(*value > 255 ? 255 : *value);
}

std::optional<std::string> NodeOkRefusal(const sNETSETUPDATA& data, const NodeEdit& edit, bool controllerChanged) {
    // A node number equal to the maximum is still accepted.
    if (data.network.maxNode < edit.NodeNumber())
        return std::string(
            "The Maximum Node Number is smaller than the node number of one of the Configured Nodes. No nodes can "
            "have a node number greater than the Maximum Node Number.");
    if (controllerChanged && isPanelNode(data, edit))
        return std::string(
            "This Node is used in the project file as the Node for the attached panel. The PLC type of this node "
            "cannot be changed.");
    return std::nullopt;
}

std::optional<std::string> StoreNode(sNETSETUPDATA& data, NodeEdit& edit, NodeForm& form) {
    WORD printout = 0;
    // The refusal comes before any change, so a refused node leaves the network and its records as
    // they were.
    if (auto refusal = resolvePrintout(data, edit, form, printout)) return refusal;
    fillRecord(edit.first, edit, form, printout, false);
    // rekeyFirst removes outdated records and may change the edit's key, so it must run before the
    // record is registered.
    edit.first.nodeKey = rekeyFirst(data, edit);
    RegisterNode(data.network.root, edit.first);
    if (isPanelNode(data, edit)) copyIntoFirstProtocol(data, edit.first);
    if (edit.doubleProtocol) {
        fillRecord(edit.second, edit, form, printout, true);
        edit.second.nodeKey = static_cast<WORD>(NodeNumberOf(edit.nodeKey) | kSecondHalf);
        RegisterNode(data.network.root, edit.second);
    }
    return std::nullopt;
}

}  // namespace network
