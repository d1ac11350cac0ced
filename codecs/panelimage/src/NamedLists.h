// The project's tag database binding (the block at root offset 983) in the
// image: the named list (directory slot 132: the database path and the node
// names) and the named address list (slot 135: the tags the project uses,
// each with its controller address). Both are written together, with option
// flags A bit 6.
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

DWORD WriteNamedList(sPROJECT& project, Image& image, DWORD cursor);
DWORD WriteNamedAddressList(sPROJECT& project, Image& image, DWORD cursor);
// Upload: a new block with the path and the node names.
void DecodeNamedList(sPROJECT& project, const ImageView& image, DWORD element);
// Upload: the tags, into the block the named list made; without it the
// element is skipped.
void DecodeNamedAddressList(sPROJECT& project, const ImageView& image, DWORD element);

}  // namespace saveget
