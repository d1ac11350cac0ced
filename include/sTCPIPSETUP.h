// The project's TCP/IP block: the panel's own Ethernet settings and those of
// a panel network over Ethernet. It takes the place of the project root
// record's bytes 942 to 962.
#pragma once

#include <cstddef>

#include "sPROJECT.h"
#include "win32/types.h"

#pragma pack(push, 1)
struct sTCPIPSETUP {
    BYTE tcpIpInUse;          // 942: the Ethernet board is configured
    BYTE panelAddress[4];     // 943
    BYTE gatewayInUse;        // 947
    BYTE gateway[4];          // 948
    BYTE subnetMask[4];       // 952
    BYTE networkOverEthernet; // 956
    BYTE clientAccess;        // 957: bit 0 refuse undeclared clients
    BYTE carried958[3];       // 958: carried unchanged
    WORD networkPort;         // 961: MirNET port
};
#pragma pack(pop)

static_assert(sizeof(sTCPIPSETUP) == 21);
static_assert(offsetof(sTCPIPSETUP, networkOverEthernet) == 14);
static_assert(offsetof(sTCPIPSETUP, networkPort) == 19);
static_assert(sizeof(sTCPIPSETUP) == sizeof(sPROJECT::reserved942));

// The MirNET port of a new Ethernet network.
inline constexpr WORD kDefaultNetworkPort = 6917;
// Bit 0 of the client access flags.
inline constexpr BYTE kRefuseUndeclaredClients = 0x01;

inline sTCPIPSETUP& TcpIpSetupOf(sPROJECT& project) {
    return *reinterpret_cast<sTCPIPSETUP*>(project.reserved942);
}
inline const sTCPIPSETUP& TcpIpSetupOf(const sPROJECT& project) {
    return *reinterpret_cast<const sTCPIPSETUP*>(project.reserved942);
}
