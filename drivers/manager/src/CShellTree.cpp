#include "mec/CShellTree.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "mec/CParseStrPart.h"
#include "win32/path.h"

IMPLEMENT_DYNAMIC(CShellTree, CTreeCtrl)

BEGIN_MESSAGE_MAP(CShellTree, CTreeCtrl)
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDED, OnItemExpanded)
    ON_NOTIFY_REFLECT_EX(TVN_SELCHANGED, OnSelChanged)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
END_MESSAGE_MAP()

namespace fs = std::filesystem;

namespace {

CString upper(CString text) {
    text.MakeUpper();
    return text;
}

CString withSlashes(CString path) {
    path.Replace('\\', '/');
    return path;
}

// The folder part of a path, with its "/".
CString folderPart(const CString& path) {
    const int slash = path.ReverseFind('/');
    return slash < 0 ? CString() : path.Left(slash + 1);
}

CString fileNamePart(const CString& path) {
    const int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

CString extensionOf(const CString& name) {
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString joinPath(const CString& folder, const CString& name) {
    return folder.Right(1) == "/" ? folder + name : folder + "/" + name;
}

// Folders before files, then by name without case: the order a folder view
// shows. A namespace root keeps its place.
int CALLBACK compareEntries(LPARAM first, LPARAM second, LPARAM) {
    const auto* a = reinterpret_cast<const ShellItemData*>(first);
    const auto* b = reinterpret_cast<const ShellItemData*>(second);
    if (a == nullptr || b == nullptr || a->parentFolder.IsEmpty() || b->parentFolder.IsEmpty()) return 0;
    CString nameA;
    CString nameB;
    if (!CShellPidl::GetName(a->relative, nameA) || !CShellPidl::GetName(b->relative, nameB)) return 0;
    const bool folderA = win32::isFolder(joinPath(a->parentFolder, nameA).GetString());
    const bool folderB = win32::isFolder(joinPath(b->parentFolder, nameB).GetString());
    if (folderA != folderB) return folderA ? -1 : 1;
    return nameA.CompareNoCase(nameB);
}

}  // namespace

ShellItemData::~ShellItemData() {
    CShellPidl::Free(relative);
    CShellPidl::Free(absolute);
}

CString ShellDocumentsFolder() {
    char folder[MAX_PATH] = {};
    return SHGetSpecialFolderPath(nullptr, folder, CSIDL_PERSONAL, FALSE) ? CString(folder) : CString("/");
}

CShellTree::~CShellTree() = default;

// ---- filling -------------------------------------------------------------

HTREEITEM CShellTree::InsertEntry(ShellItemData* data, const CString& text, bool folder, HTREEITEM parent, HTREEITEM after) {
    std::unique_ptr<ShellItemData> owned(data);
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
    insert.item.lParam = reinterpret_cast<LPARAM>(data);
    insert.item.cChildren = folder ? 1 : 0;
    insert.item.iImage = insert.item.iSelectedImage = GetItemIcon(data->absolute, SHGFI_SMALLICON);
    const HTREEITEM item = InsertItem(&insert);
    if (item != nullptr) m_data[item] = std::move(owned);
    return item;
}

void CShellTree::FillTreeView(const CString& folder, LPCITEMIDLIST folderId, HTREEITEM parent) {
    DeleteChildren(parent);
    std::error_code error;
    fs::directory_iterator entries(fs::path(static_cast<LPCSTR>(folder)), fs::directory_options::skip_permission_denied, error);
    if (error) return;
    HTREEITEM after = TVI_FIRST;
    for (const fs::directory_entry& entry : entries) {
        const CString name = entry.path().filename().string().c_str();
        std::error_code kindError;
        const bool directory = entry.is_directory(kindError);
        const bool file = !directory && entry.is_regular_file(kindError);
        if (!directory && !(file && FilterFileType(name))) continue;
        LPITEMIDLIST relative = CreateItemID(name);
        if (relative == nullptr) break;  // a name that cannot be held ends the listing
        auto* data = new ShellItemData;
        data->parentFolder = folder;
        data->relative = relative;
        data->absolute = ConcatPidls(folderId, relative);
        const HTREEITEM item = InsertEntry(data, name, directory, parent, after);
        if (item != nullptr) after = item;
    }
}

void CShellTree::SortChildren(HTREEITEM parent) {
    TVSORTCB sort{parent, compareEntries, 0};
    SortChildrenCB(&sort);
}

void CShellTree::LoadTree() {
    DeleteTreeItem(TVI_ROOT);
    const CString documents = ShellDocumentsFolder();
    for (const CString& root : {documents, CString("/")}) {
        if (root == "/" && documents == "/") continue;
        auto* data = new ShellItemData;
        data->relative = CreateItemID(root);
        data->absolute = CopyItemID(data->relative);
        InsertEntry(data, root == "/" ? CString("/") : fileNamePart(root), true, TVI_ROOT, TVI_LAST);
    }
    EnableImages();
    SortChildren(TVI_ROOT);
    if (const HTREEITEM first = GetRootItem()) {
        Expand(first, TVE_EXPAND);
        EnsureVisible(first);
    }
}

// The root filled from a special folder: the drives' folder is "/", the
// desktop is the whole namespace, and so is a folder the user has none of.
void CShellTree::LoadTree(int specialFolder) {
    char path[MAX_PATH] = {};
    const int folder = specialFolder & ~CSIDL_FLAG_CREATE;
    if (folder == CSIDL_DRIVES) {
        FillRootFromFolder("/");
    } else if (folder != CSIDL_DESKTOP && SHGetSpecialFolderPath(nullptr, path, folder, FALSE)) {
        FillRootFromFolder(path);
    } else {
        LoadTree();
        if (const HTREEITEM first = GetRootItem()) SelectItem(first);
        return;
    }
    if (const HTREEITEM first = GetRootItem()) {
        Expand(first, TVE_EXPAND);
        SelectItem(first);
    }
}

void CShellTree::FillRootFromFolder(const CString& folder) {
    DeleteTreeItem(TVI_ROOT);
    LPITEMIDLIST folderId = CreateItemID(folder);
    FillTreeView(folder, folderId, TVI_ROOT);
    Free(folderId);
    EnableImages();
    SortChildren(TVI_ROOT);
}

void CShellTree::LoadTree(const CString& path) {
    DeleteTreeItem(TVI_ROOT);
    EnableImages();
    if (const HTREEITEM root = InsertPidlItem(path, TVI_ROOT)) Expand(root, TVE_EXPAND);
}

void CShellTree::AddRootFolder(const CString& path) {
    const HTREEITEM selected = GetSelectedItem();
    ShellItemData* data = CreatePidlData(path);
    if (data == nullptr) return;
    CString text;
    GetName(data->relative, text);
    InsertEntry(data, text, true, TVI_ROOT, TVI_LAST);
    if (selected != nullptr) SelectItem(selected);
}

// The image list is the system's, taken for the root that holds the drives.
void CShellTree::EnableImages() {
    SHFILEINFO info{};
    const auto images = reinterpret_cast<HIMAGELIST>(SHGetFileInfo("/", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (images != nullptr) SetImageList(images, TVSIL_NORMAL);
}

void CShellTree::ShowItemIcon(HTREEITEM item, bool open) {
    const ShellItemData* data = GetItemDataRecord(item);
    if (data == nullptr) return;
    const int icon = GetItemIcon(data->absolute, SHGFI_SMALLICON | (open ? SHGFI_OPENICON : 0));
    if (icon >= 0) SetItemImage(item, icon, icon);
}

ShellItemData* CShellTree::CreatePidlData(const CString& rawPath) const {
    CString path = withSlashes(rawPath);
    while (path.GetLength() > 1 && path.Right(1) == "/") path = path.Left(path.GetLength() - 1);
    std::error_code error;
    if (path.IsEmpty() || !fs::exists(fs::path(static_cast<LPCSTR>(path)), error)) return nullptr;
    auto data = std::make_unique<ShellItemData>();
    if (path == "/") {
        data->relative = CreateItemID(path);
        data->absolute = CopyItemID(data->relative);
        return data.release();
    }
    CString folder = folderPart(path);
    if (folder.GetLength() > 1) folder = folder.Left(folder.GetLength() - 1);
    data->parentFolder = folder;
    data->relative = CreateItemID(fileNamePart(path));
    LPITEMIDLIST folderId = CreateItemID(folder);
    data->absolute = ConcatPidls(folderId, data->relative);
    Free(folderId);
    if (data->relative == nullptr || data->absolute == nullptr) return nullptr;
    return data.release();
}

HTREEITEM CShellTree::InsertPidlItem(const CString& path, HTREEITEM parent, HTREEITEM) {
    ShellItemData* data = CreatePidlData(path);
    if (data == nullptr) return nullptr;
    CString full;
    GetPathFromIDList(data->absolute, full);
    CString text;
    GetName(data->relative, text);
    const HTREEITEM item = InsertEntry(data, text, win32::isFolder(full.GetString()), parent, TVI_LAST);
    if (item == nullptr) return nullptr;
    SortChildren(parent);
    SelectItem(item);
    return item;
}

// ---- item data -----------------------------------------------------------

ShellItemData* CShellTree::GetItemDataRecord(HTREEITEM item) const {
    if (item == nullptr) return nullptr;
    const auto found = m_data.find(item);
    return found == m_data.end() ? nullptr : found->second.get();
}

int CShellTree::GetItemType(HTREEITEM item) const {
    if (item == nullptr) return 0;
    CString path;
    if (!GetItemPath(item, path)) return 1;
    std::error_code error;
    const fs::file_status status = fs::status(fs::path(static_cast<LPCSTR>(path)), error);
    if (fs::is_directory(status)) return 3;
    if (fs::is_regular_file(status)) return 2;
    return 1;
}

BOOL CShellTree::GetItemPath(HTREEITEM item, CString& path) const {
    const ShellItemData* data = GetItemDataRecord(item);
    return data != nullptr && GetPathFromIDList(data->absolute, path);
}

BOOL CShellTree::GetItemDirectory(HTREEITEM item, CString& path) const {
    switch (GetItemType(item)) {
    case 3: return GetItemPath(item, path);
    case 2: {
        CString file;
        if (!GetItemPath(item, file)) return FALSE;
        path = folderPart(file);
        return TRUE;
    }
    default: return FALSE;
    }
}

BOOL CShellTree::GetSelectedFile(CString& path) const {
    const HTREEITEM item = GetSelectedItem();
    return GetItemType(item) == 2 && GetItemPath(item, path);
}

BOOL CShellTree::GetSelectedFolderPath(CString& path) const { return GetItemPath(GetSelectedItem(), path); }

// ---- filter --------------------------------------------------------------

void CShellTree::SetFilterExt(const CString& patterns) {
    if (m_filter.CompareNoCase(patterns) == 0) return;
    m_filter = upper(patterns);
    RefreshTreeFileItems(GetRootItem());
}

BOOL CShellTree::FilterFileType(const CString& name) const {
    const CString extension = extensionOf(name);
    if (extension.IsEmpty() || m_filter.IsEmpty()) return FALSE;
    TStringEx<CParseStrPart> patterns(m_filter);
    CString pattern;
    for (BOOL more = patterns.GetFirst(";", &pattern); more; more = patterns.GetNext(";", &pattern)) {
        CString wanted = extensionOf(pattern);
        wanted.Trim();
        if (wanted.CompareNoCase(extension) == 0) return TRUE;
    }
    return FALSE;
}

// ---- refreshing and resetting -------------------------------------------

BOOL CShellTree::ResetFolder(HTREEITEM item) {
    if (ShellItemData* data = GetItemDataRecord(item)) data->filledOnce = false;
    return TRUE;
}

void CShellTree::RefreshTreeFileItems(HTREEITEM item) {
    for (; item != nullptr; item = GetNextSiblingItem(item)) {
        if (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) {
            RefreshTreeFileItems(GetChildItem(item));
            DeleteChildFileItems(item);
            LoadFolderFileItems(item);
        } else if (ItemHasChildren(item)) {
            ResetFolder(item);
        }
    }
}

void CShellTree::LoadFolderFileItems(HTREEITEM folderItem) {
    CString folder;
    const ShellItemData* data = GetItemDataRecord(folderItem);
    if (data == nullptr || !GetItemPath(folderItem, folder)) return;
    std::error_code error;
    fs::directory_iterator entries(fs::path(static_cast<LPCSTR>(folder)), fs::directory_options::skip_permission_denied, error);
    if (error) return;
    for (const fs::directory_entry& entry : entries) {
        std::error_code kindError;
        if (entry.is_directory(kindError) || !entry.is_regular_file(kindError)) continue;
        const CString name = entry.path().filename().string().c_str();
        if (!FilterFileType(name)) continue;
        LPITEMIDLIST relative = CreateItemID(name);
        if (relative == nullptr) break;
        auto* record = new ShellItemData;
        record->parentFolder = folder;
        record->relative = relative;
        record->absolute = ConcatPidls(data->absolute, relative);
        InsertEntry(record, name, false, folderItem, TVI_LAST);
    }
    SortChildren(folderItem);
}

void CShellTree::LoadFolder(HTREEITEM item) {
    HTREEITEM folderItem = IsFolderItem(item) ? item : GetParentItem(item);
    const ShellItemData* data = GetItemDataRecord(folderItem);
    CString folder;
    if (data == nullptr || !GetItemPath(folderItem, folder)) return;
    FillTreeView(folder, data->absolute, folderItem);
    GetItemDataRecord(folderItem)->filledOnce = true;
    SortChildren(folderItem);
    SelectItem(folderItem);
}

HTREEITEM CShellTree::GetTreeFileItem(const CString& path, HTREEITEM folderItem) const {
    const CString name = fileNamePart(withSlashes(path));
    for (HTREEITEM child = GetChildItem(folderItem); child != nullptr; child = GetNextSiblingItem(child))
        if (GetItemText(child).CompareNoCase(name) == 0) return child;
    return nullptr;
}

HTREEITEM CShellTree::FindFolder(const CString& path, HTREEITEM start) const {
    const CString folder = folderPart(withSlashes(path));
    for (HTREEITEM item = start; item != nullptr; item = GetNextSiblingItem(item)) {
        if (!ItemHasChildren(item)) continue;
        if (const HTREEITEM found = FindFolder(path, GetChildItem(item))) return found;
        CString itemPath;
        if (GetItemPath(item, itemPath) && joinPath(itemPath, "").CompareNoCase(folder) == 0) return item;
    }
    return nullptr;
}

HTREEITEM CShellTree::ResetTree(HTREEITEM start, const CString* path, HTREEITEM last) {
    for (HTREEITEM item = start; item != nullptr; item = GetNextSiblingItem(item)) {
        if (!(GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED)) continue;
        last = ResetTree(GetChildItem(item), path, last);
        CString itemPath;
        if (path == nullptr ||
            (GetItemPath(item, itemPath) && joinPath(itemPath, "").CompareNoCase(folderPart(withSlashes(*path))) == 0)) {
            ResetFolder(item);
            last = item;
        }
    }
    return last;
}

void CShellTree::FreeSubtreeData(HTREEITEM item) {
    for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) FreeSubtreeData(child);
    m_data.erase(item);
}

void CShellTree::DeleteTreeItem(HTREEITEM item) {
    if (item == nullptr || item == TVI_ROOT) {
        if (m_hWnd != nullptr) DeleteAllItems();
        m_data.clear();
        return;
    }
    FreeSubtreeData(item);
    DeleteItem(item);
}

void CShellTree::DeleteChildren(HTREEITEM item) {
    for (HTREEITEM child = GetChildItem(item); child != nullptr;) {
        const HTREEITEM next = GetNextSiblingItem(child);
        DeleteTreeItem(child);
        child = next;
    }
}

void CShellTree::DeleteChildFileItems(HTREEITEM item) {
    for (HTREEITEM child = GetChildItem(item); child != nullptr;) {
        const HTREEITEM next = GetNextSiblingItem(child);
        if (!IsFolderItem(child)) DeleteTreeItem(child);
        child = next;
    }
}

// ---- expansion, search and walking --------------------------------------

void CShellTree::FillOnOpen(HTREEITEM item) {
    ShellItemData* data = GetItemDataRecord(item);
    if (data == nullptr || data->filledOnce) return;
    CString folder;
    if (!GetItemPath(item, folder)) return;
    FillTreeView(folder, data->absolute, item);
    data->filledOnce = true;
    SortChildren(item);
}

BOOL CShellTree::Expand(HTREEITEM item, UINT code) {
    const bool opening = code == TVE_EXPAND || (code == TVE_TOGGLE && !(GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED));
    if (code == TVE_EXPAND || code == TVE_COLLAPSE || code == TVE_TOGGLE) ShowItemIcon(item, opening);
    if (opening) FillOnOpen(item);
    return CTreeCtrl::Expand(item, code);
}

// The user opened an item: read its folder when it has not been read since
// the last reset.
BOOL CShellTree::OnItemExpanded(NMHDR* header, LRESULT* result) {
    const auto* notice = reinterpret_cast<const NMTREEVIEW*>(header);
    ShowItemIcon(notice->itemNew.hItem, notice->action == TVE_EXPAND);
    if (notice->action == TVE_EXPAND) FillOnOpen(notice->itemNew.hItem);
    if (result) *result = 0;
    return FALSE;
}

BOOL CShellTree::OnSelChanged(NMHDR* header, LRESULT* result) {
    DoItemSelected(reinterpret_cast<const NMTREEVIEW*>(header)->itemNew.hItem);
    if (result) *result = 0;
    return FALSE;
}

void CShellTree::DoItemSelected(HTREEITEM item) {
    if (item == nullptr || item != GetSelectedItem() || IsFolderItem(item)) return;
    CString path;
    if (GetItemPath(item, path)) OnFileSelected(path);
}

void CShellTree::OnFileSelected(const CString&) {}

LRESULT CShellTree::OnLButtonDown(WPARAM, LPARAM point) {
    m_selectedAtPress = GetSelectedItem();
    m_pressPoint = POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    return Default();
}

// A click on the item that was already selected reports it again, so the
// same file can be taken twice in a row.
void CShellTree::OnClick(NMHDR*, LRESULT* result) {
    TVHITTESTINFO hit{};
    hit.pt = m_pressPoint;
    const HTREEITEM item = HitTest(&hit);
    if (item != nullptr && item == m_selectedAtPress && item == GetSelectedItem()) DoItemSelected(item);
    m_selectedAtPress = nullptr;
    *result = 0;
}

// The item under the cursor is selected; the desktop offers no context menu
// for it, so none is shown.
void CShellTree::OnRClick(NMHDR*, LRESULT* result) {
    POINT screen{};
    ::GetCursorPos(&screen);
    TVHITTESTINFO hit{};
    hit.pt = screen;
    ::ScreenToClient(m_hWnd, &hit.pt);
    const HTREEITEM item = HitTest(&hit);
    if (item != nullptr) SelectItem(item);
    const ShellItemData* data = GetItemDataRecord(item);
    if (data != nullptr && (hit.flags & TVHT_ONITEM))
        ShowContextMenu(::GetParent(m_hWnd), data->parentFolder, data->relative, screen);
    *result = 0;
}

BOOL CShellTree::SearchTree(HTREEITEM parent, const CString& text, int kind) {
    const CString wanted = upper(text);
    Expand(parent, TVE_EXPAND);
    for (HTREEITEM child = GetChildItem(parent); child != nullptr; child = GetNextSiblingItem(child)) {
        CString compared;
        if (kind == type_folder) compared = GetItemText(child);
        else if (!GetItemPath(child, compared)) compared = "SysFolder";
        if (upper(compared) != wanted) continue;
        EnsureVisible(child);
        SelectItem(child);
        Expand(child, TVE_EXPAND);
        return TRUE;
    }
    return FALSE;
}

HTREEITEM CShellTree::GetDriveTreeItem(HTREEITEM start, const CString& drive, int depth) {
    if (depth > 2) return nullptr;
    const auto pathOf = [this](HTREEITEM item) {
        CString path;
        if (!GetItemPath(item, path)) path = "<SysFolder>";
        return upper(path);
    };
    for (HTREEITEM item = start; item != nullptr; item = GetNextSiblingItem(item)) {
        if (pathOf(item) == drive) return item;
        Expand(item, TVE_EXPAND);
        for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child))
            if (pathOf(child) == drive) return child;
    }
    return nullptr;
}

void CShellTree::TunnelTree(CString path) {
    // A network path names no folder of this tree.
    if (path.Left(2) == "\\\\" || path.Left(2) == "//") return;
    path = withSlashes(path);
    const CString documents = ShellDocumentsFolder();
    CString rest;
    const CString documentsFolder = joinPath(documents, "");
    if (documents != "/" && upper(path).Find(upper(documentsFolder)) == 0) {
        HTREEITEM found = nullptr;
        for (HTREEITEM item = GetRootItem(); item != nullptr && found == nullptr; item = GetNextSiblingItem(item)) {
            CString itemPath;
            if (GetItemPath(item, itemPath) && upper(itemPath) == upper(documents)) found = item;
        }
        if (found == nullptr) return;
        EnsureVisible(found);
        SelectItem(found);
        Expand(found, TVE_EXPAND);
        rest = path.Mid(documentsFolder.GetLength());
    } else {
        if (path.Left(1) != "/") return;
        const HTREEITEM drive = GetDriveTreeItem(GetRootItem(), "/", 1);
        if (drive == nullptr) return;
        EnsureVisible(drive);
        SelectItem(drive);
        Expand(drive, TVE_EXPAND);
        rest = path.Mid(1);
    }
    // Each part before a "/" is a folder to open; what follows the last "/"
    // is not searched, so a file's path ends with its folder selected.
    for (int slash = rest.Find('/'); slash >= 0; slash = rest.Find('/')) {
        const CString part = rest.Left(slash);
        rest = rest.Mid(slash + 1);
        if (part.IsEmpty()) continue;
        if (!SearchTree(GetSelectedItem(), part, type_folder)) return;
    }
}
