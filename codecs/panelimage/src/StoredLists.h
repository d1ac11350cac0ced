// The two stored lists of the image: a head, its entries, and each entry's
// items of 10 bytes (the first list) or 6 bytes (the second); and the list
// of the setup extension.
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

inline constexpr DWORD kStoredItemSize10 = 10;
inline constexpr DWORD kStoredItemSize6 = 6;

// The list at the project's pointer for that item size; `cursor` when the
// pass's option flags leave it out or the project has none.
DWORD WriteStoredList10(sPROJECT& project, Image& image, DWORD cursor);
DWORD WriteStoredList6(sPROJECT& project, Image& image, DWORD cursor);
// Upload: the list at `element` into host blocks of the project.
void DecodeStoredList(sPROJECT& project, const ImageView& image, DWORD element, DWORD itemSize);

inline constexpr DWORD kSetupListRecordSize = 60;
// The setup extension's list: its 8-byte head, then its 60-byte records.
DWORD WriteSetupExtensionList(sPROJECT& project, Image& image, DWORD cursor);
void DecodeSetupExtensionList(sPROJECT& project, const ImageView& image, DWORD element);

}  // namespace saveget
