// The controller setup of P32MPLC220, driven headlessly through the driver
// manager's DoPlc: the dialog's controls, its node list and the defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "NetworkFolder.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sNETNODEREC.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

// Opens the controller setup dialog through DoPlc, works its controls from scripts and checks the
// bytes and node records left in the setup. A script has to be queued before the call that opens
// its dialog, because that call returns only when the dialog has ended; adding a node nests a
// second script inside the first. The last two tests need no dialog: they call the driver's
// exports for the defaults and the reserved data area and read the target record byte by byte.
constexpr int kMultiple = 537, kIp = 535, kTimeout = 543, kVariableLists = 1011, kModel = 518, kNodes = 528;
constexpr int kAdd = 539, kModify = 538, kDelete = 540;

class CodesysSetup : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(220);
        ASSERT_TRUE(driver.IsValid());
        setup.common.model = 1;
    }
    void TearDown() override {
        // A script that no dialog has used up would otherwise play in the next test's dialog.
        win32::clearDialogScripts();
        // The setup doubles as the head of the node list, hence the cast. The list is deleted
        // while the driver is still loaded.
        ExpDeleteNetworkFolder(reinterpret_cast<sNETNODEREC*>(&setup));
        driver.FreeDrivers();
    }
    BOOL run(win32::DialogScript script) {
        win32::scriptNextDialog(std::move(script));
        return driver.DoPlc(nullptr, 0, target.get(), &setup, &field, 0, 0);
    }
    void addNode(win32::DialogPilot& pilot, const std::string& ip) {
        // Queued before the press below, which opens the node dialog. The address is captured by
        // value, so the script does not depend on this call's arguments.
        win32::scriptNextDialog([=](win32::DialogPilot& sub) {
            // A node's own dialog does not offer the switch to several controllers, so lists
            // cannot nest.
            EXPECT_FALSE(sub.isVisible(kMultiple));
            sub.setText(kIp, ip);
            sub.press(IDOK);
        });
        pilot.press(kAdd);
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }
    std::vector<uPLCSETUP> nodes() const {
        std::vector<uPLCSETUP> list;
        sNETNODEREC node;
        // The list has no stored length here: the loop counts up until the export finds no node at
        // the index.
        for (DWORD i = 0; ExpGetNetNodeData(reinterpret_cast<const sNETNODEREC*>(&setup), FALSE, i, &node); ++i)
            list.push_back(*reinterpret_cast<const uPLCSETUP*>(&node));
        return list;
    }

    MECPlcDriver driver;
    std::unique_ptr<sTARGSETUP> target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    tagFIELDREC field{};
    win32::MessageBoxSink boxes;
};

TEST_F(CodesysSetup, OkStoresTheControlsInTheSetup) {
    // Not 0, so that the 0 expected after OK shows that the dialog wrote the number.
    setup.common.nodeId = 7;
    setup.bytes[9] = 0;
    ASSERT_TRUE(run([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "CoDeSys v3 Controller Setup");
        EXPECT_EQ(pilot.items(kModel), (std::vector<std::string>{"CoDeSys 3"}));
        EXPECT_EQ(pilot.text(kVariableLists), "10") << "no number of lists shows 10";
        EXPECT_TRUE(pilot.isEnabled(kIp));
        const auto picture = testsupport::dialogPictureFolder() / "P32MPLC220-500.png";
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), picture.string()));
        pilot.setText(kIp, "192.168.0.5");
        // Above the upper limit: stored as 60000, which is 0xEA60, high byte first in bytes 7 and
        // 8.
        pilot.setText(kTimeout, "70000");
        pilot.setText(kVariableLists, "12");
        pilot.press(IDOK);
    }));
    // Bytes 3 to 6 are the IP address, 7 and 8 the timeout, 9 the number of variable lists. The
    // braces copy a range, as pointers cannot be BYTE elements; the end, byte 10, is not included.
    EXPECT_EQ((std::vector<BYTE>{setup.bytes + 3, setup.bytes + 10}),
              (std::vector<BYTE>{192, 168, 0, 5, 0xEA, 0x60, 12}));
    EXPECT_EQ(WORD{setup.common.nodeId}, 0) << "the dialog has no node number";
    EXPECT_NE(setup.common.flags & kPlcSetupNodeIdSet, 0);

    // A second dialog on the same setup shows what the first one stored, so the clamped 60000
    // appears instead of the typed 70000.
    ASSERT_TRUE(run([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(kTimeout), "60000");
        // Below the lower limit: stored as 100, which gives the bytes 0x00 and 0x64 checked below.
        pilot.setText(kTimeout, "50");
        pilot.setText(kVariableLists, "27");  // outside 1..26: not taken
        pilot.press(IDOK);
    }));
    EXPECT_EQ(setup.bytes[7], 0x00);
    EXPECT_EQ(setup.bytes[8], 0x64);
    // The 12 of the first dialog stays, as 27 is neither taken nor clamped to 26.
    EXPECT_EQ(setup.bytes[9], 12);
}

