// What the user does on the project tree's nodes: the context menu by node
// kind, opening a node, the Enter and Delete keys, renaming pages in place
// and the commands behind the menu entries. Every change is a command of
// the document.
#include <memory>

#include "afxui/CCmdUI.h"
#include "model/pages/PageData.h"
#include "model/project/TransferPlcData.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"
#include "model/macros/MacroKeyDataVector.h"
#include "pageview/commands/JobBlockCmds.h"
#include "pageview/commands/PageCmds.h"
#include "pageview/views/PageView.h"
#include "kernel/objects/PanelWindow.h"
#include "model/touch/TouchCellData.h"
#include "shell/app/Managers.h"
#include "shell/app/PavDocTemplate.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PageMgr.h"
#include "shell/document/PavimoDoc.h"
#include "shell/frame/ProjectTreeDialogs.h"
#include "shell/document/AlarmDialogHooks.h"
#include "shell/frame/ProjectTreeWnd.h"

namespace {

#ifndef TVHT_ONITEMBUTTON
#define TVHT_ONITEMBUTTON 0x0010
#endif
#ifndef TVHT_ONITEMSTATEICON
#define TVHT_ONITEMSTATEICON 0x0040
#endif

// OnExtendContextMenu removes these two commands from the menu it is handed before it adds a
// node's own entries.
constexpr UINT kAllowDocking = 43040;
constexpr UINT kHideBar = 43041;
// Three places test this limit and must agree: the menu entry grays at it, OnUpdateAddBlock
// disables at it and OnAddBlock refuses at it. With 3 blocks a fourth can be added, with 4 no
// more.
constexpr int kMostAlarmBlocks = 4;
// Node values from here up are special-page commands, not page numbers. The file that builds the
// tree defines the same number again, and the two must stay equal.
constexpr int kFirstSpecialCommand = 32812;

// The result is null until the project manager exists, so callers test it before use.
CPageMgr* pageManager() { return g_pProjectMgr != nullptr ? g_pProjectMgr->GetPageMgr() : nullptr; }

// The part after the newline of the command's string, or the whole string.
CString entryText(UINT command) {
    CString text;
    text.LoadString(command);
    // A string such as "Insert a page\nInsert" gives "Insert". Without a newline Find returns -1
    // and the whole string is the entry.
    const int newline = text.Find('\n');
    return newline >= 0 ? text.Mid(newline + 1) : text;
}

// The command number both selects the string to load and is what the menu sends, so a new entry
// needs a string resource and a message map line under one number.
void appendEntry(CMenu* menu, UINT command, bool grayed = false) {
    ::AppendMenu(menu->m_hMenu, MF_STRING | (grayed ? MF_GRAYED : 0), command, entryText(command).GetString());
}

void appendSeparator(CMenu* menu) { ::AppendMenu(menu->m_hMenu, MF_SEPARATOR, 0, nullptr); }

// While this flag is set, the document's current page number alone does not say whether a page
// node is the one being edited, so the menu and the opening code test both.
bool specialPageShown() { return (PanelWindow().editOptions & EDIT_SPECIAL_PAGE) != 0; }

int alarmBlockCount(CPavimoDoc* doc) {
    CAlarmData* alarms = doc != nullptr ? doc->GetAlarmData() : nullptr;
    return alarms != nullptr ? alarms->GetBlockCount() : 0;
}

// The set is made at first use with the dialogs its default constructor installs. Reading and
// replacing both go through this one object.
ProjectTreeDialogs& installedDialogs() {
    static ProjectTreeDialogs dialogs;
    return dialogs;
}

}  // namespace

// Callers get the live object. The commands fetch it at the moment they need a dialog, so a
// replaced set counts from the next dialog on.
ProjectTreeDialogs& CurrentProjectTreeDialogs() { return installedDialogs(); }

// The set is replaced as a whole. A caller can restore the old one by passing the returned value
// in again, which is why it is copied before the assignment overwrites it.
ProjectTreeDialogs SetProjectTreeDialogs(ProjectTreeDialogs dialogs) {
    ProjectTreeDialogs previous = installedDialogs();
    installedDialogs() = std::move(dialogs);
    return previous;
}

