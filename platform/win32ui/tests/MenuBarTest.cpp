// The menu bar of a top-level window: the room it takes from the client area,
// the menu a class or CreateWindow names, and the messages of opening a
// pop-up, highlighting and choosing an item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <vector>

#include "common_control_ids.h"
#include "win32ui/application.h"
#include "win32ui/menuitems.h"
#include "win32ui/menus.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Heard> heard;
// What the window does when a pop-up opens: the test sets it.
void (*onInitPopup)(HMENU popup) = nullptr;

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITMENUPOPUP:
        heard.push_back({message, wParam, lParam});
        if (onInitPopup) onInitPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_MENUSELECT:
    case WM_COMMAND:
    case WM_SIZE: heard.push_back({message, wParam, lParam}); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

std::vector<Heard> heardOf(UINT message) {
    std::vector<Heard> found;
    for (const Heard& h : heard)
        if (h.message == message) found.push_back(h);
    return found;
}

constexpr const char* kClassWithMenu = "MenuBarTestWithMenu";
constexpr const char* kClassWithout = "MenuBarTestWithout";

class MenuBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        win32::ensureGuiApplication();
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &recordingProc;
        windowClass.lpszClassName = kClassWithMenu;
        windowClass.lpszMenuName = MAKEINTRESOURCE(IDM_CONTEXT);
        RegisterClass(&windowClass);
        windowClass.lpszClassName = kClassWithout;
        windowClass.lpszMenuName = nullptr;
        RegisterClass(&windowClass);
    }
    void SetUp() override {
        heard.clear();
        onInitPopup = nullptr;
    }
    void TearDown() override {
        if (window) DestroyWindow(window);
        onInitPopup = nullptr;
    }

    HWND open(const char* className, HMENU menu = nullptr) {
        window = CreateWindow(className, "Bar", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, menu, nullptr, nullptr);
        return window;
    }

    HWND window = nullptr;
};

int clientHeight(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client.bottom - client.top;
}

TEST_F(MenuBarTest, TheBarTakesItsRoomFromTheClientArea) {
    ASSERT_TRUE(open(kClassWithMenu));
    ASSERT_NE(GetMenu(window), nullptr) << "the class's menu";
    RECT frame{};
    ASSERT_TRUE(GetWindowRect(window, &frame));
    EXPECT_EQ(frame.bottom - frame.top, 200);
    const int bar = 200 - clientHeight(window);
    EXPECT_GT(bar, 0);

    RECT wanted{0, 0, 300, clientHeight(window)};
    ASSERT_TRUE(AdjustWindowRect(&wanted, WS_OVERLAPPEDWINDOW, TRUE));
    EXPECT_EQ(wanted.bottom - wanted.top, 200) << "AdjustWindowRect agrees with the window";

    // Client coordinates start below the bar, and a child at (0, 0) sits there.
    const HWND child = CreateWindow(kClassWithout, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 50, 30, window, nullptr,
                                    nullptr, nullptr);
    RECT childRect{};
    GetWindowRect(child, &childRect);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(childRect.top, origin.y);
    EXPECT_EQ(origin.y, frame.top + bar);

    // Sizing the window sizes the client area by what the bar leaves.
    heard.clear();
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER));
    EXPECT_EQ(clientHeight(window), 300 - bar);
    auto sizes = heardOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 300 - bar);

    // Without a menu the client area is the whole window again.
    heard.clear();
    const HMENU menu = GetMenu(window);
    ASSERT_TRUE(SetMenu(window, nullptr));
    EXPECT_EQ(GetMenu(window), nullptr);
    EXPECT_EQ(clientHeight(window), 300);
    sizes = heardOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 300);
    EXPECT_TRUE(IsMenu(menu)) << "a menu taken off a window is not destroyed";

    ASSERT_TRUE(SetMenu(window, menu));
    EXPECT_EQ(clientHeight(window), 300 - bar);
    EXPECT_FALSE(SetMenu(child, menu)) << "a child has no menu bar";
    DestroyWindow(window);
    window = nullptr;
    EXPECT_FALSE(IsMenu(menu)) << "the window's menu goes with it";
}

