// The project's tag list in the image (directory slot 57): the list's
// settings and one entry per tag record, each with its name in the shared
// string pool and its controller address as the plug-in of its node writes it.
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// `cursor` when the project has no tags or the caller asked to omit them.
DWORD WriteTagList(sPROJECT& project, Image& image, DWORD cursor);
// Upload: the tag records whose name and address come back; none leaves the
// table empty.
void DecodeTagList(sPROJECT& project, const ImageView& image, DWORD element);

}  // namespace saveget
