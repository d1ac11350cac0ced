// The menus behind HMENUs: items with their flags, commands, texts and the
// pop-ups they open, in a table of handles that are never reused.
#pragma once

#include <string>
#include <vector>

#include "win32ui/gdi.h"
#include "win32ui/menus.h"

class QAction;

namespace win32 {
struct PopupMenuEntry;
// The items of a menu as a person sees them (texts, states, pop-ups).
std::vector<PopupMenuEntry> entriesOf(HMENU handle);
}  // namespace win32

namespace win32::ui {

struct MenuItem {
    UINT flags = 0;     // MF_ state and type bits, MF_POPUP for a pop-up
    UINT_PTR id = 0;    // the command (0 for separators and pop-ups)
    std::string text;
    HMENU popup = nullptr;
    HBITMAP bitmap = nullptr;  // MIIM_BITMAP's picture beside the text (not owned)
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

// The menu of a handle, null (last error ERROR_INVALID_MENU_HANDLE) when none.
Menu* findMenu(HMENU handle);
HMENU addMenu(bool popup);
// The item named by command (searching pop-ups too) or by position; the menu
// that holds it goes to `owner`.
MenuItem* findMenuItem(HMENU menu, UINT item, UINT flags, Menu** owner = nullptr, std::size_t* index = nullptr);

// Shows the item's bitmap as the action's icon, when it still names one.
void showItemPicture(QAction& action, const MenuItem& item);

}  // namespace win32::ui
