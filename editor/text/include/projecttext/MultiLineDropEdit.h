// The multi-line edit of the static text page: text dragged from anywhere
// drops where the mouse points, the caret following the mouse during the
// drag (the edit scrolls a line at a time near its edges), and a character
// picked in the special-character picker goes in where the mouse points.
#pragma once

#include <string>

#include "pavimotext_export.h"
#include "afxui/COleDropTarget.h"
#include "afxui/Controls.h"
#include "controls/CDropEdit.h"

#ifndef DROPEFFECT_SCROLL
#define DROPEFFECT_SCROLL 0x80000000
#endif

class CMultiLineDropEdit;

class PAVIMOTEXT_EXPORT CMultiLineDropTarget : public COleDropTarget {
public:
    // The band along the edges where a drag scrolls the edit.
    static constexpr int kScrollInset = 11;

    explicit CMultiLineDropTarget(CMultiLineDropEdit& edit) : m_edit(edit) {}

    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    void OnDragLeave(CWnd* window) override { m_bOver = false; }
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    // Inside the band: one line scrolled towards that edge, the caret at the
    // mouse, and the scroll effect with copy or move; else none.
    DROPEFFECT OnDragScroll(CWnd* window, DWORD keyState, CPoint point);
    bool IsDragOver() const { return m_bOver; }

private:
    static DROPEFFECT EffectOf(DWORD keyState) {
        return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    CMultiLineDropEdit& m_edit;
    bool m_bOver = false;
};

class PAVIMOTEXT_EXPORT CMultiLineDropEdit : public CEdit, public ICharInsertTarget {
public:
    // Option bit: the edit takes drops.
    static constexpr DWORD kDropTarget = 2;

    CMultiLineDropEdit() : m_dropTarget(*this) {}

    // Once per edit: stores the options and registers the drop target;
    // FALSE on a second call or when the registration fails.
    BOOL Register(DWORD options);
    DWORD GetOptions() const { return m_dwOptions; }
    CMultiLineDropTarget& GetDropTarget() { return m_dropTarget; }

    // A picked character goes in where the mouse cursor points (also when
    // it is over the picker), selected and scrolled into view, as an edit
    // that can be undone.
    void InsertCharacters(const std::string& text) override;
    // The character index nearest a client point; past a line's end, that
    // line's end.
    int CharacterAt(POINT client) const;
    void MoveCaretTo(POINT client);
    // Inserts at the point, selected and in view.
    void InsertAt(POINT client, const std::string& text);

private:
    CMultiLineDropTarget m_dropTarget;
    bool m_bRegistered = false;
    DWORD m_dwOptions = 0;
};
