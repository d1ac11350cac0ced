// The report's table of contents: a placeholder until the report is built,
// one line per section and table while it is laid out the first time, then
// the entries that pagination collected, with their page numbers.
#pragma once

#include <vector>

#include "reporttables_export.h"
#include "reportlayout/CRpTable.h"

class CBasicItem;
class cont_desc;

// One placed item of the report, as the layout view lists them.
struct CPreviewEntry {
    int section = 0;
    int type = 0;
    bool enabled = true;
    CBasicItem* item = nullptr;
};

struct CPreviewList {
    std::vector<CPreviewEntry> entries;
    // The panel pages chosen for the display preview.
    int panelPages = 0;
};

class REPORTTABLES_EXPORT CTableReportContents : public CRpTable {
    DECLARE_SERIAL(CTableReportContents)

public:
    static constexpr int kKind = 11;

    CTableReportContents();
    void SetPreviewList(CPreviewList* list) { m_pPreview = list; }
    void SetContentsInput(BYTE ready, CPreviewList* list, cont_desc* contents);
    void FillFromProject(CProject* project) override;

private:
    void fillPlaceholder();
    void fillPreview(CProject* project);
    void fillContents(CProject& project);
    void writeEntries();
    // The row at index, appended when the grid ends before it.
    int rowAt(int row);
    // A merged row of the text in the style.
    void mergedRow(int row, const CString& text, int style);

    BYTE m_bReady = 0;
    CPreviewList* m_pPreview = nullptr;
    cont_desc* m_pContents = nullptr;
};
