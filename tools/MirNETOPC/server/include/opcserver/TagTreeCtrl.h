#pragma once
#include "mirnetopcserver_export.h"
// The tree of a device's tag file: dictionaries, their groups and tags, for
// one controller plug-in; and the variant in which Ctrl and Shift clicks
// select several tags of one group.

#include <opccore/Pav32TagFile.h>

#include <afxui/Controls.h>

#include <vector>

class MIRNETOPCSERVER_EXPORT CTagTreeCtrl : public CTreeCtrl {
public:
    // Shows the dictionaries made for the plug-in file (whatever the case)
    // with their groups and tags; the item of the named tag (exact case, the
    // last one when several match), or null.
    HTREEITEM Fill(const CPav32TagFile& file, const CString& dictionary, const CString& group, const CString& tag,
                   const CString& dllName);
};

class MIRNETOPCSERVER_EXPORT CMultiSelTreeCtrl : public CTagTreeCtrl {
public:
    // The control identifier its selection notices carry.
    static constexpr UINT kNoticeId = 1001;

    void GetSelectedItems(std::vector<HTREEITEM>& items) const { items = m_Selection; }
    // Selects the item and tells the parent; the parent's answer.
    LRESULT Select(HTREEITEM item);
    void Deselect(HTREEITEM item);
    void ClearSelection();
    // True when nothing is selected or every selected item shares the item's parent.
    BOOL SameParent(HTREEITEM item) const;
    void SelectRange(HTREEITEM first, HTREEITEM last);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // False when the control's own click handling is to run.
    bool OnLeftButtonDown(UINT keys, CPoint point);
    void OnLeftButtonUp(UINT keys);
    bool IsSelected(HTREEITEM item) const;

    std::vector<HTREEITEM> m_Selection;
    HTREEITEM m_Anchor = nullptr;
    BOOL m_bMultiSelect = TRUE;
};
