// The "Pick Panel" dialog driven headlessly against simulated panels on
// loopback: what it lists, what it hands back, the mode switches and the
// address dialog.
#include <gtest/gtest.h>

#include "testsupport/DialogPictures.h"
#include "testsupport/StripPictures.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <tuple>

#include "PanelPickDialog.h"
#include "PanelPickResources.h"
#include "PanelPickSockets.h"
#include "panellink/EthLinkState.h"
#include "panellink/EthPanLink.h"
#include "panellink/LinkTiming.h"
#include "ethpanlink/resource.h"
#include "simpanel/SimPanel.h"
#include "win32ui/application.h"
#include "win32ui/commctrl.h"
#include "win32ui/menus.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

using namespace panellink;

namespace {

constexpr int kList = IDC_PANEL_LIST;
constexpr int kToolbar = IDR_PANEL_TOOLBAR;

// How a test gives the dialog a command: a toolbar button or the context menu
// of the selected line.
enum class Route { kToolbar, kContextMenu };

void giveCommand(win32::DialogPilot& pilot, win32::PopupMenuSink& menus, Route route, int command) {
    if (route == Route::kToolbar) return pilot.pressToolbarButton(kToolbar, command);
    menus.queueChoice(static_cast<UINT>(command));
    pilot.rightClick(kList, pilot.selection(kList));
}

std::string pngPath(const char* name) { return (testsupport::dialogPictureFolder() / name).string(); }

// Lets the dialog take what the receive threads handed over until the
// condition holds; false when it never does.
bool settleUntil(const std::function<bool()>& condition) {
    for (int round = 0; round < 1000; ++round) {
        win32::DialogPilot::settle();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool settleUntilLines(win32::DialogPilot& pilot, std::size_t count) {
    return settleUntil([&] { return pilot.items(kList).size() == count; });
}

std::string macTextOf(const simpanel::Mac& mac) {
    MacAddress copy;
    std::copy(mac.begin(), mac.end(), copy.begin());
    return macText(copy);
}

std::string lineOf(const simpanel::SimPanel& panel, const char* mode) {
    return panel.address() + '\t' + macTextOf(panel.mac()) + "\t7\t" + mode;
}

std::vector<simpanel::Bytes> datagramsOfType(const simpanel::SimPanel& panel, BYTE type) {
    std::vector<simpanel::Bytes> found;
    for (const auto& datagram : panel.datagrams())
        if (datagram.size() >= 8 && datagram[4] == type) found.push_back(datagram);
    return found;
}

class PanelPickDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        win32::ensureGuiApplication();
        win32::setManualTimers(true);
    }
    void SetUp() override {
        win32::clearDialogScripts();
        setWaitDivisor(50);
        ASSERT_TRUE(first.startUdp());
        ASSERT_TRUE(second.startUdp());
        first.setMode(0);
        setBroadcastAddress(first.address());
    }
    void TearDown() override {
        setBroadcastAddress({});
        setWaitDivisor(1);
    }

    // Opens the dialog through EthSelectMACAndIP with the script given.
    int selectMacAndIp(win32::DialogScript script, BYTE (&mac)[6], char (&ip)[16]) {
        win32::scriptNextDialog(std::move(script));
        return EthSelectMACAndIP(mac, ip);
    }

    // The second panel answers too: the next periodic discovery goes to it.
    void listBothPanels(win32::DialogPilot& pilot) {
        ASSERT_TRUE(settleUntilLines(pilot, 1));
        setBroadcastAddress(second.address());
        ASSERT_TRUE(win32::fireTimer(pilot.dialog(), kDiscoveryTimer));
        ASSERT_TRUE(settleUntilLines(pilot, 2));
    }

    simpanel::SimPanel first;
    simpanel::SimPanel second;
    win32::MessageBoxSink boxes;
    win32::PopupMenuSink menus;
};

// The panel list's tool bar (3007) and its node mode pictures (3009).
TEST(PanelPickPictures, EveryButtonAndModeHasAPictureOfItsOwn) {
    win32::ensureGuiApplication();
    const QImage toolbar = testsupport::ResourceBitmapImage(IDR_PANEL_TOOLBAR, panellink::ethPanLinkInstance());
    EXPECT_EQ(toolbar.size(), QSize(16 * 4, 15));
    testsupport::ExpectPicturesTellApart(toolbar, 16, "panel tool bar");
    const QImage modes = testsupport::ResourceBitmapImage(IDB_PANEL_MODES, panellink::ethPanLinkInstance());
    EXPECT_EQ(modes.size(), QSize(16 * 4, 16));
    testsupport::ExpectPicturesTellApart(modes, 16, "node modes");
}

TEST_F(PanelPickDialogTest, ListsTheAnsweringPanelsAndHandsBackThePickedOne) {
    BYTE mac[6] = {};
    char ip[16] = {};
    int result = selectMacAndIp(
        [&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Pick Panel");
            EXPECT_FALSE(pilot.isVisible(IDC_TOOLBAR_PLACE)) << "the command buttons take its place";
            EXPECT_EQ(win32::timerInterval(pilot.dialog(), kDiscoveryTimer), kDiscoveryPeriod);
            listBothPanels(pilot);
            EXPECT_EQ(pilot.items(kList),
                      (std::vector<std::string>{lineOf(first, "Configuration"), lineOf(second, "Operation")}));

            EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), pngPath("PickPanel.png")));
            const auto problems = win32::findLayoutProblems(pilot.dialog());
            EXPECT_TRUE(problems.empty()) << problems.front();

