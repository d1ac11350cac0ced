/*
 * Builds the text toolbar from a fixed button table and runs its two drop-down menus, for
 * languages and font sizes. Both menus open below their button and return the choice directly. A
 * language choice goes through SelectLanguage, which remembers the index and notifies the parent;
 * a font size is passed on to the parent as an ordinary WM_COMMAND. CreateButtons has to run
 * before the menus, which look up their button's position by command.
 */
#include "controls/CTextToolBarCtrl.h"

#include <algorithm>

#include "controls/resource.h"
#include "win32/module.h"
#include "win32ui/menus.h"
#include "win32ui/styles.h"
#include "win32ui/window.h"

namespace {

struct TextButton {
    int command;
    BYTE style;
};

// In picture order: button i shows picture i of the strip.
constexpr TextButton kButtons[] = {
    {57635, TBSTYLE_BUTTON}, {57634, TBSTYLE_BUTTON}, {57637, TBSTYLE_BUTTON},
    {57632, TBSTYLE_BUTTON}, {ID_TEXT_SPECIAL_CHARACTERS, TBSTYLE_BUTTON},
    {ID_TEXT_SELECT_LANGUAGE, TBSTYLE_BUTTON},
    {32968, TBSTYLE_CHECK | TBSTYLE_GROUP}, {32969, TBSTYLE_CHECK | TBSTYLE_GROUP},
    {ID_TEXT_FONT_SIZE, TBSTYLE_BUTTON},
    {32993, TBSTYLE_CHECK | TBSTYLE_GROUP}, {32992, TBSTYLE_CHECK | TBSTYLE_GROUP},
    {32991, TBSTYLE_CHECK | TBSTYLE_GROUP},
    {33230, TBSTYLE_CHECK}, {33231, TBSTYLE_CHECK}, {33232, TBSTYLE_CHECK},
    {33242, TBSTYLE_BUTTON}, {33243, TBSTYLE_BUTTON}, {33244, TBSTYLE_BUTTON},
};
constexpr int kButtonCount = static_cast<int>(std::size(kButtons));
// The count is also the number of pictures claimed from the strip, so a change to the table needs
// a matching bitmap.
static_assert(kButtonCount == 18);

// Only its address matters: it lies in the module this code is linked into, which is where the
// bitmap resource is looked up.
const int kModuleAnchor = 0;

}  // namespace

BOOL CTextToolBarCtrl::CreateButtons() {
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(16, 15));
    TBADDBITMAP source{win32::moduleOfAddress(&kModuleAnchor), IDB_TEXT_TOOLBAR};
    if (SendMessage(TB_ADDBITMAP, kButtonCount, reinterpret_cast<LPARAM>(&source)) < 0) return FALSE;
    std::vector<TBBUTTON> buttons;
    for (int i = 0; i < kButtonCount; ++i) {
        TBBUTTON button{};
        button.iBitmap = i;
        button.idCommand = kButtons[i].command;
        button.fsStyle = kButtons[i].style;
        // Every button starts out hidden and has to be shown by its command before the user sees
        // it.
        button.fsState = TBSTATE_ENABLED | TBSTATE_HIDDEN;
        buttons.push_back(button);
    }
    SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessage(TB_AUTOSIZE);
    return TRUE;
}

std::vector<CTextToolBarCtrl::LanguageItem> CTextToolBarCtrl::LanguageMenuItems(int itemsPerColumn) const {
    // At least 1, since the value is a divisor below.
    const std::size_t perColumn = static_cast<std::size_t>(std::max(1, itemsPerColumn));
    std::vector<LanguageItem> items;
    // Commands follow the list order from the base id, so the index can be recovered by
    // subtraction. With 10 items per column, items 10 and 20 open new columns; item 0 never does.
    for (std::size_t i = 0; i < m_languageNames.size(); ++i)
        items.push_back({static_cast<UINT>(ID_TEXT_LANGUAGE_BASE + i), m_languageNames[i],
                         static_cast<int>(i) == m_nCurrentLanguage, i > 0 && i % perColumn == 0});
    return items;
}

void CTextToolBarCtrl::ShowLanguageMenu() {
    // A long list goes on in further columns rather than past the screen.
    const int itemHeight = std::max(1, GetSystemMetrics(SM_CYMENU));
    // Rows that fit the screen height: 1080 pixels at 20 per item make 54.
    const std::vector<LanguageItem> items = LanguageMenuItems(GetSystemMetrics(SM_CYSCREEN) / itemHeight);
    if (items.empty()) return;
    HMENU menu = CreatePopupMenu();
    for (const LanguageItem& item : items) {
        const UINT flags = MF_STRING | (item.checked ? MF_CHECKED : 0) | (item.newColumn ? MF_MENUBARBREAK : 0);
        AppendMenu(menu, flags, item.command, item.text.c_str());
    }
    RECT button{};
    SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(CommandToIndex(ID_TEXT_SELECT_LANGUAGE)),
                reinterpret_cast<LPARAM>(&button));
    POINT below{button.left, button.bottom};
    ::ClientToScreen(m_hWnd, &below);
    // With TPM_RETURNCMD the choice is the return value and no WM_COMMAND is sent; dismissing the
    // menu gives 0.
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTBUTTON, below.x, below.y, 0, m_hWnd, nullptr);
    DestroyMenu(menu);
    if (chosen >= ID_TEXT_LANGUAGE_BASE) SelectLanguage(chosen - ID_TEXT_LANGUAGE_BASE);
}

UINT CTextToolBarCtrl::ShowFontSizeMenu() {
    // A popup is tracked, not a menu bar, hence the first submenu. It belongs to the stored menu,
    // so it isn't destroyed here, unlike the language menu built for each showing.
    const HMENU sizes = m_hFontSizeMenu != nullptr ? ::GetSubMenu(m_hFontSizeMenu, 0) : nullptr;
    if (sizes == nullptr) return 0;
    RECT button{};
    SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(CommandToIndex(ID_TEXT_FONT_SIZE)), reinterpret_cast<LPARAM>(&button));
    POINT below{button.left, button.bottom};
    ::ClientToScreen(m_hWnd, &below);
    const auto chosen = static_cast<UINT>(TrackPopupMenu(sizes, TPM_RETURNCMD | TPM_LEFTBUTTON, below.x, below.y, 0, m_hWnd, nullptr));
    // The menu itself sends no command in this mode, so the parent is told here, with this toolbar
    // as the sending control. The caller gets the same id, or 0 if nothing was chosen.
    if (chosen != 0)
        if (CWnd* owner = GetParent()) owner->SendMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), reinterpret_cast<LPARAM>(m_hWnd));
    return chosen;
}

BOOL CTextToolBarCtrl::SelectLanguage(int language) {
    // An index outside the list leaves the current language alone and sends no notice.
    if (language < 0 || language >= static_cast<int>(m_languageNames.size())) return FALSE;
    // Stored before the notice goes out, so a parent that asks for the menu items while handling
    // it finds the new language checked.
    m_nCurrentLanguage = language;
    CProjLangSelectedMsg notice(language, m_documentTag[0], m_documentTag[1]);
    // The notice lives on the stack, which works because SendMessage returns only after the parent
    // has handled it; a posted message would outlive it.
    if (CWnd* owner = GetParent()) owner->SendMessage(WM_PROJ_LANG_SELECTED, 0, reinterpret_cast<LPARAM>(&notice));
    return TRUE;
}