TEST_F(MenuBarTest, AWindowItOwnsStaysEnabledWhenTheWindowIsDisabled) {
    ASSERT_TRUE(open(kClassWithMenu));
    // As a modal dialog disables its owner.
    const HWND owned = CreateWindow(kClassWithout, "Owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 80,
                                    window, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owned);
    EnableWindow(window, FALSE);
    QWidget* widget = win32::widgetOfWindow(owned);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isEnabled());
    EXPECT_FALSE(win32::widgetOfWindow(window)->isEnabled());
    EnableWindow(window, TRUE);
    DestroyWindow(owned);
}

TEST_F(MenuBarTest, TheActiveWindowIsTheWindowNotItsFrame) {
    ASSERT_TRUE(open(kClassWithMenu));
    ShowWindow(window, SW_SHOW);
    SetActiveWindow(window);
    QApplication::setActiveWindow(win32::widgetOfWindow(window)->window());
    EXPECT_EQ(GetActiveWindow(), window);
}

TEST_F(MenuBarTest, CreateWindowsMenuComesBeforeTheClasssAndWindowsWithoutHaveNone) {
    const HMENU given = CreateMenu();
    AppendMenu(given, MF_STRING, 77, "&Go");
    ASSERT_TRUE(open(kClassWithMenu, given));
    EXPECT_EQ(GetMenu(window), given);
    ASSERT_EQ(win32::menuBarEntries(window).size(), 1u);
    EXPECT_EQ(win32::menuBarEntries(window)[0].text, "&Go");
    EXPECT_TRUE(win32::chooseMenuBarItem(window, 77)) << "an item of the bar itself";
    DestroyWindow(window);

    ASSERT_TRUE(open(kClassWithout));
    EXPECT_EQ(GetMenu(window), nullptr);
    EXPECT_EQ(clientHeight(window), 200);
    EXPECT_FALSE(win32::chooseMenuBarItem(window, ID_COPY));
}

TEST_F(MenuBarTest, OpeningAPopUpLetsTheWindowSetItsItemsFirst) {
    ASSERT_TRUE(open(kClassWithMenu));
    const HMENU edit = GetSubMenu(GetMenu(window), 0);
    // The window enables Paste (grayed in the resource) and grays Copy.
    onInitPopup = [](HMENU popup) {
        EnableMenuItem(popup, ID_PASTE, MF_ENABLED);
        EnableMenuItem(popup, ID_COPY, MF_GRAYED);
    };
    const auto shown = win32::openMenuBarPopup(window, 0);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "&Copy\tCtrl+C") << "the accelerator text follows the tab";
    EXPECT_FALSE(shown[0].enabled);
    EXPECT_TRUE(shown[2].enabled);
    ASSERT_EQ(heardOf(WM_INITMENUPOPUP).size(), 1u);
    EXPECT_EQ(heardOf(WM_INITMENUPOPUP)[0].wParam, reinterpret_cast<WPARAM>(edit));
    EXPECT_EQ(LOWORD(heardOf(WM_INITMENUPOPUP)[0].lParam), 0);

    struct Case {
        const char* what;
        UINT command;
        bool chosen;
        std::size_t popupsOpened;
    };
    const Case cases[] = {
        {"an item the window enabled", ID_PASTE, true, 1},
        {"an item the window grayed", ID_COPY, false, 1},
        {"an item inside a pop-up of a pop-up", ID_DEEP, true, 2},
        {"no such item", 4242, false, 0},
    };
    for (const Case& c : cases) {
        heard.clear();
        EXPECT_EQ(win32::chooseMenuBarItem(window, c.command), c.chosen) << c.what;
        EXPECT_EQ(heardOf(WM_INITMENUPOPUP).size(), c.popupsOpened) << c.what;
        const auto commands = heardOf(WM_COMMAND);
        ASSERT_EQ(commands.size(), c.chosen ? 1u : 0u) << c.what;
        if (c.chosen) {
            EXPECT_EQ(commands[0].wParam, WPARAM(c.command)) << c.what << ": from a menu, code 0";
            const auto selected = heardOf(WM_MENUSELECT);
            ASSERT_GE(selected.size(), 2u) << c.what;
            EXPECT_EQ(LOWORD(selected[selected.size() - 2].wParam), c.command) << c.what;
            EXPECT_EQ(HIWORD(selected.back().wParam), 0xFFFF) << c.what << ": the menu closed";
        }
    }
}

