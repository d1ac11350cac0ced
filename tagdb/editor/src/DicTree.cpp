#include "tagbench/DicTree.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "afxui/COleDataSource.h"
#include "afxui/CWaitCursor.h"
#include "afxui/ResourceChain.h"
#include "afxui/SECMDIFrameWnd.h"
#include "mdb/MDCDbMgr.h"
#include "tagbench/resource.h"
#include "tagbench/DicMgr.h"
#include "tagbench/DictionaryDragRecord.h"
#include "tagbench/GroupManager.h"
#include "tagbench/TagBenchFrame.h"
#include "tagbench/TagBench.h"
#include "tagbench/TagBenchDoc.h"
#include "win32/memory.h"
#include "win32/path.h"
#include "win32ui/htmlhelp.h"

using tagbench::loadText;

namespace {

constexpr const char* kBarClass = "TagBenchWorkspaceBar";
constexpr int kBarWidth = 180;
constexpr int kScrollMargin = 11;
constexpr DWORD kDropEffectLink = 4;
// The characters no dictionary or group name may hold.
constexpr const char* kForbidden = "<>:\"/\\|?*";
enum Image { kDictionaryImage = 0, kOpenGroupImage = 1, kClosedGroupImage = 2, kDatabaseImage = 3 };

void registerBarClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kBarClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kBarClass;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    RegisterClass(&windowClass);
}

CString databasePath() { return g_pDbMgr != nullptr ? g_pDbMgr->GetDatabasePath() : CString(); }

void refreshTitlesOf(CGroupManager* manager, LONG groupId, bool everyGroup) {
    CProjTemplate* groups = TagBenchGroupTemplate();
    if (groups == nullptr) return;
    for (CDocument* doc : groups->GetDocuments())
        if (auto* group = dynamic_cast<CTagBenchDoc*>(doc);
            group != nullptr && group->m_pGroupManager == manager && (everyGroup || group->m_lGroupId == groupId))
            group->RefreshTitle();
}

// The second line of a command's prompt: the text of its menu item.
CString menuTextOf(UINT command) {
    const CString prompt = loadText(command);
    const int newline = prompt.Find('\n');
    return newline < 0 ? prompt : prompt.Mid(newline + 1);
}

}  // namespace

// ---------------------------------------------------------- CDicTreeCtrl

CDicTreeCtrl::~CDicTreeCtrl() {
    for (DicTreeNode* node : m_nodes) delete node;
    m_nodes.clear();
    if (m_hImages != nullptr) ImageList_Destroy(m_hImages);
}

BOOL CDicTreeCtrl::CreateTree(CWnd* parent) {
    if (!CreateEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS,
                  CRect(0, 0, 0, 0), parent, IDC_DICTIONARY_TREE))
        return FALSE;
    m_hImages = ImageList_LoadBitmap(AfxFindResourceHandle(MAKEINTRESOURCE(IDB_DICTIONARY_TREE), RT_BITMAP),
                                     MAKEINTRESOURCE(IDB_DICTIONARY_TREE), 16, 4, RGB(0, 0, 0));
    if (m_hImages != nullptr) SetImageList(m_hImages, TVSIL_NORMAL);
    return TRUE;
}

DicTreeNode* CDicTreeCtrl::NodeOf(HTREEITEM item) const {
    if (item == nullptr) return nullptr;
    auto* node = reinterpret_cast<DicTreeNode*>(GetItemData(item));
    // Only nodes of this tree count.
    return std::find(m_nodes.begin(), m_nodes.end(), node) != m_nodes.end() ? node : nullptr;
}

int CDicTreeCtrl::ImageOf(const DicTreeNode& node) const {
    switch (node.kind) {
    case DicTreeNode::Dictionary: return kDictionaryImage;
    case DicTreeNode::Group:
        return node.groupItem != nullptr && node.groupItem->m_nUserValue != 0 ? kOpenGroupImage : kClosedGroupImage;
    default: return kDatabaseImage;
    }
}

