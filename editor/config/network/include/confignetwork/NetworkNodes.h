// The node records of a panel network and the working data the network
// dialogs edit. Node records live in network folders (a 64-byte record whose
// movable block holds 64-byte sub-records); every read goes through the
// folder operations and is checked against the size of the block.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pavimonetwork_export.h"
#include "sNETNODEREC.h"
#include "sNETSETUPDATA.h"
#include "sSETUPNETINFO.h"
#include "win32/types.h"

namespace network {

// Node key bits: the node number, then the two halves of a double-protocol
// node and the internal-controller device of the OPC configuration.
inline constexpr WORD kNodeNumberMask = 0x0FFF;
inline constexpr WORD kFirstHalf = 0x1000;
inline constexpr WORD kSecondHalf = 0x2000;
inline constexpr WORD kInternalDevice = 0x8000;
inline constexpr WORD kHighestNode = 31;
// Project codes with a meaning of their own on a network.
inline constexpr WORD kClientCode = 2;
inline constexpr WORD kInternalControllerCode = 107;
inline constexpr WORD kInternalMemoryCode = 214;
// Bit 0 of byte 62: the internal controller runs on the node.
inline constexpr BYTE kInternalControllerBit = 0x01;
// Bit 4 of byte 44: the node's internal memory buffer.
inline constexpr BYTE kMemoryBufferBit = 0x10;
inline constexpr BYTE kFolderBit = 0x01;

inline WORD NodeNumberOf(WORD key) { return key & kNodeNumberMask; }

PAVIMONETWORK_EXPORT sSETUPNETINFO AsNodeInfo(const sNETNODEREC& record);
PAVIMONETWORK_EXPORT sNETNODEREC AsNodeRecord(const sSETUPNETINFO& info);

// Bit 0 set, a block and a count.
PAVIMONETWORK_EXPORT bool IsFolder(const sNETNODEREC& record);
// Count 0 forces handle 0, handle 0 forces count 0, and bit 0 is set.
PAVIMONETWORK_EXPORT void NormaliseFolder(sNETNODEREC& record);
// The sub-records in the order of the folder; a count that passes the
// block gives only the records the block holds.
PAVIMONETWORK_EXPORT std::vector<sSETUPNETINFO> NodesOf(const sNETNODEREC& folder);
PAVIMONETWORK_EXPORT std::optional<sSETUPNETINFO> FindNode(const sNETNODEREC& folder, WORD key);
PAVIMONETWORK_EXPORT bool RegisterNode(sNETNODEREC& folder, const sSETUPNETINFO& node);
// Removes the records of a node: its own key and both double-protocol halves.
PAVIMONETWORK_EXPORT void DeleteNode(sNETNODEREC& folder, WORD node);

// Before an export: the sub-records of every node that has its own get, in
// order, their word at offset 36 as key, and the node is registered again.
PAVIMONETWORK_EXPORT void RekeyNodeSubRecords(sNETNODEREC& root);

// The first protocol's controller setup of a target setup record, which a
// network project shapes as a folder header.
PAVIMONETWORK_EXPORT sNETNODEREC& FirstProtocolSetupOf(sTARGSETUP& target);

// Fills the working copies from the project: the network record (its root
// normalised) and the target setup copied with their folders deep-copied,
// the TCP/IP block copied; the project itself is not touched. False (and nothing held) when a copy
// fails.
PAVIMONETWORK_EXPORT bool BeginNetworkSetup(sNETSETUPDATA& data, sPROJECT& project);
// Frees the working copies' folders (once; the handles are cleared).
PAVIMONETWORK_EXPORT void ReleaseNetworkSetup(sNETSETUPDATA& data);

// The target setup's network fields.
PAVIMONETWORK_EXPORT bool NetworkEnabled(const sTARGSETUP& target);
PAVIMONETWORK_EXPORT void SetNetworkEnabled(sTARGSETUP& target, bool enabled);
PAVIMONETWORK_EXPORT bool ClockSyncEnabled(const sTARGSETUP& target);
PAVIMONETWORK_EXPORT void SetClockSync(sTARGSETUP& target, bool enabled);
// The internal controller mode 4 (bit 2 set, bit 1 clear of feature byte B).
PAVIMONETWORK_EXPORT bool InternalControllerModeFour(const sTARGSETUP& target);

// The maximum node number edit: the value stored for a typed text (0 gives
// 1, 32 and more give 31, a text that is not a number keeps `current`), and
// the spin that wraps at both ends.
PAVIMONETWORK_EXPORT WORD MaxNodeFromText(const std::string& text, WORD current);
PAVIMONETWORK_EXPORT WORD SpinMaxNode(WORD current, int delta);
// The number Add proposes for the keys listed.
PAVIMONETWORK_EXPORT WORD ProposeNodeNumber(const std::vector<WORD>& listedKeys);
// The highest node number among the listed keys (0 for none).
PAVIMONETWORK_EXPORT WORD HighestNodeNumber(const std::vector<WORD>& listedKeys);

// An unsigned decimal number, the whole text; nothing otherwise.
PAVIMONETWORK_EXPORT std::optional<unsigned long> ParseUnsigned(const std::string& text);

}  // namespace network
