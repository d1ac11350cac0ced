// For a set of panel pages: the pages with their names, the pictures with
// the pages that use them, and the controller variables with everything that
// refers to them. The reader computes the references; the table orders and
// prints them.
#pragma once

#include "reporttables_export.h"
#include "afx/TypedArrays.h"
#include "reportlayout/CRpTable.h"

class REPORTTABLES_EXPORT CTableCrossReference : public CRpTable {
    DECLARE_SERIAL(CTableCrossReference)

public:
    static constexpr int kKind = 1;
    // Templates older than this store no sort flag and print unsorted.
    static constexpr int kFirstSortedVersion = 45;

    CTableCrossReference();
    void Serialize(CArchive& ar) override;
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
    // The printed pages (page index + 1; special pages, bit 15, are skipped);
    // none lists every page. The list stays the caller's.
    void SetPageSelection(CUIntArray* pages) { m_pPageSelection = pages; }
    CUIntArray* GetPageSelection() const { return m_pPageSelection; }

    int m_nSortFlag = 1;

private:
    void fill(CProject* project);
    void sectionHeading(const CString& text);
    void mergedRow(const CString& text);
    void writePages(CProject& project, CUIntArray& pages);
    void writePictures(CProject& project, CUIntArray& pages, bool hideEmpty);
    void writeReferences(CProject& project, CUIntArray& pages, bool hideEmpty);

    CUIntArray* m_pPageSelection = nullptr;
};
