// The edit that takes text from outside: text dragged onto it is inserted
// at the drop point by the edit itself (the window layer's edit accepts
// text drops), and characters chosen in the special-character picker are
// inserted at the caret through the character-insert interface.
#pragma once

#include <string>

#include "afxui/COleDropTarget.h"
#include "afxui/Controls.h"

// Where the special-character picker inserts its characters.
class ICharInsertTarget {
public:
    virtual ~ICharInsertTarget() = default;
    virtual void InsertCharacters(const std::string& text) = 0;
};

class CDropEdit : public CEdit, public ICharInsertTarget {
public:
    // Replaces the selection (or inserts at the caret) with the text.
    void InsertCharacters(const std::string& text) override;
    // Puts the caret after the last character.
    void MoveCaretToEnd();
    // Typed characters above 31 pass the project's keyboard translation
    // towards the editor while this is on and the project's switch is on.
    void SetKeyTranslation(bool on) { m_bTranslateKeys = on; }
    bool GetKeyTranslation() const { return m_bTranslateKeys; }
    LRESULT OnChar(WPARAM character, LPARAM flags);

    DECLARE_MESSAGE_MAP()

private:
    bool m_bTranslateKeys = false;
};

// The edit's drop target: drag-over answers copy over the edit; a drop is
// the edit's own; leaving does nothing.
class CEditDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    void OnDragLeave(CWnd* window) override {}
};