TEST_F(MenuBarTest, TheShownBarOpensAndChoosesThroughTheSameMessages) {
    ASSERT_TRUE(open(kClassWithMenu));
    ShowWindow(window, SW_SHOW);
    onInitPopup = [](HMENU popup) { EnableMenuItem(popup, ID_PASTE, MF_ENABLED); };
    QMenuBar* bar = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = top->findChild<QMenuBar*>(); found && top->isVisible()) bar = found;
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text().toStdString(), "Edit");
    QMenu* edit = bar->actions()[0]->menu();
    ASSERT_NE(edit, nullptr);
    emit edit->aboutToShow();
    ASSERT_EQ(heardOf(WM_INITMENUPOPUP).size(), 1u);
    const QList<QAction*> items = edit->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[2]->isEnabled()) << "the state the window set when the pop-up opened";
    items[2]->trigger();
    const auto commands = heardOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, WPARAM(ID_PASTE));

    // A changed bar shows after DrawMenuBar.
    AppendMenu(GetMenu(window), MF_STRING, 99, "&Help");
    ASSERT_TRUE(DrawMenuBar(window));
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[1]->text().toStdString(), "&Help");
    // An item replaced in place keeps its position.
    ASSERT_TRUE(ModifyMenu(GetMenu(window), 99, MF_BYCOMMAND | MF_STRING, 98, "About"));
    EXPECT_EQ(GetMenuItemID(GetMenu(window), 1), 98u);
    EXPECT_EQ(GetMenuItemCount(GetMenu(window)), 2);
    EXPECT_FALSE(ModifyMenu(GetMenu(window), 4242, MF_BYCOMMAND | MF_STRING, 97, "None"));
    DrawMenuBar(window);
    EXPECT_EQ(bar->actions()[1]->text().toStdString(), "About");

    const auto path = std::filesystem::temp_directory_path() / "menubar_test_popup.png";
    EXPECT_TRUE(win32::renderMenuBarPopupToPng(window, 0, path.string()));
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

}  // namespace

namespace {

MENUITEMINFO itemInfo(UINT mask) {
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

HBITMAP redSquare() {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    return win32::bitmapFromImage(picture);
}

}  // namespace

// An item's picture (MIIM_BITMAP) goes beside its text in the shown pop-up,
// also when the window gives it only as the pop-up opens.
TEST_F(MenuBarTest, AnItemsBitmapShowsAsItsIcon) {
    ASSERT_TRUE(open(kClassWithMenu));
    ShowWindow(window, SW_SHOW);
    static HBITMAP picture = nullptr;
    picture = redSquare();
    onInitPopup = [](HMENU popup) {
        MENUITEMINFO info = itemInfo(MIIM_BITMAP);
        info.hbmpItem = picture;
        SetMenuItemInfo(popup, ID_PASTE, FALSE, &info);
    };
    QMenu* edit = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* bar = top->findChild<QMenuBar*>(); bar && top->isVisible()) edit = bar->actions()[0]->menu();
    ASSERT_NE(edit, nullptr);
    emit edit->aboutToShow();
    const QList<QAction*> items = edit->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[0]->icon().isNull()) << "Copy has no picture";
    ASSERT_FALSE(items[2]->icon().isNull());
    EXPECT_EQ(items[2]->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(255, 0, 0));

    // A bitmap deleted before the pop-up opens again shows nothing.
    onInitPopup = nullptr;
    DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
    emit edit->aboutToShow();
    EXPECT_TRUE(edit->actions()[2]->icon().isNull());
}

