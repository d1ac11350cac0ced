// Toolbars made from TOOLBAR resources, their commands and tips; menus from
// MENU and MENUEX resources, their states, and pop-ups answered headlessly.
#include <gtest/gtest.h>

#include <cstring>

#include "common_host.h"
#include "win32/resources.h"

using namespace commontest;

namespace {

// Checks toolbars and menus made from resources, by their own answers and by the messages their
// owner gets. Toolbar tests put a toolbar into a host dialog and read from host what that dialog
// heard. Pop-up tests give a PopupMenuSink its choice before the menu is tracked, so nothing waits
// for a user. Damaged toolbar resources and menu templates go straight to the parsers, which must
// give nothing back.
constexpr UINT kToolbarId = 77;

class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = openHost();
        toolbar = win32::createToolbarFromResource(dialog, WS_VISIBLE | TBSTYLE_FLAT, kToolbarId, nullptr,
                                                   MAKEINTRESOURCE(IDR_TOOLS));
        ASSERT_NE(toolbar, nullptr);
        // Drops what opening the dialog and creating the toolbar left behind, so that the tests
        // count only messages they caused.
        host.heard.clear();
    }
    void TearDown() override { DestroyWindow(dialog); }

    HWND dialog = nullptr;
    HWND toolbar = nullptr;
};

TEST_F(ToolbarTest, ButtonsFollowTheResourceAndSendTheirCommandToTheParent) {
    EXPECT_EQ(SendMessage(toolbar, TB_BUTTONCOUNT, 0, 0), 3);
    struct Case {
        int index;
        int command;
        BYTE style;
        int image;
    };
    // Pictures are numbered over the buttons alone: the paste button has index 2 but picture 1,
    // because the separator takes none.
    for (const Case c : {Case{0, ID_COPY, TBSTYLE_BUTTON, 0}, Case{1, 0, TBSTYLE_SEP, 0}, Case{2, ID_PASTE, TBSTYLE_BUTTON, 1}}) {
        TBBUTTON button{};
        ASSERT_TRUE(SendMessage(toolbar, TB_GETBUTTON, static_cast<WPARAM>(c.index), reinterpret_cast<LPARAM>(&button)));
        EXPECT_EQ(button.idCommand, c.command) << c.index;
        EXPECT_EQ(button.fsStyle, c.style) << c.index;
        // For a separator iBitmap is a width and not a picture index, so it is not compared.
        if (c.command) {
            EXPECT_EQ(button.iBitmap, c.image) << c.index;
        }
    }
    EXPECT_EQ(SendMessage(toolbar, TB_COMMANDTOINDEX, ID_PASTE, 0), 2);
    EXPECT_EQ(SendMessage(toolbar, TB_COMMANDTOINDEX, 999, 0), -1);

    win32::DialogPilot pilot(dialog);
    pilot.pressToolbarButton(kToolbarId, ID_PASTE);
    auto commands = host.of(WM_COMMAND, BN_CLICKED);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].item, ID_PASTE);
    // The message carries the toolbar's window, which lets a parent tell a button from a menu item
    // with the same command.
    EXPECT_EQ(commands[0].data, reinterpret_cast<LPARAM>(toolbar));

    EXPECT_TRUE(SendMessage(toolbar, TB_ENABLEBUTTON, ID_PASTE, MAKELPARAM(FALSE, 0)));
    EXPECT_FALSE(pilot.isToolbarButtonEnabled(kToolbarId, ID_PASTE));
    EXPECT_TRUE(pilot.isToolbarButtonEnabled(kToolbarId, ID_COPY));
    EXPECT_EQ(SendMessage(toolbar, TB_GETSTATE, ID_PASTE, 0) & TBSTATE_ENABLED, 0);
    pilot.pressToolbarButton(kToolbarId, ID_PASTE);
    // The record was not cleared since the first press, so a total of 1 means the second press
    // added nothing.
    EXPECT_EQ(host.of(WM_COMMAND, BN_CLICKED).size(), 1u) << "a disabled button does nothing";
    EXPECT_FALSE(SendMessage(toolbar, TB_ENABLEBUTTON, 999, MAKELPARAM(TRUE, 0)));
}

TEST_F(ToolbarTest, TipsComeFromTheParentOrTheCommandsString) {
    struct Case {
        const char* parentTip;
        int command;
        const char* tip;
    };
    const Case cases[] = {
        {"", ID_COPY, "Copy"},                  // the part after the line break
        {"", ID_PASTE, "Paste"},                // a string without one: all of it
        {"From parent", ID_COPY, "From parent"},
    };
    for (const Case& c : cases) {
        // Set before the tip is asked for. An empty text stands for a parent with no answer, which
        // leaves the command's string as the source; a text from the parent wins over that string.
        host.tip = c.parentTip;
        EXPECT_EQ(win32::toolbarTip(toolbar, c.command), c.tip) << c.parentTip;
    }
    // Looks at the last request, made for the third case, and shows that the parent is asked by
    // command id.
    EXPECT_EQ(host.of(WM_NOTIFY, TTN_GETDISPINFO).back().item, ID_COPY);
}

