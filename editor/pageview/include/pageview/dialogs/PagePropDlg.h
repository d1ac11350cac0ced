// CPagePropDlg: the page options dialog. It edits, for every page of the
// project, the name in the working language, the links to the previous and
// next page and the page scroll, in the caller's records; the caller turns
// the records into one undoable command after OK. Several pages can be
// edited at once: a check box whose pages disagree shows the indeterminate
// state, and setting it back to indeterminate gives each page its own value
// again.
#pragma once

#include <vector>

#include "pavimopageview_export.h"
#include "afxui/CDialog.h"
#include "controls/CTextToolBarCtrl.h"
#include "mec/MECTimerMgr.h"
#include "pageview/dialogs/PageOptTreeCtrl.h"
#include "pageview/dialogs/PageProps.h"

class PageCmdHost;

class PAVIMOPAGEVIEW_EXPORT CPagePropDlg : public CDialog {
public:
    // The help id of the page options command.
    static constexpr DWORD kHelpId = 0x1804D;

    // Both arrays hold one record per page; the new ones are filled from
    // the project when the dialog opens and the old ones copied from them.
    CPagePropDlg(PageCmdHost* document, CWnd* parent, CPageProps* oldProps, CPageProps* newProps, int count,
                 int currentPage);
    ~CPagePropDlg() override;

    // The special pages listed under their own folder, in this order; none:
    // no folder (a panel without bitmap support).
    void SetSpecialPages(std::vector<CString> names) { m_specialPages = std::move(names); }

    int GetCurrentLanguage() const { return m_nLanguage; }
    const std::vector<int>& GetSelection() const { return m_selection; }
    CPageOptTreeCtrl& GetTree() { return m_tree; }
    CTextToolBarCtrl& GetTextToolBar() { return m_toolbar; }
    MECTimerMgr& GetTimer() { return m_timer; }
    HTREEITEM GetPageItem(int page) const;

    // The commands and notifications the dialog handles.
    void OnLinkPrevious() { linkChanged(true); }
    void OnLinkNext() { linkChanged(false); }
    void OnScrollChanged();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnSpecialCharacters();
    void OnSelectLanguage();
    LRESULT OnLanguageSelected(WPARAM, LPARAM notice);
    void OnHelp();
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    // Copy and cut want at most one page; paste wants text on the clipboard.
    bool CanCopy() const { return m_selection.size() <= 1; }
    static bool CanPaste();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnSelectionChanged(NMHDR*, LRESULT* result);
    void OnBeginLabelEdit(NMHDR* notice, LRESULT* result);
    void OnEndLabelEdit(NMHDR* notice, LRESULT* result);
    void OnBeginDrag(NMHDR* notice, LRESULT* result);
    void OnTreeTextChanged(NMHDR*, LRESULT* result);

private:
    void createTextToolBar();
    void linkChanged(bool previous);
    HTREEITEM insertItem(const CString& text, HTREEITEM parent, PageOptItemKind kind, int value, int image,
                         int selectedImage);
    void fillTree();
    void showSelection();
    // Writes the scroll controls into the selected records.
    void storeScrollControls();
    void showCheck(UINT id, int state);
    void enableScrollControls(bool enable);
    void enableAllControls(bool enable);
    void updateClipboardButtons();
    // The item shows the record's name in the working language and its link
    // code.
    void refreshItem(CPageProps& record);
    // Sets one page's name in the working language (held to the name limit)
    // and its item text.
    void renamePage(CPageProps& record, const CString& name);
    CPageProps* firstSelected();
    CPageProps* recordOfItem(HTREEITEM item);
    void resetCharInsertTarget();

    PageCmdHost* m_pDoc;
    CPageProps* m_pOldProps;
    CPageProps* m_pNewProps;
    int m_nCount;
    int m_nCurrentPage;
    std::vector<int> m_selection;
    bool m_bMultiple = false;
    int m_nLanguage = 0;
    bool m_bInitialising = false;
    int m_previousState = BST_UNCHECKED;
    int m_nextState = BST_UNCHECKED;
    int m_scrollState = BST_UNCHECKED;
    // What the scroll controls showed for the selection: values the user
    // left alone are not written over the other selected pages' own.
    int m_nShownFrequency = 0;
    int m_nShownRows = 0;
    bool m_bPickerShown = false;
    std::vector<CString> m_specialPages;
    HIMAGELIST m_hImages = nullptr;
    MECTimerMgr m_timer;
    CTextToolBarCtrl m_toolbar;
    CPageOptTreeCtrl m_tree;
    DECLARE_MESSAGE_MAP()
};