HTREEITEM CDicTreeCtrl::FindDictionaryItem(const CString& dictionary) const {
    if (m_hRoot == nullptr) return nullptr;
    for (HTREEITEM item = GetChildItem(m_hRoot); item != nullptr; item = GetNextSiblingItem(item)) {
        const DicTreeNode* node = NodeOf(item);
        if (node != nullptr && node->groupManager != nullptr && node->groupManager->GetDictionary().Compare(dictionary) == 0)
            return item;
    }
    return nullptr;
}

HTREEITEM CDicTreeCtrl::addItem(DicTreeNode* node) {
    CString text;
    HTREEITEM parent = TVI_ROOT;
    int children = 1;
    if (node->kind == DicTreeNode::Database) {
        text = win32::fileNameOf(databasePath().GetString()).c_str();
    } else if (node->kind == DicTreeNode::Dictionary) {
        text = node->groupManager->GetDictionary();
        parent = m_hRoot;
    } else {
        text = node->groupItem != nullptr ? node->groupItem->m_strGroup : CString();
        parent = FindDictionaryItem(node->groupManager->GetDictionary());
        children = 0;
    }
    if (parent == nullptr) {
        delete node;
        return nullptr;
    }
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    insert.item.pszText = const_cast<char*>(text.GetString());
    insert.item.iImage = insert.item.iSelectedImage = ImageOf(*node);
    insert.item.cChildren = children;
    insert.item.lParam = reinterpret_cast<LPARAM>(node);
    const HTREEITEM item = InsertItem(&insert);
    if (item == nullptr) {
        delete node;
        return nullptr;
    }
    m_nodes.push_back(node);
    return item;
}

void CDicTreeCtrl::ResetTree() {
    RemoveAll();
    m_hRoot = addItem(new DicTreeNode{DicTreeNode::Database, nullptr, nullptr});
    if (!m_bDropRegistered) m_bDropRegistered = m_dropTarget.Register(this) != FALSE;
}

void CDicTreeCtrl::SetRootName(const CString& name) {
    if (m_hRoot != nullptr) SetItemText(m_hRoot, name.GetString());
}

HTREEITEM CDicTreeCtrl::AddDictionary(CGroupManager* manager) {
    if (manager == nullptr) return nullptr;
    const HTREEITEM item = addItem(new DicTreeNode{DicTreeNode::Dictionary, manager, nullptr});
    if (item == nullptr) return nullptr;
    for (MDCGroupItem* group : manager->GetGroupVector())
        if (group->m_strGroup.Compare(kCheckSumGroup) != 0) AddGroup(manager, group);
    return item;
}

HTREEITEM CDicTreeCtrl::AddGroup(CGroupManager* manager, MDCGroupItem* group) {
    if (manager == nullptr) return nullptr;
    return addItem(new DicTreeNode{DicTreeNode::Group, manager, group});
}

void CDicTreeCtrl::SelectGroup(CGroupManager* manager, MDCGroupItem* group) {
    if (manager == nullptr) return;
    const HTREEITEM dictionary = FindDictionaryItem(manager->GetDictionary());
    for (HTREEITEM item = dictionary != nullptr ? GetChildItem(dictionary) : nullptr; item != nullptr;
         item = GetNextSiblingItem(item)) {
        const DicTreeNode* node = NodeOf(item);
        if (node != nullptr && node->groupItem == group) {
            SelectItem(item);
            return;
        }
    }
}

// The group icons follow the groups' open flags.
void CDicTreeCtrl::Repaint() {
    if (m_hWnd == nullptr) return;
    SendMessage(WM_SETREDRAW, FALSE);
    for (DicTreeNode* node : m_nodes) {
        if (node->kind != DicTreeNode::Group) continue;
        for (HTREEITEM dictionary = m_hRoot != nullptr ? GetChildItem(m_hRoot) : nullptr; dictionary != nullptr;
             dictionary = GetNextSiblingItem(dictionary))
            for (HTREEITEM item = GetChildItem(dictionary); item != nullptr; item = GetNextSiblingItem(item))
                if (NodeOf(item) == node) SetItemImage(item, ImageOf(*node), ImageOf(*node));
    }
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    SendMessage(WM_SETREDRAW, TRUE);
}

