/*
 * Lets page items in a tree take extra text, either character by character or from a drop. Both
 * ways end in appendText, which changes the item and tells the parent window, so that the owner of
 * the page data can follow. During a drag, the drop highlight serves as the memory of the target:
 * DragOver sets it and Drop reads it. The nested DropTarget passes the OLE calls on to the tree
 * they concern.
 */
#include "pageview/dialogs/PageOptTreeCtrl.h"

#include "pageview/dialogs/PageProps.h"
#include "win32ui/commctrl.h"

void CPageOptTreeCtrl::EnableMultiSelect() { SetExtendedStyle(TVS_EX_MULTISELECT, TVS_EX_MULTISELECT); }

// Walks the siblings and, below each, its children, so items come out in tree order, collapsed
// branches included.
void CPageOptTreeCtrl::collectSelected(HTREEITEM first, std::vector<HTREEITEM>& selected) const {
    for (HTREEITEM item = first; item != nullptr; item = GetNextSiblingItem(item)) {
        if (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) selected.push_back(item);
        collectSelected(GetChildItem(item), selected);
    }
}

std::vector<HTREEITEM> CPageOptTreeCtrl::GetSelectedItems() const {
    std::vector<HTREEITEM> selected;
    collectSelected(GetRootItem(), selected);
    return selected;
}

void CPageOptTreeCtrl::appendText(HTREEITEM item, const CString& text) {
    SetItemText(item, (GetItemText(item) + text).GetString());
    // Must be set before the notice goes out: SendMessage returns only after the parent has
    // handled it, and the parent asks for this item meanwhile.
    m_hChangedItem = item;
    NMHDR notice{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), kTextChangedNotification};
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(notice.idFrom), reinterpret_cast<LPARAM>(&notice));
}

void CPageOptTreeCtrl::InsertCharacters(const std::string& text) {
    for (const char character : text) {
        const HTREEITEM item = GetSelectedItem();
        // With multiple selection the current item need not be a selected one, so its state is
        // checked as well.
        if (!IsPageItem(item) || !(GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED)) return;
        // The limit is tested per character, so the text is cut: with 2 places left, "abcd" adds
        // "ab".
        if (GetItemText(item).GetLength() >= CPageProps::kNameLimit) return;
        appendText(item, CString(character, 1));
    }
}

BOOL CPageOptTreeCtrl::AppendDroppedText(HTREEITEM item, const std::string& text) {
    if (!IsPageItem(item)) return FALSE;
    const CString dropped(text.c_str());
    // Unlike typed characters, dropped text goes in whole or not at all.
    if (GetItemText(item).GetLength() + dropped.GetLength() > CPageProps::kNameLimit) return FALSE;
    appendText(item, dropped);
    return TRUE;
}

// Text is taken by a page item (copied, never moved); outside every item
// the drag may go on.
DROPEFFECT CPageOptTreeCtrl::DragOver(COleDataObject* data, CPoint point) {
    if (data == nullptr || !data->IsDataAvailable(CF_TEXT)) return DROPEFFECT_NONE;
    TVHITTESTINFO hit{};
    hit.pt = POINT{point.x, point.y};
    const HTREEITEM item = HitTest(&hit);
    // Outside every item this passes null and clears the highlight, so a drop there finds no
    // target.
    SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item));
    if (item == nullptr) return DROPEFFECT_COPY;
    return IsPageItem(item) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

void CPageOptTreeCtrl::DragLeave() { SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, 0); }

BOOL CPageOptTreeCtrl::Drop(COleDataObject* data) {
    // Has to come before DragLeave, which clears the highlight that names the target.
    const HTREEITEM target = GetNextItem(nullptr, TVGN_DROPHILITE);
    DragLeave();
    if (data == nullptr || !data->HasText() || target == nullptr) return FALSE;
    return AppendDroppedText(target, data->Text());
}

DROPEFFECT CPageOptTreeCtrl::DropTarget::OnDragEnter(CWnd* window, COleDataObject* data, DWORD, CPoint point) {
    auto* tree = dynamic_cast<CPageOptTreeCtrl*>(window);
    return tree != nullptr ? tree->DragOver(data, point) : DROPEFFECT_NONE;
}

DROPEFFECT CPageOptTreeCtrl::DropTarget::OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) {
    return OnDragEnter(window, data, keyState, point);
}

void CPageOptTreeCtrl::DropTarget::OnDragLeave(CWnd* window) {
    if (auto* tree = dynamic_cast<CPageOptTreeCtrl*>(window)) tree->DragLeave();
}

BOOL CPageOptTreeCtrl::DropTarget::OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT, CPoint) {
    auto* tree = dynamic_cast<CPageOptTreeCtrl*>(window);
    return tree != nullptr && tree->Drop(data);
}
