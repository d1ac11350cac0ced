// Control objects: thin wrappers that send a control's messages.
#pragma once

#include "afxui/CWnd.h"
#include "afx/SerializeElements.h"
#include "win32ui/commctrl.h"
#include "platform_afxui_export.h"

// Typed calls are turned into window messages sent through CWnd::SendMessage to the object's own
// window, and the LRESULT is cast back to the type the message answers with. The classes declare
// no data members, so items, selection and text live in the control itself. A window must
// therefore be attached or created before the calls mean anything. Traffic runs mostly from the
// object to the control; CTabCtrl also overrides the hook for reflected messages so that a tab can
// be drawn by its own object.
class PLATFORM_AFXUI_EXPORT CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)

public:
    // Returns the bitmap shown before, null when there was none. The control does not take
    // ownership: the caller keeps the new bitmap alive while it is shown and disposes of the
    // returned one.
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
};

class PLATFORM_AFXUI_EXPORT CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

public:
    // 0 is unchecked, 1 checked and 2 the indeterminate state of a three-state button, so a plain
    // truth test counts indeterminate as checked.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    // Sends no BN_CLICKED to the parent, and setting one radio button does not clear the others in
    // its group; CheckRadioButton does that.
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
};

class PLATFORM_AFXUI_EXPORT CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    // 0 selects the control's largest limit, not an empty field. The limit holds back typing only;
    // text already there or set by the program is not cut.
    void LimitText(int chars = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(chars)); }
    // The end is exclusive: SetSel(2, 5) selects characters 2, 3 and 4. SetSel(0, -1) selects
    // everything, and a start of -1 removes the selection.
    void SetSel(int start, int end) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
};

class PLATFORM_AFXUI_EXPORT CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)

public:
    // Returns the index the text landed on, which in a sorted list need not be the last. Pass that
    // index to SetItemData rather than GetCount() - 1; a negative result means nothing was added.
    int AddString(LPCSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // -1 clears the selection and also returns LB_ERR, so that result is no failure there. The
    // parent gets no LBN_SELCHANGE for a selection made this way.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
    // A bad index gives LB_ERR, which the cast turns into a value with all bits set; it cannot be
    // told from a stored -1.
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index))); }
    // The control keeps only the value. If it is a pointer, its owner must free the object, after
    // reading it back and before ResetContent drops the items.
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
};

class PLATFORM_AFXUI_EXPORT CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)

public:
    int AddString(LPCSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index))); }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    // The search begins after start and wraps round, matching the whole text without regard to
    // case. With 5 items and start 2 the order is 3, 4, 0, 1, 2; -1 starts at the top. CB_ERR when
    // nothing matches.
    int FindStringExact(int start, LPCSTR text) const {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
};

class PLATFORM_AFXUI_EXPORT CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)

public:
    // TRUE asks for a redraw. A position outside the slider's range is moved to the nearer end, so
    // GetPos may differ from what was passed.
    void SetPos(int position) { SendMessage(TBM_SETPOS, TRUE, position); }
    int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
};

class PLATFORM_AFXUI_EXPORT CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)

public:
    int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(column))); }
    int GetColumnWidth(int column) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column))); }
    int InsertItem(int index, LPCSTR text);
    // Use the returned index, since a sorting list may place the item elsewhere than its iItem; -1
    // means failure. iSubItem must be 0, as subitem text is set afterwards.
    int InsertItem(const LVITEM* item) { return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item))); }
    // Later items move down by one: after deleting 1, the former item 2 is item 1. Loops that
    // delete several items should run from the highest index.
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    BOOL SetItemText(int index, int subItem, LPCSTR text);
    CString GetItemText(int index, int subItem) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemState(int index, UINT state, UINT mask);
    UINT GetItemState(int index, UINT mask) const {
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
    }
    // The start item itself is excluded, so -1 is needed to include item 0. Returns -1 when no
    // further item matches the flags.
    int GetNextItem(int start, int flags) const {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags));
    }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    // The selected items one after another: a position is the item index + 1.
    POSITION GetFirstSelectedItemPosition() const;
    // The added 1 keeps item 0 apart from a null position: item 0 has position 1, item 3 position
    // 4.
    int GetNextSelectedItem(POSITION& position) const;
    BOOL EnsureVisible(int index, BOOL partialOK) {
        return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOK));
    }
    // The zero mask makes the call replace the whole set: with 0x21 set, passing 0x20 leaves just
    // 0x20. To add a style, combine it with GetExtendedStyle() first. Returns the styles before.
    DWORD SetExtendedStyle(DWORD style) {
        return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
    }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // The compare function receives the two items' data values, not their indexes, with data as
    // its third argument; give the items distinguishing data first. Indexes remembered from before
    // the sort may then name other items.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
        return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(data), reinterpret_cast<LPARAM>(compare)));
    }
    HWND GetHeaderCtrlHandle() const { return reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)); }
    // Opens the edit of the item's label (null when refused); the parent
    // hears LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT.
    HWND EditLabel(int index) { return reinterpret_cast<HWND>(SendMessage(LVM_EDITLABEL, static_cast<WPARAM>(index))); }
    // Null unless a label is being edited; the window goes away when the edit ends, so do not keep
    // the handle.
    HWND GetEditControl() const { return reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL)); }
};