int CProjectTreeWnd::selectedValue() const {
    HTREEITEM node = GetSelectedItem();
    return node != nullptr ? NodeWordValue(GetItemData(node)) : 0;
}

BOOL CProjectTreeWnd::OnExtendContextMenu(CMenu* menu) {
    if (menu == nullptr || menu->m_hMenu == nullptr) return TRUE;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // HitTest expects client coordinates, while GetCursorPos reports screen ones.
    ScreenToClient(&cursor);
    TVHITTESTINFO hit{};
    hit.pt = cursor;
    HTREEITEM node = HitTest(&hit);
    // Only the picture, the label and the state icon count as the node. A click on the expand
    // button or beside the label leaves the menu as it came.
    if (node == nullptr || (hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) == 0) return TRUE;
    // The menu's commands find their target through GetSelectedItem, so the node under the cursor
    // has to be the selection first. The change passes through OnSelChanged and may open a page.
    if (node != GetSelectedItem()) SelectItem(node);
    ::DeleteMenu(menu->m_hMenu, kAllowDocking, MF_BYCOMMAND);
    ::DeleteMenu(menu->m_hMenu, kHideBar, MF_BYCOMMAND);
    appendKindEntries(menu, node);
    return TRUE;
}

// Kinds without a case here, such as key lists and macros, go on to appendMacroEntries, which adds
// nothing for kinds it does not know either.
void CProjectTreeWnd::appendKindEntries(CMenu* menu, HTREEITEM node) {
    const int value = NodeWordValue(GetItemData(node));
    switch (GetNodeKind(node)) {
    case kNodePage:
        for (UINT command : {32937u, 32840u, 32936u, 32858u}) appendEntry(menu, command);
        appendSeparator(menu);
        appendEntry(menu, 32951);
        // The open entry appears only where it would change what is shown. With page 3 current it
        // is left out for node 3 and added for node 4; while a special page is shown, node 3 gets
        // it too.
        if (m_pDoc == nullptr || value != m_pDoc->GetCurrentPage() || specialPageShown()) appendEntry(menu, 32932);
        break;
    case kNodeSpecialPage:
        if (m_pDoc == nullptr || !specialPageShown() || value != m_pDoc->GetCurrentPage()) appendEntry(menu, 32932);
        break;
    case kNodeDataTransfer:
        appendEntry(menu, 33303);
        appendEntry(menu, 33207);
        break;
    case kNodeTransferJob:
        for (UINT command : {33207u, 33206u, 33211u, 33212u}) appendEntry(menu, command);
        break;
    case kNodeAlarms:
        appendEntry(menu, 33245, alarmBlockCount(m_pDoc) >= kMostAlarmBlocks);
        appendEntry(menu, 33252);
        break;
    case kNodeAlarmBlock:
        appendEntry(menu, 33250);
        appendEntry(menu, 33247);
        break;
    case kNodePages: appendEntry(menu, 32951); break;
    case kNodePageRecipe: appendEntry(menu, 33292); break;
    default: appendMacroEntries(menu, node); break;
    }
}

// A page opens by a page-selection command unless it is being edited; a
// special page by its menu command.
void CProjectTreeWnd::openOnSelection(HTREEITEM node) {
    // m_bOpening stops re-entry: the command started below can make the tree select the page's
    // node, which raises OnSelChanged and would come back here to open the page again.
    if (m_pDoc == nullptr || node == nullptr || m_bOpening) return;
    const int value = NodeWordValue(GetItemData(node));
    const int kind = GetNodeKind(node);
    m_bOpening = true;
    if (kind == kNodePage) {
        if (value == m_pDoc->GetCurrentPage() && !specialPageShown()) m_pDoc->ActivatePageFrame();
        else m_pDoc->DoCommand(new CSelectPageCmd(m_pDoc, value, true));
    } else if (kind == kNodeSpecialPage) {
        // A special page's node value is its menu command, so the main window receives it like a
        // menu choice. SendMessage returns only after the handling, so the guard covers the whole
        // opening.
        if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, static_cast<WPARAM>(value));
    }
    m_bOpening = false;
}

