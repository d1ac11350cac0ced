#include "mec/CFileListTree.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "afxui/CKitImageCtrl.h"
#include "imaging/ImageFile.h"
#include "mec/CNewFolderDlg.h"
#include "mec/FileListIds.h"
#include "mec/PavDibInfo.h"
#include "win32/file.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"

namespace fs = std::filesystem;

IMPLEMENT_DYNAMIC(CFileListTree, CShellTree)

BEGIN_MESSAGE_MAP(CFileListTree, CShellTree)
    ON_MESSAGE(WM_TIMER, OnTimer)
    ON_MESSAGE(WM_DROPFILES, OnDropFiles)
    ON_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAG, OnBeginDrag)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, OnEndLabelEdit)
END_MESSAGE_MAP()

namespace {

CString fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return CString((slash == std::string::npos ? path : path.substr(slash + 1)).c_str());
}

CString withSlash(const CString& folder) { return folder.Right(1) == "/" ? folder : folder + "/"; }

bool exists(const CString& path) {
    std::error_code error;
    return fs::exists(fs::path(static_cast<LPCSTR>(path)), error);
}

// The name a picture record of another program carries, made safe to use as
// a file name in the temporary folder: read within its field, without path
// separators and "..". Empty when nothing usable is left.
CString pastedPictureName(const sPAVDIBINFO& record) {
    std::string name(record.name, strnlen(record.name, sizeof record.name));
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\'; }), name.end());
    for (std::size_t at = name.find(".."); at != std::string::npos; at = name.find("..")) name.erase(at, 2);
    return CString(name.c_str());
}

}  // namespace

std::vector<std::string> SplitFileList(const std::string& fileList) {
    std::vector<std::string> paths;
    std::size_t at = 0;
    while (at < fileList.size()) {
        const std::size_t end = fileList.find('\0', at);
        const std::size_t stop = end == std::string::npos ? fileList.size() : end;
        if (stop == at) break;  // the closing NUL
        paths.push_back(fileList.substr(at, stop - at));
        at = stop + 1;
    }
    return paths;
}

std::string JoinFileList(const std::vector<std::string>& paths) {
    std::string list;
    for (const std::string& path : paths) {
        list += path;
        list.push_back('\0');
    }
    list.push_back('\0');
    return list;
}

// ---- drop target ---------------------------------------------------------

DROPEFFECT CFileListDropTarget::OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) {
    auto* tree = dynamic_cast<CFileListTree*>(window);
    return tree ? tree->OnDragEnter(data, keyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CFileListDropTarget::OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) {
    auto* tree = dynamic_cast<CFileListTree*>(window);
    return tree ? tree->OnDragOver(data, keyState, point) : DROPEFFECT_NONE;
}

void CFileListDropTarget::OnDragLeave(CWnd* window) {
    if (auto* tree = dynamic_cast<CFileListTree*>(window)) tree->OnDragLeave();
}

// ---- creation ------------------------------------------------------------

CFileListTree::CFileListTree() { CWndSocket::Attach(this); }

CFileListTree::~CFileListTree() { m_dropTarget.Revoke(); }

BOOL CFileListTree::CreateEx(DWORD exStyle, LPCSTR, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                             UINT id, LPVOID param) {
    if (!CShellTree::CreateEx(exStyle, WC_TREEVIEW, windowName, style, rect, parent, id, param)) return FALSE;
    return Init();
}

BOOL CFileListTree::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(exStyle, WC_TREEVIEW, "", style, rect, parent, id, nullptr);
}

BOOL CFileListTree::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!CShellTree::SubclassDlgItem(id, parent)) return FALSE;
    return Init();
}

BOOL CFileListTree::Init() {
    if (GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) {
        DragAcceptFiles(m_hWnd, TRUE);
        m_dropTarget.Register(this);
    }
    return TRUE;
}

// ---- file operations -----------------------------------------------------

BOOL CFileListTree::CacheData(COleDataSource& source, const std::string& fileList) {
    const std::vector<std::string> paths = SplitFileList(fileList);
    const HGLOBAL block = win32::ui::makeDropFilesBlock(paths);
    if (block == 0) return FALSE;
    source.CacheGlobalData(CF_HDROP, block);
    return TRUE;
}

