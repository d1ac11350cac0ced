// Elements that copy project settings almost as they are: the panel network
// block, the two stored blocks, the transfer setup block and the copy of the
// panel information record.
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

inline constexpr DWORD kNetworkBlockSize = 14;
inline constexpr DWORD kTransferSetupSize = 132;
inline constexpr DWORD kTransferCopy = 128;
inline constexpr DWORD kPanelInfoCopySize = 131;

// Kept inside one page; its start after a move is the pass's element start.
DWORD WriteNetworkBlock(sPROJECT& project, Image& image, DWORD cursor);
// Moves the node entry offsets of the block at `block` by `shift` (modulo the page size).
void FixNetworkOffsets(Image& image, DWORD block, DWORD shift);
DWORD WriteStoredBlockA(sPROJECT& project, Image& image, DWORD cursor);
DWORD WriteStoredBlockB(sPROJECT& project, Image& image, DWORD cursor);
// Upload of the two stored blocks: A into the project's length and handle,
// B into a host record {u32 length, handle}.
void DecodeStoredBlockA(sPROJECT& project, const ImageView& image, DWORD element);
void DecodeStoredBlockB(sPROJECT& project, const ImageView& image, DWORD element);
DWORD WriteTransferSetup(sPROJECT& project, Image& image, DWORD cursor);
DWORD WritePanelInfoCopy(sPROJECT& project, Image& image, DWORD cursor);

}  // namespace saveget