// The node's action; true when the control's own expand or collapse
// follows the double click.
bool CProjectTreeWnd::OpenNode(HTREEITEM node) {
    if (node == nullptr) return false;
    m_hLastSelected = node;
    if (GetSelectedItem() != node) {
        // The selection must move first because the actions below read GetSelectedItem. The guard
        // keeps that move from opening the page by itself, and its earlier value is restored, not
        // false, since a caller may already have raised it.
        const bool opening = m_bOpening;
        m_bOpening = true;
        SelectItem(node);
        m_bOpening = opening;
    }
    const int kind = GetNodeKind(node);
    switch (kind) {
    case kNodePage:
    case kNodeSpecialPage: openOnSelection(node); return false;
    case kNodeDataTransfer: OnAddJob(); return true;
    case kNodeTransferJob: OnEditJob(); return true;
    case kNodeAlarms: OnAlarmProperties(); return false;
    case kNodeAlarmBlock:
    case kNodeAlarmClasses: openAlarmDocument(node); return true;
    case kNodePageKeyList:
    case kNodeSpecialPageKeyList:
    case kNodeGlobalKeyList: OnConfigureKeys(); return false;
    case kNodeKeyPressed:
    case kNodeKeyReleased:
    case kNodeFastAutorepeat:
    case kNodePowerUp: OnEditMacroList(); return false;
    case kNodeMacro: OnEditMacro(); return false;
    case kNodePageRecipe:
        if (m_pDoc != nullptr) m_pDoc->OpenPageRecipe(NodeWordValue(GetItemData(node)), GetNodeLabel(node));
        return true;
    case kNodeKey:
        // Only touch keys have an object on a page to go to. On other keys the double click just
        // expands or collapses the node.
        if (!model::IsTouchKey(static_cast<WORD>(NodeWordValue(GetItemData(node))))) return true;
        openTouchKey(node);
        return false;
    default: return true;
    }
}

// A block opens in the alarm grid, named as its node; the classes in the
// class grid. A second request brings the open window forward.
void CProjectTreeWnd::openAlarmDocument(HTREEITEM node) {
    CPavimoApp* app = PavGetApp();
    CAlarmData* alarms = m_pDoc != nullptr ? m_pDoc->GetAlarmData() : nullptr;
    if (app == nullptr || alarms == nullptr) return;
    if (GetNodeKind(node) == kNodeAlarmClasses) {
        // The cast turns an absent or different template into null, and the request then does
        // nothing.
        if (auto* classes = dynamic_cast<CPavGridTemplate*>(app->m_pAlarmClassTemplate))
            classes->OpenGridDocument("Classes", alarms, alarms);
        return;
    }
    if (auto* blocks = dynamic_cast<CPavGridTemplate*>(app->m_pAlarmTemplate))
        blocks->OpenGridDocument(GetNodeLabel(node).GetString(), alarms, reinterpret_cast<void*>(GetItemData(node)));
}

