// The communication settings dialog driven headlessly: lists and their item
// data, the link choice, the node pick, the drive list, and the manager's
// ChangeParams around it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "TestHost.h"
#include "panellink/NodeSelection.h"
#include "senddlg/CCommDlg.h"
#include "senddlg/CDownMgr.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"

namespace {

constexpr int kPort = 2000, kBaud = 2002, kParity = 2005, kStop = 2008, kData = 2010, kDisk = 2011;
constexpr int kSerial = 2021, kEthernet = 2022, kAddress = 2023, kPickNode = 2024, kUseUsb = 2030;

std::string addressOf(const win32::DialogPilot& pilot) {
    DWORD packed = 0;
    SendMessage(pilot.control(kAddress), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&packed));
    return std::to_string(FIRST_IPADDRESS(packed)) + "." + std::to_string(SECOND_IPADDRESS(packed)) + "." +
           std::to_string(THIRD_IPADDRESS(packed)) + "." + std::to_string(FOURTH_IPADDRESS(packed));
}

// Each test builds a dialog, queues a script that plays the user, and then calls DoModal. The
// script has to press a button that closes the dialog, or DoModal does not return. Members are
// checked after that, when OK has had its chance to store them.
class CommDialog : public testing::Test {
protected:
    // Two volumes are announced, the first without a closing slash and the second with one. The
    // drive list is expected to show both with the slash. Their order fixes the indexes used
    // below: STICK is 0 and CARD is 1.
    void SetUp() override { setenv("PAVIMO_REMOVABLE_VOLUMES", "/media/q/STICK:/media/q/CARD/", 1); }
    // The variable, the node picker and the queued scripts belong to the whole process and would
    // otherwise reach the next test. The picker matters most: it holds references to locals of the
    // test that set it.
    void TearDown() override {
        unsetenv("PAVIMO_REMOVABLE_VOLUMES");
        panellink::setNodePicker({});
        win32::clearDialogScripts();
    }
    // The values set here are the stored codes, which are not list positions for every list: baud
    // 7 is the entry 19200 at position 1, since the three entries carry 6, 7 and 8. The other four
    // codes happen to equal their positions. The members are filled before DoModal because the
    // lists take their selection from them when the dialog opens.
    std::unique_ptr<CCommDlg> dialog(int ethernet = 0, const char* disk = "/media/q/CARD/") {
        const BYTE ip[4] = {192, 168, 1, 20};
        auto made = std::make_unique<CCommDlg>(ethernet, ip, 1, disk);
        made->m_port = 1;
        made->m_parity = 2;
        made->m_baud = 7;
        made->m_stop = 0;
        made->m_data = 1;
        return made;
    }
    TestHost host;
};

}  // namespace

TEST_F(CommDialog, ShowsTheStoredChoicesAndRendersToPng) {
    auto comm = dialog();
    // The script is queued first because DoModal plays it and blocks until the dialog is closed.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Communication parameters");
        EXPECT_EQ(pilot.items(kPort), (std::vector<std::string>{"Com 1", "Com 2", "Com 3", "Com 4"}));
        EXPECT_EQ(pilot.items(kBaud), (std::vector<std::string>{"9600", "19200", "38400"}));
        EXPECT_EQ(pilot.items(kParity), (std::vector<std::string>{"None", "Odd", "Even"}));
        EXPECT_EQ(pilot.items(kStop), (std::vector<std::string>{"1 Stop bit", "2 Stop bits"}));
        EXPECT_EQ(pilot.items(kData), (std::vector<std::string>{"7 Data bits", "8 Data bits"}));
        EXPECT_EQ(pilot.items(kDisk), (std::vector<std::string>{"/media/q/STICK/", "/media/q/CARD/"}));
        EXPECT_EQ(pilot.selection(kPort), 1);
        EXPECT_EQ(pilot.selection(kBaud), 1);
        EXPECT_EQ(pilot.selection(kParity), 2);
        EXPECT_EQ(pilot.selection(kStop), 0);
        EXPECT_EQ(pilot.selection(kData), 1);
        EXPECT_EQ(pilot.selection(kDisk), 1);
        EXPECT_TRUE(pilot.isChecked(kSerial));
        // With the serial link chosen, the address and the node button are out of use, yet the
        // address control still shows the stored address.
        EXPECT_FALSE(pilot.isEnabled(kPickNode));
        EXPECT_FALSE(pilot.isEnabled(kAddress));
        EXPECT_TRUE(pilot.isEnabled(kDisk));
        EXPECT_EQ(addressOf(pilot), "192.168.1.20");
        const auto path = testsupport::dialogPictureFolder() / "SendDlg_CommunicationParameters.png";
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), path.string()));
        EXPECT_TRUE(win32::findLayoutProblems(pilot.dialog()).empty());
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(comm->DoModal(), IDCANCEL);
}

