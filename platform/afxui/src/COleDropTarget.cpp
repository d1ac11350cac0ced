/*
 * Links a window to drag and drop and turns each drag state into a data object for the overridable
 * handlers. The effect that the latest enter or over handler returned is remembered, and it
 * decides whether a later drop reaches OnDrop. The default handlers refuse everything.
 */
#include "afxui/COleDropTarget.h"

#include "win32/memory.h"

HGLOBAL COleDataObject::GetGlobalData(UINT format) const {
    std::vector<BYTE> bytes;
    // Text carried as such comes before a CF_TEXT entry in the formats and gets its closing zero:
    // "abc" becomes four bytes.
    if (format == CF_TEXT && hasText_) {
        bytes.assign(text_.begin(), text_.end());
        bytes.push_back(0);
    } else if (auto found = formats_.find(format); found != formats_.end()) {
        bytes = found->second;
    } else {
        return 0;
    }
    // A format carried with no bytes still gives a block of one byte.
    if (bytes.empty()) bytes.push_back(0);
    return win32::globalCopy(bytes);
}

BOOL COleDropTarget::Register(CWnd* window) {
    if (window == nullptr || window->m_hWnd == nullptr) return FALSE;
    // The old window is let go first, so a target serves one window at a time; if the new
    // registration fails, it serves none.
    Revoke();
    if (!win32::ui::registerDropTarget(window->m_hWnd, this)) return FALSE;
    m_hWnd = window->m_hWnd;
    return TRUE;
}

void COleDropTarget::Revoke() {
    // Another target may have been registered for the window since; that one stays.
    if (m_hWnd != nullptr && win32::ui::dropTargetOf(m_hWnd) == this) win32::ui::revokeDropTarget(m_hWnd);
    m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

namespace {

COleDataObject dataOf(const win32::ui::DragState& state) {
    // Files take precedence over text, and the further formats are added to whichever was chosen.
    COleDataObject data = state.hasFiles  ? COleDataObject(state.files)
                          : state.hasText ? COleDataObject::WithText(state.text)
                                          : COleDataObject();
    for (const auto& [format, bytes] : state.formats) data.SetData(format, bytes);
    return data;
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
    // The remembered effect is used up by the drop, so it can't carry over into the next one.
    // OnDrop gets that effect, and a FALSE from it reports no effect.
    const DROPEFFECT effect = m_lastEffect;
    m_lastEffect = DROPEFFECT_NONE;
    if (effect == DROPEFFECT_NONE) return DROPEFFECT_NONE;
    return OnDrop(CWnd::FromHandle(window), &data, effect, CPoint(state.point.x, state.point.y)) ? effect : DROPEFFECT_NONE;
}

void COleDropTarget::dragLeave(HWND window) { OnDragLeave(CWnd::FromHandle(window)); }