// Copies or moves each listed entry into the folder. An entry that is there
// already is replaced only when the user agrees; one that would land on
// itself is left alone.
BOOL CFileListTree::TransferFiles(const std::string& fileList, const CString& destination, bool move,
                                  std::string* arrived) {
    const std::vector<std::string> paths = SplitFileList(fileList);
    if (paths.empty()) return FALSE;
    BOOL succeeded = TRUE;
    for (const std::string& source : paths) {
        const fs::path from(source);
        const fs::path to = fs::path(static_cast<LPCSTR>(destination)) / from.filename();
        std::error_code error;
        if (fs::equivalent(from, to, error)) continue;
        // A folder never goes into itself or one of its own folders.
        const std::string inside = fs::path(static_cast<LPCSTR>(destination)).lexically_normal().string() + "/";
        if (inside.rfind(from.lexically_normal().string() + "/", 0) == 0) {
            succeeded = FALSE;
            continue;
        }
        if (fs::exists(to, error)) {
            const CString question = "The file \"" + fileNameOf(source) +
                                     "\" already exists in the destination folder.\nDo you want to replace it?";
            if (::MessageBox(m_hWnd, question, "Confirm File Replace", MB_YESNO | MB_ICONQUESTION) != IDYES) continue;
        }
        error.clear();
        if (move) {
            fs::rename(from, to, error);
            if (error) {  // another file system: copy, then remove the source
                error.clear();
                fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
                if (!error) fs::remove_all(from, error);
            }
        } else {
            fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        }
        if (error) succeeded = FALSE;
    }
    if (arrived) VerifyCopiedFiles(destination, fileList, *arrived);
    return succeeded;
}

BOOL CFileListTree::CopyFiles(const std::string& fileList, const CString& destination, std::string* arrived) {
    return TransferFiles(fileList, destination, false, arrived);
}

BOOL CFileListTree::MoveFiles(const std::string& fileList, const CString& destination, std::string* arrived) {
    const BOOL succeeded = TransferFiles(fileList, destination, true, arrived);
    return arrived ? !SplitFileList(*arrived).empty() : succeeded;
}

int CFileListTree::VerifyCopiedFiles(const CString& destination, const std::string& fileList, std::string& arrived) {
    std::vector<std::string> found;
    for (const std::string& path : SplitFileList(fileList)) {
        const CString target = withSlash(destination) + fileNameOf(path);
        if (exists(target)) found.emplace_back(static_cast<LPCSTR>(target));
    }
    arrived = JoinFileList(found);
    return static_cast<int>(found.size());
}

BOOL CFileListTree::RenameFile(const CString& oldPath, const CString& newPath) {
    if (exists(newPath)) return FALSE;  // never overwrite another entry
    std::error_code error;
    fs::rename(fs::path(static_cast<LPCSTR>(oldPath)), fs::path(static_cast<LPCSTR>(newPath)), error);
    return error ? FALSE : TRUE;
}

BOOL CFileListTree::DeleteFileA(const CString& path) { return ::DeleteFile(path); }

BOOL CFileListTree::CreateDirectoryA(const CString& path) { return ::CreateDirectory(path, nullptr); }

bool CFileListTree::IsPlainName(const CString& name) {
    return !name.IsEmpty() && name != "." && name != ".." && name.Find('/') < 0 && name.Find('\\') < 0;
}

// ---- the tree side of file operations -----------------------------------

void CFileListTree::AfterArrival(HTREEITEM folderItem, const std::string& arrived) {
    if (GetItemState(folderItem, TVIS_EXPANDED) & TVIS_EXPANDED) InsertFilesInTree(arrived, folderItem);
    else ResetFolder(folderItem);
}

BOOL CFileListTree::CopyFileItems(const std::string& fileList, HTREEITEM target) {
    if (target == nullptr) return FALSE;
    if (!IsFolderItem(target)) target = GetParentItem(target);
    CString folder;
    if (!GetItemPath(target, folder)) return FALSE;
    std::string arrived;
    if (!CopyFiles(fileList, withSlash(folder), &arrived)) return FALSE;
    AfterArrival(target, arrived);
    return TRUE;
}