            ASSERT_TRUE(pilot.choose(kList, 1));
            pilot.press(IDOK);
        },
        mac, ip);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(std::string(ip), second.address());
    EXPECT_EQ(0, std::memcmp(mac, second.mac().data(), 6));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PanelPickDialogTest, ShowsColumnsModeImagesAndToolbarTips) {
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        listBothPanels(pilot);
        const HWND list = pilot.control(kList);
        const std::pair<const char*, int> columns[] = {{"IP Address", 100}, {"Physical Address", 120}, {"Hw", 50}, {"Mode ", 80}};
        for (int i = 0; i < 4; ++i) {
            char title[32] = {};
            LVCOLUMN column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.pszText = title;
            column.cchTextMax = sizeof title;
            ASSERT_TRUE(SendMessage(list, LVM_GETCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column)));
            EXPECT_EQ(std::string(title), columns[i].first);
            EXPECT_EQ(column.cx, columns[i].second) << title;
        }
        const auto style = SendMessage(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
        EXPECT_EQ(style & (LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES), LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        const auto images = reinterpret_cast<HIMAGELIST>(SendMessage(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
        EXPECT_EQ(ImageList_GetImageCount(images), 4);
        for (int line = 0; line < 2; ++line) {  // configuration, then operation
            LVITEM item{};
            item.mask = LVIF_IMAGE;
            item.iItem = line;
            ASSERT_TRUE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
            EXPECT_EQ(item.iImage, line);
        }
        const HWND toolbar = pilot.control(kToolbar);
        EXPECT_EQ(SendMessage(toolbar, TB_BUTTONCOUNT, 0, 0), 4);
        EXPECT_EQ(win32::toolbarTip(toolbar, ID_PANEL_TO_OPERATION), "Switch To Operation mode");
        EXPECT_EQ(win32::toolbarTip(toolbar, ID_PANEL_REFRESH), "Refresh Panel nodes");
        pilot.press(IDCANCEL);
    });
    char address[16] = {};
    EXPECT_EQ(EthSelectMirakNode(address), 0);
}

TEST_F(PanelPickDialogTest, ContextMenuOpensOverALineOnlyAndFollowsTheEnablingRules) {
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        ASSERT_TRUE(settleUntilLines(pilot, 1));
        pilot.menuKey(kList);  // the keyboard's point lies above the list
        EXPECT_TRUE(menus.shown().empty());
        pilot.rightClick(kList, 0);
        ASSERT_EQ(menus.shown().size(), 1u);
        const auto& shown = menus.shown().front();
        EXPECT_EQ(shown.owner, pilot.dialog());
        EXPECT_TRUE(shown.flags & TPM_RIGHTBUTTON);
        const std::vector<std::tuple<UINT, std::string, bool>> expected = {
            {ID_PANEL_TO_CONFIGURATION, "Switch to &Configuration Mode", false},
            {ID_PANEL_TO_OPERATION, "Switch to &Operation Mode", true},
            {ID_PANEL_CHANGE_ADDRESS, "Change panel &IP address", true},
        };
        ASSERT_EQ(shown.items.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(shown.items[i].id, std::get<0>(expected[i]));
            EXPECT_EQ(shown.items[i].text, std::get<1>(expected[i]));
            EXPECT_EQ(shown.items[i].enabled, std::get<2>(expected[i])) << shown.items[i].text;
        }
        pilot.press(IDCANCEL);
    });
    char address[16] = {};
    EXPECT_EQ(EthSelectMirakNode(address), 0);
}

