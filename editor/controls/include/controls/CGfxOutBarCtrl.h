// An outlook-style bar: named folders of items (a text, an image and a
// word of data each), one folder open at a time. Its folder buttons switch
// the open folder; its items show in a list with the bar's images. The bar
// tells the window given as its owner about the user's requests with
// message 0x0A0A: the request number as the first parameter, a pointer to
// an OUTBAR_INFO as the second.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "afxui/CWnd.h"
#include "afxui/Controls.h"
#include "win32ui/commctrl.h"

#define WM_OUTBAR_NOTIFY 0x0A0A
// Requests.
#define OUTBAR_ITEM_CLICKED 1
#define OUTBAR_ITEM_TEXT_EDITED 2
#define OUTBAR_FOLDER_TEXT_EDITED 3
#define OUTBAR_ITEM_MOVED 4
#define OUTBAR_ADD_KEY 6
#define OUTBAR_DELETE_KEY 7
// Roles: what a double click, the Delete key and the context menu ask for.
#define OUTBAR_ROLE_ADD 1
#define OUTBAR_ROLE_DELETE 2

struct OUTBAR_INFO {
    int index;
    int cbID;
};

class CGfxOutBarCtrl : public CWnd {
public:
    // Creates the bar in place of the dialog's placeholder control, which it
    // replaces, with the placeholder's id.
    BOOL Create(CWnd* dialog, int placeholderId);
    void SetOwner(CWnd* owner) { m_owner = owner; }
    // Type 1 small images, type 2 large images (the ones the list shows).
    void SetImageList(HIMAGELIST images, int type);
    void SetRole(int role) { m_role = role; }

    int AddFolder(const std::string& text, DWORD data);
    int InsertItem(int folder, int position, const std::string& text, int image, DWORD data);
    // Of the open folder.
    BOOL RemoveItem(int index);
    std::string GetItemText(int index) const;
    DWORD GetItemData(int index) const;
    int GetItemCount() const;
    void RemoveAllFolders();
    void SetSelFolder(int folder);
    int GetSelFolder() const { return m_selFolder; }
    int GetFolderCount() const { return static_cast<int>(m_folders.size()); }
    // Shows the open folder's items again.
    void Redraw();

    // What a double click on an item, the Delete key after a click and the
    // context menu entry ask of the owner (per the role).
    void ActivateItem(int index);
    void PressDelete();
    void ShowContextMenu(int index);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    struct Item {
        std::string text;
        int image = 0;
        DWORD data = 0;
    };
    struct Folder {
        std::string text;
        DWORD data = 0;
        std::vector<Item> items;
    };

    LRESULT Notify(int request, int index);
    void LayOut();

    CWnd* m_owner = nullptr;
    int m_role = 0;
    int m_selFolder = -1;
    int m_clickedItem = -1;
    std::vector<Folder> m_folders;
    std::vector<std::unique_ptr<CButton>> m_folderButtons;
    CListCtrl m_list;
    HIMAGELIST m_small = nullptr;
    HIMAGELIST m_large = nullptr;
};