void CDicTreeCtrl::CloseGroupsOfCurrentDictionary() {
    const HTREEITEM current = GetSelectedItem();
    for (HTREEITEM item = current != nullptr ? GetChildItem(current) : nullptr; item != nullptr;
         item = GetNextSiblingItem(item))
        if (DicTreeNode* node = NodeOf(item); node != nullptr && node->groupItem != nullptr)
            node->groupManager->CloseGroup(node->groupItem);
}

void CDicTreeCtrl::deleteItem(HTREEITEM item) {
    DicTreeNode* node = NodeOf(item);
    if (node != nullptr && node->kind != DicTreeNode::Group) {
        for (HTREEITEM child = GetChildItem(item); child != nullptr;) {
            const HTREEITEM next = GetNextSiblingItem(child);
            deleteItem(child);
            child = next;
        }
    }
    if (node != nullptr) {
        m_nodes.erase(std::remove(m_nodes.begin(), m_nodes.end(), node), m_nodes.end());
        delete node;
    }
    if (item == m_hRoot) m_hRoot = nullptr;
    DeleteItem(item);
}

void CDicTreeCtrl::RemoveAll() {
    if (m_hRoot != nullptr) {
        for (HTREEITEM item = GetChildItem(m_hRoot); item != nullptr;) {
            const HTREEITEM next = GetNextSiblingItem(item);
            if (DicTreeNode* node = NodeOf(item); node != nullptr && node->groupManager != nullptr) {
                node->groupManager->CloseAllGroups();
                // The group items are gone: the group nodes may not keep them.
                for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child))
                    if (DicTreeNode* group = NodeOf(child)) group->groupItem = nullptr;
            }
            deleteItem(item);
            item = next;
        }
        deleteItem(m_hRoot);
    }
    if (m_bDropRegistered) m_dropTarget.Revoke();
    m_bDropRegistered = false;
}

void CDicTreeCtrl::DeleteCurrentItem() {
    const HTREEITEM item = GetSelectedItem();
    DicTreeNode* node = NodeOf(item);
    if (node == nullptr) return;
    if (node->kind == DicTreeNode::Group) {
        node->groupManager->CloseGroup(node->groupItem);
        if (node->groupManager->DeleteGroup(node->groupItem)) deleteItem(item);
    } else if (node->kind == DicTreeNode::Dictionary) {
        if (g_pDicMgr != nullptr && g_pDicMgr->RemoveDictionary(node->groupManager)) {
            // The manager is gone with its groups.
            for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child))
                if (DicTreeNode* group = NodeOf(child)) group->groupItem = nullptr, group->groupManager = nullptr;
            node->groupManager = nullptr;
            deleteItem(item);
        }
    }
}

void CDicTreeCtrl::NewGroup() {
    const HTREEITEM item = GetSelectedItem();
    DicTreeNode* node = NodeOf(item);
    if (node == nullptr || node->kind != DicTreeNode::Dictionary) return;
    MDCGroupItem* group = node->groupManager->CreateGroup(CString());
    if (group == nullptr) return;
    const HTREEITEM added = AddGroup(node->groupManager, group);
    Expand(item, TVE_EXPAND);
    if (added != nullptr) {
        SelectItem(added);
        SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(added));
    }
}

void CDicTreeCtrl::OpenCurrentGroup() {
    DicTreeNode* node = NodeOf(GetSelectedItem());
    if (node != nullptr && node->kind == DicTreeNode::Group) node->groupManager->OpenGroup(node->groupItem);
}

void CDicTreeCtrl::CloseCurrentGroup() {
    DicTreeNode* node = NodeOf(GetSelectedItem());
    if (node != nullptr && node->kind == DicTreeNode::Group) node->groupManager->CloseGroup(node->groupItem);
}

void CDicTreeCtrl::StartRename() {
    if (const HTREEITEM item = GetSelectedItem()) SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item));
}

