// The plug-in extension record of a project ("ENGH", root offsets 613 and
// 615) in the image (directory slot 33): the extension's communication
// settings, its groups of reference pairs and the slots of each group. Both
// directions need the main plug-in's extension query (export ordinal 75).
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The extension query: mode 1 asks whether a group reserves its first slots,
// mode 2 which group and slot a decoded reference belongs to.
using ExtensionQueryProc = DWORD (*)(DWORD mode, void* query);
inline constexpr WORD kExtensionQueryOrdinal = 75;

#pragma pack(push, 1)
struct ExtensionGroupQuery {
    DWORD group;
    DWORD answer;  // 1: the first K slots are reserved
};
struct ExtensionReferenceQuery {
    VADDR reference;  // a decoded 32-byte reference block
    DWORD slot;
    DWORD group;
    DWORD found;
};
#pragma pack(pop)
static_assert(sizeof(ExtensionGroupQuery) == 8);
static_assert(sizeof(ExtensionReferenceQuery) == 16);

// `cursor` when the main plug-in has no query or the project no record.
DWORD WriteExtensionBlock(sPROJECT& project, Image& image, DWORD cursor);
// Upload: 0 done, 1 not done (no query, a damaged element or no memory).
int ReadExtensionBlock(sPROJECT& project, const ImageView& image, DWORD start);

}  // namespace saveget
