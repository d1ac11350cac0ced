// The rules by which the node configuration stores one node into the
// working root folder: the read of the node's records, the typed numbers and
// the re-keying of a node that gains or loses its second protocol.
#pragma once

#include <optional>
#include <string>

#include "pavimonetwork_export.h"
#include "confignetwork/NodeRows.h"
#include "sNETSETUPDATA.h"
#include "sSETUPNETINFO.h"
#include "win32/types.h"

namespace network {

// The node being edited: its key (0x1000 set for a double-protocol node)
// and the records of both controllers.
struct NodeEdit {
    WORD nodeKey = 0;
    bool doubleProtocol = false;
    sSETUPNETINFO first{};
    sSETUPNETINFO second{};
    WORD NodeNumber() const { return nodeKey & 0xFF; }
};

// Reads the node's records from the working root folder. A node that is not
// there starts with zeros, time-out 100 and retries 3; a new node's port
// byte is 200, so that the controller port is offered. A first half
// without its second turns single after "Sec protocol node missing.
// Reverting to Single protocol".
PAVIMONETWORK_EXPORT NodeEdit OpenNode(const sNETSETUPDATA& data, WORD key, bool adding, const MessageSink& message);

// What the dialog holds when OK stores the node.
struct NodeForm {
    std::string printoutText;
    unsigned timeoutMs = 10000;
    BYTE retries = 3;
    bool printerPort = false;  // else the controller port
    BYTE ip[4] = {};
    bool internalController = false;
    bool memoryBuffer = false;
};

// The printout node the edit shows on opening: the record's, or the node's
// own number when that is 0.
PAVIMONETWORK_EXPORT WORD PrintoutShown(const NodeEdit& edit);
// The retries edit after it lost the focus: 1 to 255, 1 for letters.
PAVIMONETWORK_EXPORT BYTE RetriesFromText(const std::string& text);

// The refusals of OK before anything is stored (nothing when it may go on):
// a node number above the maximum, and a changed controller on the panel's
// own node of an enabled network.
PAVIMONETWORK_EXPORT std::optional<std::string> NodeOkRefusal(const sNETSETUPDATA& data, const NodeEdit& edit,
                                                              bool controllerChanged);

// Stores the node's records into the working root folder (both halves of a
// double-protocol node). A printout text that is not a number or names a
// node above 31 becomes the node's own number (written back into `form`);
// a printout node that is not configured refuses with its message and
// stores nothing. On the panel's own node of an enabled network the first
// record also becomes the working first protocol's controller setup.
PAVIMONETWORK_EXPORT std::optional<std::string> StoreNode(sNETSETUPDATA& data, NodeEdit& edit, NodeForm& form);

}  // namespace network
