// The optimised recipe write table: runs of recipe fields of one memory area
// that the panel writes to the controller with one message, grouped per
// recipe page, and the marks of each grouped field in its field record.
#pragma once

#include <vector>

#include "Image.h"
#include "RecipeLayout.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// CreateWriteTable: the empty recipe block list of a pass.
void CreateWriteTable();
// Frees the list (every exit of the pass).
void FreeWriteTable();
// BuildWriteGroups: groups one recipe page's field list and puts a block
// with groups at the front of the list.
void BuildWriteGroups(sPROJECT& project, WORD recipeNumber, const std::vector<RecipeField>& fields);
// WriteOptimisedWriteTable: the table at `cursor` when the list holds a
// block; the offset after it (the cursor when nothing was written). The list
// is gone afterwards.
DWORD WriteOptimisedWriteTable(sPROJECT& project, Image& image, DWORD cursor);

}  // namespace saveget
