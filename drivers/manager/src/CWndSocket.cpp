#include "mec/CWndSocket.h"

CWndSocket::~CWndSocket() = default;

CWnd* CWndSocket::receiver() const {
    if (m_pTarget != nullptr) return m_pTarget;
    if (m_pAttached == nullptr || m_pAttached->m_hWnd == nullptr) return nullptr;
    return CWnd::FromHandle(::GetParent(m_pAttached->m_hWnd));
}

void CWndSocket::PlugInTo(CWnd* target) {
    m_pTarget = target;
    if (target != nullptr && ::IsWindow(target->m_hWnd))
        SendMsg(WM_MEC_SOCKET_PLUGGED, reinterpret_cast<WPARAM>(m_pAttached), 0);
}

int CWndSocket::Notify(NMHDR* header) {
    CWnd* to = receiver();
    if (to == nullptr || !::IsWindow(to->m_hWnd) || header == nullptr) return 0;
    return static_cast<int>(::SendMessage(to->m_hWnd, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)));
}

int CWndSocket::SendMsg(UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* to = receiver();
    if (to == nullptr) return -1;
    return static_cast<int>(::SendMessage(to->m_hWnd, message, wParam, lParam));
}
