// The catalogue manager of the workspace's "Objects" page: stock objects.
// It takes data only once a page view has registered its object formats.
#pragma once

#include "pavimocatalogues_export.h"
#include "catalogues/CGraphLibCatMgr.h"

#define IDC_STOCK_CATALOGUES 33049

class PAVIMOCATALOGUES_EXPORT CStockObjCatMgr : public CGraphLibCatMgr {
public:
    BOOL CanPaste(COleDataObject* data) override;
    std::vector<UINT> GetPasteFormats() const override;

protected:
    CCatWnd* MakeCatWnd() override;
    UINT GetComboId() const override { return IDC_STOCK_CATALOGUES; }
};
