// Upload: the pages of an image, the data fields on them with their
// controller references, value lists and sub-fields, the pages' text tables
// and the recipe field index.
#pragma once

#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The image text that the far pointer at `farPosition` names, translated when
// the image's translation table is active, entered into the project's string
// folder; 0 for none.
WORD PoolImageText(sPROJECT& project, const ImageView& image, DWORD farPosition);
// The pages of the page table at `table`; 1 when a table cannot be allocated.
int DecodePages(sPROJECT& project, const ImageView& image, DWORD table);
// The field object at `object` into the 111-byte `record`; 1 when its
// plug-in is missing or lacks a conversion.
int DecodeField(sPROJECT& project, BYTE* record, const ImageView& image, DWORD object);
// The page text table of kind 1 or 2 at `element`; 1 when a block decoded.
int DecodePageTexts(int kind, sPROJECT& project, const ImageView& image, DWORD element);
// Sets the recipe transfer flag of the fields the index at `element` lists.
int DecodeRecipeFieldIndex(sPROJECT& project, const ImageView& image, DWORD element);

}  // namespace saveget