// The key's page becomes current, then its touch key is selected in the
// page view.
void CProjectTreeWnd::openTouchKey(HTREEITEM node) {
    HTREEITEM list = GetParentItem(node);
    if (m_pDoc == nullptr || list == nullptr || GetNodeKind(list) != kNodePageKeyList) return;
    // Page and code are read before the page changes, because the rebuilt key list may delete
    // node. After the command only these two numbers are used.
    const int page = NodeWordValue(GetItemData(list));
    const WORD code = static_cast<WORD>(NodeWordValue(GetItemData(node)));
    if (page != m_pDoc->GetCurrentPage()) {
        m_bOpening = true;
        m_pDoc->DoCommand(new CSelectPageCmd(m_pDoc, page, false));
        m_bOpening = false;
    }
    // The key list was made again when the page changed; its key node too.
    if (HTREEITEM keys = findKeyListNode(page))
        for (HTREEITEM key = GetChildItem(keys); key != nullptr; key = GetNextSiblingItem(key))
            if (NodeWordValue(GetItemData(key)) == code) {
                m_bOpening = true;
                SelectItem(key);
                m_bOpening = false;
            }
    auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* child = frame != nullptr ? frame->MDIGetActive() : nullptr;
    auto* view = child != nullptr ? dynamic_cast<CPageView*>(child->GetActiveView()) : nullptr;
    // Without an active page view the page change and the tree selection stand; only selecting the
    // object is left out.
    if (view == nullptr) return;
    for (CPavOb* object : view->GetPageObjects().GetObjects()) {
        auto* touch = object != nullptr ? dynamic_cast<CTouchCellData*>(object->GetChunk()) : nullptr;
        // The cell's code is compared after KEY_CODE_USER_BASE is ORed in, the same form keyLabel
        // uses to match keys with touch cells.
        if (touch != nullptr && touch->GetKeyMacro() != nullptr &&
            (touch->GetStartedKeyMacroCode() | KEY_CODE_USER_BASE) == code) {
            view->SelectOb(object, 0);
            return;
        }
    }
}

// A new job at the index; the dialog's Cancel deletes it.
void CProjectTreeWnd::addJobAt(int index) {
    CTransferPlcData* jobs = m_pDoc != nullptr ? m_pDoc->GetTransferData() : nullptr;
    if (jobs == nullptr) return;
    auto job = std::make_unique<CPlc2PlcJob>();
    if (!CurrentProjectTreeDialogs().editJob(*job, true, this)) return;
    // The job is released only after the dialog is confirmed; up to this line the unique pointer
    // frees it on each way out.
    m_pDoc->DoCommand(new CInsertJobCmd(m_pDoc, job.release(), index));
}

void CProjectTreeWnd::OnAddJob() {
    CTransferPlcData* jobs = m_pDoc != nullptr ? m_pDoc->GetTransferData() : nullptr;
    // The index counts the jobs that stay in front: with 3 jobs the new one goes in at 3, behind
    // them.
    if (jobs != nullptr) addJobAt(jobs->GetJobCount());
}

void CProjectTreeWnd::OnInsertJob() {
    HTREEITEM node = GetSelectedItem();
    CTransferPlcData* jobs = m_pDoc != nullptr ? m_pDoc->GetTransferData() : nullptr;
    if (jobs == nullptr || node == nullptr || GetNodeKind(node) != kNodeTransferJob) return;
    const int position = jobs->GetJobPosition(reinterpret_cast<CPlc2PlcJob*>(GetItemData(node)));
    // Positions count from 1 and the index from 0. Inserting at the third job passes 2, so the new
    // job takes its place. A position below 1 means the list does not hold the node's pointer, and
    // nothing is added.
    if (position > 0) addJobAt(position - 1);
}

void CProjectTreeWnd::OnEditJob() {
    HTREEITEM node = GetSelectedItem();
    CTransferPlcData* jobs = m_pDoc != nullptr ? m_pDoc->GetTransferData() : nullptr;
    if (jobs == nullptr || node == nullptr || GetNodeKind(node) != kNodeTransferJob) return;
    auto* job = reinterpret_cast<CPlc2PlcJob*>(GetItemData(node));
    // The pointer must be found in the list before the next line reads the job through it.
    if (jobs->GetJobPosition(job) < 1) return;
    CPlc2PlcJob copy(*job);
    if (!CurrentProjectTreeDialogs().editJob(copy, false, this)) return;
    m_pDoc->DoCommand(new CEditJobCmd(m_pDoc, job, copy));
    repaint();
}

// Not undoable: the properties mark the project's data changed.
void CProjectTreeWnd::OnTransferProperties() {
    CTransferPlcData* jobs = m_pDoc != nullptr ? m_pDoc->GetTransferData() : nullptr;
    // The dialog is given the live data, not a copy, so after OK nothing is left to store and only
    // the changed flag is set.
    if (jobs != nullptr && CurrentProjectTreeDialogs().transferProperties(*jobs, this)) m_pDoc->SetDataChanged(TRUE);
}

