// The base of the page editor view: one page of the open project as the
// panel shows it, at a zoom, over the panel's grid, with the panel screen
// frame sliding over a page longer than the screen. It maps client pixels to
// panel units, paints the page, keeps the caret, the marked block and the
// selection, and turns mouse and keyboard input into selections and object
// commands, which it hands to the document.
#pragma once

#include <memory>

#include "pavimopageview_export.h"
#include "afxui/afxwin.h"
#include "pageview/clipboard/ObjectPaste.h"
#include "pageview/trackers/KeyBlockSelector.h"
#include "pageview/commands/PageEditHost.h"
#include "pageview/views/PageViewGeometry.h"
#include "pageview/views/PageViewObjects.h"

class CPageViewToolTip;

// The default insertion tool: the selection cursor.
inline constexpr UINT ID_TOOL_SELECTION_CURSOR = 33024;
inline constexpr UINT ID_TOOL_SELECTION = 33025;
inline constexpr UINT ID_TOOL_NUMERIC_FIELD = 32780;
// The shade over the page outside the panel screen frame.
inline constexpr COLORREF kScreenFrameShade = RGB(193, 193, 255);
// Behind the page: above it and to its right and below.
inline constexpr COLORREF kAbovePageColour = RGB(97, 97, 97);
// The caption of the special-characters window.
inline constexpr const char* kSpecialCharactersCaption = "Special Characters";

class PAVIMOPAGEVIEW_EXPORT CPageViewBase : public CView {
    DECLARE_DYNAMIC(CPageViewBase)

public:
    CPageViewBase();
    ~CPageViewBase() override;

    // The document the view edits; a document that is a page host is found
    // on its own when the view gets it.
    void SetEditHost(PageEditHost* host);
    PageEditHost* GetEditHost();

    // Geometry: the scroll position and zoom, the page in panel units and in
    // client pixels, and the part of the window the page takes.
    const ViewMapping& GetMapping() const { return m_mapping; }
    model::Point GetScrollOrigin() const { return {-m_mapping.scroll.x, -m_mapping.scroll.y}; }
    model::Rect GetPageRectPanel() const;
    CRect GetPageClientRect() const;
    CRect GetVisiblePageRect() const;
    bool IsGraphicPanel() const;
    model::Size GetCellSize() const;
    model::Size GetGridStep() const;
    const ScrollBarLayout& GetScrollBars() const { return m_scrollBars; }
    // The panel screen frame in panel units.
    model::Rect GetScreenFrame() const;

    // The objects of the page and the selection.
    PageViewObjects& GetPageObjects() { return *m_pObjects; }
    int GetPageShown() const { return m_pObjects->GetPageShown(); }
    CPavOb* GetFirstSelectedOb() const;
    CPavOb* GetLastSelectedOb() const;
    BOOL HasSingleSelection() const;
    BOOL IsObSelected(const CPavOb* object) const;
    model::Rect GetSelectionBounds() const;
    void SelectOb(CPavOb* object, UINT keyFlags);
    void DeselectOb(CPavOb* object);
    void InvalidateOb(const CPavOb* object);
    BOOL HitTestOb(const CPavOb* object, CPoint client) const;
    void SelectNextOb();
    void SelectPreviousOb();

    // The marked block in panel units.
    BOOL HasBlock() const { return !m_block.IsEmpty(); }
    const model::Rect& GetBlockRect() const { return m_block; }
    void SetBlock(const model::Rect& block);
    void ClearBlock();

    // The caret: a grey 6 x 6 block at a panel point.
    void SetCaret(int x, int y);
    model::Point GetCaret() const { return m_caret; }
    BOOL ShowTextCaret();
    BOOL HideTextCaret();
    BOOL IsCaretShown() const { return m_bCaretShown; }

    // Scrolling in panel units: the screen frame by frameDy, the view by
    // (dx, dy).
    void ScrollView(int frameDy, int dx, int dy);
    void UpdateScrollBars(int width, int height);
    void RecalcPanelWindow(int cx, int cy);
    void SetZoom(int zoom);
    UINT GetCurrentTool() const { return m_nTool; }
    void SetCurrentTool(UINT tool) { m_nTool = tool; }

