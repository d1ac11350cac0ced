// The recipe element (its head, the recipe page records and the default
// values, inline or in the separate "Recipedefault.dat" block) and the
// recipe field index.
#pragma once

#include "Image.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The pass step: the element at `cursor`; the offset after it, or the cursor
// when it is abandoned.
DWORD WriteRecipes(sPROJECT& project, Image& image, DWORD cursor);
// The recipe refresh time from the area 2 update cycle byte of the panel setup block.
WORD RecipeRefreshTime(BYTE cycle, bool areaDisabled, bool network);
// The pass step: the index of the fields marked for recipe transfer.
DWORD WriteRecipeFieldIndex(sPROJECT& project, Image& image, DWORD cursor);

// The recipe defaults block of the pass (0 when none was made), handed to
// the caller after the pass.
HGLOBAL TakeRecipeDefaults();

}  // namespace saveget
