// The project summary: the size of the project file and the numbers of
// pictures, pages, touch cells and data fields.
#pragma once

#include "reporttables_export.h"
#include "afx/CFile.h"
#include "reportlayout/CRpTable.h"

// The status of the project file the document loaded last; its size is 0
// before any project was opened.
REPORTTABLES_EXPORT CFileStatus& GetProjectFileStatus();

class REPORTTABLES_EXPORT CTableUsedMemory : public CRpTable {
    DECLARE_SERIAL(CTableUsedMemory)

public:
    static constexpr int kKind = 14;

    CTableUsedMemory();
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
};
