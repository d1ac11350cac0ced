// The touch list of a page and the project image: touch objects made from
// the touch records of a page entry (kinds this model has classes for), in
// the drawing order of the panel, and stored back into a page entry.
#pragma once

#include "model/touch/TouchCellVector.h"
#include "model/touch/TouchCellData.h"
#include "sOBLISTREC.h"
#include "sPROJECT.h"
#include "pavimomodel_export.h"

namespace model {

// The touch object of a record's kind, loaded from the record (size bytes
// are readable); null for kinds 7 and 10, undefined kinds, kinds without a
// class yet, and records shorter than their kind.
PAVIMOMODEL_EXPORT CTouchCellData* CreateTouchObjectFromRecord(std::span<const BYTE> record, const sPROJECT* project,
        int pageNumber);
// An empty touch object of a kind with its defaults; null for kinds 7 and 12,
// undefined kinds and kinds without a class yet.
PAVIMOMODEL_EXPORT CTouchCellData* CreateTouchObjectOfKind(WORD kind);

// Inserts an object by the panel's drawing order: on a graphic panel before
// the first object whose drawing-order byte is not lower, on a text panel
// before the first whose drawing-order class is greater.
PAVIMOMODEL_EXPORT void InsertTouchObject(CTouchCellVector& list, CTouchCellData* object,
                                          const PanelDescription& panel);

// Builds the list from a page entry; objects the panel does not support are
// reported, leave the document and are dropped.
PAVIMOMODEL_EXPORT void BuildCellList(CTouchCellVector& list, const sOBLISTREC& entry, const sPROJECT* project,
                                      int pageNumber);
// Writes the list into the entry: a record per object in use (0 for the
// others), each a copy with its own blocks. False when memory runs out.
PAVIMOMODEL_EXPORT bool StorePageList(CTouchCellVector& list, sOBLISTREC& entry, const sPROJECT* project,
                                      int pageNumber);

// Panel-image forms made for a commit and taken away after it. Bitmaps from
// the 512th entry of the bitmap table on that are placed on the page
// (`pageNumber`: a page's number, or a special page's menu command) become
// bitmap touch objects; the number added. The removals answer how many
// objects of the kind left the list.
PAVIMOMODEL_EXPORT int AddBitmapTouchObjects(CTouchCellVector& list, int pageNumber, const sBITMAPTABLE& table);
PAVIMOMODEL_EXPORT int RemoveBitmapTouchObjects(CTouchCellVector& list);
PAVIMOMODEL_EXPORT int RemoveTextBoxes(CTouchCellVector& list);

// The state pictures of every object that has some, one entry per state.
void AppendBitmaps(CTouchCellVector& list, std::vector<CBitmapData*>& bitmaps);
// Some object takes rows of a text panel's character screen.
PAVIMOMODEL_EXPORT bool HasTextRows(const CTouchCellVector& list);
// The character screen of a text panel: the objects that take rows (time
// boxes draw themselves) blank, or write their text into, their cells.
PAVIMOMODEL_EXPORT void ForwardToCells(const CTouchCellVector& list, std::span<EditCell> cells, int columns,
                                       int firstRow);
PAVIMOMODEL_EXPORT void ForwardRenderToCells(const CTouchCellVector& list, std::span<EditCell> cells, int columns,
                                             int language, int firstRow);

}  // namespace model