// The timeout edit is read whenever it loses the focus; an edit without a
// number then keeps the stored timeout instead of the clamp's 100 ms.
TEST_F(CodesysSetup, ATimeoutEditWithoutANumberKeepsTheTimeout) {
    setup.bytes[7] = 0x09;
    setup.bytes[8] = 0xC4;  // 2500 ms
    ASSERT_TRUE(run([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(kTimeout), "2500");
        pilot.setText(kTimeout, "");
        pilot.type(kIp, "");  // the focus leaves the timeout edit
        pilot.press(IDOK);
    }));
    EXPECT_EQ(setup.bytes[7], 0x09);
    EXPECT_EQ(setup.bytes[8], 0xC4);
}

TEST_F(CodesysSetup, TheNodeListTakesFourControllersAtDistinctAddresses) {
    ASSERT_TRUE(run([&](win32::DialogPilot& pilot) {
        // With several controllers the settings belong to the nodes, so the controls for a single
        // one are disabled.
        pilot.check(kMultiple, true);
        for (const int id : {kModel, kIp, kTimeout, kVariableLists}) EXPECT_FALSE(pilot.isEnabled(id)) << id;
        // OK on an empty list only brings up a message. The dialog stays open, and the same script
        // goes on to add nodes.
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended()) << "no controller configured";
        addNode(pilot, "10.0.0.1");
        addNode(pilot, "10.0.0.1");  // the same IP address: refused
        addNode(pilot, "10.0.0.2");
        addNode(pilot, "10.0.0.3");
        addNode(pilot, "10.0.0.4");
        addNode(pilot, "10.0.0.5");  // a fifth: refused
        EXPECT_EQ(pilot.items(kNodes), (std::vector<std::string>{"10.0.0.1\tCoDeSys 3", "10.0.0.2\tCoDeSys 3",
                                                                  "10.0.0.3\tCoDeSys 3", "10.0.0.4\tCoDeSys 3"}));
        // Nothing is selected yet. The buttons that act on a node need a selected line, which the
        // next step supplies.
        EXPECT_FALSE(pilot.isEnabled(kModify));
        ASSERT_TRUE(pilot.choose(kNodes, 1));
        EXPECT_TRUE(pilot.isEnabled(kDelete));
        const auto picture = testsupport::dialogPictureFolder() / "P32MPLC220-500-nodes.png";
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), picture.string()));
        pilot.press(IDOK);
    }));
    // One message for each refusal, in the order they happened. The comparison is exact, so an
    // accepted node must not bring up a box.
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "There are no configured PLC Slaves. If the PLC network is enabled there must be at least one "
                  "configured PLC Slave",
                  "IP address already exists.", "No more than 4 slaves allowed"}));
    const auto list = nodes();
    // Fatal, because the loop below indexes four entries.
    ASSERT_EQ(list.size(), 4u);
    for (WORD i = 0; i < 4; ++i) {
        EXPECT_EQ(WORD{list[i].common.nodeId}, i) << "numbered in the order they were added";
        EXPECT_EQ(list[i].bytes[6], i + 1);
    }
}