BOOL CFileListTree::MoveFileItems(const std::string& fileList, const std::vector<HTREEITEM>& sources, HTREEITEM target) {
    if (target == nullptr) return FALSE;
    if (!IsFolderItem(target)) target = GetParentItem(target);
    CString folder;
    if (!GetItemPath(target, folder)) return FALSE;
    std::string arrived;
    if (!MoveFiles(fileList, withSlash(folder), &arrived)) return FALSE;
    for (HTREEITEM source : sources)
        if (source != nullptr && GetItemDataRecord(source) != nullptr) DeleteTreeItem(source);
    if (std::find(sources.begin(), sources.end(), m_hDragItem) != sources.end()) m_hDragItem = nullptr;
    AfterArrival(target, arrived);
    return TRUE;
}

BOOL CFileListTree::InsertFilesInTree(const std::string& fileList, HTREEITEM folderItem) {
    const std::vector<std::string> paths = SplitFileList(fileList);
    CString folder;
    if (!GetItemPath(folderItem, folder)) return FALSE;
    for (const std::string& path : paths) {
        const CString inFolder = withSlash(folder) + fileNameOf(path);
        if (GetTreeFileItem(inFolder, folderItem) == nullptr) InsertPidlItem(inFolder, folderItem);
    }
    return paths.empty() ? FALSE : TRUE;
}

BOOL CFileListTree::DoNewFolder(HTREEITEM item) {
    const int type = GetItemType(item);
    if (type != 2 && type != 3) return FALSE;
    CString base;
    if (type == 2) GetItemDirectory(item, base);
    else if (GetItemPath(item, base)) base = withSlash(base);
    CNewFolderDlg dialog(this);
    if (dialog.DoModal() != IDOK) return FALSE;
    if (!IsPlainName(dialog.m_strName)) return FALSE;
    const CString path = base + dialog.m_strName;
    const BOOL made = CreateDirectoryA(path);
    if (type == 2) item = GetParentItem(item);
    if (made && (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED)) InsertPidlItem(path, item);
    else ResetFolder(item);
    return made;
}

BOOL CFileListTree::DoDeleteItem(HTREEITEM item) {
    CString path;
    if (!GetItemPath(item, path) || !DeleteFileA(path)) return FALSE;
    DeleteTreeItem(item);
    return TRUE;
}

BOOL CFileListTree::DoRenameItem(HTREEITEM item) {
    SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item));
    return TRUE;
}

void CFileListTree::OnBeginLabelEdit(NMHDR* header, LRESULT* result) {
    const int type = GetItemType(reinterpret_cast<NMTVDISPINFO*>(header)->item.hItem);
    *result = (type == 2 || type == 3) ? FALSE : TRUE;  // TRUE refuses the edit
}

// The entry takes the new name when it is a plain, different name and the
// rename works; otherwise the old label stays.
void CFileListTree::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    const TVITEM& edited = reinterpret_cast<NMTVDISPINFO*>(header)->item;
    *result = FALSE;
    if (edited.pszText == nullptr) return;
    const CString text(edited.pszText);
    const HTREEITEM item = edited.hItem;
    CString oldPath;
    if (!IsPlainName(text) || text == GetItemText(item) || !GetItemPath(item, oldPath)) return;
    CString folder = oldPath.Left(oldPath.ReverseFind('/') + 1);
    const CString newPath = folder + text;
    if (!RenameFile(oldPath, newPath)) return;
    ShellItemData* data = CreatePidlData(newPath);
    if (data == nullptr) return;
    m_data[item].reset(data);
    SetItemData(item, reinterpret_cast<DWORD_PTR>(data));
    // The entries below a renamed folder carry its old path: read them again.
    if (IsFolderItem(item)) {
        DeleteChildren(item);
        if (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) FillOnOpen(item);
    }
    *result = TRUE;
}

// ---- pasting -------------------------------------------------------------

BOOL CFileListTree::DoPaste(HTREEITEM item) {
    if (!::OpenClipboard(m_hWnd)) return FALSE;
    BOOL pasted = FALSE;
    if (::IsClipboardFormatAvailable(CF_HDROP)) pasted = PasteHDropData(::GetClipboardData(CF_HDROP), item);
    else if (::IsClipboardFormatAvailable(CF_DIB) || ::IsClipboardFormatAvailable(CF_BITMAP)) pasted = PasteBitmapData(item);
    ::CloseClipboard();
    return pasted;
}

