// The panel network record of a project: the maximum node number, the
// network's serial settings and the root folder of the node records. It lies
// over the project root record's bytes 627 to 701: the last three bytes of
// the transfer-job area, the root folder at 630 and the eight bytes after it.
#pragma once

#include <cstddef>

#include "sNETNODEREC.h"
#include "sPROJECT.h"
#include "win32/types.h"

#pragma pack(push, 1)
struct sNETCONFIG {
    WORD maxNode;          // 627: 1 to 31
    BYTE serialSettings;   // 629: baud index, data bits, parity, stop bits
    sNETNODEREC root;      // 630: folder of the node records
    BYTE carried694[8];    // 694: carried unchanged
};
#pragma pack(pop)

static_assert(sizeof(sNETCONFIG) == 75);
static_assert(offsetof(sNETCONFIG, root) == 3);

inline constexpr std::size_t kNetConfigAt = 627;
static_assert(offsetof(sPROJECT, transferJobs) + sizeof(sPROJECT::transferJobs) - 3 == kNetConfigAt);
static_assert(offsetof(sPROJECT, network) == kNetConfigAt + offsetof(sNETCONFIG, root));
static_assert(kNetConfigAt + sizeof(sNETCONFIG) == offsetof(sPROJECT, extensionFlags));

// The network record is the project's bytes 627 to 701; `network` is its root.
inline sNETCONFIG& NetConfigOf(sPROJECT& project) {
    return *reinterpret_cast<sNETCONFIG*>(reinterpret_cast<BYTE*>(&project) + kNetConfigAt);
}
inline const sNETCONFIG& NetConfigOf(const sPROJECT& project) {
    return *reinterpret_cast<const sNETCONFIG*>(reinterpret_cast<const BYTE*>(&project) + kNetConfigAt);
}
