// The base of the editor's managers: command targets that are never made as
// windows. A manager may have managers attached under it, which are asked
// first; in this editor none is attached, each owner forwards by itself.
#pragma once

#include <vector>

#include "pavimoshell_export.h"
#include "afxui/afxwin.h"

class PAVIMOSHELL_EXPORT CPavMgr : public CWnd {
    DECLARE_DYNAMIC(CPavMgr)

public:
    // The owner is the given window, else the application's main window now.
    explicit CPavMgr(CWnd* owner = nullptr);
    ~CPavMgr() override;

    // Offers the command to every attached manager in order, then to its own map.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void AttachTo(CPavMgr* parent);
    HWND GetOwnerHwnd() const { return AfxHwndOf(m_pOwner); }
    CWnd* GetOwner() const { return m_pOwner; }
    CPavMgr* GetParentMgr() const { return m_pParentMgr; }
    const std::vector<CPavMgr*>& GetChildMgrs() const { return m_children; }

protected:
    CWnd* m_pOwner;
    CPavMgr* m_pParentMgr = nullptr;
    std::vector<CPavMgr*> m_children;  // not owned
};