void CProjectTreeWnd::OnEditBlock() {
    HTREEITEM node = GetSelectedItem();
    CAlarmData* alarms = m_pDoc != nullptr ? m_pDoc->GetAlarmData() : nullptr;
    if (alarms == nullptr || node == nullptr || GetNodeKind(node) != kNodeAlarmBlock) return;
    auto* block = reinterpret_cast<CAlarmBlock*>(GetItemData(node));
    // The number names the block for the dialog and also proves that the node's pointer is still
    // in the alarm data before it is copied.
    const int number = alarms->GetBlockPosition(block);
    if (number < 1) return;
    CAlarmBlock copy(*block);
    if (CurrentProjectTreeDialogs().editBlock(copy, number, false))
        m_pDoc->DoCommand(new CEditBlockCmd(m_pDoc, alarms, block, copy));
}

void CProjectTreeWnd::OnAlarmProperties() { EditProjectAlarmSetup(m_pDoc, this); }

void CProjectTreeWnd::OnSelChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    HTREEITEM node = reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem;
    m_hLastSelected = node;
    // onPageDeleted lowers this flag while it rebuilds the page nodes, so the selection changes it
    // causes open nothing.
    if (m_bOpenOnSelect) openOnSelection(node);
}

// Only a page node is renamed; the edit shows the bare name.
void CProjectTreeWnd::OnBeginLabelEdit(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    HTREEITEM node = info->item.hItem;
    const DWORD_PTR word = GetItemData(node);
    if (GetNodeKind(node) != kNodePage || (word & kContainerMark) != 0 || m_pDoc == nullptr) {
        *result = TRUE;
        return;
    }
    *result = FALSE;
    // OnGetDispInfo leaves the number out for this node: page 3 named Start reads "3: Start" in
    // the tree and "Start" while edited.
    m_hBareLabel = node;
}

// An empty or cancelled text keeps the name; the label stays on demand.
void CProjectTreeWnd::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    *result = FALSE;
    HTREEITEM node = info->item.hItem;
    // This is cleared before the first return, so a cancelled edit brings the number back too.
    m_hBareLabel = nullptr;
    if (info->item.pszText == nullptr || info->item.pszText[0] == '\0' || m_pDoc == nullptr) return;
    if (GetNodeKind(node) != kNodePage) return;
    m_pDoc->DoCommand(new CRenamePageCmd(m_pDoc, NodeWordValue(GetItemData(node)), CString(info->item.pszText), -1));
    *result = TRUE;
}

LRESULT CProjectTreeWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // OnDeletePage checks the kind, so the key deletes pages only, but it is used up here whatever
    // node is selected.
    if (message == WM_KEYDOWN && wParam == VK_DELETE) {
        OnDeletePage();
        return 0;
    }
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        if (HTREEITEM node = GetSelectedItem()) {
            // Enter toggles the node and then opens it. openOnSelection acts on page and special
            // page nodes only, so other nodes are just toggled.
            Expand(node, TVE_TOGGLE);
            openOnSelection(node);
        }
        return 0;
    }
    // The drag handlers only look at the mouse messages; both still reach the control at the end.
    if (m_bDragging && message == WM_MOUSEMOVE) dragMoved(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (m_bDragging && message == WM_LBUTTONUP) dragEnded();
    if (message == WM_LBUTTONDBLCLK) {
        TVHITTESTINFO hit{};
        hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        HTREEITEM node = HitTest(&hit);
        // When OpenNode returns false the message ends here and the control does not toggle the
        // node. A double click on the expand button skips OpenNode.
        if (node != nullptr && (hit.flags & TVHT_ONITEMBUTTON) == 0 && !OpenNode(node)) return 0;
    }
    return CTreeCtrl::WindowProc(message, wParam, lParam);
}

void CProjectTreeWnd::OnRename() {
    HTREEITEM node = GetSelectedItem();
    // The control answers by asking OnBeginLabelEdit, which can still refuse the edit.
    if (node != nullptr && GetNodeKind(node) == kNodePage) SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(node));
}

