// The editor view of one project page: the page view base with the editor
// objects that mirror the page, kept in step with every command the
// document runs, undoes or broadcasts.
#pragma once

#include "controls/CDropEdit.h"
#include "mvc/MvcCommand.h"
#include "pageview/PageViewBase.h"

class CPageView : public CPageViewBase, public IMvcObserver, public ICharInsertTarget {
    DECLARE_DYNCREATE(CPageView)
    DECLARE_MESSAGE_MAP()

public:
    CPageView();
    ~CPageView() override;

    // Takes the document's current page and starts following its commands.
    void OnInitialUpdate() override;
    // The document's hints repaint; what changed comes with the command
    // itself (OnUpdate of the observer).
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnUpdate(void* sender, MvcCommand* message) override;
    void OnDraw(CDC* dc) override;
    // Keeps the id of the command routed last; the ids of the "Change
    // Layer" items move the selection to their layer.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Moves the selection to the layer of the item id; a hidden layer asks first.
    void MoveSelectionToLayer(UINT id);

    // The document's current page, loaded anew with the layer masks.
    void ReloadPage();
    // Shows the page with the number.
    void ShowPage(int pageNumber);
    BOOL IsInitialUpdateDone() const { return m_bInitialUpdateDone; }
    // The type numbers of the commands the document told of, in order.
    const std::vector<LPARAM>& GetHints() const { return m_hints; }

    // Edit, arrange and view commands on the selection and the view.
    void OnEditCopy();
    void OnEditCut();
    void OnEditDelete();
    // Pastes the clipboard at the caret: the first object format present in
    // paste order, else plain text.
    void OnEditPaste();
    // Pastes the clipboard with its top-left at the panel point.
    void PasteAt(model::Point point);
    void OnObjectProperties();

protected:
    // A Ctrl drag copies the selection through the clipboard.
    void copySelectionTo(model::Point topLeft) override;

public:
    // The object under the last click just below the selected one in
    // drawing order (the topmost when the selected one is lowest).
    void OnSelectCoveredObject();
    void OnUpdateSelectCoveredObject(CCmdUI* ui);
    // Shows the special-characters picker typing into this view.
    void OnSpecialCharacters();
    // Characters from the picker: into the object editing in place, else
    // typed at the caret.
    void InsertCharacters(const std::string& text) override;
    // The view the picker types into; null when none.
    static CPageView* GetCharInsertView();
    void OnUpdateObjectProperties(CCmdUI* ui);
    void OnUpdateEditPaste(CCmdUI* ui);
    void OnEditSelectAll();
    void OnArrange(UINT id);
    void OnChangeOrder(UINT id);
    void OnGroup();
    void OnUngroup();
    void OnZoomIn();
    void OnZoomOut();
    void OnSnapToGrid();
    void OnSelectionTool(UINT id);
    void OnUpdateNeedsSelection(CCmdUI* ui);
    void OnUpdateNeedsTwo(CCmdUI* ui);
    void OnUpdateChangeOrder(CCmdUI* ui);
    void OnUpdateUngroup(CCmdUI* ui);
    void OnUpdateZoomIn(CCmdUI* ui);
    void OnUpdateZoomOut(CCmdUI* ui);
    void OnUpdateSnapToGrid(CCmdUI* ui);
    void OnUpdateSelectionTool(CCmdUI* ui);

private:
    void followDocument(PageEditHost* host);
    // Runs the command through the document; one that did not run is deleted.
    void run(CPavCmd* command);
    // The selectable objects overlapping the object, itself included, by rank.
    std::vector<CPavOb*> overlapSet(const CPavOb* object) const;

    BOOL m_bInitialUpdateDone = FALSE;
    UINT m_nLastCommandId = 0;
    PageEditHost* m_pObserved = nullptr;
    std::vector<LPARAM> m_hints;
};