    // Input, in client pixels; the message handlers call these.
    virtual void OnLButtonDownAt(UINT flags, int x, int y);
    // TRUE when the key was the view's.
    BOOL OnKeyDownAt(UINT key, UINT flags);
    void OnCharAt(UINT character);
    // Scroll bar codes: lines by the grid step, pages by the visible part,
    // the thumb's position; TRUE when the code was the view's. Vertically
    // the screen frame moves first while it has room inside the window.
    // The object's property dialog on a copy of its chunk (a group's member
    // under the point stands for the group); OK changes the object through
    // the document. TRUE when it changed.
    BOOL EditObProperties(CPavOb* object, CPoint client);
    // The object's own edit on a copy of its chunk, the same way.
    BOOL EditOb(CPavOb* object);
    // Colours of the selection on copies of the selected objects, all of
    // them in one change: mode 1 background, 2 line, 3 text, 4 fill; -1 as
    // background or fill colour means no fill, as line colour no change.
    void ChangeSelectedObColors(LONG colour, int mode);
    // One text-alignment command for the objects.
    void ChangeObTextAlign(const CObDataChunkVector& objects, BYTE alignment);
    // The object applies the menu command to a copy of its chunk; a change
    // runs through the document. TRUE when it ran.
    BOOL ApplyObCommand(CPavOb* object, UINT command);
    // Places the view in its frame at the page's zoomed size, centred and
    // limited to the frame's client area.
    void RecalcLayout();
    void OnLButtonDblClkAt(UINT flags, int x, int y);
    // A right click: selects the object under the point (or places the
    // caret on empty page area) and builds the object or page menu; null
    // when none opens. The caller tracks and destroys it.
    HMENU BuildContextMenuAt(CPoint client);
    // Drags the selected objects from a client point over their trackers;
    // on release every new place passes the placement checks and one move
    // command moves them all, or, with Ctrl held, the selection is copied
    // there. TRUE when the selection moved or was copied.
    BOOL TrackSelection(CPoint client);
    // The rubber band from a client point over empty page: selects the
    // objects it encloses, or with Ctrl (and with the Selection tool) marks
    // the block.
    void TrackSelectionBand(UINT flags, CPoint client);
    // Draws a new object of the current tool with a rubber band from the
    // client point and inserts it after the placement checks; a click
    // without a drag, or a cancelled band, makes nothing.
    void DrawNewObject(UINT flags, CPoint client);
    BOOL OnVScrollAt(UINT code, int position);
    BOOL OnHScrollAt(UINT code, int position);
    // The object menu's "Group Element Properties" and "Overlapped Object
    // Properties" items: the properties of the member or object of the
    // item's index; an index past its list does nothing.
    void EditGroupMemberProperties(std::size_t index);
    void EditCoveredObjectProperties(std::size_t index);
    const model::Rect& GetVisibleRect() const { return m_visible; }

    // Creates the tooltip and places the caret.
    void OnInitialUpdate() override;
    // The pointer over the view: the cursor, and the tooltip of the object
    // under it.
    virtual void OnMouseMoveAt(UINT flags, int x, int y);
    // The cursor for a client point; null leaves it to the window under it.
    HCURSOR CursorAt(CPoint client) const;
    CPageViewToolTip* GetToolTip() const { return m_pToolTip.get(); }
    // The serial number of the object the tooltip describes; 0 for none.
    DWORD GetToolTipObject() const { return m_nToolTipObject; }
    // The one selected object while it edits in place; null otherwise.
    CPavOb* GetInPlaceEditor() const;
    // Ends the object's in-place edit; a change runs one change command.
    BOOL CommitInPlaceEdit(CPavOb* object);
    // Ends the in-place edit of the first selected object.
    void CommitPendingEdit();
    // Whether the chunk may stand at the rectangle among the page's other
    // objects and on the page (messages shown when asked).
    BOOL ValidateObjectPlacement(const CObDataChunk& chunk, const model::Rect& rect, bool messages);
    // An object editing in place grew or shrank on the screen before its
    // chunk changes: its tracker follows the object's rectangle.
    void OnEditingObjectResized(CPavOb* object);