void CProjectTreeWnd::OnOpen() { OpenNode(GetSelectedItem()); }

void CProjectTreeWnd::OnDeletePage() {
    HTREEITEM node = GetSelectedItem();
    if (m_pDoc == nullptr || node == nullptr || GetNodeKind(node) != kNodePage) return;
    const int page = NodeWordValue(GetItemData(node));
    CPageMgr* manager = pageManager();
    if (manager != nullptr && manager->ConfirmDeletePage(page)) m_pDoc->DoCommand(new CDeletePageCmd(m_pDoc, page));
}

void CProjectTreeWnd::OnInsertPage() {
    HTREEITEM node = GetSelectedItem();
    if (m_pDoc == nullptr || node == nullptr || GetNodeKind(node) != kNodePage) return;
    // The command takes the number of the page in front of the new one. On page 3 it gets 2, the
    // new page becomes 3 and the old one 4; on page 1 it gets 0 and the new page comes first.
    m_pDoc->DoCommand(new CInsertPageCmd(m_pDoc, NodeWordValue(GetItemData(node)) - 1));
}

void CProjectTreeWnd::OnPageOptions() {
    HTREEITEM node = GetSelectedItem();
    if (m_pDoc == nullptr || node == nullptr) return;
    int page = NodeWordValue(GetItemData(node));
    // The Pages folder offers this command too and has the value 0. Both 0 and special-page values
    // fall back to page 1, while 5 stays 5.
    if (page == 0 || page >= kFirstSpecialCommand) page = 1;
    if (CPageMgr* manager = pageManager()) manager->ShowPageOptions(page);
}

void CProjectTreeWnd::OnDeleteJob() {
    HTREEITEM node = GetSelectedItem();
    CTransferPlcData* jobs = m_pDoc != nullptr ? m_pDoc->GetTransferData() : nullptr;
    if (jobs == nullptr || node == nullptr || GetNodeKind(node) != kNodeTransferJob) return;
    auto* job = reinterpret_cast<CPlc2PlcJob*>(GetItemData(node));
    const int position = jobs->GetJobPosition(job);
    if (position > 0) m_pDoc->DoCommand(new CDeleteJobCmd(m_pDoc, job, position));
}

// The new block gets the project's defaults and is offered to the block
// dialog; Cancel deletes it.
void CProjectTreeWnd::OnAddBlock() {
    CAlarmData* alarms = m_pDoc != nullptr ? m_pDoc->GetAlarmData() : nullptr;
    if (alarms == nullptr || alarms->GetBlockCount() >= kMostAlarmBlocks) return;
    auto block = std::make_unique<CAlarmBlock>();
    // The defaults go in before the dialog opens, so the user sees and can change them.
    CurrentProjectTreeDialogs().prepareNewBlock(*block, *alarms);
    // With 2 blocks present the new one is offered, and then added, as number 3.
    const int number = alarms->GetBlockCount() + 1;
    if (!CurrentProjectTreeDialogs().editBlock(*block, number, true)) return;
    m_pDoc->DoCommand(new CAddBlockCmd(m_pDoc, block.release(), number));
}

void CProjectTreeWnd::OnUpdateAddBlock(CCmdUI* ui) { ui->Enable(alarmBlockCount(m_pDoc) < kMostAlarmBlocks); }

void CProjectTreeWnd::OnDeleteBlock() {
    HTREEITEM node = GetSelectedItem();
    CAlarmData* alarms = m_pDoc != nullptr ? m_pDoc->GetAlarmData() : nullptr;
    if (alarms == nullptr || node == nullptr || GetNodeKind(node) != kNodeAlarmBlock) return;
    auto* block = reinterpret_cast<CAlarmBlock*>(GetItemData(node));
    const int position = alarms->GetBlockPosition(block);
    if (position < 1) return;
    // The block pointer and its position have to be read before this line, since the node that led
    // to them is gone afterwards.
    DeleteItem(node);
    m_pDoc->DoCommand(new CDeleteBlockCmd(m_pDoc, block, position));
}