TEST(ToolbarResourceTest, DamagedResourcesAreRefused) {
    // Version 1, buttons of 16 by 15, two commands, then the commands 5 and 6.
    const WORD good[] = {1, 16, 15, 2, 5, 6};
    const auto bytes = [](const WORD* words, std::size_t count) {
        return std::span<const BYTE>(reinterpret_cast<const BYTE*>(words), count * sizeof(WORD));
    };
    const auto parsed = win32::parseToolbarResource(bytes(good, 6));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->commands, (std::vector<WORD>{5, 6}));
    // Cuts are counted in words. Below 4 the header is incomplete; 4 and 5 keep a header that
    // announces two commands but hold none or one of them.
    for (std::size_t cut = 0; cut < 6; ++cut) EXPECT_FALSE(win32::parseToolbarResource(bytes(good, cut))) << cut;
    // This and the next announce no commands, so missing data cannot be the ground for refusing
    // them.
    const WORD wrongVersion[] = {2, 16, 15, 0};
    const WORD noWidth[] = {1, 0, 15, 0};
    EXPECT_FALSE(win32::parseToolbarResource(bytes(wrongVersion, 4)));
    EXPECT_FALSE(win32::parseToolbarResource(bytes(noWidth, 4)));
    EXPECT_EQ(win32::createToolbarFromResource(nullptr, 0, 1, nullptr, MAKEINTRESOURCE(999)), nullptr);
}

std::string menuText(HMENU menu, int position) {
    char text[64] = {};
    // The size includes the terminating null, so a longer text is cut to 63 characters. If nothing
    // is written, the zeroed buffer gives an empty string.
    GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

TEST(MenuTest, MenuAndExtendedMenuResourcesGiveTheSameItems) {
    for (int name : {IDM_CONTEXT, IDM_EXTENDED}) {
        const HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(name));
        ASSERT_NE(menu, nullptr) << name;
        ASSERT_EQ(GetMenuItemCount(menu), 1);
        const HMENU popup = GetSubMenu(menu, 0);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(menuText(menu, 0), "Edit");
        EXPECT_EQ(GetMenuItemID(popup, 0), UINT(ID_COPY));
        // rfind with start 0 matches only at the beginning, so this tests a prefix; whatever
        // follows "&Copy" is not compared.
        EXPECT_EQ(menuText(popup, 0).rfind("&Copy", 0), 0u);
        EXPECT_TRUE(GetMenuState(popup, 1, MF_BYPOSITION) & MF_SEPARATOR) << name;
        EXPECT_EQ(GetMenuItemID(popup, 2), UINT(ID_PASTE));
        EXPECT_TRUE(GetMenuState(popup, ID_PASTE, MF_BYCOMMAND) & MF_GRAYED) << name;
        EXPECT_TRUE(DestroyMenu(menu));
        EXPECT_FALSE(IsMenu(popup)) << "a menu's pop-ups go with it";
    }
    const HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(IDM_CONTEXT));
    const HMENU more = GetSubMenu(GetSubMenu(menu, 0), 3);
    EXPECT_EQ(GetMenuItemID(more, 0), UINT(ID_DEEP));
    // The call returns the state before the change. It is given the outermost menu although the
    // item lies two pop-ups down.
    EXPECT_EQ(CheckMenuItem(menu, ID_DEEP, MF_UNCHECKED), DWORD(MF_CHECKED)) << "found inside the pop-ups";
    // Returns the earlier state too: grayed from the resource here, then enabled in the next call,
    // which proves that this one took effect. An unknown command gives -1.
    EXPECT_EQ(EnableMenuItem(menu, ID_PASTE, MF_ENABLED), UINT(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(menu, ID_PASTE, MF_GRAYED), UINT(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(menu, 4242, MF_GRAYED), UINT(-1));
    DestroyMenu(menu);
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    // Belongs to the failed call just above; another menu call in between could replace the error.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
}

TEST(MenuTest, DamagedTemplatesGiveNoMenu) {
    for (int name : {IDM_CONTEXT, IDM_EXTENDED}) {
        const HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(name), RT_MENU);
        const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
        const DWORD size = SizeofResource(nullptr, found);
        ASSERT_GT(size, 8u);
        // Every cut short of the last item's end is refused (the tail may be padding).
        for (DWORD cut = 0; cut + 4 < size; ++cut) {
            // For a template of 60 bytes the cuts 0 to 55 are tried. The copy is exactly as long
            // as the cut, so its size is the limit the parser gets.
            std::vector<BYTE> copy(data, data + cut);
            EXPECT_EQ(win32::menuFromTemplate(copy), nullptr) << name << " cut at " << cut;
        }
    }
    // A pop-up nested deeper than any menu needs.
    std::vector<BYTE> deep = {0, 0, 0, 0};
    // Six bytes a level: the pop-up flag, the text "x" and its null, with no id. A hundred levels
    // after the 4-byte header make 604 bytes.
    for (int level = 0; level < 100; ++level) deep.insert(deep.end(), {MF_POPUP, 0, 'x', 0, 0, 0});
    EXPECT_EQ(win32::menuFromTemplate(deep), nullptr);
    // Apart from the version 7 this is a complete classic template: one item with the end flag
    // 0x80, id 1 and an empty text.
    const BYTE unknownVersion[] = {7, 0, 0, 0, 0x80, 0, 1, 0, 0, 0};
    EXPECT_EQ(win32::menuFromTemplate(unknownVersion), nullptr);
}

