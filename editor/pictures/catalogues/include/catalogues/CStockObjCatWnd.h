// The stock-object catalogue window: ready-made page objects, kept as the
// page view's clipboard block, imported from and exported to ".sob" files.
#pragma once

#include <span>
#include <vector>

#include "pavimocatalogues_export.h"
#include "catalogues/CPavCatWnd.h"

class CObDataChunk;

class PAVIMOCATALOGUES_EXPORT CStockObjCatWnd : public CPavCatWnd {
public:
    BOOL DoPasteItem(COleDataObject* data, int index) override;
    BOOL Import() override;
    BOOL Export() override;

    // The first object of the data under the format makes the entry, which
    // keeps the whole block. FALSE (with the paste message) when the data
    // holds no valid page object.
    BOOL ReadStockObjectData(COleDataObject* data, UINT format, CCatalogueOb* entry);
    // Label and icon of an entry for a block of `count` objects whose first is the chunk.
    BOOL MakeStockObjectEntry(UINT format, CCatalogueOb* entry, CObDataChunk* chunk, int count);
    // The label of a one-object entry by the object's kind.
    static CString GetStockObjectKindName(const CObDataChunk* chunk, UINT format);
    // The formats a paste takes, in the order it looks for them.
    static const std::vector<const char*>& PasteFormatOrder();

protected:
    // One .sob file as a new entry; FALSE only when memory runs out.
    BOOL ImportFile(const CString& path);
    // The entry for a block; FALSE when it holds no valid page object.
    BOOL MakeEntryOfBlock(std::span<const BYTE> block, UINT format, CCatalogueOb* entry);
    // The picture of the object in an icon of side `size`; FALSE when none can be made.
    BOOL MakeObjectIcon(CCatalogueOb* entry, CObDataChunk* chunk, int size);
    void SetStockIcon(CCatalogueOb* entry, int size);
};