// Reading and changing an item as one record: only the members the mask
// names, by command or by position, and records the menus cannot honour are
// refused without a change.
TEST_F(MenuBarTest, ItemRecordsReadAndChangeWhatTheMaskNames) {
    const HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(IDM_CONTEXT));
    ASSERT_NE(bar, nullptr);
    const HMENU edit = GetSubMenu(bar, 0);
    const HBITMAP picture = redSquare();

    MENUITEMINFO info = itemInfo(MIIM_BITMAP | MIIM_STATE | MIIM_ID);
    info.hbmpItem = picture;
    info.fState = MFS_CHECKED;
    info.wID = ID_PASTE + 50;
    ASSERT_TRUE(SetMenuItemInfo(edit, ID_PASTE, FALSE, &info));
    EXPECT_EQ(GetMenuItemID(edit, 2), UINT(ID_PASTE + 50));
    EXPECT_EQ(GetMenuState(edit, 2, MF_BYPOSITION), UINT(MF_CHECKED));

    MENUITEMINFO read = itemInfo(MIIM_BITMAP | MIIM_STRING);
    char text[4] = {};
    read.dwTypeData = text;
    read.cch = sizeof text;
    ASSERT_TRUE(GetMenuItemInfo(edit, 2, TRUE, &read));
    EXPECT_EQ(read.hbmpItem, picture);
    EXPECT_STREQ(text, "&Pa") << "cut to the buffer";
    EXPECT_EQ(read.cch, 6u) << "the whole text's length";
    EXPECT_EQ(read.wID, 0u) << "not asked for";

    const struct {
        const char* what;
        UINT size, mask, item;
        bool badRecord;
    } refused[] = {
        {"a short record", sizeof(MENUITEMINFO) - 4, MIIM_BITMAP, ID_COPY, true},
        {"a member the menus do not keep", sizeof(MENUITEMINFO), MIIM_BITMAP | 0x20, ID_COPY, true},
        {"no such item", sizeof(MENUITEMINFO), MIIM_BITMAP, 4242, false},
    };
    for (const auto& c : refused) {
        MENUITEMINFO change = itemInfo(c.mask);
        change.cbSize = c.size;
        change.hbmpItem = picture;
        SetLastError(0);
        EXPECT_FALSE(SetMenuItemInfo(edit, c.item, FALSE, &change)) << c.what;
        EXPECT_FALSE(GetMenuItemInfo(edit, c.item, FALSE, &change)) << c.what;
        if (c.badRecord) {
            EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << c.what;
        }
    }
    MENUITEMINFO copy = itemInfo(MIIM_BITMAP);
    ASSERT_TRUE(GetMenuItemInfo(edit, ID_COPY, FALSE, &copy));
    EXPECT_EQ(copy.hbmpItem, nullptr) << "the refused records changed nothing";
    DestroyMenu(bar);
    DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
}

// A pop-up shown with TrackPopupMenu: what the window gives its items as the
// pop-up opens is what the pop-up shows.
TEST_F(MenuBarTest, ATrackedPopUpShowsThePicturesGivenAsItOpens) {
    ASSERT_TRUE(open(kClassWithout));
    static HBITMAP picture = nullptr;
    picture = redSquare();
    onInitPopup = [](HMENU popup) {
        MENUITEMINFO info = itemInfo(MIIM_BITMAP);
        info.hbmpItem = picture;
        SetMenuItemInfo(popup, ID_COPY, FALSE, &info);
    };
    const HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(IDM_CONTEXT));
    win32::PopupMenuSink menus;
    TrackPopupMenu(GetSubMenu(bar, 0), TPM_RETURNCMD, 0, 0, 0, window, nullptr);
    ASSERT_EQ(menus.shown().size(), 1u);
    const auto& items = menus.shown()[0].items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(items[0].picture) << "Copy";
    EXPECT_FALSE(items[2].picture) << "Paste";
    DestroyMenu(bar);
    DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
}