BOOL CDicTreeCtrl::EndLabelEdit(HTREEITEM item, const CString& text) {
    DicTreeNode* node = NodeOf(item);
    if (text.IsEmpty() || node == nullptr || node->kind == DicTreeNode::Database) return FALSE;
    if (std::strpbrk(text.GetString(), kForbidden) != nullptr) {
        tagbench::showMessage(loadText(IDS_FORBIDDEN_NAME));
        return FALSE;
    }
    if (node->kind == DicTreeNode::Dictionary) {
        if (text.Compare(node->groupManager->GetDictionary()) == 0) return FALSE;
        if (!node->groupManager->RenameDictionary(text)) return FALSE;
        refreshTitlesOf(node->groupManager, 0, true);
    } else {
        if (node->groupItem == nullptr || text.Compare(node->groupItem->m_strGroup) == 0) return FALSE;
        if (!node->groupManager->RenameGroup(node->groupItem, text)) return FALSE;
        refreshTitlesOf(node->groupManager, node->groupItem->m_lGroupId, false);
    }
    SetItemText(item, text.GetString());
    return TRUE;
}

bool CDicTreeCtrl::MakeDragRecordOf(HTREEITEM item, std::vector<BYTE>& bytes) const {
    const DicTreeNode* node = NodeOf(item);
    if (node == nullptr || node->kind == DicTreeNode::Database || node->groupManager == nullptr) return false;
    const bool group = node->kind == DicTreeNode::Group && node->groupItem != nullptr;
    const DictionaryDragRecord record = MakeDragRecord(
        databasePath(), node->groupManager->GetDictionary(), group ? node->groupItem->m_strGroup : CString(),
        group ? kDragGroup : kDragDictionary);
    const auto* begin = reinterpret_cast<const BYTE*>(&record);
    bytes.assign(begin, begin + sizeof record);
    return true;
}

BOOL CDicTreeCtrl::DropRecord(std::span<const BYTE> bytes, HTREEITEM target) {
    const auto record = ReadDragRecord(bytes);
    if (!record || g_pDicMgr == nullptr) return FALSE;
    if (record->kind == kDragGroup) {
        const DicTreeNode* node = NodeOf(target);
        if (node == nullptr || node->kind == DicTreeNode::Database || node->groupManager == nullptr) return FALSE;
        g_pDicMgr->CopyGroup(*record, node->groupManager->GetDictionary());
        return TRUE;
    }
    CWaitCursor wait;
    try {
        g_pDicMgr->CopyDictionary(*record);
    } catch (...) {
    }
    return TRUE;
}

void CDicTreeCtrl::ExtendContextMenu(CMenu* menu, HTREEITEM item) {
    const DicTreeNode* node = NodeOf(item);
    if (menu == nullptr || databasePath().IsEmpty() || node == nullptr) return;
    SelectItem(item);
    menu->AppendMenu(MF_SEPARATOR);
    std::vector<UINT> commands;
    if (node->kind == DicTreeNode::Database) commands = {ID_NEW_DICTIONARY, ID_IMPORT_TAGS, ID_EXPORT_TAGS};
    else if (node->kind == DicTreeNode::Dictionary)
        commands = {ID_IMPORT_TAGS, ID_EXPORT_TAGS, ID_DELETE_DICTIONARY, ID_NEW_GROUP};
    else
        commands = {node->groupItem != nullptr && node->groupItem->m_nUserValue != 0 ? UINT(ID_CLOSE_GROUP)
                                                                                      : UINT(ID_OPEN_GROUP),
                    ID_DELETE_GROUP};
    commands.push_back(ID_RENAME);
    for (UINT command : commands) menu->AppendMenu(MF_STRING, command, menuTextOf(command).GetString());
}

void CDicTreeCtrl::ShowPopupHelp(CPoint point) {
    TVHITTESTINFO hit{};
    hit.pt = point;
    const HTREEITEM item = HitTest(&hit);
    UINT text = IDS_TREE_HELP;
    CPoint at = point;
    if (item != nullptr && (hit.flags & TVHT_ONITEM) != 0) {
        EnsureVisible(item);
        CRect rect;
        GetItemRect(item, &rect, TRUE);
        at = rect.TopLeft();
        const DicTreeNode* node = NodeOf(item);
        text = node != nullptr && node->kind == DicTreeNode::Group ? IDS_GROUP_ITEM_HELP : IDS_DICTIONARY_ITEM_HELP;
    }
    ClientToScreen(&at);
    tagbench::showTextPopup(m_hWnd, text, at);
}

