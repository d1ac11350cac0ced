// The commands of a menu bar as a person reads them: each command's text
// and the titles of the popups it stands in, so a test can compare a menu
// with the texts a program is meant to show.
#pragma once

#include <map>
#include <string>

#include "win32ui/menus.h"

namespace testsupport {

struct MenuItem {
    std::string path;  // the popups' titles from the bar down, joined by " > "
    std::string text;  // the item's text with its mnemonic and key
    bool operator==(const MenuItem&) const = default;
};

// Every command of the menu and its popups; a command may stand twice.
inline std::multimap<UINT, MenuItem> menuItems(HMENU menu, const std::string& path = {}) {
    std::multimap<UINT, MenuItem> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[128] = "";
        ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (const HMENU popup = ::GetSubMenu(menu, i)) {
            items.merge(menuItems(popup, path.empty() ? text : path + " > " + text));
            continue;
        }
        items.emplace(::GetMenuItemID(menu, i), MenuItem{path, text});
    }
    return items;
}

// Whether the command stands in the menus with that text under that path.
inline bool holds(const std::multimap<UINT, MenuItem>& items, UINT command, const MenuItem& wanted) {
    const auto [first, last] = items.equal_range(command);
    for (auto it = first; it != last; ++it)
        if (it->second == wanted) return true;
    return false;
}

}  // namespace testsupport
