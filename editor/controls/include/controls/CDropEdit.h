// The edit that takes text from outside: text dropped on it is added at the
// end while it fits the edit's limit, and characters chosen in the
// special-character picker are inserted at the caret through the
// character-insert interface. Outside panel-keyboard mode the edit moves
// text through the clipboard and takes input-method results itself,
// converting between its 8-bit text and UTF-16 with its code page.
#pragma once

#include <string>

#include "pavimocontrols_export.h"
#include "afxui/COleDropTarget.h"
#include "afxui/Controls.h"

// Where the special-character picker inserts its characters.
class ICharInsertTarget {
public:
    virtual ~ICharInsertTarget() = default;
    virtual void InsertCharacters(const std::string& text) = 0;
};

class COleDataObject;

class PAVIMOCONTROLS_EXPORT CDropEdit : public CEdit, public ICharInsertTarget {
public:
    CDropEdit();

    // Replaces the selection (or inserts at the caret) with the text, which
    // is taken as it is: a picked character is already a panel code.
    void InsertCharacters(const std::string& text) override;
    // Dropped text (CF_TEXT), translated towards the panel when the
    // project's keyboard translation is on, goes after the current text when
    // the limit leaves room for it; FALSE and nothing changed otherwise.
    virtual BOOL DropText(COleDataObject* data, DROPEFFECT effect, CPoint point);
    // The code page of every conversion of the edit's text (the system's
    // ANSI code page until set).
    void SetCodePage(UINT codePage) { m_nCodePage = codePage; }
    UINT GetCodePage() const { return m_nCodePage; }
    // Puts the caret after the last character.
    void MoveCaretToEnd();
    // Typed characters above 31 pass the project's keyboard translation
    // towards the editor while this is on and the project's switch is on.
    void SetKeyTranslation(bool on) { m_bTranslateKeys = on; }
    bool GetKeyTranslation() const { return m_bTranslateKeys; }
    LRESULT OnChar(WPARAM character, LPARAM flags);

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Cut and copy: the selection as CF_TEXT and as CF_UNICODETEXT.
    bool copySelection();
    // Paste: CF_UNICODETEXT converted, else CF_TEXT, else CF_OEMTEXT; false
    // when the clipboard holds none of them.
    bool pasteText();
    std::string selectedText() const;
    // Committed input-method text replaces the selection, converted with
    // the code page; false when the message carries no result.
    bool takeInputMethodResult(LPARAM flags);

    bool m_bTranslateKeys = false;
    UINT m_nCodePage;
    bool m_bComposing = false;
};

// The edit's drop target: drag-over answers copy for data that carries
// plain text; a drop is the edit's DropText; leaving does nothing.
class PAVIMOCONTROLS_EXPORT CEditDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override {
        return OnDragOver(window, data, keyState, point);
    }
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    void OnDragLeave(CWnd* window) override {}
};
