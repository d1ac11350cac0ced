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
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

namespace {

COleDataObject dataOf(const win32::ui::DragState& state) {
    if (state.hasFiles) return COleDataObject(state.files);
    return state.hasText ? COleDataObject::WithText(state.text) : COleDataObject();
}

}  // namespace

DWORD COleDropTarget::dragEnter(HWND window, const win32::ui::DragState& state) {
    COleDataObject data = dataOf(state);
    m_lastEffect = OnDragEnter(CWnd::FromHandle(window), &data, state.keyState, CPoint(state.point.x, state.point.y));
    return m_lastEffect;
}

DWORD COleDropTarget::dragOver(HWND window, const win32::ui::DragState& state) {
    COleDataObject data = dataOf(state);
    m_lastEffect = OnDragOver(CWnd::FromHandle(window), &data, state.keyState, CPoint(state.point.x, state.point.y));
    return m_lastEffect;
}

DWORD COleDropTarget::drop(HWND window, const win32::ui::DragState& state) {
    COleDataObject data = dataOf(state);
    const DROPEFFECT effect = m_lastEffect;
    m_lastEffect = DROPEFFECT_NONE;
    if (effect == DROPEFFECT_NONE) return DROPEFFECT_NONE;
    return OnDrop(CWnd::FromHandle(window), &data, effect, CPoint(state.point.x, state.point.y)) ? effect : DROPEFFECT_NONE;
}

void COleDropTarget::dragLeave(HWND window) { OnDragLeave(CWnd::FromHandle(window)); }
