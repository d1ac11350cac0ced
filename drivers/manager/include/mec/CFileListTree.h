// A small file manager over the folder tree: copies, moves, renames and
// deletes files and makes folders; takes files from drag and drop and from
// the clipboard (file lists, and pictures of the image viewer, saved as BMP
// files); opens folders while something is dragged over them; and tells its
// receiver of file selection (33768), drags (33769) and right clicks (33770).
//
// File lists as the operations hand them on: full paths, each followed by a
// NUL, ended by one more NUL.
#pragma once

#include <string>
#include <vector>

#include "mec_export.h"
#include "afxui/afxwin.h"
#include "mec/CShellTree.h"
#include "mec/CWndSocket.h"

class CFileListTree;

// Sent with 33768 and 33769.
struct NMFILELISTTREE {
    NMHDR hdr;
    LPCSTR path;
};
// Sent with 33770; the receiver's answer becomes the click's result.
struct NMFILELISTCLICK {
    NMHDR hdr;
    HTREEITEM item;  // the item under the cursor, now selected
    POINT point;     // the cursor in screen coordinates
};

class CFileListDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    void OnDragLeave(CWnd* window) override;
};

// The paths of a file list, and a file list of paths.
MEC_EXPORT std::vector<std::string> SplitFileList(const std::string& fileList);
MEC_EXPORT std::string JoinFileList(const std::vector<std::string>& paths);

class MEC_EXPORT CFileListTree : public CShellTree, public CWndSocket {
    DECLARE_DYNAMIC(CFileListTree)

public:
    CFileListTree();
    ~CFileListTree() override;

    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, LPVOID param = nullptr) override;
    BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    BOOL Init();

    static BOOL CacheData(COleDataSource& source, const std::string& fileList);
    BOOL CopyFiles(const std::string& fileList, const CString& destination, std::string* arrived);
    BOOL MoveFiles(const std::string& fileList, const CString& destination, std::string* arrived);
    static int VerifyCopiedFiles(const CString& destination, const std::string& fileList, std::string& arrived);
    static BOOL RenameFile(const CString& oldPath, const CString& newPath);
    static BOOL DeleteFileA(const CString& path);
    static BOOL CreateDirectoryA(const CString& path);

    BOOL CopyFileItems(const std::string& fileList, HTREEITEM target);
    BOOL MoveFileItems(const std::string& fileList, const std::vector<HTREEITEM>& sources, HTREEITEM target);
    BOOL InsertFilesInTree(const std::string& fileList, HTREEITEM folderItem);
    BOOL DoNewFolder(HTREEITEM item);
    BOOL DoDeleteItem(HTREEITEM item);
    BOOL DoRenameItem(HTREEITEM item);
    BOOL DoPaste(HTREEITEM item);
    BOOL PasteHDropData(HGLOBAL data, HTREEITEM item);
    BOOL PasteBitmapData(HTREEITEM item);

    BOOL PreTranslateMessage(MSG* message) override;
    void OnFileSelected(const CString& path) override;

    // Drag feedback, from the drop target.
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point);
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
    void OnDragLeave();

    BOOL IsDragging() const { return m_bDragging; }
    HTREEITEM GetDraggedItem() const { return m_hDragItem; }

    // A label or folder name that names one entry: not empty, no separator,
    // not "." or "..".
    static bool IsPlainName(const CString& name);

protected:
    LRESULT OnTimer(WPARAM id, LPARAM);
    LRESULT OnDropFiles(WPARAM drop, LPARAM);
    LRESULT OnLButtonUp(WPARAM, LPARAM);
    LRESULT OnKeyDown(WPARAM key, LPARAM);
    void OnBeginDrag(NMHDR* header, LRESULT* result);
    void OnRClick(NMHDR* header, LRESULT* result);
    void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);

    HTREEITEM ItemAt(POINT point) const;
    void StopDragging();
    int NotifyPath(UINT code, LPCSTR path);
    BOOL TransferFiles(const std::string& fileList, const CString& destination, bool move, std::string* arrived);
    void AfterArrival(HTREEITEM folderItem, const std::string& arrived);

    CFileListDropTarget m_dropTarget;
    BOOL m_bDragging = FALSE;
    HTREEITEM m_hDragItem = nullptr;
    UINT m_nTimerId = 0;
    int m_nTickCount = 0;
    UINT m_nHoverCount = 0;
    POINT m_ptDrag{};         // where the drag is, in client coordinates
    DWORD m_dwDragKeys = 0;   // the key bits of the last drag event

    DECLARE_MESSAGE_MAP()
};
