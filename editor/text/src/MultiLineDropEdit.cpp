/*
 * Lets text dragged over a multi-line edit control be dropped at the character under the pointer.
 * The drop target takes the drag calls and drives the edit: an accepted enter gives it the focus,
 * a move either scrolls the text or just moves the caret, and a drop inserts. m_bOver links these
 * steps, so a move is refused unless an enter was accepted before it. Points reach the edit as
 * client coordinates, which it turns into character indexes.
 */
#include "projecttext/MultiLineDropEdit.h"

#include <cstring>

#include "win32/memory.h"
#include "win32ui/controls.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

// Only one registration can succeed. After it, further calls return FALSE and keep the stored
// options, while a failed call may be repeated.
BOOL CMultiLineDropEdit::Register(DWORD options) {
    if (m_bRegistered) return FALSE;
    m_dwOptions = options;
    m_bRegistered = m_dropTarget.Register(this) != FALSE;
    return m_bRegistered ? TRUE : FALSE;
}

int CMultiLineDropEdit::CharacterAt(POINT client) const {
    const LRESULT hit = ::SendMessage(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(client.x, client.y));
    // The low word is the character index; the line number in the high word is dropped.
    return static_cast<int>(LOWORD(hit));
}

void CMultiLineDropEdit::MoveCaretTo(POINT client) {
    const int index = CharacterAt(client);
    SetSel(index, index);
}

void CMultiLineDropEdit::InsertAt(POINT client, const std::string& text) {
    const int index = CharacterAt(client);
    SetSel(index, index);
    // The selection is empty at this point, so replacing it overwrites nothing; TRUE lets the user
    // undo the insertion.
    SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    // Selects the inserted text, which the replacement leaves unselected with the caret behind it.
    SetSel(index, index + static_cast<int>(text.size()));
    SendMessage(EM_SCROLLCARET);
}

void CMultiLineDropEdit::InsertCharacters(const std::string& text) {
    if (!m_hWnd || text.empty()) return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    InsertAt(cursor, text);
}

DROPEFFECT CMultiLineDropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, CPoint) {
    if (!(m_edit.GetOptions() & CMultiLineDropEdit::kDropTarget) || !data || !data->IsDataAvailable(CF_TEXT))
        return DROPEFFECT_NONE;
    m_bOver = true;
    m_edit.SetFocus();
    return EffectOf(keyState);
}

DROPEFFECT CMultiLineDropTarget::OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) {
    if (!m_bOver || !data || !data->IsDataAvailable(CF_TEXT)) return DROPEFFECT_NONE;
    // A scroll result is nonzero and the scroll has already moved the caret, so nothing is left to
    // do here.
    if (const DROPEFFECT scrolled = OnDragScroll(window, keyState, point)) return scrolled;
    m_edit.MoveCaretTo(point);
    return EffectOf(keyState);
}

DROPEFFECT CMultiLineDropTarget::OnDragScroll(CWnd*, DWORD keyState, CPoint point) {
    RECT client{};
    ::GetClientRect(m_edit.GetSafeHwnd(), &client);
    if (point.x < client.left || point.x >= client.right || point.y < client.top || point.y >= client.bottom)
        return DROPEFFECT_NONE;
    WPARAM columns = 0;
    LPARAM lines = 0;
    // Top and bottom are tested before left and right, so a pointer in a corner scrolls
    // vertically.
    if (point.y < client.top + kScrollInset) lines = -1;
    else if (point.y >= client.bottom - kScrollInset) lines = 1;
    else if (point.x < client.left + kScrollInset) columns = static_cast<WPARAM>(-1);
    else if (point.x >= client.right - kScrollInset) columns = 1;
    else return DROPEFFECT_NONE;
    m_edit.SendMessage(EM_LINESCROLL, columns, lines);
    // Must follow the scroll, which puts other text under the same point.
    m_edit.MoveCaretTo(point);
    return DROPEFFECT_SCROLL | EffectOf(keyState);
}

BOOL CMultiLineDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint point) {
    m_bOver = false;
    if (!data || !data->IsDataAvailable(CF_TEXT)) return FALSE;
    std::string text = data->HasText() ? data->Text() : std::string();
    if (!data->HasText()) {
        HGLOBAL block = data->GetGlobalData(CF_TEXT);
        if (!block) return FALSE;
        if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
            // The block may lack a terminating zero, so the length is also bounded by the size of
            // the block.
            text.assign(bytes, strnlen(bytes, GlobalSize(block)));
            GlobalUnlock(block);
        }
        GlobalFree(block);
    }
    m_edit.InsertAt(point, text);
    return TRUE;
}
