// The nodes a new network starts with: servers attached to controllers and
// clients that reach the controllers through them, made in the working data
// only (the project takes them when the network setup is finished).
#pragma once

#include <optional>
#include <string>

#include "pavimonetwork_export.h"
#include "sNETNODEREC.h"
#include "sNETSETUPDATA.h"
#include "win32/types.h"

namespace network {

// Network media.
enum : int { MEDIUM_RS485 = 3, MEDIUM_ETHERNET = 4 };

struct WizardChoice {
    int type = NETWORK_SINGLE_SERVER;
    int medium = MEDIUM_RS485;
    int servers = 1;
    int clients = 1;
};

// What the creation asks of the project about a second protocol.
class SecondProtocolHost {
public:
    virtual ~SecondProtocolHost() = default;
    // The panel supports double protocol and the project's second protocol is on.
    virtual bool DoubleProtocolInUse() = 0;
    virtual WORD SecondProtocolCode() = 0;
    // A deep copy of the second protocol's controller setup; false when it fails.
    virtual bool CopySecondProtocolSetup(sNETNODEREC& out) = 0;
    // The network accepts the two controllers (serial: RS485).
    virtual bool NetworkAcceptsControllers(bool serial) = 0;
    // The pair of controllers on one node of this medium.
    virtual bool NetworkAcceptsPair(int medium) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
};

// The refusal of the numbers page: the text and which number it is about.
struct CountRefusal {
    std::string text;
    bool servers = false;
};
PAVIMONETWORK_EXPORT std::optional<CountRefusal> CheckNodeCounts(const WizardChoice& choice);

// Makes the default nodes in the working root folder and sets the working
// maximum node number and serial settings (19200 baud, 8 data bits, no
// parity, 1 stop bit). False when a controller setup could not be copied
// (the nodes made so far stay).
PAVIMONETWORK_EXPORT bool CreateDefaultNodes(sNETSETUPDATA& data, const WizardChoice& choice, SecondProtocolHost* host);

// Servers and clients of a choice.
int ServersOf(const WizardChoice& choice);
int ClientsOf(const WizardChoice& choice);

}  // namespace network