// A list selects the entry whose item data equals the stored value. Baud 5 and port -1 match no
// entry, so nothing is selected, and OK then writes -1 over the 5 as well. Lists with a selection
// are stored as usual: stop takes the new choice and parity keeps 2.
TEST_F(CommDialog, AStoredValueWithoutAnEntryLeavesNoSelectionAndOkStoresMinusOne) {
    auto comm = dialog();
    comm->m_baud = 5;  // 4800 is not offered
    comm->m_port = -1;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.selection(kBaud), -1);
        EXPECT_EQ(pilot.selection(kPort), -1);
        pilot.choose(kStop, 1);
        pilot.press(IDOK);
    });
    ASSERT_EQ(comm->DoModal(), IDOK);
    EXPECT_EQ(comm->m_baud, -1);
    EXPECT_EQ(comm->m_port, -1);
    EXPECT_EQ(comm->m_stop, 1);
    EXPECT_EQ(comm->m_parity, 2);
}

TEST_F(CommDialog, EthernetDisablesTheLineListsWhichKeepTheirValues) {
    auto comm = dialog();
    // The dialog opens on the serial link. Checking Ethernet must clear the serial button and swap
    // which controls are enabled; OK then stores the new link and leaves the line values of the
    // disabled lists as they were.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.check(kEthernet, true);
        EXPECT_FALSE(pilot.isChecked(kSerial));
        for (int list : {kPort, kBaud, kParity, kStop, kData}) EXPECT_FALSE(pilot.isEnabled(list));
        EXPECT_TRUE(pilot.isEnabled(kPickNode));
        EXPECT_TRUE(pilot.isEnabled(kAddress));
        pilot.press(IDOK);
    });
    ASSERT_EQ(comm->DoModal(), IDOK);
    EXPECT_EQ(comm->m_ethernet, 1);
    EXPECT_EQ(comm->m_baud, 7);
    EXPECT_EQ(comm->m_port, 1);
}

// The panel's address typed a key at a time into the address control, as a
// person types it over the stored one, is the one OK stores.
TEST_F(CommDialog, TheAddressTypedKeyByKeyIsTheOneStored) {
    auto comm = dialog();
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.check(kEthernet, true);
        // The fields differ in length on purpose. A field of three digits is full, but "10", "0"
        // and "7" are shorter and need the typed dot to move on to the next field.
        pilot.type(kAddress, "10.0.7.254");
        EXPECT_EQ(addressOf(pilot), "10.0.7.254");
        pilot.press(IDOK);
    });
    ASSERT_EQ(comm->DoModal(), IDOK);
    EXPECT_EQ(std::vector<int>(comm->m_ip, comm->m_ip + 4), (std::vector<int>{10, 0, 7, 254}));
}

