#include "controls/CDropEdit.h"

#include "model/services/PanelTextHost.h"
#include "win32ui/controls.h"

BEGIN_MESSAGE_MAP(CDropEdit, CEdit)
    ON_MESSAGE(WM_CHAR, OnChar)
END_MESSAGE_MAP()

LRESULT CDropEdit::OnChar(WPARAM character, LPARAM flags) {
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    if (m_bTranslateKeys && character > 31 && character < 256 && host.KeyboardTranslationOn()) {
        const std::string translated = host.TranslateKbdText(0, std::string(1, static_cast<char>(character)));
        if (translated.size() == 1) character = static_cast<unsigned char>(translated.front());
    }
    return DefWindowProc(WM_CHAR, character, flags);
}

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
