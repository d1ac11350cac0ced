// The page of the new-project sheet: a list of the document templates of one
// kind, a name and a folder. Leaving it with valid input hands the chosen
// template and the full path of the new file to the sheet.
#pragma once

#include "pavimoshell_export.h"
#include "afxui/afxwin.h"
#include "grid/CBrowseDirEdit.h"

class CPavDocManager;
class CNewPropertySheet;

class PAVIMOSHELL_EXPORT CNewPage : public CPropertyPage {
    DECLARE_DYNAMIC(CNewPage)

public:
    CNewPage(UINT captionId, CPavDocManager* docManager, CNewPropertySheet* sheet);

    // Lists the templates whose kind flags include `kind`; TRUE when at least
    // one was listed. Images count up from 0 unless `oneImage`.
    BOOL FillTemplateList(UINT kind, HIMAGELIST images, BOOL oneImage);
    BOOL CanFinish() const { return m_bNameEntered && m_bTemplateSelected; }
    // TRUE when the folder exists or the user had it created.
    static BOOL CheckFolder(const CString& folder);
    // TRUE for a usable file name; message 147 otherwise.
    BOOL CheckName(const CString& name);

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    const CString& GetChosenPath() const { return m_strPath; }
    CDocTemplate* GetChosenTemplate() const { return m_pTemplate; }

protected:
    BOOL OnInitDialog() override;
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnListDoubleClick(NMHDR* header, LRESULT* result);
    void OnHelp();
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    // The remembered folder, or the current directory.
    CString InitialFolder() const;
    void UpdateFinishButton();
    BOOL HasSelection() const;

    CPavDocManager* m_pDocManager;
    CNewPropertySheet* m_pParentSheet;
    CListCtrl m_list;
    CBrowseDirEdit m_location;
    CString m_strFolder;
    CString m_strPath;
    CDocTemplate* m_pTemplate = nullptr;
    BOOL m_bNameEntered = FALSE;
    BOOL m_bTemplateSelected = FALSE;
    BOOL m_bHasTemplates = FALSE;

    DECLARE_MESSAGE_MAP()
};

// The page of project templates, with their images and its own label.
class CNewProjectPage : public CNewPage {
    DECLARE_DYNAMIC(CNewProjectPage)

public:
    CNewProjectPage(CPavDocManager* docManager, CNewPropertySheet* sheet);
    ~CNewProjectPage() override;

    // After a valid leave, an existing file is only overwritten when the user says so.
    BOOL OnKillActive() override;

protected:
    BOOL OnInitDialog() override;

    HIMAGELIST m_hImages = nullptr;
};
