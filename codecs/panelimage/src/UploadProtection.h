// The upload protection block: the word and password the panel checks
// before it gives its project back.
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

inline constexpr DWORD kUploadProtectionSize = 13;

// The block; `cursor` when the project's upload password is empty.
DWORD WriteUploadProtection(sPROJECT& project, Image& image, DWORD cursor);
// Upload: the 13 bytes back into the project's block.
void DecodeUploadProtection(sPROJECT& project, const ImageView& image, DWORD element);

}  // namespace saveget
