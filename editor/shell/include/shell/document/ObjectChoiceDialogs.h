// The dialogs in which the show-object, hide-object and position-on-object
// primitives choose their page object: a list of the page's objects (groups
// left out) with a preview of the chosen one and its character cell. The
// position dialog also lets the user browse the pages.
#pragma once

#include <memory>
#include <vector>

#include "afxui/CDialog.h"
#include "afxui/Controls.h"
#include "modelservices/MacroParamDialogs.h"

class CObPreviewWnd;
class CPageData;
class CPavOb;
class PageCmdHost;

#define IDD_SHOW_HIDE_OBJECT 475
#define IDD_POSITION_ON_OBJECT 629
#define IDC_OBJECT_LIST 1164
#define IDC_OBJECT_ROW 6135
#define IDC_OBJECT_COL 6136
#define IDC_OBJECT_PREVIEW 6138
#define IDC_PAGE_NAME_COMBO 6398
#define IDC_PAGE_NUMBER_COMBO 6399
#define IDS_OBJECT_LIST_COLUMNS 10200
#define IDS_DISPLAY_OBJECT 10192
#define IDS_HIDE_OBJECT 10193

// What both dialogs share: the rows of one page's objects and the preview.
class CObjectChoiceDlg : public CDialog {
public:
    CObjectChoiceDlg(UINT templateId, PageCmdHost* document, int idColumnWidth, CWnd* parent);
    ~CObjectChoiceDlg() override;

    DWORD GetObjectId() const { return m_nObjectId; }
    void SetObjectId(DWORD id) { m_nObjectId = id; }
    int GetListedPage() const { return m_nPage; }

protected:
    BOOL OnInitDialog() override;
    // Fills the list with the page's objects and selects the chosen one.
    void listPage(int page);
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void showRow(int row);
    void releaseRows();

    PageCmdHost* m_pDoc;
    DWORD m_nObjectId = 0;
    int m_nPage = 1;
    int m_nIdColumnWidth;
    bool m_bFilling = false;
    CListCtrl m_list;
    std::vector<std::unique_ptr<CPavOb>> m_rows;
    std::unique_ptr<CObPreviewWnd> m_pPreview;
    DECLARE_MESSAGE_MAP()
};

class CShowHideMacroDlg : public CObjectChoiceDlg {
public:
    CShowHideMacroDlg(PageCmdHost* document, int opcode, DWORD objectId, CWnd* parent);
    // The page the primitive carries; 0 or a special page: the page being edited.
    void SetOwnerPage(int page) { m_nOwnerPage = page; }

protected:
    BOOL OnInitDialog() override;

private:
    int m_nOpcode;
    int m_nOwnerPage = 0;
};

class CMacroDlgPositionOnObject : public CObjectChoiceDlg {
public:
    CMacroDlgPositionOnObject(PageCmdHost* document, CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    void OnPageNameChosen();
    void OnPageNumberChosen();
    void choosePage(int index);
    DECLARE_MESSAGE_MAP()
};

// The dialogs as the primitives open them, for the document's pages.
class PageObjectChoice : public model::ObjectSelectDialogs {
public:
    explicit PageObjectChoice(PageCmdHost* document) : m_pDoc(document) {}
    bool SelectShowHideObject(HWND parent, int opcode, int ownerPage, DWORD& objectId) override;
    bool SelectFieldByObject(HWND parent, int opcode, DWORD& objectId) override;

private:
    PageCmdHost* m_pDoc;
};
