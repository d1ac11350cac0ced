#include "afxui/COleDropTarget.h"

BOOL COleDropTarget::Register(CWnd* window) {
    if (window == nullptr || window->m_hWnd == nullptr) return FALSE;
    Revoke();
    if (!win32::ui::registerDropTarget(window->m_hWnd, this)) return FALSE;
    m_hWnd = window->m_hWnd;
    return TRUE;
}

void COleDropTarget::Revoke() {
    if (m_hWnd != nullptr && win32::ui::dropTargetOf(m_hWnd) == this) win32::ui::revokeDropTarget(m_hWnd);
    m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}

namespace {

COleDataObject dataOf(const win32::ui::DragState& state) {
    return state.hasFiles ? COleDataObject(state.files) : COleDataObject();
}

}  // namespace

DWORD COleDropTarget::dragEnter(HWND window, const win32::ui::DragState& state) {
    COleDataObject data = dataOf(state);
    return OnDragEnter(CWnd::FromHandle(window), &data, state.keyState, CPoint(state.point.x, state.point.y));
}

DWORD COleDropTarget::dragOver(HWND window, const win32::ui::DragState& state) {
    COleDataObject data = dataOf(state);
    return OnDragOver(CWnd::FromHandle(window), &data, state.keyState, CPoint(state.point.x, state.point.y));
}

void COleDropTarget::dragLeave(HWND window) { OnDragLeave(CWnd::FromHandle(window)); }
