// What a print or preview covers: the template's data sets (its table items)
// with the user's check marks, the panel pages that page-related tables
// cover and the report page range. The layout view builds it from the
// template and the print setup dialog edits it.
#pragma once

#include <memory>
#include <vector>

#include "reportprintdialog_export.h"
#include "afx/CObject.h"
#include "afx/CString.h"
#include "win32ui/commctrl.h"

class CBasicItem;
class CPanelPageList;
class CProject;
class CReport;
class CReportGraph;

// One of the sub data sets of the panel display preview data set.
class CSubitemDesc : public CObject {
public:
    CSubitemDesc(int kind, const CString& name) : m_nKind(kind), m_strName(name) {}

    // An item type code: 213 or 220 to 224.
    int m_nKind = 0;
    int m_bChecked = 1;
    CString m_strName;
    HTREEITEM m_hTreeItem = nullptr;
};

// One data set: a table item of a section's body band.
class CItemDesc : public CObject {
public:
    int m_nItemIndex = 0;
    int m_nSectionIndex = 0;
    // The item type code, 200 plus the table kind.
    int m_nKind = 0;
    BYTE m_bChecked = 1;
    CString m_strName;
    HTREEITEM m_hTreeItem = nullptr;
    std::vector<std::unique_ptr<CSubitemDesc>> m_subitems;
    CBasicItem* m_pTableItem = nullptr;  // not owned
};

class CPrintSelection {
public:
    std::vector<std::unique_ptr<CItemDesc>> m_dataSets;
    CString m_strTemplateName;
    // 1-based, ascending, no duplicates.
    std::vector<UINT> m_panelPages;
    int m_nPanelPageCount = 0;
    std::vector<CString> m_panelPageNames;
    int m_nFirstReportPage = 1;
    int m_nLastReportPage = 1;
    int m_nThirdLimit = 1;
    BYTE m_bPreview = 0;
    BYTE m_bAllReportPages = 0;
    BYTE m_bPrinterChanged = 0;

    bool HasDataSetOfKind(int kind) const;
};

// Where a selection is built from: the layout view's template and project.
struct PrintSelectionSources {
    CString templatePath;
    CReport* report = nullptr;
    CReportGraph* graph = nullptr;
    CProject* project = nullptr;
    CPanelPageList* panelPages = nullptr;
};

// The value BuildPrintSelection gives back whatever it found; the caller
// tells an empty selection by its data sets.
inline constexpr int kSelectionBuilt = 2;

// Replaces `selection` with a new one built from the template. The print
// selection (remembered) takes the template name, the project's page names
// and the check marks the layout remembered; the screen's one starts with
// every entry checked.
REPORTPRINTDIALOG_EXPORT int BuildPrintSelection(std::unique_ptr<CPrintSelection>& selection,
                                                 const PrintSelectionSources& sources, bool remembered);

// The remembered check marks of a selection, in list order: every data set
// followed by its sub data sets.
REPORTPRINTDIALOG_EXPORT std::vector<BYTE> CheckStatesOf(const CPrintSelection& selection);

// The page list text: runs written first-last, single pages alone, entries
// separated by ","; one page alone is followed by ",".
REPORTPRINTDIALOG_EXPORT CString FormatPageList(const std::vector<UINT>& pages);
// The pages a typed list names, ascending and merged; false (and `pages`
// untouched) when an entry names no page, page 0, a page above `pageCount`,
// a falling range or more than two numbers.
REPORTPRINTDIALOG_EXPORT bool ParsePageList(const CString& text, int pageCount, std::vector<UINT>& pages);