TEST(MenuTest, APopUpCannotHoldItself) {
    const HMENU outer = CreatePopupMenu();
    const HMENU inner = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "Inner"));
    // Accepting this would close a circle, and anything that walks or destroys a menu with its
    // pop-ups would never finish.
    EXPECT_FALSE(AppendMenu(inner, MF_POPUP, reinterpret_cast<UINT_PTR>(outer), "Loop"));
    EXPECT_FALSE(AppendMenu(outer, MF_POPUP, 12345, "No such menu"));
    EXPECT_TRUE(DestroyMenu(outer));
    // The outer menu owned the inner one from the append on, so inner must not be destroyed
    // separately.
    EXPECT_FALSE(IsMenu(inner));
}

TEST(MenuTest, PopUpChoicesReachTheOwner) {
    const HWND dialog = openHost();
    const HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(IDM_CONTEXT));
    const HMENU popup = GetSubMenu(menu, 0);
    win32::PopupMenuSink sink;
    struct Case {
        const char* what;
        UINT choice;
        UINT flags;
        BOOL result;
        std::size_t commands;
    };
    // With TPM_RETURNCMD the chosen id is the return value and no command is sent; otherwise the
    // owner gets the command and the call returns TRUE, even when the menu is dismissed. A grayed
    // choice gives 0.
    const Case cases[] = {
        {"a command goes to the owner", ID_COPY, TPM_RIGHTBUTTON, TRUE, 1},
        {"a command deep inside", ID_DEEP, TPM_RIGHTBUTTON, TRUE, 1},
        {"a command returned", ID_COPY, TPM_RETURNCMD, ID_COPY, 0},
        {"a grayed item cannot be chosen", ID_PASTE, TPM_RETURNCMD, 0, 0},
        {"dismissed", 0, TPM_RIGHTBUTTON, TRUE, 0},
    };
    for (const Case& c : cases) {
        host.heard.clear();
        // Queued first, because TrackPopupMenu returns only after the menu has closed. The
        // dismissed case queues nothing.
        if (c.choice) sink.queueChoice(c.choice);
        EXPECT_EQ(TrackPopupMenu(popup, c.flags, 40, 50, 0, dialog, nullptr), c.result) << c.what;
        win32::DialogPilot::settle();
        const auto commands = host.of(WM_COMMAND, 0);
        // An ASSERT, so that commands[0] is not read from an empty list when the command is
        // missing.
        ASSERT_EQ(commands.size(), c.commands) << c.what;
        if (c.commands) {
            EXPECT_EQ(commands[0].item, static_cast<int>(c.choice)) << c.what;
        }
        // The owner is told once before each showing, even if the menu is then dismissed, which is
        // its chance to update the items.
        ASSERT_EQ(host.of(WM_INITMENUPOPUP, 0).size(), 1u) << c.what;
        EXPECT_EQ(host.of(WM_INITMENUPOPUP, 0)[0].data, reinterpret_cast<LPARAM>(popup));
    }
    ASSERT_EQ(sink.shown().size(), std::size(cases));
    const auto& shown = sink.shown().front();
    EXPECT_EQ(shown.at.x, 40);
    EXPECT_EQ(shown.at.y, 50);
    // Copy, a separator, the grayed Paste and a nested pop-up, as the three checks below confirm
    // for all but the first.
    ASSERT_EQ(shown.items.size(), 4u);
    EXPECT_TRUE(shown.items[1].separator);
    EXPECT_FALSE(shown.items[2].enabled);
    EXPECT_TRUE(shown.items[3].popup);

    DestroyMenu(menu);
    // The pop-up was destroyed together with its menu, so this handle no longer names anything
    // that could be shown.
    EXPECT_FALSE(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, dialog, nullptr));
    DestroyWindow(dialog);
}

}  // namespace