TEST_F(PanelPickDialogTest, EndsWithCancelOkWithoutSelectionOrADoubleClick) {
    enum class Ending { kCancel, kOkWithoutSelection, kDoubleClick };
    struct Case {
        Ending ending;
        int result;
        std::string address;  // what the caller's buffer holds afterwards
    };
    const Case cases[] = {
        {Ending::kCancel, 0, "preset"},
        {Ending::kOkWithoutSelection, 1, ""},
        {Ending::kDoubleClick, 1, first.address()},
    };
    for (const Case& c : cases) {
        char address[16] = "preset";
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            ASSERT_TRUE(settleUntilLines(pilot, 1));
            if (c.ending == Ending::kCancel) pilot.press(IDCANCEL);
            if (c.ending == Ending::kOkWithoutSelection) pilot.press(IDOK);
            if (c.ending == Ending::kDoubleClick) {
                pilot.choose(kList, 0);
                pilot.doubleClick(kList);
            }
        });
        EXPECT_EQ(EthSelectMirakNode(address), c.result) << static_cast<int>(c.ending);
        EXPECT_EQ(std::string(address), c.address) << static_cast<int>(c.ending);
    }
}

TEST_F(PanelPickDialogTest, NodeAnnouncementCommandAddsOrUpdatesALineByMac) {
    struct Case {
        const char* what;
        BYTE kind;        // record byte 1: above 2 to be listed
        BYTE hardware;
        BYTE lastMacByte;
        const char* sender;
        std::vector<std::string> lines;  // after the first panel's own line
    };
    const Case cases[] = {
        {"same MAC updates the line", 3, 9, 0, "0.0.0.0", {}},
        {"new MAC appends a line with the record's address", 3, 4, 0x77, "127.9.9.9", {"10.1.2.3"}},
        {"record byte 1 of 2 is not listed", 2, 4, 0x78, "127.9.9.8", {}},
    };
    for (const Case& c : cases) {
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            ASSERT_TRUE(settleUntilLines(pilot, 1));
            NodeAnnouncement announcement{};
            announcement.record = {1, c.kind, c.hardware, 0, {10, 1, 2, 3}, {255, 0, 0, 0}, {10, 1, 2, 1}, {}};
            auto mac = first.mac();
            std::copy(mac.begin(), mac.end(), announcement.record.mac);
            if (c.lastMacByte) announcement.record.mac[5] = c.lastMacByte;
            announcement.ip = c.sender;
            SendMessage(pilot.dialog(), WM_COMMAND, kNodeAnnouncementCommand, reinterpret_cast<LPARAM>(&announcement));
            win32::DialogPilot::settle();
            const auto lines = pilot.items(kList);
            ASSERT_EQ(lines.size(), 1 + c.lines.size()) << c.what;
            if (c.lines.empty() && c.kind > 2) {
                // The first panel's line, updated: its address stays, as the
                // sender read 0.0.0.0 and the record carries the same one.
                EXPECT_NE(lines[0].find("\t9\t"), std::string::npos) << c.what << ": " << lines[0];
            }
            for (std::size_t i = 0; i < c.lines.size(); ++i)
                EXPECT_EQ(lines[1 + i].rfind(c.lines[i], 0), 0u) << c.what << ": " << lines[1 + i];
            pilot.press(IDCANCEL);
        });
        char address[16] = {};
        EthSelectMirakNode(address);
    }
}