BOOL CDicTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_NOTIFY && handleNotify(reinterpret_cast<NMHDR*>(lParam), result)) return TRUE;
    return CTreeCtrl::OnChildNotify(message, wParam, lParam, result);
}

BOOL CDicTreeCtrl::handleNotify(NMHDR* header, LRESULT* result) {
    if (header == nullptr || header->hwndFrom != m_hWnd) return FALSE;
    switch (header->code) {
    case TVN_BEGINLABELEDIT: {
        const auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        const DicTreeNode* node = NodeOf(info->item.hItem);
        const bool allowed = node != nullptr && node->kind != DicTreeNode::Database &&
                             !GetItemText(info->item.hItem).IsEmpty();
        *result = allowed ? FALSE : TRUE;
        return TRUE;
    }
    case TVN_ENDLABELEDIT: {
        const auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        *result = info->item.pszText != nullptr && EndLabelEdit(info->item.hItem, CString(info->item.pszText));
        return TRUE;
    }
    case NM_DBLCLK: {
        TVHITTESTINFO hit{};
        ::GetCursorPos(&hit.pt);
        ScreenToClient(&hit.pt);
        const HTREEITEM item = HitTest(&hit);
        const DicTreeNode* node = NodeOf(item);
        if (node != nullptr && (hit.flags & TVHT_ONITEM) != 0 && node->kind == DicTreeNode::Group)
            node->groupManager->OpenGroup(node->groupItem);
        return TRUE;
    }
    case NM_RCLICK: {
        // The item under the pointer becomes the current one, whose commands
        // the workspace window's menu then offers, as a right click on the
        // window's frame does.
        TVHITTESTINFO hit{};
        ::GetCursorPos(&hit.pt);
        const CPoint screen = hit.pt;
        ScreenToClient(&hit.pt);
        const HTREEITEM item = HitTest(&hit);
        if (item != nullptr && (hit.flags & TVHT_ONITEM) != 0) SelectItem(item);
        if (CMainFrame* frame = TagBenchMainFrame()) {
            CDicWkspWnd& bar = frame->GetWorkspace();
            if (auto* host = dynamic_cast<SECDockHost*>(bar.m_pDockSite)) host->ShowBarContextMenu(&bar, screen);
        }
        *result = 1;
        return TRUE;
    }
    case TVN_BEGINDRAG: {
        const auto* info = reinterpret_cast<NMTREEVIEW*>(header);
        std::vector<BYTE> bytes;
        SelectItem(info->itemNew.hItem);
        if (!MakeDragRecordOf(info->itemNew.hItem, bytes)) return TRUE;
        SetItemState(info->itemNew.hItem, TVIS_DROPHILITED, TVIS_DROPHILITED);
        COleDataSource source;
        source.CacheGlobalData(g_cfDictionaryWorkspace, win32::globalCopy(bytes));
        source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | kDropEffectLink);
        SetItemState(info->itemNew.hItem, 0, TVIS_DROPHILITED);
        return TRUE;
    }
    default: return FALSE;
    }
}