// Three outcomes of the node dialog: a chosen node replaces the address, a cancelled dialog leaves
// the stored one, and a node with an empty address clears the control to 0.0.0.0. OK then stores
// whatever the control shows.
TEST_F(CommDialog, PickNodeSetsTheAddressControl) {
    struct Case {
        std::optional<std::string> picked;  // nothing: the node dialog was cancelled
        const char* shown;
    };
    for (const Case& c : {Case{"10.0.0.7", "10.0.0.7"}, Case{std::nullopt, "192.168.1.20"}, Case{"", "0.0.0.0"}}) {
        SCOPED_TRACE(c.shown);
        std::string preset;
        // The picker stands in for the node dialog. It notes the text it is handed, so the test
        // can check that the search starts from the address in the control.
        panellink::setNodePicker([&](const std::string& typed) -> std::optional<panellink::PanelNode> {
            preset = typed;
            if (!c.picked) return std::nullopt;
            panellink::PanelNode node;
            node.ip = *c.picked;
            return node;
        });
        // The dialog starts on Ethernet, because the node button is disabled on the serial link.
        auto comm = dialog(1);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            pilot.press(kPickNode);
            EXPECT_EQ(addressOf(pilot), c.shown);
            pilot.press(IDOK);
        });
        ASSERT_EQ(comm->DoModal(), IDOK);
        EXPECT_EQ(preset, "192.168.1.20");
        EXPECT_EQ(std::to_string(comm->m_ip[0]) + "." + std::to_string(comm->m_ip[1]) + "." +
                      std::to_string(comm->m_ip[2]) + "." + std::to_string(comm->m_ip[3]),
                  c.shown);
    }
}

// The stored disk is matched without regard to case. "/MEDIA/Q/stick/" selects entry 0, and OK
// keeps the stored spelling instead of taking the one in the list. A disk that is no longer there
// falls back to the first volume, and OK then stores that volume's name.
TEST_F(CommDialog, DriveListPicksTheStoredDiskOrTheFirstVolume) {
    struct Case {
        const char* stored;
        int selected;
        const char* result;
    };
    for (const Case& c : {Case{"/MEDIA/Q/stick/", 0, "/MEDIA/Q/stick/"}, Case{"/media/q/GONE/", 0, "/media/q/STICK/"},
                          Case{"/media/q/CARD/", 1, "/media/q/CARD/"}}) {
        SCOPED_TRACE(c.stored);
        auto comm = dialog(0, c.stored);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.selection(kDisk), c.selected);
            pilot.press(IDOK);
        });
        ASSERT_EQ(comm->DoModal(), IDOK);
        EXPECT_EQ(std::string(comm->m_usbDisk), c.result);
    }
    auto comm = dialog();
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        // Clearing the USB box disables the drive list. It has to be checked again before another
        // drive is chosen, and both the check and the new drive are stored.
        pilot.check(kUseUsb, false);
        EXPECT_FALSE(pilot.isEnabled(kDisk));
        pilot.check(kUseUsb, true);
        pilot.choose(kDisk, 0);
        pilot.press(IDOK);
    });
    ASSERT_EQ(comm->DoModal(), IDOK);
    EXPECT_EQ(comm->m_useUsb, 1);
    EXPECT_EQ(std::string(comm->m_usbDisk), "/media/q/STICK/");
}

TEST_F(CommDialog, ChangeParamsAppliesAndSavesOnlyOnOk) {
    CDownMgr manager;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.check(kEthernet, true);
        pilot.choose(kBaud, 0);
        pilot.press(IDCANCEL);
    });
    // Cancel must leave the manager at its defaults, which are serial and baud code 8, and must
    // not touch the route of the link, although the script changed both controls.
    manager.ChangeParams();
    EXPECT_EQ(manager.IsEthernet(), 0);
    EXPECT_EQ(manager.GetBaud(), 8);
    EXPECT_FALSE(TestHost::ethernetRouteChosen());

    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.check(kEthernet, true);
        pilot.choose(kBaud, 0);
        pilot.press(IDOK);
    });
    manager.ChangeParams();
    EXPECT_EQ(manager.IsEthernet(), 1);
    // Position 0 of the baud list is 9600, whose code is 6.
    EXPECT_EQ(manager.GetBaud(), 6);
    EXPECT_TRUE(TestHost::ethernetRouteChosen());
    // The first manager is still alive here, so its destructor has not saved yet. What the second
    // one reads was therefore written by ChangeParams itself.
    CDownMgr reread;
    EXPECT_EQ(reread.IsEthernet(), 1);
    EXPECT_EQ(reread.GetBaud(), 6);
}
