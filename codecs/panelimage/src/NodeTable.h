// The network node table: one 31-byte record per node of the panel network
// and per node sub-address, each with its plug-in's version and its protocol
// parameter sets, written through the plug-in that serves the node and read
// back through it.
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

inline constexpr DWORD kNodeRecordSize = 31;
inline constexpr DWORD kNodeTableHead = 32;

// The node numbers the records of one node carry: its own, then one per set
// bit 0-6 of its flags byte (OR 0x8000, 0x8100, ... 0x8600).
int SubAddressNodes(WORD node, BYTE flags, WORD* out);
// Kept inside one page (its start after a move is the pass's element start);
// the cursor (nothing written) when a node's plug-in cannot serve it.
DWORD WriteNetworkNodeTable(sPROJECT& project, Image& image, DWORD cursor);
// Moves the parameter-set pointers of the table's records by `shift` bytes.
void FixNodeTablePointers(Image& image, DWORD tableStart, DWORD shift);
// Upload: the node records of the project's network folder.
void DecodeNetworkNodeTable(sPROJECT& project, const ImageView& image, const DWORD* element);

}  // namespace saveget
