// The folder bar: a vertical bar of folders, each with a header button; the
// selected folder shows its items as large icons between the headers above
// and below it, scrolled with arrow buttons when they do not fit. Items are
// clicked, dragged to another place and, in a key mode, added or deleted
// through a context menu, a double click or the Delete key. The bar tells
// its owner (the parent when none is set) about each of these with message
// 0x0A0A: the code as the first parameter, a pointer to an OUTBAR_INFO as
// the second, and leaves the data changes to the owner.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pavimocontrols_export.h"
#include "afxui/CWnd.h"
#include "afxui/Controls.h"
#include "win32ui/commctrl.h"

#define WM_OUTBAR_NOTIFY 0x0A0A
// Notification codes.
#define OUTBAR_ITEM_CLICKED 1
#define OUTBAR_ITEM_MOVED 4
#define OUTBAR_FOLDER_SELECTED 5
#define OUTBAR_ADD_KEY 6
#define OUTBAR_DELETE_KEY 7
// Key modes: the bar offers keys to add, or lists keys that can be deleted.
#define OUTBAR_KEYS_TO_ADD 1
#define OUTBAR_KEYS_TO_DELETE 2
// The context menu and its commands.
#define IDR_OUTBAR_MENU 624
#define ID_OUTBAR_ADD_KEY 33286
#define ID_OUTBAR_DELETE_KEY 33287

// What a notification is about; fields it does not use are 0.
struct OUTBAR_INFO {
    int index;
    const char* text;
    int folder;
    int item;
    int cbID;
};

class PAVIMOCONTROLS_EXPORT CGfxOutBarCtrl : public CWnd {
public:
    static constexpr int kFolderHeight = 22;
    static constexpr UINT_PTR kHoverTimer = 1;
    static constexpr UINT kHoverDelay = 100;
    static constexpr UINT_PTR kArrowTimer = 2;
    static constexpr UINT kArrowDelay = 300;

    enum HitKind { kHitNothing = 0, kHitFolder, kHitItem, kHitArrowUp, kHitArrowDown };
    struct Hit {
        HitKind kind = kHitNothing;
        int index = -1;
    };

    CGfxOutBarCtrl();
    ~CGfxOutBarCtrl() override;

    // Takes the place and id of the dialog's control of that id.
    BOOL SubclassOutBar(int controlId, CWnd* parent);
    BOOL Create(CWnd* dialog, int placeholderId) { return SubclassOutBar(placeholderId, dialog); }
    void SetOwner(CWnd* owner) { m_owner = owner; }
    // Kind 2 the large list (the one drawn), kind 1 the small one; the list
    // that was set before (null for other kinds).
    HIMAGELIST SetImageList(HIMAGELIST images, int kind);
    void SetKeyMode(int mode) { m_nKeyMode = mode; }

    int AddFolder(const std::string& name, DWORD data);
    // An index below 0 or past the last appends; the label stays empty.
    int InsertItem(int folder, int index, const std::string& text, int image, DWORD data, DWORD second = 0);
    // Of the selected folder.
    BOOL RemoveItem(int index);
    void RemoveFolder(int index);
    void RemoveAllFolders();
    std::string GetItemText(int index) const;
    // The item's 16-bit data word; 0xFFFF for no item or a word of 0.
    DWORD GetItemData(int index) const;
    int GetItemCount() const;
    void SetSelFolder(int index);
    int GetFolderCount() const { return static_cast<int>(m_folders.size()); }
    int GetSelFolder() const { return m_nSelFolder; }
    int GetSelectedItem() const { return m_nSelItem; }
    int GetFirstVisibleItem() const { return m_nFirstItem; }
    int GetLastClickedItem() const { return m_nLastClicked; }

    // Geometry in client coordinates.
    CRect GetFolderRect(int index) const;
    CRect GetInsideRect() const;
    CRect GetItemRect(int index) const;
    CRect GetIconRect(int index) const;
    CRect GetLabelRect(int index) const;
    bool IsUpArrowShown() const { return m_bUpArrow; }
    bool IsDownArrowShown() const { return m_bDownArrow; }
    CRect GetUpArrowRect() const { return m_upArrow; }
    CRect GetDownArrowRect() const { return m_downArrow; }
    Hit HitTest(POINT point) const;
    // Where a drag would put the dragged item (-1: nowhere).
    int GetInsertionMarker() const { return m_nMarker; }
    bool IsDragging() const { return m_bDragging; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Item {
        int image = 0;
        std::string label;
        DWORD data = 0;
        DWORD second = 0;
    };
    struct Folder {
        std::string name;
        DWORD data = 0;
        std::vector<Item> items;
    };

    const std::vector<Item>* selectedItems() const;
    SIZE iconSize() const;
    int itemHeight() const;
    void updateArrows();
    LRESULT notify(int code, int index, int folder = 0, int item = 0);
    void paint();
    void drawFolder(HDC dc, int index, bool pressed) const;
    void drawArrow(HDC dc, const CRect& rect, bool up, bool pressed) const;
    void drawItems(HDC dc) const;
    void drawMarker(HDC dc) const;
    void onButtonDown(POINT point);
    void onMouseMove(POINT point);
    void onButtonUp(POINT point);
    void onRightButton(POINT point);
    void onDoubleClick(POINT point);
    void onKeyDown(WPARAM key);
    void onHoverTimer();
    void onArrowTimer();
    void scrollBy(int step);
    int markerFor(POINT point) const;
    void endTracking();

    std::vector<std::unique_ptr<Folder>> m_folders;
    CWnd* m_owner = nullptr;
    int m_nControlId = 0;
    int m_nKeyMode = -1;
    HIMAGELIST m_large = nullptr;
    HIMAGELIST m_small = nullptr;
    int m_nSelFolder = 0;
    int m_nSelItem = -1;
    int m_nFirstItem = 0;
    int m_nLastClicked = -1;
    int m_nRightClicked = -1;
    int m_nHoverFolder = -1;
    int m_nHoverItem = -1;
    bool m_bUpArrow = false, m_bDownArrow = false;
    bool m_bUpPressed = false, m_bDownPressed = false;
    CRect m_upArrow, m_downArrow;
    // The press being tracked while the mouse is captured.
    Hit m_pressed;
    bool m_bPressedShown = false;
    bool m_bDragging = false;
    int m_nMarker = -1;
    HCURSOR m_folderCursor = nullptr;
    HCURSOR m_dragCursor = nullptr;
    HCURSOR m_noDropCursor = nullptr;
};
