// The docking "Tag Dictionary" window: the open tag database as a tree of
// dictionaries and their groups, its commands, label editing, pop-up help and
// the drag and drop of dictionaries and groups.
#pragma once

#include <vector>

#include "tagbench_export.h"
#include "afxui/CCmdUI.h"
#include "afxui/COleDropTarget.h"
#include "afxui/CWinApp.h"
#include "afxui/CTabWnd.h"
#include "afxui/CToolBar.h"
#include "afxui/Controls.h"
#include "afxui/SECWorkspaceManager.h"

class CGroupManager;
class MDCGroupItem;

// The node of one tree item; the tree owns it.
struct DicTreeNode {
    enum Kind : DWORD { Dictionary = 1, Group = 2, Database = 4 };
    DWORD kind = Database;
    CGroupManager* groupManager = nullptr;
    MDCGroupItem* groupItem = nullptr;
};

// The group that the tree never shows.
inline constexpr const char* kCheckSumGroup = "###CheckSumGroup###";

class TAGBENCH_EXPORT CDicTreeCtrl : public CTreeCtrl {
public:
    ~CDicTreeCtrl() override;

    BOOL CreateTree(CWnd* parent);
    void ResetTree();
    void SetRootName(const CString& name);
    HTREEITEM AddDictionary(CGroupManager* manager);
    HTREEITEM AddGroup(CGroupManager* manager, MDCGroupItem* group);
    void SelectGroup(CGroupManager* manager, MDCGroupItem* group);
    void Repaint();
    void CloseGroupsOfCurrentDictionary();
    // Removes every item (closing the groups' windows) and the drop target.
    void RemoveAll();

    DicTreeNode* NodeOf(HTREEITEM item) const;
    HTREEITEM RootItem() const { return m_hRoot; }
    HTREEITEM FindDictionaryItem(const CString& dictionary) const;

    // Commands on the current item.
    void DeleteCurrentItem();
    void NewGroup();
    void OpenCurrentGroup();
    void CloseCurrentGroup();
    void StartRename();
    // A label edit that ends with the text; TRUE when the tree keeps it.
    BOOL EndLabelEdit(HTREEITEM item, const CString& text);
    // The drag record of an item (none for the database item).
    bool MakeDragRecordOf(HTREEITEM item, std::vector<BYTE>& bytes) const;
    // A record dropped on an item (or none).
    BOOL DropRecord(std::span<const BYTE> bytes, HTREEITEM target);
    // The context-menu items of the item under the point.
    void ExtendContextMenu(CMenu* menu, HTREEITEM item);
    // The pop-up help text at the point (client coordinates).
    void ShowPopupHelp(CPoint point);
    // Image of an item as the tree shows it.
    int ImageOf(const DicTreeNode& node) const;

protected:
    HTREEITEM addItem(DicTreeNode* node);
    void deleteItem(HTREEITEM item);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL handleNotify(NMHDR* header, LRESULT* result);

    std::vector<DicTreeNode*> m_nodes;
    HTREEITEM m_hRoot = nullptr;
    HIMAGELIST m_hImages = nullptr;
    // What was typed since the last other key: the incremental search.
    CString m_strTyped;

    class DropTarget : public COleDropTarget {
    public:
        explicit DropTarget(CDicTreeCtrl& tree) : m_tree(tree) {}
        DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
        DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
        void OnDragLeave(CWnd* window) override;
        BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

    private:
        CDicTreeCtrl& m_tree;
        BOOL m_bAccepted = FALSE;
    };
    DropTarget m_dropTarget{*this};
    bool m_bDropRegistered = false;
};

class TAGBENCH_EXPORT CDicWkspWnd : public CControlBar {
public:
    ~CDicWkspWnd() override;
    BOOL Create(CWnd* parent, LPCSTR title);
    void OnUpdateCmdUI(CWnd*, BOOL) override {}
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    BOOL OnExtendContextMenu(CMenu* menu) override;
    BOOL DestroyWindow() override;
    CDicTreeCtrl* GetTree() { return &m_tree; }
    CTabWnd& GetTabs() { return m_tabs; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void layOutTabs();

    CTabWnd m_tabs;
    CDicTreeCtrl m_tree;
};

// The workspace manager, extended with the tree's commands.
class CWkspMgr : public SECWorkspaceManager {
public:
    using SECWorkspaceManager::SECWorkspaceManager;
    CDicTreeCtrl* GetTree();

    void OnOpenGroup();
    void OnCloseGroup();
    void OnNewGroup();
    void OnUpdateNewGroup(CCmdUI* ui);
    void OnDeleteItem();
    void OnUpdateDeleteDictionary(CCmdUI* ui);
    void OnRename();

private:
    bool currentIs(DWORD kind);
    DECLARE_MESSAGE_MAP()
};
