// The report tree workspace: the structure of the open template (report,
// sections, pages, bands, items) in a tree control docked at the left of the
// main frame. It inserts, deletes, renames and reorders the structure,
// opens the property dialogs and moves the layout view to what is chosen.
#pragma once

#include "reportapp_export.h"
#include "afxui/Controls.h"
#include "afxui/SECControlBar.h"
#include "reportlayout/ReportTree.h"

class CBasicItem;
class CReportPavimoDoc;

// The tree control: F2 edits the caret node's label.
class CReportTreeCtrl : public CTreeCtrl {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class REPORTAPP_EXPORT CDockingWnd : public SECControlBar {
    DECLARE_DYNAMIC(CDockingWnd)

public:
    static constexpr int kMaxLabel = 32;

    BOOL Create(CWnd* parent, LPCSTR title, DWORD style, DWORD exStyle, UINT id) override;
    CTreeCtrl& GetTree() { return m_tree; }
    // Fills the tree from the document's report.
    void Rebuild(CReportPavimoDoc* document);

    // Commands of the tree's context menu, on the selected node.
    void OnInsertSection();
    void OnDeleteSection();
    void OnShowCoverPage();
    void OnInsertItemOnPage();
    void OnInsertItemInBand();
    void OnInsertItemInCoverSection();
    void OnDeleteContentItem();
    void OnShowTable();
    void OnTableProperties();
    void OnDeleteTable();
    void OnShowSection();
    // The properties of a node, as a double click opens them; FALSE when the
    // node has none.
    BOOL OpenProperties(HTREEITEM node);

    // The submenu of menu 175 for a node (-1 none).
    static int MenuPositionOf(int type, int sectionKind);
    // Whether a node may be dragged.
    bool CanDrag(HTREEITEM node);
    // What a drop does: the source node onto the target node.
    void Drop(HTREEITEM source, HTREEITEM target);
    // What a finished label edit does (null: cancelled).
    void Rename(HTREEITEM node, LPCSTR text);
    // The selection handling of a node.
    void Select(HTREEITEM node);
    bool IsDragging() const { return m_bDragging; }

    ITreeItem* NodeData(HTREEITEM node) const;
    int NodeType(HTREEITEM node) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // True, with a beep, while the document makes its project: the tree
    // still shows the report that goes when that ends, so it takes no edit.
    bool refusesEdits() const;
    LRESULT onNotify(NMHDR* header);
    // The node under a point on the screen of the tree or of the bar.
    HTREEITEM nodeAt(HWND clicked, CPoint screen);
    void onContextMenu(HWND clicked, CPoint screen);
    void beginDrag(const NMTREEVIEW& view);
    void moveDrag(CPoint point);
    void endDrag();
    void dispatchCommand(UINT id);

    CReportPavimoDoc* document() const;
    CReport* report() const;
    HTREEITEM caret() const { return m_tree.GetSelectedItem(); }
    void markModified();
    void refreshSectionNames();
    void releaseViewTables();
    // The band the items of a node's children are in.
    CElement* bandOfItemParent(HTREEITEM parent) const;
    // Insert a content item into the band, its node below parent.
    void insertContentItem(CElement* band, HTREEITEM parent, int bandKind);
    bool insertTables(CPage* page, HTREEITEM pageNode);
    void moveSection(CSection* section, HTREEITEM sourceNode, HTREEITEM targetNode);
    void moveTable(HTREEITEM sourceNode, HTREEITEM targetNode, bool toPage);
    HTREEITEM reinsertItem(CBasicItem* item, HTREEITEM parent, HTREEITEM after, HTREEITEM oldNode);

    CReportTreeCtrl m_tree;
    bool m_bDragging = false;
    HTREEITEM m_hDropTarget = nullptr;
    HIMAGELIST m_hDragImage = nullptr;
    HTREEITEM m_hDragSource = nullptr;
};

// The workspace window of the program, or null.
CDockingWnd* GetDockingWindow();
