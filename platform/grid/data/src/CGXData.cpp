/*
 * Stores and restores the grid's row and column counts as two DWORD values, rows first.
 */
#include "griddata/CGXData.h"

IMPLEMENT_SERIAL(CGXData, CObject, 0)

void CGXData::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(rows_) << static_cast<DWORD>(cols_);
    } else {
        DWORD rows = 0, cols = 0;
        ar >> rows >> cols;
        rows_ = rows;
        cols_ = cols;
    }
}
