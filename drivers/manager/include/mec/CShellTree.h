// A tree of the folder namespace: its root holds the user's documents folder
// and the file-system root "/" (which stands for the drives); below each
// folder come its folders and the files whose extension passes the filter.
// Folders are filled when first opened. Paths use "/"; "\" is accepted too.
#pragma once

#include <map>
#include <memory>

#include "mec_export.h"
#include "afxui/afxwin.h"
#include "mec/CShellPidl.h"
#include "win32/shlobj.h"

// What a tree item knows of its entry.
struct ShellItemData {
    CString parentFolder;               // the folder that holds the entry; empty for a namespace root
    LPITEMIDLIST relative = nullptr;    // the entry's id inside that folder
    LPITEMIDLIST absolute = nullptr;    // the entry's id list from the namespace root
    bool filledOnce = false;            // its children were read since the last reset
    ~ShellItemData();
};


// The kinds of SearchTree: by item text, or by path.
enum FindAttribs { type_drive = 0, type_folder = 1 };

// The user's documents folder (as the desktop names it, else the home
// folder). No trailing "/".
CString ShellDocumentsFolder();

class MEC_EXPORT CShellTree : public CTreeCtrl, public CShellPidl {
    DECLARE_DYNAMIC(CShellTree)

public:
    CShellTree() = default;
    ~CShellTree() override;

    void LoadTree();
    void LoadTree(int specialFolder);
    void LoadTree(const CString& path);
    // A second root after the first (the user's own folder beside a shipped
    // one); the selection stays. Nothing for a folder that is not there.
    void AddRootFolder(const CString& path);
    void SetFilterExt(const CString& patterns);
    const CString& GetFilterExt() const { return m_filter; }
    BOOL FilterFileType(const CString& name) const;

    int GetItemType(HTREEITEM item) const;
    BOOL IsFolderItem(HTREEITEM item) const { return GetItemType(item) == 3; }
    BOOL GetItemPath(HTREEITEM item, CString& path) const;
    BOOL GetItemDirectory(HTREEITEM item, CString& path) const;
    BOOL GetSelectedFile(CString& path) const;
    BOOL GetSelectedFolderPath(CString& path) const;
    ShellItemData* GetItemDataRecord(HTREEITEM item) const;

    BOOL ResetFolder(HTREEITEM item);
    void RefreshTreeFileItems(HTREEITEM item);
    void LoadFolder(HTREEITEM item);
    void LoadFolderFileItems(HTREEITEM folderItem);
    HTREEITEM InsertPidlItem(const CString& path, HTREEITEM parent, HTREEITEM after = TVI_LAST);
    ShellItemData* CreatePidlData(const CString& path) const;
    HTREEITEM GetTreeFileItem(const CString& path, HTREEITEM folderItem) const;
    HTREEITEM FindFolder(const CString& path, HTREEITEM start) const;
    HTREEITEM ResetTree(HTREEITEM start, const CString* path, HTREEITEM last);
    void DeleteChildren(HTREEITEM item);
    void DeleteChildFileItems(HTREEITEM item);
    void DeleteTreeItem(HTREEITEM item);

    virtual BOOL Expand(HTREEITEM item, UINT code);
    virtual void OnFileSelected(const CString& path);
    BOOL SearchTree(HTREEITEM parent, const CString& text, int kind);
    HTREEITEM GetDriveTreeItem(HTREEITEM start, const CString& drive, int depth);
    void TunnelTree(CString path);
    void DoItemSelected(HTREEITEM item);
    // Gives the tree the system image list of small icons.
    void EnableImages();

protected:
    void FillTreeView(const CString& folder, LPCITEMIDLIST folderId, HTREEITEM parent);
    void SortChildren(HTREEITEM parent);
    HTREEITEM InsertEntry(ShellItemData* data, const CString& text, bool folder, HTREEITEM parent, HTREEITEM after);
    void FreeSubtreeData(HTREEITEM item);
    void FillOnOpen(HTREEITEM item);
    BOOL OnItemExpanded(NMHDR* header, LRESULT* result);
    BOOL OnSelChanged(NMHDR* header, LRESULT* result);
    void OnRClick(NMHDR* header, LRESULT* result);
    void OnClick(NMHDR* header, LRESULT* result);
    LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
    // The item's open or normal icon, as it opens or closes.
    void ShowItemIcon(HTREEITEM item, bool open);
    void FillRootFromFolder(const CString& folder);

    CString m_filter;
    std::map<HTREEITEM, std::unique_ptr<ShellItemData>> m_data;
    HTREEITEM m_selectedAtPress = nullptr;  // the selection when the left button went down
    POINT m_pressPoint{};                   // where it went down, in client coordinates

    DECLARE_MESSAGE_MAP()
};