class PLATFORM_AFXUI_EXPORT CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)

public:
    int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    LONG InsertItem(int index, LPCSTR text);
    // The caller fills in the mask first, and for text also the buffer and its size.
    BOOL GetItem(int index, TCITEM* item) const {
        return static_cast<BOOL>(SendMessage(TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    // Returns the tab selected before, or -1. The parent gets no TCN_SELCHANGE, so the caller must
    // switch the page itself.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index))); }
    BOOL GetItemRect(int index, LPRECT rect) const {
        return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
    }
    int HitTest(TCHITTESTINFO* info) const {
        return static_cast<int>(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    // Converts in place: TRUE turns a display area into the window rectangle it needs, FALSE turns
    // a window rectangle into the area left for the page.
    void AdjustRect(BOOL larger, LPRECT rect) { SendMessage(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect)); }
    // The pictures the tabs show (not owned); the previous list.
    HIMAGELIST SetImageList(HIMAGELIST images) {
        return reinterpret_cast<HIMAGELIST>(SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)));
    }
    HIMAGELIST GetImageList() const { return reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST)); }

    // Owner-drawn tabs: the parent's WM_DRAWITEM comes back here.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    // CWnd's hook for messages reflected from the parent. A derived class that only wants other
    // drawing overrides DrawItem instead.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// Adds only its runtime class to CWnd, giving header windows a type of their own;
// CListCtrl::GetHeaderCtrlHandle supplies such a window.
class PLATFORM_AFXUI_EXPORT CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
};

class PLATFORM_AFXUI_EXPORT CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)

public:
    HTREEITEM InsertItem(LPCSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    // Takes the item's whole subtree with it, so handles to its descendants are invalid afterwards
    // too.
    BOOL DeleteItem(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    // The parent hears TVN_ITEMEXPANDING only the first time an item is expanded this way, so a
    // handler that fills in children cannot count on later calls.
    BOOL Expand(HTREEITEM item, UINT code) {
        return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)));
    }
    // The first top-level item, null for an empty tree. A walk continues with GetChildItem, which
    // gives the first child, and GetNextSiblingItem until null.
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    // Null clears the selection. Unlike the list box and tab calls, a change here does notify the
    // parent (TVN_SELCHANGED), so a handler that calls it can be re-entered.
    BOOL SelectItem(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item))); }
    UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
    CString GetItemText(HTREEITEM item) const;
    // The item's line (or only its text) in client coordinates.
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;
    HTREEITEM InsertItem(TVINSERTSTRUCT* insert) {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(insert)));
    }
    // The structure's hItem names the item and its mask the fields to use; the same holds for
    // GetItem.
    BOOL SetItem(TVITEM* item) { return static_cast<BOOL>(SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL GetItem(TVITEM* item) const { return static_cast<BOOL>(SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItemText(HTREEITEM item, LPCSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    // Whether the item has children or shows the button that says it has.
    BOOL ItemHasChildren(HTREEITEM item) const;
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    // Sets the extended styles under the mask; the styles before.
    DWORD SetExtendedStyle(DWORD mask, DWORD style) {
        // Unlike CListCtrl's version, styles outside the mask stay: mask 4 with style 0 clears
        // that one bit.
        return static_cast<DWORD>(SendMessage(TVM_SETEXTENDEDSTYLE, mask, static_cast<LPARAM>(style)));
    }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(TVM_GETEXTENDEDSTYLE)); }
    // Sorts only the direct children of the structure's hParent; the callback compares item data
    // values.
    BOOL SortChildrenCB(TVSORTCB* sort) { return static_cast<BOOL>(SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(sort))); }
    // Expands collapsed parents when needed. FALSE is also the answer then, so it does not signal
    // a failure.
    BOOL EnsureVisible(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item))); }
    HTREEITEM HitTest(TVHITTESTINFO* info) const {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    // The image list the items' pictures come from; the one it replaces.
    HIMAGELIST SetImageList(HIMAGELIST images, int which) {
        // The replaced list is not destroyed; its owner still has to do that.
        return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(images)));
    }
    HIMAGELIST GetImageList(int which) const { return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, which)); }
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
};
