// The search for a free object number among numbers the caller keeps, for
// one who numbers many objects in a row: asking the document for every
// object's number each time would make that square in the objects.
#pragma once

#include <cstddef>
#include <map>

#include "win32/types.h"
#include "pavimomodel_export.h"

namespace model {

// How many of the document's object uses hold each number.
using TakenObjectNumbers = std::map<DWORD, std::size_t>;

// The first number from `wanted` on that no use holds (wrapping past
// MAX_OBJECT_NUMBER to 1); raises the next-number counter above it, as
// CObDataChunk::GetFreeObjectNumber does.
PAVIMOMODEL_EXPORT DWORD FreeObjectNumber(const TakenObjectNumbers& taken, DWORD wanted);

}  // namespace model
