// The touch list of a page and the project image: touch objects made from
// the touch records of a page entry (kinds this model has classes for), in
// the drawing order of the panel, and stored back into a page entry.
#pragma once

#include "model/TouchCellVector.h"
#include "model/touch/TouchCellData.h"
#include "sOBLISTREC.h"
#include "sPROJECT.h"

namespace model {

// The touch object of a record's kind, loaded from the record (size bytes
// are readable); null for kinds 7 and 10, undefined kinds, kinds without a
// class yet, and records shorter than their kind.
CTouchCellData* CreateTouchObjectFromRecord(std::span<const BYTE> record, const sPROJECT* project, int pageNumber);
// An empty touch object of a kind with its defaults; null for kinds 7 and 12,
// undefined kinds and kinds without a class yet.
CTouchCellData* CreateTouchObjectOfKind(WORD kind);

// Inserts an object by the panel's drawing order: on a graphic panel before
// the first object whose drawing-order byte is not lower, on a text panel
// before the first whose drawing-order class is greater.
void InsertTouchObject(CTouchCellVector& list, CTouchCellData* object, const PanelDescription& panel);

// Builds the list from a page entry; objects the panel does not support are
// reported, leave the document and are dropped.
void BuildCellList(CTouchCellVector& list, const sOBLISTREC& entry, const sPROJECT* project, int pageNumber);
// Writes the list into the entry: a record per object in use (0 for the
// others), each a copy with its own blocks. False when memory runs out.
bool StorePageList(CTouchCellVector& list, sOBLISTREC& entry, const sPROJECT* project, int pageNumber);

}  // namespace model