TEST_F(PanelPickDialogTest, RefreshSelectsThePanelThatWasSelectedWhenItAnswersAgain) {
    char address[16] = {};
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        listBothPanels(pilot);
        ASSERT_TRUE(pilot.choose(kList, 1));  // the second panel
        pilot.pressToolbarButton(kToolbar, ID_PANEL_REFRESH);  // the broadcast now reaches the second panel
        ASSERT_TRUE(settleUntilLines(pilot, 1));
        EXPECT_EQ(pilot.selection(kList), 0);
        EXPECT_EQ(pilot.items(kList)[0], lineOf(second, "Operation"));
        pilot.press(IDOK);
    });
    EXPECT_EQ(EthSelectMirakNode(address), 1);
    EXPECT_EQ(std::string(address), second.address());
}

TEST_F(PanelPickDialogTest, SwitchingModeShowsTransientUntilThePanelAnnouncesItsNewMode) {
    struct Case {
        Route route;
        bool panelAnnounces;
        const char* shownAfterwards;
        bool toConfigurationEnabled;
    };
    for (const Case c : {Case{Route::kToolbar, true, "Operation", true}, Case{Route::kContextMenu, false, "Transient", false}}) {
        simpanel::Misbehaviour faults;
        faults.announceModes = c.panelAnnounces;
        first.misbehave(faults);
        first.setMode(0);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            ASSERT_TRUE(settleUntilLines(pilot, 1));
            const auto enabled = [&](int command) { return pilot.isToolbarButtonEnabled(kToolbar, command); };
            EXPECT_FALSE(enabled(ID_PANEL_TO_OPERATION)) << "nothing selected";
            ASSERT_TRUE(pilot.choose(kList, 0));
            EXPECT_TRUE(enabled(ID_PANEL_TO_OPERATION));
            EXPECT_FALSE(enabled(ID_PANEL_TO_CONFIGURATION));
            EXPECT_TRUE(enabled(ID_PANEL_CHANGE_ADDRESS));
            giveCommand(pilot, menus, c.route, ID_PANEL_TO_OPERATION);
            EXPECT_TRUE(settleUntil([&] { return first.mode() == 1; }));
            EXPECT_TRUE(settleUntil([&] { return pilot.items(kList)[0] == lineOf(first, c.shownAfterwards); }))
                << pilot.items(kList)[0];
            EXPECT_FALSE(enabled(ID_PANEL_TO_OPERATION));
            EXPECT_EQ(enabled(ID_PANEL_TO_CONFIGURATION), c.toConfigurationEnabled);
            EXPECT_EQ(enabled(ID_PANEL_CHANGE_ADDRESS), c.panelAnnounces);
            pilot.press(IDCANCEL);
        });
        char address[16] = {};
        EXPECT_EQ(EthSelectMirakNode(address), 0);
        EXPECT_TRUE(boxes.shown().empty());
    }
}

