// Menus made by hand: creation, items, states and destruction.
#include <map>
#include <memory>
#include <mutex>

#include "menu_object.h"
#include "text_convert.h"

namespace win32::ui {
namespace {

struct MenuTable {
    std::recursive_mutex mutex;
    std::map<ULONG_PTR, std::unique_ptr<Menu>> menus;
    ULONG_PTR next = 0x20000;
};

MenuTable& table() {
    static MenuTable instance;
    return instance;
}

// A pop-up may sit in one menu that holds it; loops would never end.
bool holdsMenu(HMENU container, HMENU wanted, int depth = 0) {
    if (container == wanted) return true;
    const Menu* menu = findMenu(container);
    if (!menu || depth > 64) return false;
    for (const MenuItem& item : menu->items)
        if (item.popup && holdsMenu(item.popup, wanted, depth + 1)) return true;
    return false;
}

bool insertItem(HMENU handle, std::size_t position, UINT flags, UINT_PTR id, LPCSTR text) {
    Menu* menu = findMenu(handle);
    if (!menu) return false;
    MenuItem item;
    item.flags = flags & ~UINT(MF_BYPOSITION);
    if (flags & MF_POPUP) {
        const auto popup = reinterpret_cast<HMENU>(id);
        if (!findMenu(popup) || holdsMenu(popup, handle)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return false;
        }
        item.popup = popup;
    } else if (!(flags & MF_SEPARATOR)) {
        item.id = id;
    }
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW))) item.text = textOf(text);
    menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(std::min(position, menu->items.size())), item);
    return true;
}

void destroyMenu(HMENU handle, int depth = 0) {
    std::unique_ptr<Menu> menu;
    {
        MenuTable& t = table();
        std::lock_guard lock(t.mutex);
        const auto found = t.menus.find(reinterpret_cast<ULONG_PTR>(handle));
        if (found == t.menus.end()) return;
        menu = std::move(found->second);
        t.menus.erase(found);
    }
    if (depth > 64) return;
    for (const MenuItem& item : menu->items)
        if (item.popup) destroyMenu(item.popup, depth + 1);
}

UINT stateBits(const MenuItem& item) {
    return item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT | MF_SEPARATOR | MF_POPUP);
}

}  // namespace

Menu* findMenu(HMENU handle) {
    MenuTable& t = table();
    std::lock_guard lock(t.mutex);
    const auto found = t.menus.find(reinterpret_cast<ULONG_PTR>(handle));
    if (found != t.menus.end()) return found->second.get();
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
}

HMENU addMenu(bool popup) {
    MenuTable& t = table();
    std::lock_guard lock(t.mutex);
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    const ULONG_PTR handle = t.next++;
    t.menus.emplace(handle, std::move(menu));
    return reinterpret_cast<HMENU>(handle);
}

MenuItem* findMenuItem(HMENU handle, UINT item, UINT flags, Menu** owner, std::size_t* index) {
    Menu* menu = findMenu(handle);
    if (!menu) return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size()) return nullptr;
        if (owner) *owner = menu;
        if (index) *index = item;
        return &menu->items[item];
    }
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& entry = menu->items[i];
        if (!entry.popup && !(entry.flags & MF_SEPARATOR) && entry.id == item) {
            if (owner) *owner = menu;
            if (index) *index = i;
            return &entry;
        }
        if (entry.popup)
            if (MenuItem* inner = findMenuItem(entry.popup, item, flags, owner, index)) return inner;
    }
    return nullptr;
}

}  // namespace win32::ui

using namespace win32::ui;

extern "C" HMENU CreateMenu() { return addMenu(false); }
extern "C" HMENU CreatePopupMenu() { return addMenu(true); }

extern "C" BOOL DestroyMenu(HMENU menu) {
    if (!findMenu(menu)) return FALSE;
    destroyMenu(menu);
    return TRUE;
}

extern "C" BOOL IsMenu(HMENU menu) {
    MenuTable& t = table();
    std::lock_guard lock(t.mutex);
    return t.menus.count(reinterpret_cast<ULONG_PTR>(menu)) ? TRUE : FALSE;
}

