// Operations on a list of page objects in drawing order: the page view's
// list and a group's member list.
#pragma once

#include <vector>

#include "pavimoobjectcore_export.h"
#include "model/chunks/ObDataChunkVector.h"
#include "kernel/objects/PavOb.h"

using PavObList = std::vector<CPavOb*>;

// Appends every object's chunk in list order; the number appended.
int CollectChunks(const PavObList& list, CObDataChunkVector& out);
// The objects (the object itself included) whose rectangles meet the
// object's, a zero extent counting as one pixel; unless anyCategory, only
// those of the object's drawing category. Appended to out when given.
PAVIMOOBJECTCORE_EXPORT int CollectOverlapping(const PavObList& list, const CPavOb* object, bool anyCategory,
                                               PavObList* out);
int CollectHit(const PavObList& list, model::Point point, PavObList& out);
// The element after the object (null when last or absent); the element
// before it (null when first, the last one when the object is absent).
PAVIMOOBJECTCORE_EXPORT CPavOb* FindNext(const PavObList& list, const CPavOb* object);
PAVIMOOBJECTCORE_EXPORT CPavOb* FindPrevious(const PavObList& list, const CPavOb* object);
PAVIMOOBJECTCORE_EXPORT CPavOb* FindByChunk(const PavObList& list, const CObDataChunk* chunk);
CPavOb* FindByChunkNumber(const PavObList& list, const CObDataChunk* chunk);
int CollectByChunks(const PavObList& list, const CObDataChunkVector& chunks, PavObList& out);
int CollectByChunkNumbers(const PavObList& list, const CObDataChunkVector& chunks, PavObList& out);
// The member of a group of the list (searched through nested groups) whose
// chunk is the given one, or the top-level group that holds it.
CPavOb* FindMemberInGroups(const PavObList& list, const CObDataChunk* chunk);
CPavOb* FindGroupOfChunk(const PavObList& list, const CObDataChunk* chunk);
// The anchor's index, or -1 (nothing inserted) when it is absent.
PAVIMOOBJECTCORE_EXPORT int InsertAfter(PavObList& list, const CPavOb* anchor, CPavOb* object);
int InsertBefore(PavObList& list, const CPavOb* anchor, CPavOb* object);
// Text-panel order: category, then row, then column.
PAVIMOOBJECTCORE_EXPORT void InsertByLayout(PavObList& list, CPavOb* object);
// Graphic-panel order: by order number, later ones after equal ones.
PAVIMOOBJECTCORE_EXPORT void InsertByOrder(PavObList& list, CPavOb* object);
PAVIMOOBJECTCORE_EXPORT void SortByOrder(PavObList& list);