TEST_F(CodesysSetup, ANewProjectNamesTheProtocol) {
    auto init = reinterpret_cast<decltype(&InitPlcDefaults)>(GetProcAddress(driver.GetHandle(), "InitPlcDefaults"));
    ASSERT_TRUE(init(target.get(), nullptr, &setup, nullptr, 2));
    const auto* t = reinterpret_cast<const BYTE*>(target.get());
    // Two bytes, low byte first. As 238 fits in one byte, t[16] has to be 0.
    EXPECT_EQ(t[15] | t[16] << 8, 238);
    EXPECT_EQ(t[81], 238);
    EXPECT_EQ(t[82], 0xC4);

    // A separate zeroed setup, so that the values below come from this call and not from the one
    // above.
    uPLCSETUP fresh{};
    ASSERT_TRUE(init(target.get(), nullptr, &fresh, nullptr, 0));
    EXPECT_EQ(WORD{fresh.common.model}, 1);
    // 0x47 is 0x40 + 7, and 0x40 is 2 shifted left by 5.
    EXPECT_EQ(fresh.bytes[0], 0x47) << "baud index 7, parity 2";
    EXPECT_NE(fresh.common.flags & kPlcSetupNodeIdSet, 0);
}

// The reserved data area lies in Word from offset 0, its groups one after
// another: keys (8 bytes), panel (8, 2, 10), controller (2, 4, 2, 6), alarms.
TEST_F(CodesysSetup, TheReservedDataAreaStartsAtTheFirstWord) {
    auto init = reinterpret_cast<decltype(&InitPlcDefaults)>(GetProcAddress(driver.GetHandle(), "InitPlcDefaults"));
    auto layout =
        reinterpret_cast<decltype(&ExpSetModelUpdateAreas)>(GetProcAddress(driver.GetHandle(), "ExpSetModelUpdateAreas"));
    ASSERT_TRUE(init(target.get(), nullptr, &setup, nullptr, 7));
    const auto* t = reinterpret_cast<const BYTE*>(target.get());
    // The records start at odd places such as 83, so each is copied out instead of being read
    // through a cast pointer.
    const auto recordAt = [&](std::size_t at) {
        uPLCADR address;
        std::memcpy(&address, t + at, sizeof address);
        return address;
    };
    // Offsets count words of two bytes. The keys take 8 bytes, so the panel starts at 4; its 20
    // bytes put the controller at 4 + 10 = 14, and the controller's 14 bytes put the alarms at 14
    // + 7 = 21.
    const struct { std::size_t at; DWORD offset; } records[] = {{83, 0}, {116, 4}, {151, 14}, {187, 21}};
    for (const auto& r : records) {
        const uPLCADR address = recordAt(r.at);
        DWORD offset;
        std::memcpy(&offset, address.bytes + 5, 4);
        EXPECT_EQ(address.bytes[3], 3) << "area Word, record " << r.at;
        EXPECT_EQ(address.bytes[1], 4) << "WORD (Bin), record " << r.at;
        EXPECT_EQ(offset, r.offset) << "record " << r.at;
    }
    // A copy of the first record with only its offset changed to 10. The three calls below differ
    // in the last argument alone, and 2 gives back the start itself.
    uPLCADR start = recordAt(83);
    const DWORD ten = 10;
    std::memcpy(start.bytes + 5, &ten, 4);
    EXPECT_EQ(layout(&start, target.get(), &setup, 2), 10u);
    EXPECT_EQ(layout(&start, target.get(), &setup, 1), 9u);
    EXPECT_EQ(layout(&start, target.get(), &setup, 0), 11u);
}

}  // namespace
