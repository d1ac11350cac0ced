// The names the bitmaps of a project are stored under.
#pragma once

#include <vector>

#include "pavimoshell_export.h"
#include "model/pages/BitmapData.h"

// The earlier member of the chain that shows the same picture as `linked`;
// null when none does.
PAVIMOSHELL_EXPORT CBitmapData* FindSameImage(const std::vector<CBitmapData*>& chain, const CBitmapData& linked);

// Walks every chain of the database: a bitmap showing the picture of an
// earlier member takes that member's name (its own when it keeps its name);
// any other gets its name made unique in the database, the names given in
// this pass counting as taken.
PAVIMOSHELL_EXPORT void AssignBitmapNames(CBitmapDB& database);