// Typed characters move to the first item that begins with them; Delete
// deletes the current item.
// A key other than a character starts the next search afresh.
LRESULT CDicTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_SETFOCUS) m_strTyped.Empty();
    if (message == WM_KEYDOWN && wParam == VK_DELETE) {
        DeleteCurrentItem();
        return 0;
    }
    // Right expands a closed item; on an open one it goes on to its child.
    if (message == WM_KEYDOWN && wParam == VK_RIGHT) {
        const HTREEITEM item = GetSelectedItem();
        if (item != nullptr && (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) == 0) {
            Expand(item, TVE_EXPAND);
            return 0;
        }
    }
    if (message == WM_CHAR && wParam >= ' ') {
        m_strTyped += static_cast<char>(wParam);
        const CString& typed = m_strTyped;
        std::vector<HTREEITEM> order;
        for (HTREEITEM item = m_hRoot; item != nullptr;) {
            order.push_back(item);
            if (HTREEITEM child = GetChildItem(item); child != nullptr && (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED))
                item = child;
            else {
                while (item != nullptr && GetNextSiblingItem(item) == nullptr) item = GetParentItem(item);
                if (item != nullptr) item = GetNextSiblingItem(item);
            }
        }
        for (HTREEITEM item : order) {
            const CString text = GetItemText(item);
            if (text.GetLength() >= typed.GetLength() && text.Left(typed.GetLength()).CompareNoCase(typed) == 0) {
                SelectItem(item);
                break;
            }
        }
        return 0;
    }
    if (message == WM_COMMANDHELP) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        ShowPopupHelp(point);
        return TRUE;
    }
    return CTreeCtrl::WindowProc(message, wParam, lParam);
}

// ------------------------------------------------------------ drop target

DROPEFFECT CDicTreeCtrl::DropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, CPoint) {
    m_bAccepted = data != nullptr && data->IsDataAvailable(g_cfDictionaryWorkspace);
    if (!m_bAccepted) return DROPEFFECT_NONE;
    if (CWnd* main = AfxGetMainWnd())
        ::SetWindowPos(main->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return (keyState & MK_SHIFT) != 0 ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

DROPEFFECT CDicTreeCtrl::DropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD keyState, CPoint point) {
    if (!m_bAccepted) return DROPEFFECT_NONE;
    TVHITTESTINFO hit{};
    hit.pt = point;
    m_tree.SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(m_tree.HitTest(&hit)));
    CRect client;
    m_tree.GetClientRect(&client);
    if (point.y < client.top + kScrollMargin) m_tree.SendMessage(WM_VSCROLL, SB_LINEUP);
    else if (point.y > client.bottom - kScrollMargin) m_tree.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    if (point.x < client.left + kScrollMargin) m_tree.SendMessage(WM_HSCROLL, SB_LINELEFT);
    else if (point.x > client.right - kScrollMargin) m_tree.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    return (keyState & MK_SHIFT) != 0 ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

void CDicTreeCtrl::DropTarget::OnDragLeave(CWnd*) {
    if (CWnd* main = AfxGetMainWnd())
        ::SetWindowPos(main->m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_tree.SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, 0);
}

BOOL CDicTreeCtrl::DropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint point) {
    if (CWnd* main = AfxGetMainWnd())
        ::SetWindowPos(main->m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const HGLOBAL block = data != nullptr ? data->GetGlobalData(g_cfDictionaryWorkspace) : 0;
    if (block != 0) {
        TVHITTESTINFO hit{};
        hit.pt = point;
        const HTREEITEM target = m_tree.HitTest(&hit);
        const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
        if (bytes != nullptr) {
            // A copy: the copy may reach the clipboard's block again.
            const std::vector<BYTE> record(bytes, bytes + GlobalSize(block));
            GlobalUnlock(block);
            m_tree.DropRecord(record, target);
        }
        GlobalFree(block);
    }
    m_tree.SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, 0);
    return TRUE;
}

// ------------------------------------------------------------ CDicWkspWnd

CDicWkspWnd::~CDicWkspWnd() = default;

BOOL CDicWkspWnd::Create(CWnd* parent, LPCSTR title) {
    registerBarClass();
    if (!CreateEx(0, kBarClass, title, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, kBarWidth, 200), parent,
                  ID_WORKSPACE_BAR))
        return FALSE;
    if (!m_tabs.Create(this, WS_CHILD | WS_VISIBLE, IDC_WORKSPACE_TABS)) return FALSE;
    if (!m_tree.CreateTree(&m_tabs)) return FALSE;
    const int tab = m_tabs.AddTab(&m_tree, loadText(IDS_DICTIONARY_TAB).GetString());
    m_tabs.SetTabIcon(tab, IDB_DICTIONARY_TAB);
    m_tabs.SetTabFont(reinterpret_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT)));
    m_tabs.ActivateTab(0);
    layOutTabs();
    return TRUE;
}

