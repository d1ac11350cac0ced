// The editor view of one project page: the page view base with the editor
// objects that mirror the page, kept in step with every command the
// document runs, undoes or broadcasts.
#pragma once

#include "mvc/MvcCommand.h"
#include "pageview/PageViewBase.h"

class CPageView : public CPageViewBase, public IMvcObserver {
    DECLARE_DYNCREATE(CPageView)

public:
    CPageView() = default;
    ~CPageView() override;

    // Takes the document's current page and starts following its commands.
    void OnInitialUpdate() override;
    // The document's hints repaint; what changed comes with the command
    // itself (OnUpdate of the observer).
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnUpdate(void* sender, MvcCommand* message) override;
    void OnDraw(CDC* dc) override;

    // The document's current page, loaded anew with the layer masks.
    void ReloadPage();
    // Shows the page with the number.
    void ShowPage(int pageNumber);
    BOOL IsInitialUpdateDone() const { return m_bInitialUpdateDone; }
    // The type numbers of the commands the document told of, in order.
    const std::vector<LPARAM>& GetHints() const { return m_hints; }

private:
    void followDocument(PageEditHost* host);

    BOOL m_bInitialUpdateDone = FALSE;
    PageEditHost* m_pObserved = nullptr;
    std::vector<LPARAM> m_hints;
};
