/*
 * Creates the server and client records of a new network and registers them in the working root
 * folder, numbering servers from 1 and clients after them. A server record starts as a duplicate
 * of the target's first protocol setup, a client record starts from zeros, and both then get the
 * same header. For each server the host, if there is one, decides whether a second controller
 * joins, in which case the node is stored as two records. CreateDefaultNodes does not check the
 * upper limits itself, so CheckNodeCounts has to accept the choice first.
 */
#include "confignetwork/DefaultNodes.h"

#include "NetworkFolder.h"
#include "confignetwork/NetworkNodes.h"

namespace network {

namespace {

constexpr BYTE kDefaultSerialSettings = 0x17;
constexpr BYTE kServerPort = 1;
constexpr BYTE kClientPort = 2;

// Writes both code fields together so that they agree. Callers narrow the project code to its low
// byte.
void setCode(sSETUPNETINFO& record, BYTE code) {
    record.projectCode = code;
    record.projectCodeLow = code;
}

// The key may carry a half bit while the number stays plain: the second half of node 3 has key
// 0x2003 and number 3. Call this after the record is filled from a setup, because that assignment
// replaces the whole record.
void setNodeHeader(sSETUPNETINFO& record, WORD key, int number, WORD printout) {
    record.nodeKey = key;
    record.nodeNumber = static_cast<BYTE>(number);
    record.timeout = 100;
    record.retries = 3;
    record.printoutNode = printout;
    record.printoutNodeCopy = printout;
    record.zero56 = 0;
}

// The first protocol's setup as a server's record; false when the copy fails.
bool serverRecord(sNETSETUPDATA& data, sSETUPNETINFO& record) {
    // Each server gets its own duplicate, so its record does not share a folder block with the
    // target setup or with another server.
    sNETNODEREC copy{};
    if (!ExpDuplicateNetworkFolder(&copy, &FirstProtocolSetupOf(data.target))) return false;
    record = AsNodeInfo(copy);
    setCode(record, static_cast<BYTE>(data.target.protocolNumber & 0xFF));
    record.panelPort = kServerPort;
    return true;
}

// True when this server should hold both controllers. A null host means single protocol, so a true
// result also guarantees a host. Only a refused pair shows a message here.
bool doubleServer(SecondProtocolHost* host, const WizardChoice& choice) {
    if (host == nullptr || !host->DoubleProtocolInUse()) return false;
    if (!host->NetworkAcceptsControllers(choice.medium == MEDIUM_RS485)) return false;
    if (host->NetworkAcceptsPair(choice.medium)) return true;
    host->ShowMessage(choice.medium == MEDIUM_RS485 ? "Controler pair is incomaptible with RS485 MirNET !!!"
                                                    : "Controler pair is incomaptible with UDP/IP MirNET !!!");
    return false;
}

void addSecondHalf(sNETSETUPDATA& data, SecondProtocolHost& host, int number, WORD printout) {
    sNETNODEREC copy{};
    if (!host.CopySecondProtocolSetup(copy)) return;
    sSETUPNETINFO record = AsNodeInfo(copy);
    setCode(record, static_cast<BYTE>(host.SecondProtocolCode() & 0xFF));
    record.panelPort = kServerPort;
    setNodeHeader(record, static_cast<WORD>(number | kSecondHalf), number, printout);
    RegisterNode(data.network.root, record);
}

}  // namespace

// The typed server count matters only for the multiple-server type; other types have one server. A
// mixed network has no separate clients.
int ServersOf(const WizardChoice& choice) { return choice.type == NETWORK_MULTIPLE_SERVERS ? choice.servers : 1; }
int ClientsOf(const WizardChoice& choice) { return choice.type == NETWORK_MIXED_SERVERS ? 0 : choice.clients; }

// With several servers the sum is limited too: 20 servers and 11 clients make 31 and pass, while
// 20 and 12 are refused as a client error.
std::optional<CountRefusal> CheckNodeCounts(const WizardChoice& choice) {
    const CountRefusal clients{
        "The number of client nodes must be between 0 and 30.  Please update the number of clients.", false};
    if (choice.clients < 0 || choice.clients > 30) return clients;
    // The other types have at most one server, so 30 clients still end at node 31.
    if (choice.type != NETWORK_MULTIPLE_SERVERS) return std::nullopt;
    if (choice.servers < 1 || choice.servers > 31)
        return CountRefusal{
            "The number of server nodes must be between 1 and 31.  Please update the number of servers.", true};
    // No node may pass 31: the clients are what is left.
    if (choice.servers + choice.clients > kHighestNode) return clients;
    return std::nullopt;
}

bool CreateDefaultNodes(sNETSETUPDATA& data, const WizardChoice& choice, SecondProtocolHost* host) {
    const int servers = ServersOf(choice);
    const int clients = ClientsOf(choice);
    if (servers <= 0) return true;
    // Printouts go to the first client, or to node 1 when there are no clients. With 2 servers and
    // 3 clients, nodes 3 to 5 are clients, the printout node is 3 and the maximum node is 5.
    const WORD printout = static_cast<WORD>(clients > 0 ? servers + 1 : 1);
    data.network.maxNode = static_cast<WORD>(servers + clients);
    data.network.serialSettings = kDefaultSerialSettings;
    for (int i = 1; i <= servers + clients; ++i) {
        const bool server = i <= servers;
        const bool twin = server && doubleServer(host, choice);
        sSETUPNETINFO record{};
        if (server) {
            if (!serverRecord(data, record)) return false;
            // Only node 1 takes its internal controller bit from the target's mode; the bit is set
            // or cleared explicitly because the duplicated setup may carry either value.
            if (i == 1)
                record.internalFlags = InternalControllerModeFour(data.target)
                                           ? (record.internalFlags | kInternalControllerBit)
                                           : (record.internalFlags & ~kInternalControllerBit);
        } else {
            setCode(record, static_cast<BYTE>(kClientCode));
            record.panelPort = kClientPort;
        }
        // A double node 1 gets key 0x1001 here and 0x2001 for its second half, both with number 1
        // and the same printout node.
        setNodeHeader(record, static_cast<WORD>(twin ? (i | kFirstHalf) : i), i, printout);
        RegisterNode(data.network.root, record);
        if (twin) addSecondHalf(data, *host, i, printout);
    }
    return true;
}

}  // namespace network
