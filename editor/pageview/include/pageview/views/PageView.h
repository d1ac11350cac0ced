// The editor view of one project page: the page view base with the editor
// objects that mirror the page, kept in step with every command the
// document runs, undoes or broadcasts.
#pragma once

#include <string>

#include "pavimopageview_export.h"
#include "controls/CDropEdit.h"
#include "mvc/MvcCommand.h"
#include "pageview/clipboard/PageDropTarget.h"
#include "pageview/views/PageViewBase.h"

class PAVIMOPAGEVIEW_EXPORT CPageView : public CPageViewBase, public IMvcObserver, public ICharInsertTarget {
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
    // A view whose frame gives way ends the in-place edit first; the status
    // bar's mode follows the activation.
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
    LRESULT OnPageSetFocus(WPARAM, LPARAM);
    // Keeps the id of the command routed last; the ids of the "Change
    // Layer" items move the selection to their layer.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Moves the selection to the layer of the item id; a hidden layer asks first.
    void MoveSelectionToLayer(UINT id);

    // The document's current page, loaded anew with the layer masks.
    void ReloadPage();
    // Shows the page with the number.
    void ShowPage(int pageNumber);
    // Puts the picture (taken over) on the page as a bitmap object named
    // `name`: in the marked block, else at the caret with its own size. TRUE
    // when the insert command ran.
    BOOL ImportPicture(HGLOBAL dib, const std::string& name);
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
    // Pastes what the source holds at the panel point: the first object
    // format in paste order, else plain text, else (on panels that show
    // bitmaps) a picture, else the older raw touch-object buffer. Nothing
    // else is pasted.
    void PasteFromSource(const PasteSource& source, model::Point point);

    // Drags from this and other programs: the copy effect for what the
    // page could take; a drop pastes it at the drop point.
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint client);
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint client);
    void OnDragLeave() {}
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

    // Colours: the view's line, fill and text colour applied to the
    // selection; the colour buttons of the tool bar store, apply and ask for
    // them through their notifications.
    void OnColour(UINT id);
    void OnUpdateColour(CCmdUI* ui);
    void OnColourNotify(NMHDR* header, LRESULT* result);
    // Answers a colour button's notification (chosen, automatic, asked)
    // for the command id; the colour asked for, else 0.
    COLORREF HandleColourNotification(UINT code, UINT id, COLORREF colour);
    COLORREF GetLineColor() const { return m_lineColor; }
    COLORREF GetFillColor() const { return m_fillColor; }
    COLORREF GetTextColor() const { return m_textColor; }
    // Text alignment of the selection; checked when every object that
    // takes it already has it.
    void OnTextAlign(UINT id);
    void OnUpdateTextAlign(CCmdUI* ui);
    // Commands each selected object applies to a copy of itself.
    void OnObjectCommand(UINT id);
    void OnUpdateObjectCommand(CCmdUI* ui);

    // The selected object's own edit; character shapes turned into texts;
    // the workspace tree shown the key macro of the selected touch key.
    void OnEditObject();
    void OnUpdateEditObject(CCmdUI* ui);
    void OnConvertToText();
    void OnLocateMacro();
    void OnUpdateLocateMacro(CCmdUI* ui);

    // The view switches shared by every page view: grid, crop marks, the
    // objects of every layer.
    void OnShowGrid();
    void OnUpdateShowGrid(CCmdUI* ui);
    void OnShowCropMarks();
    void OnUpdateShowCropMarks(CCmdUI* ui);
    void OnShowAllLayers();
    void OnUpdateShowAllLayers(CCmdUI* ui);
    // The layers dialog deletes layers: the objects on them go with one
    // command.
    void DeleteLayers(const std::vector<DWORD>& layers);
    // The font of the touch objects, for every page.
    void OnObjectsFont();

    // Insertion tools, the bitmap import, the trend-window tool and the
    // data-entry page's value items.
    void OnInsertionTool(UINT id);
    void OnUpdateInsertionTool(CCmdUI* ui);
    void OnImportBitmap();
    void OnUpdateImportBitmap(CCmdUI* ui);
    void OnTrendWindowTool();
    void OnUpdateTrendWindowTool(CCmdUI* ui);
    void OnDataEntryItem(UINT id);

    // The panel font changed ("WM_MIRAKFONT"): the font and what the
    // project image builds from it are made anew when it has a file.
    LRESULT OnMirakFont(WPARAM, LPARAM);
    // The object menu's group-member and covered-object items.
    void OnGroupMemberItem(UINT id);
    void OnCoveredObjectItem(UINT id);

    // A property sheet changed the object of the chunk: the trackers follow.
    void OnObjectChanged(CObDataChunk* chunk);
    // Every object shows the texts of the language.
    void RefreshLanguage(int language);

private:
    // Reactions to the document's hints about languages and pages.
    void onLanguageHint(UINT hint, CPavCmd* command);
    void onPageHint(UINT hint, CPavCmd* command);
    // The line and fill colours of a page newly shown.
    void resetColours();
    // Makes the tool current; with a block marked, its object is made there
    // at once.
    void chooseInsertionTool(UINT id);

    void followDocument(PageEditHost* host);
    void takeProjectZoom();
    // Runs the command through the document; one that did not run is deleted.
    void run(CPavCmd* command);
    // The zoom changes through a zoom command of the document, which marks
    // the project modified and makes every view follow; it never becomes an
    // undo step.
    void changeZoom(int zoom);
    // The selectable objects overlapping the object, itself included, by rank.
    std::vector<CPavOb*> overlapSet(const CPavOb* object) const;

    // A picture becomes a bitmap object named by the image browser's record
    // beside it, when there is one.
    void pasteDib(const PasteSource& source, const PasteTarget& target, model::Point point);

    CPageDropTarget m_dropTarget;
    BOOL m_bInitialUpdateDone = FALSE;
    UINT m_nLastCommandId = 0;
    PageEditHost* m_pObserved = nullptr;
    std::vector<LPARAM> m_hints;
    COLORREF m_lineColor = 0;
    COLORREF m_fillColor = RGB(255, 255, 255);
    // No value until the user first picks a text colour; the automatic
    // text colour until then.
    COLORREF m_textColor = 0x02000000;
};