    // Paints the page area of the client rectangle.
    void OnDraw(CDC* dc) override;
    void DrawGrid(CDC* dc, const model::Rect& area) const;

protected:
    // Moves or resizes the selection by the edge offsets in panel units;
    // FALSE when the page or a placement check refuses.
    BOOL moveSelection(const EdgeOffsets& offsets);
    void moveCaretByKey(UINT key);
    void deleteSelection();
    void insertFieldAtCaret();
    // The chunks of every object of the page, and a paste target over them
    // (which refers to the list).
    CObDataChunkVector pageChunks() const;
    PasteTarget pasteTarget(const CObDataChunkVector& chunks);
    void editObjectProperties(CPavOb* object);
    // With tracking a hit on the selection starts a drag at once.
    CPavOb* hitSelect(UINT flags, CPoint client, bool tracking = false);
    // A copy of the selection put with its top-left at the panel point; the
    // page view does it through the clipboard.
    virtual void copySelectionTo(model::Point topLeft) {}
    // Scrolls one step towards a client point outside the window.
    void autoScrollTowards(CPoint outside);
    // Moves (or copies) the dragged objects to their trackers' places when
    // every place passes the placement checks; `before` holds the trackers'
    // rectangles at the start, in the order of `objects`.
    BOOL dropSelection(const std::vector<CPavOb*>& objects, const std::vector<model::Rect>& before, bool copy,
                       const model::Rect& newBounds);
    void selectEnclosed(const model::Rect& band);
    void rememberMenuLists(CPavOb* clicked, const std::vector<CPavOb*>& members, const std::vector<CPavOb*>& covered);
    std::vector<CPavOb*> selectableObjectsAt(model::Point panel) const;
    void drawScreenFrameShade(CDC* dc, const CRect& client) const;
    void fillPageBackground(CDC* dc, const CRect& area) const;
    void drawCaret(CDC* dc) const;
    void invalidatePanelRect(const model::Rect& panel);
    COLORREF panelColour(int index) const;

    LRESULT OnPaintMessage(WPARAM, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM);
    LRESULT OnLButtonDownMessage(WPARAM, LPARAM);
    LRESULT OnKeyDownMessage(WPARAM, LPARAM);
    LRESULT OnCharMessage(WPARAM, LPARAM);
    LRESULT OnSizeMessage(WPARAM, LPARAM);
    LRESULT OnVScrollMessage(WPARAM, LPARAM);
    LRESULT OnRButtonDownMessage(WPARAM, LPARAM);
    LRESULT OnLButtonDblClkMessage(WPARAM, LPARAM);
    // Runs a change of the object to the edited copy; TRUE when it ran.
    BOOL changeObject(CPavOb* object, const CObDataChunk* edited);
    LRESULT OnHScrollMessage(WPARAM, LPARAM);
    LRESULT OnSetFocusMessage(WPARAM, LPARAM);
    LRESULT OnKillFocusMessage(WPARAM, LPARAM);
    void resetToolUnlessSticky();
    void createToolTip();
    CPavOb* findObjectBySerial(DWORD serial) const;
    CPavOb* toolTipObjectAt(model::Point panel) const;
    CString toolTipText();
    void paintToolTip(CDC* dc, const CRect& rect, int stage);
    // A click off the object editing in place ends its edit.
    void commitEditUnlessHit(CPoint client);
    // A second click on the one selected object that takes clicks in place
    // starts its edit at the point; returns the object.
    CPavOb* startInPlaceEdit(CPavOb* hit, CPoint client);
    LRESULT OnMouseMoveMessage(WPARAM, LPARAM);
    LRESULT OnSetCursorMessage(WPARAM, LPARAM);
    // On a character panel, makes the background of each static text that a
    // dragged object comes to meet over a bitmap transparent.
    void clearTextBackgroundsUnder(const std::vector<CPavOb*>& objects);

    PageEditHost* m_pHost = nullptr;
    ViewMapping m_mapping;
    std::unique_ptr<PageViewObjects> m_pObjects;
    ScrollBarLayout m_scrollBars;
    model::Point m_caret;
    BOOL m_bCaretShown = FALSE;
    model::Rect m_block;
    // Where Ctrl with the arrow keys started the block.
    // Stretches the block with Ctrl and the arrow keys; gone with the block.
    std::unique_ptr<CKeyBlockSelector> m_blockSelector;
    CPoint m_lastClick;
    UINT m_nTool = ID_TOOL_SELECTION_CURSOR;
    model::Rect m_screenFrame;
    model::Rect m_visible;
    bool m_bInRecalc = false;
    // Kept from the last object menu for its item ids: the members of the
    // clicked group under the click (with the group's object) and the
    // objects under the click.
    std::vector<CPavOb*> m_menuGroupMembers, m_menuCoveredObjects;
    CPavOb* m_pMenuGroup = nullptr;
    std::unique_ptr<CPageViewToolTip> m_pToolTip;
    DWORD m_nToolTipObject = 0;

    DECLARE_MESSAGE_MAP()
};
