// The editor's document manager: keeps the templates back until the main frame
// exists and registers them by kind; builds the open and save file dialogs
// with their filters and remembered folders; runs the project wizard in place
// of file-new.
#pragma once

#include <vector>

#include "pavimoshell_export.h"
#include "afxui/afxwin.h"

class CPavimoDoc;

class PAVIMOSHELL_EXPORT CPavDocManager : public CDocManager {
    DECLARE_DYNAMIC(CPavDocManager)

public:
    CPavDocManager();
    ~CPavDocManager() override;

    // Before registration the template is held; after, it is registered.
    void AddDocTemplate(CDocTemplate* docTemplate) override;
    // Registers the held templates by kind (1, 2, 4 ... 256) in held order,
    // once; the project template's strings come from the brand string.
    virtual void RegisterTemplates();
    BOOL IsRegistered() const { return m_bRegistered; }
    int GetRegisteredCount() const { return m_nRegistered; }

    // The grid editors' documents first, then the project.
    BOOL SaveAllModified() override;
    BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                          CDocTemplate* docTemplate) override;
    void OnFileNew() override;
    CPavimoDoc* RunProjectWizard(CPavimoDoc* doc, int mode);

protected:
    std::vector<CDocTemplate*> m_held;
    CString m_strRomFilter;
    CString m_strOldProjectFilter;
    int m_nRegistered = 0;
    BOOL m_bRegistered = FALSE;
};
