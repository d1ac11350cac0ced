#include "opcserver/TagTreeCtrl.h"

#include <win32ui/commctrl.h>
#include <win32ui/messages.h>

#include <algorithm>

#ifndef TVHT_ONITEMBUTTON
#define TVHT_ONITEMBUTTON 0x0010
#endif

namespace {

HTREEITEM insertItem(CTreeCtrl& tree, const CString& text, HTREEITEM parent, const void* object)
{
    const HTREEITEM item = tree.InsertItem(text, parent, TVI_LAST);
    tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(object));
    return item;
}

}  // namespace

HTREEITEM CTagTreeCtrl::Fill(const CPav32TagFile& file, const CString& dictionary, const CString& group,
                             const CString& tag, const CString& dllName)
{
    DeleteAllItems();
    HTREEITEM found = nullptr;
    for (const auto& dict : file.m_Dictionaries) {
        if (dict->m_DllName.CompareNoCase(dllName) != 0)
            continue;
        const HTREEITEM dictItem = insertItem(*this, dict->m_Dictionary, TVI_ROOT, dict.get());
        for (const auto& grp : dict->m_Groups) {
            const HTREEITEM groupItem = insertItem(*this, grp->m_Group, dictItem, grp.get());
            for (const auto& t : grp->m_Tags) {
                const HTREEITEM tagItem = insertItem(*this, t->m_Tag, groupItem, t.get());
                if (dict->m_Dictionary == dictionary && grp->m_Group == group && t->m_Tag == tag)
                    found = tagItem;
            }
        }
    }
    return found;
}

bool CMultiSelTreeCtrl::IsSelected(HTREEITEM item) const
{
    return std::find(m_Selection.begin(), m_Selection.end(), item) != m_Selection.end();
}

LRESULT CMultiSelTreeCtrl::Select(HTREEITEM item)
{
    SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
    m_Selection.push_back(item);
    NMTREEVIEW notice{};
    notice.hdr = NMHDR{m_hWnd, kNoticeId, static_cast<UINT>(TVN_SELCHANGED)};
    notice.itemNew.hItem = item;
    const HWND parent = ::GetParent(m_hWnd);
    return parent ? ::SendMessage(parent, WM_NOTIFY, kNoticeId, reinterpret_cast<LPARAM>(&notice)) : 0;
}

void CMultiSelTreeCtrl::Deselect(HTREEITEM item)
{
    SetItemState(item, 0, TVIS_SELECTED);
    const auto at = std::find(m_Selection.begin(), m_Selection.end(), item);
    if (at != m_Selection.end())
        m_Selection.erase(at);
}

void CMultiSelTreeCtrl::ClearSelection()
{
    while (!m_Selection.empty())
        Deselect(m_Selection.front());
}

BOOL CMultiSelTreeCtrl::SameParent(HTREEITEM item) const
{
    const HTREEITEM parent = GetParentItem(item);
    return std::all_of(m_Selection.begin(), m_Selection.end(),
                       [&](HTREEITEM selected) { return GetParentItem(selected) == parent; });
}

void CMultiSelTreeCtrl::SelectRange(HTREEITEM first, HTREEITEM last)
{
    CRect firstRect, lastRect;
    GetItemRect(first, &firstRect, FALSE);
    GetItemRect(last, &lastRect, FALSE);
    if (firstRect.top > lastRect.top)
        std::swap(first, last);
    ClearSelection();
    for (HTREEITEM item = first; item; item = GetNextItem(item, TVGN_NEXTVISIBLE)) {
        Select(item);
        if (item == last)
            break;
    }
}

bool CMultiSelTreeCtrl::OnLeftButtonDown(UINT keys, CPoint point)
{
    ::SetFocus(m_hWnd);
    if (const HTREEITEM caret = GetSelectedItem())
        SetItemState(caret, 0, TVIS_SELECTED);
    TVHITTESTINFO hit{};
    hit.pt = point;
    const HTREEITEM item = HitTest(&hit);
    if (item && (hit.flags & TVHT_ONITEMBUTTON))
        return !ItemHasChildren(item);
    // Dictionaries, at the top, are never selected.
    if (!item || !GetParentItem(item))
        return true;
    if (keys & MK_CONTROL) {
        if (SameParent(item)) {
            if (IsSelected(item))
                Deselect(item);
            else
                Select(item);
        }
    } else if (!m_Selection.empty()) {
        if (keys & MK_SHIFT) {
            if (SameParent(item)) {
                const HTREEITEM anchor = m_Selection.front();
                Select(item);
                SelectRange(anchor, item);
            }
        } else {
            m_Anchor = item;
            if (m_Selection.size() == 1) {
                ClearSelection();
                Select(m_Anchor);
            }
        }
    } else {
        Select(item);
    }
    return true;
}

void CMultiSelTreeCtrl::OnLeftButtonUp(UINT keys)
{
    if (!(keys & (MK_SHIFT | MK_CONTROL)) && m_Selection.size() > 1 && m_Anchor) {
        ClearSelection();
        Select(m_Anchor);
    }
}

LRESULT CMultiSelTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN && m_bMultiSelect) {
        const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (OnLeftButtonDown(static_cast<UINT>(wParam), point))
            return 0;
    } else if (message == WM_LBUTTONUP && m_bMultiSelect) {
        OnLeftButtonUp(static_cast<UINT>(wParam));
    } else if (message == WM_NOTIFY + WM_REFLECT_BASE && reinterpret_cast<NMHDR*>(lParam)->code == NM_CLICK) {
        ClearSelection();
    }
    return CTagTreeCtrl::WindowProc(message, wParam, lParam);
}
