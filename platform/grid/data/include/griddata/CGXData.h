// The grid's windowless data: the row and column counts of a grid's
// content. Classes that hold a grid's cells (recipes, alarm blocks) derive
// from it and answer the cells themselves; it needs no window.
#pragma once

#include "afx/CArchive.h"
#include "afx/CObject.h"

#include "platform_griddata_export.h"

class PLATFORM_GRIDDATA_EXPORT CGXData : public CObject {
    DECLARE_SERIAL(CGXData)

public:
    CGXData() = default;
    ~CGXData() override = default;

    void Serialize(CArchive& ar) override;

    virtual unsigned long GetRowCount() const { return rows_; }
    virtual unsigned long GetColCount() const { return cols_; }
    virtual void StoreRowCount(unsigned long rows) { rows_ = rows; }
    virtual void StoreColCount(unsigned long cols) { cols_ = cols; }

private:
    unsigned long rows_ = 0;
    unsigned long cols_ = 0;
};
