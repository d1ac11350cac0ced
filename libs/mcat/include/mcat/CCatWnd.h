// The window that shows a catalogue's objects as labelled icons in rows:
// selection, label editing, dragging objects out, taking dropped data in and
// the catalogue commands of its menu. Subclasses say what an object's data is
// (DoCacheData, DoPasteItem) and how files come in and go out (Import, Export).
#pragma once

#include <vector>

#include "mcat_export.h"
#include "afxui/CCmdUI.h"
#include "afxui/COleDataSource.h"
#include "afxui/COleDropTarget.h"
#include "afxui/CWnd.h"
#include "mcat/CCatalogue.h"

class CCatManager;
class CEdit;

// The paste update the window sends as a query: with data, the handler
// pastes it at the end of the catalogue; without, it answers in m_nIndex
// (1: the catalogue may be changed, 0: it may not).
class CCatPasteQuery : public CCmdUI {
public:
    static constexpr UINT kQueryIndex = static_cast<UINT>(-3);
    CCatPasteQuery() { m_nIndex = kQueryIndex; }
    COleDataObject* m_pData = nullptr;
    UINT m_nIndexMax = 0;
};

class MCAT_EXPORT CCatWnd : public CWnd {
public:
    CCatWnd();
    ~CCatWnd() override;

    BOOL Create(CCatManager* manager, const RECT& rect, UINT id);

    // The operations subclasses replace, in the order of the interface.
    virtual void UpdateUI(UINT id, CCmdUI* cmdUI);
    virtual BOOL Export() { return FALSE; }
    // A drop: the paste query with the data.
    virtual BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point);
    virtual DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
    virtual void PaintItem(CDC* dc, int index);
    virtual void PaintItemFrame(CDC* dc, int index, const RECT& cell);
    virtual void PaintItemIcon(CDC* dc, int index, const RECT& iconRect);
    virtual void PaintItemLabel(CDC* dc, int index, const RECT& labelRect);
    virtual void SelectItem(int index);
    // Puts the object's data into the source, one block per stored format;
    // FALSE when it has none.
    virtual BOOL DoCacheData(COleDataSource* source, CCatalogueOb* object);
    virtual BOOL DoPasteItem(COleDataObject* data, int index) { return FALSE; }
    virtual BOOL Import() { return FALSE; }

    // The catalogue shown (not owned); null shows nothing.
    void AttachCatalogue(CCatalogue* catalogue);
    CCatalogue* GetCatalogue() const { return m_pCatalogue; }
    CCatManager* GetManager() const { return m_pManager; }
    int GetSelected() const { return m_nSelected; }
    // Lays the cells out for the window's width.
    void RecalcRows();
    // The object under a client point; -1 for none.
    int HitTest(CPoint point) const;
    RECT GetItemRect(int index) const;

    // Starts a drag of the object as a mouse drag does: the effect taken.
    DROPEFFECT DragItem(int index);
    // Copies the object to the clipboard; FALSE when it has no data.
    BOOL CopyItem(int index);
    // The clipboard's data in the formats the manager takes.
    COleDataObject ClipboardData() const;
    // Label editing of the selected object; the edit ends with Enter, Escape
    // or losing the focus (EndLabelEdit(TRUE) keeps the text).
    BOOL BeginLabelEdit();
    BOOL EndLabelEdit(BOOL keep);
    CEdit* GetLabelEdit() const { return m_pLabelEdit; }
    // The catalogue may be changed: attached, not read-only, not locked.
    BOOL IsChangeable() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    virtual void OnCommandId(UINT id);
    // Runs once the window exists; FALSE fails its creation.
    virtual BOOL OnCreated() { return TRUE; }
    void OnPaint();
    virtual void PaintItems(CDC* dc);
    void ShowContextMenu(CPoint screen);
    void DeleteSelected();

    CCatManager* m_pManager = nullptr;
    CCatalogue* m_pCatalogue = nullptr;
    int m_nSelected = -1;
    int m_nColumns = 1;
    int m_nScroll = 0;

private:
    class DropTarget : public COleDropTarget {
    public:
        explicit DropTarget(CCatWnd& owner) : owner_(owner) {}
        DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, CPoint point) override;
        DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, CPoint point) override;
        BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

    private:
        CCatWnd& owner_;
    };
    DropTarget m_dropTarget{*this};
    CEdit* m_pLabelEdit = nullptr;
    int m_nEditing = -1;
    bool m_bDragging = false;  // a drag of ours runs: it is not dropped back here
    bool m_bButtonDown = false;
    CPoint m_downPoint;
};
