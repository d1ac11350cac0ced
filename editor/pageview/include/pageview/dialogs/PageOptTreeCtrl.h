// CPageOptTreeCtrl: the page tree of the page options dialog. Several items
// can be selected at once; characters from the special-character picker and
// text dropped from other programs are appended to a page's name, never past
// the name limit, and the parent hears of each change.
#pragma once

#include <string>
#include <vector>

#include "pavimopageview_export.h"
#include "afxui/COleDropTarget.h"
#include "afxui/Controls.h"
#include "controls/CDropEdit.h"

// What a tree item stands for: the low word of its item data; the high word
// holds its value (the page number of a page, -1 for the two folders).
enum PageOptItemKind : WORD {
    PAGEOPT_ROOT = 1,
    PAGEOPT_SPECIAL_FOLDER = 2,
    PAGEOPT_PAGE = 3,
    PAGEOPT_SPECIAL_PAGE = 4,
};

class PAVIMOPAGEVIEW_EXPORT CPageOptTreeCtrl : public CTreeCtrl, public ICharInsertTarget {
public:
    // Sent to the parent (WM_NOTIFY, control id 6105) when the tree changed
    // an item's text; GetChangedItem names the item.
    static constexpr UINT kTextChangedNotification = 32970;

    static DWORD_PTR MakeItemData(PageOptItemKind kind, int value) {
        return static_cast<DWORD_PTR>(static_cast<DWORD>(kind) | (static_cast<DWORD>(static_cast<WORD>(value)) << 16));
    }
    WORD GetItemKind(HTREEITEM item) const { return static_cast<WORD>(GetItemData(item) & 0xFFFF); }
    int GetItemValue(HTREEITEM item) const { return static_cast<short>((GetItemData(item) >> 16) & 0xFFFF); }
    bool IsPageItem(HTREEITEM item) const { return item != nullptr && GetItemKind(item) == PAGEOPT_PAGE; }

    // Lets several items be selected at once.
    void EnableMultiSelect();
    // The selected items in the order the tree shows them.
    std::vector<HTREEITEM> GetSelectedItems() const;
    HTREEITEM GetChangedItem() const { return m_hChangedItem; }

    // Appends each character to the selected item while it is a page whose
    // text is shorter than the limit.
    void InsertCharacters(const std::string& text) override;
    // Appends dropped text to a page item when the whole fits the limit;
    // FALSE (nothing changed) otherwise.
    BOOL AppendDroppedText(HTREEITEM item, const std::string& text);

    // Takes text dragged from other programs.
    BOOL RegisterDropTarget() { return m_dropTarget.Register(this); }
    void RevokeDropTarget() { m_dropTarget.Revoke(); }
    // The drop target's answers, reachable without a drag running.
    DROPEFFECT DragOver(COleDataObject* data, CPoint point);
    void DragLeave();
    BOOL Drop(COleDataObject* data);

private:
    class DropTarget : public COleDropTarget {
    public:
        DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD, CPoint point) override;
        DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD, CPoint point) override;
        void OnDragLeave(CWnd* window) override;
        BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT, CPoint) override;
    };

    void appendText(HTREEITEM item, const CString& text);
    void collectSelected(HTREEITEM first, std::vector<HTREEITEM>& selected) const;

    DropTarget m_dropTarget;
    HTREEITEM m_hChangedItem = nullptr;
};