CSize CDicWkspWnd::CalcFixedLayout(BOOL, BOOL horizontal) {
    return horizontal ? CSize(kBarWidth, 200) : CSize(kBarWidth, 400);
}

BOOL CDicWkspWnd::OnExtendContextMenu(CMenu* menu) {
    // After the toolkit's "Allow Docking" the window offers to hide itself;
    // the frame relabels both once the tree has added the items of the item
    // under the mouse.
    ::AppendMenu(menu->m_hMenu, MF_STRING, ID_BAR_HIDE, "Hide");
    CPoint point;
    ::GetCursorPos(&point);
    m_tree.ScreenToClient(&point);
    TVHITTESTINFO hit{};
    hit.pt = point;
    const HTREEITEM item = m_tree.HitTest(&hit);
    if (item != nullptr && (hit.flags & TVHT_ONITEM) != 0) m_tree.ExtendContextMenu(menu, item);
    return TRUE;
}

BOOL CDicWkspWnd::DestroyWindow() {
    if (m_tree.m_hWnd != nullptr) {
        m_tree.RemoveAll();
        m_tree.DestroyWindow();
    }
    return CControlBar::DestroyWindow();
}

void CDicWkspWnd::layOutTabs() {
    if (m_tabs.m_hWnd == nullptr) return;
    CRect inside;
    GetClientRect(&inside);
    m_tabs.SetWindowPos(nullptr, inside.left, inside.top, inside.Width(), inside.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CDicWkspWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE) layOutTabs();
    return result;
}

// --------------------------------------------------------------- CWkspMgr

BEGIN_MESSAGE_MAP(CWkspMgr, SECWorkspaceManager)
    ON_COMMAND(ID_OPEN_GROUP, OnOpenGroup)
    ON_COMMAND(ID_CLOSE_GROUP, OnCloseGroup)
    ON_COMMAND(ID_NEW_GROUP, OnNewGroup)
    ON_UPDATE_COMMAND_UI(ID_NEW_GROUP, OnUpdateNewGroup)
    ON_COMMAND(ID_DELETE_GROUP, OnDeleteItem)
    ON_COMMAND(ID_DELETE_DICTIONARY, OnDeleteItem)
    ON_UPDATE_COMMAND_UI(ID_DELETE_DICTIONARY, OnUpdateDeleteDictionary)
    ON_COMMAND(ID_RENAME, OnRename)
END_MESSAGE_MAP()

CDicTreeCtrl* CWkspMgr::GetTree() {
    CMainFrame* frame = TagBenchMainFrame();
    return frame != nullptr ? frame->GetWorkspace().GetTree() : nullptr;
}

bool CWkspMgr::currentIs(DWORD kind) {
    CDicTreeCtrl* tree = GetTree();
    const DicTreeNode* node = tree != nullptr && tree->m_hWnd != nullptr ? tree->NodeOf(tree->GetSelectedItem()) : nullptr;
    return node != nullptr && node->kind == kind;
}

void CWkspMgr::OnOpenGroup() {
    if (CDicTreeCtrl* tree = GetTree()) tree->OpenCurrentGroup();
}

void CWkspMgr::OnCloseGroup() {
    if (CDicTreeCtrl* tree = GetTree()) tree->CloseCurrentGroup();
}

void CWkspMgr::OnNewGroup() {
    if (CDicTreeCtrl* tree = GetTree()) tree->NewGroup();
}

void CWkspMgr::OnUpdateNewGroup(CCmdUI* ui) { ui->Enable(currentIs(DicTreeNode::Dictionary)); }

void CWkspMgr::OnDeleteItem() {
    if (CDicTreeCtrl* tree = GetTree()) tree->DeleteCurrentItem();
}

void CWkspMgr::OnUpdateDeleteDictionary(CCmdUI* ui) { ui->Enable(currentIs(DicTreeNode::Dictionary)); }

void CWkspMgr::OnRename() {
    if (CDicTreeCtrl* tree = GetTree()) tree->StartRename();
}
