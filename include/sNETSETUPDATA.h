// The working data of one run of the network setup: every dialog of the
// network setup edits these copies, and the project changes only when the
// network setup command applies them. It lives in memory only.
#pragma once

#include "sNETCONFIG.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "sTCPIPSETUP.h"
#include "win32/types.h"

// Network types the new-network wizard offers.
enum : int { NETWORK_SINGLE_SERVER = 0, NETWORK_MULTIPLE_SERVERS = 1, NETWORK_MIXED_SERVERS = 2 };

struct sNETSETUPDATA {
    sNETCONFIG* projectNetwork = nullptr;  // the project's network record
    sNETCONFIG network{};                  // working copy, its root folder deep-copied
    HINSTANCE resources = nullptr;         // dialogs and strings
    sPROJECT* project = nullptr;
    sTARGSETUP* projectTarget = nullptr;   // the same record: the target setup starts it
    sTARGSETUP target{};                   // working copy, first-protocol folder deep-copied
    int networkType = NETWORK_SINGLE_SERVER;
    sTCPIPSETUP tcpIp{};                   // working copy
};