BOOL CFileListTree::PasteHDropData(HGLOBAL data, HTREEITEM item) {
    if (item == nullptr) item = GetSelectedItem();
    const int type = GetItemType(item);
    if (type != 2 && type != 3) return FALSE;
    const auto paths = win32::ui::readDropFiles(data);
    if (!paths || paths->empty()) return FALSE;
    CString folder;
    if (!GetItemDirectory(item, folder)) return FALSE;
    std::string arrived;
    const std::string fileList = JoinFileList(*paths);
    if (!CopyFiles(fileList, withSlash(folder), &arrived)) return FALSE;
    if (type == 3) AfterArrival(item, arrived);
    return TRUE;
}

// Expects the clipboard to be open.
BOOL CFileListTree::PasteBitmapData(HTREEITEM item) {
    const UINT infoFormat = ::RegisterClipboardFormat(PAVDIBINFO_FORMAT_NAME);
    if (!::IsClipboardFormatAvailable(CF_DIB) || !::IsClipboardFormatAvailable(infoFormat)) return FALSE;
    const HGLOBAL dib = ::GetClipboardData(CF_DIB);
    const auto* record = win32::resolveAs<sPAVDIBINFO>(::GetClipboardData(infoFormat));
    if (dib == 0 || record == nullptr) return FALSE;
    const CString name = pastedPictureName(*record);
    if (name.IsEmpty()) return FALSE;
    char temporary[MAX_PATH * 4] = {};
    if (::GetTempPath(sizeof temporary, temporary) == 0) return FALSE;
    CString format;
    if (!format.LoadString(IDS_MEC_PASTED_PICTURE)) format = "%s%s.bmp";
    CString path;
    path.Format(format, static_cast<LPCSTR>(withSlash(temporary)), static_cast<LPCSTR>(name));

    CKitImageCtrl kit;
    if (!kit.Create(CRect(0, 0, 1, 1), this, 0, FALSE)) return FALSE;
    const bool saved = kit.SetDib(dib) && imaging::saveBmp(kit.GetPicture(), static_cast<LPCSTR>(path), record->colorBits);
    kit.DestroyWindow();
    if (!saved) return FALSE;
    return CopyFileItems(JoinFileList({static_cast<LPCSTR>(path)}), item);
}

// ---- notifications -------------------------------------------------------

int CFileListTree::NotifyPath(UINT code, LPCSTR path) {
    NMFILELISTTREE record{};
    record.hdr.hwndFrom = m_hWnd;
    record.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    record.hdr.code = code;
    record.path = path;
    return Notify(&record.hdr);
}

void CFileListTree::OnFileSelected(const CString& path) { NotifyPath(FLTN_FILESELECTED, path); }

void CFileListTree::OnBeginDrag(NMHDR* header, LRESULT* result) {
    const HTREEITEM item = reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem;
    *result = 0;
    SelectItem(item);
    CString path;
    if (GetItemType(item) != 2 || !GetItemPath(item, path)) return;
    m_bDragging = TRUE;
    m_hDragItem = item;
    NotifyPath(FLTN_BEGINDRAG, path);
}

void CFileListTree::OnRClick(NMHDR*, LRESULT* result) {
    POINT screen{};
    ::GetCursorPos(&screen);
    POINT client = screen;
    ::ScreenToClient(m_hWnd, &client);
    const HTREEITEM item = ItemAt(client);
    if (item != nullptr) SelectItem(item);
    NMFILELISTCLICK record{};
    record.hdr.hwndFrom = m_hWnd;
    record.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    record.hdr.code = FLTN_RCLICK;
    record.item = item;
    record.point = screen;
    *result = Notify(&record.hdr);
}

// ---- keys ----------------------------------------------------------------

BOOL CFileListTree::PreTranslateMessage(MSG* message) {
    if (message->message == WM_KEYDOWN) {
        const bool control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        const WPARAM key = message->wParam;
        if (key == VK_RETURN || key == VK_ESCAPE || key == VK_DELETE || control) {
            ::TranslateMessage(message);
            ::DispatchMessage(message);
            return TRUE;
        }
    }
    return CShellTree::PreTranslateMessage(message);
}

