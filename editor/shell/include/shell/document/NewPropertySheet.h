// The new-project sheet: one page of project templates with a name and a
// folder; it hands the chosen template and file path back to the document
// manager that runs it.
#pragma once

#include "pavimoshell_export.h"
#include "mec/CPropertySheetExt.h"

class CPavDocManager;
class CNewProjectPage;

class PAVIMOSHELL_EXPORT CNewPropertySheet : public CPropertySheetExt {
    DECLARE_DYNAMIC(CNewPropertySheet)

public:
    CNewPropertySheet(CPavDocManager* docManager, UINT captionId, CWnd* parent = nullptr, UINT firstPage = 0);
    ~CNewPropertySheet() override;

    void AddProjectPage();
    BOOL OnInitDialog() override;

    // Set by the page that was left with valid input.
    void SetChoice(CDocTemplate* docTemplate, const CString& path);
    CDocTemplate* GetTemplate() const { return m_pTemplate; }
    const CString& GetPath() const { return m_strPath; }
    // A double click in the list finishes the sheet.
    void FinishByDoubleClick();
    BOOL FinishedByDoubleClick() const { return m_bDoubleClickFinish; }
    CNewProjectPage* GetProjectPage() const { return m_pProjectPage; }

protected:
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);

    CPavDocManager* m_pDocManager;
    CDocTemplate* m_pTemplate = nullptr;
    CString m_strPath;
    BOOL m_bDoubleClickFinish = FALSE;
    CNewProjectPage* m_pProjectPage = nullptr;

    DECLARE_MESSAGE_MAP()
};