TEST_F(PanelPickDialogTest, AddressDialogSetsTheAddressesOfAPanelInConfigurationModeOnly) {
    struct Case {
        const char* what;
        Route route;
        BYTE panelMode;
        const char* subnetShown;  // the panel keeps what an earlier case set
        const char* subnetTyped;  // null: leave the field alone
        bool fieldsEnabled;
        bool staysOpenOnSet;
        bool sent;
        bool keyByKey = false;  // typed a key at a time from the first field, over what it shows
        simpanel::Bytes subnetSent{255, 255, 0, 0};
    };
    const Case cases[] = {
        {"configuration mode", Route::kToolbar, 0, "255.0.0.0", "255.255.0.0", true, false, true},
        {"operation mode", Route::kContextMenu, 1, "255.255.0.0", nullptr, false, false, false},
        {"a blank field", Route::kContextMenu, 0, "255.255.0.0", "255.255.0", true, true, false},
        {"typed key by key", Route::kToolbar, 0, "255.255.0.0", "255.255.255.0", true, false, true, true,
         {255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        first.setMode(c.panelMode);
        const std::size_t setsBefore = datagramsOfType(first, kAddressSet).size();
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            ASSERT_TRUE(settleUntilLines(pilot, 1));
            ASSERT_TRUE(pilot.choose(kList, 0));
            giveCommand(pilot, menus, c.route, ID_PANEL_CHANGE_ADDRESS);
            pilot.press(IDCANCEL);
        });
        win32::scriptNextDialog([&](win32::DialogPilot& address) {
            EXPECT_EQ(address.caption(), "Change IP Address properties");
            EXPECT_EQ(address.text(IDC_ADDRESS_MAC), macTextOf(first.mac())) << c.what;
            EXPECT_EQ(address.text(IDC_ADDRESS_IP), first.address()) << c.what;
            EXPECT_EQ(address.text(IDC_ADDRESS_SUBNET), c.subnetShown) << c.what;
            EXPECT_EQ(address.text(IDC_ADDRESS_GATEWAY), "127.0.0.1") << c.what;
            for (int field : {IDC_ADDRESS_IP, IDC_ADDRESS_SUBNET, IDC_ADDRESS_GATEWAY})
                EXPECT_EQ(address.isEnabled(field), c.fieldsEnabled) << c.what;
            if (c.fieldsEnabled) {
                EXPECT_TRUE(win32::renderWindowToPng(address.dialog(), pngPath("ChangeIpAddress.png")));
            }
            const auto problems = win32::findLayoutProblems(address.dialog());
            EXPECT_TRUE(problems.empty()) << problems.front();
            if (c.subnetTyped && c.keyByKey) address.type(IDC_ADDRESS_SUBNET, c.subnetTyped);
            else if (c.subnetTyped) address.setText(IDC_ADDRESS_SUBNET, c.subnetTyped);
            address.press(IDOK);
            EXPECT_EQ(address.ended(), !c.staysOpenOnSet) << c.what;
            if (!address.ended()) address.press(IDCANCEL);
        });
        char text[16] = {};
        EthSelectMirakNode(text);

        // A later request from the library reaches the panel after anything
        // the dialog sent.
        EthSetIPAddress(first.address().c_str());
        BYTE mode = 0;
        ASSERT_EQ(EthGetMode(&mode), 0) << c.what;
        if (c.sent) first.waitUntil([&] { return datagramsOfType(first, kAddressSet).size() > setsBefore; });
        const auto sets = datagramsOfType(first, kAddressSet);
        ASSERT_EQ(sets.size() - setsBefore, c.sent ? 1u : 0u) << c.what;
        if (c.sent) {
            const auto& payload = sets.back();
            ASSERT_EQ(payload.size(), 8u + 20u);
            const auto mac = first.mac();
            EXPECT_TRUE(std::equal(mac.begin(), mac.end(), payload.begin() + 8));
            EXPECT_EQ(simpanel::Bytes(payload.begin() + 18, payload.begin() + 22), c.subnetSent) << c.what;
        }
        first.misbehave({});
    }
}

}  // namespace