LRESULT CFileListTree::OnKeyDown(WPARAM key, LPARAM) {
    const HTREEITEM selected = GetSelectedItem();
    if (key == VK_RETURN && selected != nullptr) {
        Expand(selected, TVE_TOGGLE);
        return 0;
    }
    if (key == VK_DELETE && selected != nullptr) {
        DoDeleteItem(selected);
        return 0;
    }
    return Default();
}

// ---- dragging over -------------------------------------------------------

HTREEITEM CFileListTree::ItemAt(POINT point) const {
    TVHITTESTINFO hit{};
    hit.pt = point;
    return HitTest(&hit);
}

DROPEFFECT CFileListTree::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) {
    m_nTimerId = static_cast<UINT>(::SetTimer(m_hWnd, FLT_DRAG_TIMER, FLT_DRAG_TIMER_MS, nullptr));
    m_nTickCount = 0;
    m_nHoverCount = 0;
    return OnDragOver(data, keyState, point);
}

DROPEFFECT CFileListTree::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) {
    m_ptDrag = point;
    m_dwDragKeys = keyState;
    if (data == nullptr || !data->IsDataAvailable(CF_HDROP)) return DROPEFFECT_NONE;
    SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(ItemAt(point)));
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CFileListTree::OnDragLeave() { SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, 0); }

// Each tick of a drag over the tree: a collapsed folder the cursor rests on
// opens after seven ticks; near the top or bottom edge the tree scrolls a
// line on every second tick.
LRESULT CFileListTree::OnTimer(WPARAM id, LPARAM) {
    if (id != FLT_DRAG_TIMER) return Default();
    ++m_nTickCount;
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(m_ptDrag)) {
        m_nHoverCount = 0;
        return 0;
    }
    const HTREEITEM item = ItemAt(m_ptDrag);
    if (item != nullptr && ItemHasChildren(item) && !(GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED)) {
        if (++m_nHoverCount > 6) {
            Expand(item, TVE_EXPAND);
            m_nHoverCount = 0;
        }
    } else {
        m_nHoverCount = 0;
    }
    if (m_nTickCount % 2 == 0) {
        int line = -1;
        if (m_ptDrag.y < client.top + 10) line = SB_LINEUP;
        else if (m_ptDrag.y > client.bottom - 10) line = SB_LINEDOWN;
        if (line >= 0) {
            SendMessage(WM_VSCROLL, static_cast<WPARAM>(line), 0);
            SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(ItemAt(m_ptDrag)));
        }
    }
    return 0;
}

// ---- dropping ------------------------------------------------------------

void CFileListTree::StopDragging() {
    if (m_nTimerId != 0) ::KillTimer(m_hWnd, FLT_DRAG_TIMER);
    m_nTimerId = 0;
    m_bDragging = FALSE;
    m_dwDragKeys = 0;
}

LRESULT CFileListTree::OnDropFiles(WPARAM wParam, LPARAM) {
    const auto drop = reinterpret_cast<HDROP>(wParam);
    std::vector<std::string> paths;
    const UINT count = ::DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        // Each path is read whole: a path cut short would name another file.
        std::string path(::DragQueryFile(drop, index, nullptr, 0) + 1, '\0');
        path.resize(::DragQueryFile(drop, index, path.data(), static_cast<UINT>(path.size())));
        if (!path.empty()) paths.push_back(path);
    }
    POINT point{};
    ::DragQueryPoint(drop, &point);
    HTREEITEM target = ItemAt(point);
    if (target != nullptr && !IsFolderItem(target)) target = GetParentItem(target);
    const HTREEITEM draggedParent = m_hDragItem != nullptr ? GetParentItem(m_hDragItem) : nullptr;
    if (!paths.empty() && target != nullptr && target != draggedParent) {
        const std::string fileList = JoinFileList(paths);
        if (m_dwDragKeys & MK_CONTROL) CopyFileItems(fileList, target);
        else MoveFileItems(fileList, {m_hDragItem}, target);
    }
    ::DragFinish(drop);
    SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, 0);
    StopDragging();
    return 0;
}

LRESULT CFileListTree::OnLButtonUp(WPARAM, LPARAM) {
    StopDragging();
    return Default();
}
