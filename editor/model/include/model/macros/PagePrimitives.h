// Go to page: shows the project page of the given number (from 1). The
// number follows the insertion and deletion of pages.
// Record: opcode 79, length 2, WORD page number at parameter offset 0.
#pragma once

#include "model/macros/PrimitiveData.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CPrimitiveGotoPage : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveGotoPage)

public:
    CPrimitiveGotoPage();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override { page_ = 1; }
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    std::string GetDescription() const override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;
    void OnPageDeleted(int pageNumber) override;
    void OnPageInserted(int pageNumber) override;

    WORD GetPageNumber() const { return page_; }
    void SetPageNumber(WORD page) { page_ = page; }

private:
    WORD page_ = 1;
};
