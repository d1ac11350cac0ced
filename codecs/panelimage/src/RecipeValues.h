// Upload: the recipe values of the recipe element back into the recipe
// folders of the pages' recipe fields, read from the caller's recovery data,
// from the image itself or from the caller's recipe source block.
#pragma once

#include <span>

#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// Where the values of a recipe element come from.
struct RecipeValueSource {
    std::span<const BYTE> data;  // the data area; empty: nothing is decoded
    bool inline_ = false;        // the image's own values (source kind 2)
};

// The source the caller's callbacks and the element's source kind name.
RecipeValueSource ChooseRecipeValueSource(const ImageView& image, DWORD element);

// The recipe element at `element`: the pages' parameter set counts and the
// values of their recipe fields. The page table is the one at `pageTable`.
void DecodeRecipeValues(sPROJECT& project, const ImageView& image, DWORD element, DWORD pageTable);

}  // namespace saveget