extern "C" BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    return insertItem(menu, static_cast<std::size_t>(-1), flags, id, text) ? TRUE : FALSE;
}

extern "C" BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
    std::size_t at = static_cast<std::size_t>(-1);
    if (flags & MF_BYPOSITION) {
        at = position == static_cast<UINT>(-1) ? at : position;
    } else {
        Menu* owner = nullptr;
        std::size_t index = 0;
        if (!findMenuItem(menu, position, MF_BYCOMMAND, &owner, &index)) return FALSE;
        if (owner != findMenu(menu)) return FALSE;  // before an item of this menu only
        at = index;
    }
    return insertItem(menu, at, flags, id, text) ? TRUE : FALSE;
}

namespace {

BOOL takeItem(HMENU menu, UINT position, UINT flags, bool destroyPopup) {
    Menu* owner = nullptr;
    std::size_t index = 0;
    if (!findMenuItem(menu, position, flags, &owner, &index)) return FALSE;
    const HMENU popup = owner->items[index].popup;
    owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
    if (destroyPopup && popup) DestroyMenu(popup);
    return TRUE;
}

}  // namespace

extern "C" BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return takeItem(menu, position, flags, true); }
extern "C" BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return takeItem(menu, position, flags, false); }

extern "C" int GetMenuItemCount(HMENU handle) {
    const Menu* menu = findMenu(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

extern "C" UINT GetMenuItemID(HMENU handle, int position) {
    const Menu* menu = findMenu(handle);
    if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size()) return static_cast<UINT>(-1);
    const MenuItem& item = menu->items[static_cast<std::size_t>(position)];
    return item.popup ? static_cast<UINT>(-1) : static_cast<UINT>(item.id);
}

extern "C" HMENU GetSubMenu(HMENU handle, int position) {
    const Menu* menu = findMenu(handle);
    if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size()) return nullptr;
    return menu->items[static_cast<std::size_t>(position)].popup;
}

extern "C" int GetMenuString(HMENU menu, UINT item, LPSTR text, int size, UINT flags) {
    const MenuItem* found = findMenuItem(menu, item, flags);
    if (!found) return 0;
    if (!text) return static_cast<int>(found->text.size());
    return copyToBuffer(found->text, text, size);
}

extern "C" UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    const MenuItem* found = findMenuItem(menu, item, flags);
    if (!found) return static_cast<UINT>(-1);
    if (!found->popup) return stateBits(*found);
    return (static_cast<UINT>(GetMenuItemCount(found->popup)) << 8) | stateBits(*found);
}

extern "C" UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    MenuItem* found = findMenuItem(menu, item, enable & MF_BYPOSITION);
    if (!found) return static_cast<UINT>(-1);
    const UINT previous = found->flags & (MF_GRAYED | MF_DISABLED);
    found->flags = (found->flags & ~UINT(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

extern "C" DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    MenuItem* found = findMenuItem(menu, item, check & MF_BYPOSITION);
    if (!found) return static_cast<DWORD>(-1);
    const DWORD previous = found->flags & MF_CHECKED;
    found->flags = (found->flags & ~UINT(MF_CHECKED)) | (check & MF_CHECKED);
    return previous;
}

// Replaces an item in place: its flags, command (or pop-up) and text. A pop-up
// it held before is destroyed when the new item is no pop-up of the same menu.
extern "C" BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
    Menu* owner = nullptr;
    std::size_t index = 0;
    if (!findMenuItem(menu, position, flags & MF_BYPOSITION, &owner, &index)) return FALSE;
    const HMENU before = owner->items[index].popup;
    HMENU ownerHandle = nullptr;
    {
        std::lock_guard lock(table().mutex);
        for (const auto& [handle, entry] : table().menus)
            if (entry.get() == owner) ownerHandle = reinterpret_cast<HMENU>(handle);
    }
    if (!ownerHandle || !insertItem(ownerHandle, index + 1, flags & ~UINT(MF_BYPOSITION), id, text)) return FALSE;
    owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
    if (before && before != owner->items[index].popup) DestroyMenu(before);
    return TRUE;
}
