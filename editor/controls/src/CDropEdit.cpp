#include "controls/CDropEdit.h"

#include "win32ui/controls.h"

void CDropEdit::InsertCharacters(const std::string& text) {
    SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void CDropEdit::MoveCaretToEnd() {
    const int length = GetWindowTextLength();
    SetSel(length, length);
}

DROPEFFECT CEditDropTarget::OnDragOver(CWnd* window, COleDataObject*, DWORD, CPoint) {
    return window && window->IsWindowEnabled() ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}
