// CPageMgr: the page commands of the editor (insert, add and delete a page,
// go to, previous and next page, page options, a page's recipe
// configuration, the special pages and the return from them). Each command
// runs a page command through the current document. The manager keeps only
// the short names of the special pages.
#pragma once

#include <map>

#include "pavimoshell_export.h"
#include "afx/CString.h"
#include "shell/app/PavMgr.h"

class PageCmdHost;

class PAVIMOSHELL_EXPORT CPageMgr : public CPavMgr {
    DECLARE_DYNAMIC(CPageMgr)

public:
    explicit CPageMgr(CWnd* owner = nullptr) : CPavMgr(owner) {}

    // The special pages' short names by command id, built on the first
    // request once the main window has its menu.
    const std::map<UINT, CString>& GetPageLookup();
    // Empty for an id the table does not hold.
    CString LookupPageText(UINT id);
    // Brings the current document's page frame forward.
    void ActivatePageFrame();
    // Asks before a page goes; FALSE (after saying why) when the project
    // has one page or a special page is shown.
    BOOL ConfirmDeletePage(int page);
    // The page options dialog opened on the page; its edits become one
    // undoable command on OK.
    void ShowPageOptions(int page);

protected:
    // The open project's document as the page commands see it; null while
    // no project is open.
    virtual PageCmdHost* GetPageHost() const;
    // A project is open and no special page is shown.
    bool isFree() const;
    static bool isSpecialPageShown();

    void OnInsertPage();
    void OnAddPage();
    void OnDeletePage();
    void OnGoToPage();
    void OnPreviousPage();
    void OnNextPage();
    void OnRecipeConfiguration();
    void OnPageOptions();
    void OnSpecialPage(UINT id);
    void OnCurrentPageMode();
    void OnUpdateFreeCommand(CCmdUI* ui);
    void OnUpdatePreviousPage(CCmdUI* ui);
    void OnUpdateNextPage(CCmdUI* ui);
    void OnUpdateRecipeConfiguration(CCmdUI* ui);
    void OnUpdateSpecialPage(CCmdUI* ui);
    void OnUpdateCurrentPageMode(CCmdUI* ui);
    void OnUpdatePageViewActive(CCmdUI* ui);

    // Shows the warning about customised special pages unless the user
    // asked for it no more.
    void warnAboutSpecialPage();

private:
    std::map<UINT, CString> m_pageLookup;
    DECLARE_MESSAGE_MAP()
};
