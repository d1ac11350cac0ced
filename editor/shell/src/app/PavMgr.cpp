/*
 * Links managers into a tree and routes commands and window messages through it, children first
 * and the manager's own CWnd handling last. Parents hold plain pointers and do not own their
 * children.
 */
#include "shell/app/PavMgr.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPavMgr, CWnd)

CPavMgr::CPavMgr(CWnd* owner) : m_pOwner(owner) {
    if (m_pOwner == nullptr && AfxGetApp() != nullptr) m_pOwner = AfxGetApp()->m_pMainWnd;
}

CPavMgr::~CPavMgr() {
    if (m_pParentMgr != nullptr) {
        auto& siblings = m_pParentMgr->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children may outlive this manager; without the reset their destructors would reach into a
    // list that is gone.
    for (CPavMgr* child : m_children) child->m_pParentMgr = nullptr;
}

void CPavMgr::AttachTo(CPavMgr* parent) {
    m_pParentMgr = parent;
    if (parent != nullptr) parent->m_children.push_back(this);
}

BOOL CPavMgr::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Children are asked in list order, and the first to return TRUE ends the search.
    for (CPavMgr* child : m_children)
        if (child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CPavMgr::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    for (CPavMgr* child : m_children)
        if (child->OnWndMsg(message, wParam, lParam, result)) return TRUE;
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}
