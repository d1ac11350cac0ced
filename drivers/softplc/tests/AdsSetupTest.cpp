// The controller setup of P32MPLC167 driven headlessly through the driver
// manager's DoPlc, the driver data it keeps in the project and its sum-read
// datagrams.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "NetworkFolder.h"
#include "ProjectRecordOffsets.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sNETNODEREC.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

// The node dialog opened by kAdd uses the same ids as the main dialog for its address fields, so
// kNetId and kAmsPort name a field in either one, depending on the pilot they are used with.
constexpr int kMultiple = 537, kPanelNetId = 533, kPanelPort = 534, kIp = 535, kPort = 536, kNetId = 541,
              kAmsPort = 542, kTimeout = 543, kNodes = 528, kAdd = 539;
// Node entry 0 starts at byte 14, which leaves 256 bytes: room for 32 entries of 8 bytes, each a
// six-part Net Id and a 16-bit port.
constexpr DWORD kDriverDataSize = 270;

#pragma pack(push, 1)
struct DriverDataPair {
    DWORD size;
    HGLOBAL handle;
};
#pragma pack(pop)

// Drives the setup of DLL 167 as the host would: load and save hand it a project, run opens its
// dialog on the shared setup, and the tests then read the raw bytes of setup and project. SetUp
// loads an empty project before it asks for the defaults, so each test starts from the same state.
class AdsSetup : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(167);
        ASSERT_TRUE(driver.IsValid());
        // A project without driver data: the plug-in starts from nothing.
        load(0);
        auto init = call<decltype(&InitPlcDefaults)>("InitPlcDefaults");
        ASSERT_TRUE(init(target.get(), nullptr, &setup, nullptr, 0));
    }
    // Leftover scripts go first so that none answers a dialog of the next test. The block that the
    // last save left in driverData is freed here by the test, not by the plug-in.
    void TearDown() override {
        win32::clearDialogScripts();
        ExpDeleteNetworkFolder(reinterpret_cast<sNETNODEREC*>(&setup));
        if (project->driverData) GlobalFree(project->driverData);
        driver.FreeDrivers();
    }
    template <typename Proc>
    Proc call(const char* name) {
        return reinterpret_cast<Proc>(GetProcAddress(driver.GetHandle(), name));
    }
    // The high nibble of flags picks the slot: 0 and 0x1000 are accepted, 0x3000 is refused with
    // false.
    bool load(WORD flags) { return call<bool (*)(sPROJECT*, WORD)>("ExpAfterPrjLoadAndUpload")(project.get(), flags); }
    bool save(WORD flags) { return call<bool (*)(sPROJECT*, WORD)>("ExpBeforePrjSaveAndDownload")(project.get(), flags); }
    BYTE* projectBytes() { return reinterpret_cast<BYTE*>(project.get()); }
    // DoPlc runs the dialog to its end before it returns, so the script has to be queued first.
    BOOL run(win32::DialogScript script) {
        win32::scriptNextDialog(std::move(script));
        return driver.DoPlc(nullptr, 0, target.get(), &setup, &field, 0, 0);
    }
    // Pressing kAdd opens the node dialog inside the press call, so its script is queued
    // beforehand.
    void addNode(win32::DialogPilot& pilot, const std::string& netId, const std::string& port) {
        win32::scriptNextDialog([=](win32::DialogPilot& sub) {
            EXPECT_FALSE(sub.isVisible(kMultiple));
            sub.setText(kNetId, netId);
            sub.setText(kAmsPort, port);
            sub.press(IDOK);
        });
        pilot.press(kAdd);
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }
    WORD wordAt(std::size_t at) const { return static_cast<WORD>(setup.bytes[at] | setup.bytes[at + 1] << 8); }

    MECPlcDriver driver;
    std::unique_ptr<sTARGSETUP> target = std::make_unique<sTARGSETUP>();
    std::unique_ptr<sPROJECT> project = std::make_unique<sPROJECT>();
    uPLCSETUP setup{};
    tagFIELDREC field{};
    win32::MessageBoxSink boxes;
};

TEST_F(AdsSetup, ANewSetupShowsTheDefaultPortsAndTimeout) {
    ASSERT_TRUE(run([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Beckhoff ADS Controller Setup");
        EXPECT_EQ(pilot.text(kPort), "48898");
        EXPECT_EQ(pilot.text(kAmsPort), "801");
        EXPECT_EQ(pilot.text(kTimeout), "3000");
        EXPECT_EQ(pilot.text(kPanelPort), "32976");
        const auto picture = testsupport::dialogPictureFolder() / "P32MPLC167-500.png";
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), picture.string()));
        pilot.setText(kIp, "10.1.2.3");
        pilot.setText(kNetId, "10.1.2.3.1.1");
        pilot.setText(kTimeout, "50");
        pilot.press(IDOK);
    }));
    // The setup holds the IP address at bytes 3 to 6, its port at 7, the time-out at 9, the Net Id
    // at 11 to 16 and the AMS port at 17.
    EXPECT_EQ((std::vector<BYTE>{setup.bytes + 3, setup.bytes + 7}), (std::vector<BYTE>{10, 1, 2, 3}));
    EXPECT_EQ(wordAt(7), 48898);
    EXPECT_EQ(wordAt(9), 100) << "a timeout below 100 ms is stored as 100";
    EXPECT_EQ((std::vector<BYTE>{setup.bytes + 11, setup.bytes + 17}), (std::vector<BYTE>{10, 1, 2, 3, 1, 1}));
    EXPECT_EQ(wordAt(17), 801);
    ASSERT_TRUE(run([](win32::DialogPilot& pilot) {
        pilot.setText(kTimeout, "70000");
        // The dialog keeps the text as typed; the range is applied on OK. 70000 would not even fit
        // the 16-bit field and is stored as the maximum, 60000.
        EXPECT_EQ(pilot.text(kTimeout), "70000");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(wordAt(9), 60000);
}

TEST_F(AdsSetup, APanelWithoutANetIdTakesItsEthernetAddress) {
    const BYTE address[5] = {1, 192, 168, 1, 10};
    std::memcpy(projectBytes() + projectrecord::kDoubleProtocol, address, sizeof address);
    ASSERT_TRUE(load(0));
    ASSERT_TRUE(run([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(kPanelNetId), "192.168.1.10.1.1");
        EXPECT_EQ(pilot.text(kPanelPort), "32976");
        pilot.press(IDOK);
    }));
}

TEST_F(AdsSetup, TwoNodesWithTheSameNetIdAndPortAreOne) {
    ASSERT_TRUE(run([&](win32::DialogPilot& pilot) {
        pilot.check(kMultiple, true);
        for (const int id : {kIp, kPort, kNetId, kAmsPort}) EXPECT_FALSE(pilot.isEnabled(id)) << id;
        addNode(pilot, "5.6.7.8.1.1", "851");
        addNode(pilot, "5.6.7.8.1.1", "851");
        addNode(pilot, "5.6.7.8.1.1", "852");
        // The list text shows no port, so the nodes on 851 and 852 look alike. Two rows after
        // three adds prove that the repeated 851 was refused and 852 taken.
        EXPECT_EQ(pilot.items(kNodes), (std::vector<std::string>{"5.6.7.8.1.1\tBC/BX", "5.6.7.8.1.1\tBC/BX"}));
        pilot.press(IDOK);
    }));
    EXPECT_EQ(messages(), (std::vector<std::string>{"IP address already exists."}));
}

// The panel's and each node's Net Id and port travel in the project's
// driver-data slot from a save to the next load.
TEST_F(AdsSetup, KeepsTheNetIdsInTheProjectsDriverData) {
    // Net Id 172.16.0.9.1.1 and port 0x0353, which is 851, low byte first.
    const BYTE own[8] = {172, 16, 0, 9, 1, 1, 0x53, 0x03};
    std::memcpy(projectBytes() + 28, own, sizeof own);
    ASSERT_TRUE(save(0));
    const DWORD size = project->driverDataSize;
    const HGLOBAL first = project->driverData;
    ASSERT_EQ(size, kDriverDataSize);
    ASSERT_NE(first, 0u);
    ASSERT_EQ(GlobalSize(first), kDriverDataSize);
    {
        const auto* block = static_cast<const BYTE*>(GlobalLock(project->driverData));
        EXPECT_EQ(std::memcmp(block + 14, own, sizeof own), 0) << "the project's controller is node entry 0";
        GlobalUnlock(project->driverData);
    }
    // With the project's copy cleared, the eight bytes can come back only from what the save kept.
    std::memset(projectBytes() + 28, 0, sizeof own);
    ASSERT_TRUE(load(0x1000));
    EXPECT_EQ(std::memcmp(projectBytes() + 28, own, sizeof own), 0);

    // A second save replaces the block of its own slot and leaves the other.
    ASSERT_TRUE(save(0x1000));
    const HGLOBAL second = project->driverData;
    EXPECT_NE(second, first);
    EXPECT_EQ(GlobalSize(first), 0u) << "the replaced block is freed";

    // Another high nibble names no slot: nothing is stored or restored.
    EXPECT_FALSE(save(0x3000));
    EXPECT_FALSE(load(0x3000));
}

TEST_F(AdsSetup, ABlockShorterThanTheDriverDataIsIgnored) {
    project->driverData = GlobalAlloc(GHND, 100);
    project->driverDataSize = 100;
    auto* block = static_cast<BYTE*>(GlobalLock(project->driverData));
    // The filler 0x77 would show up in the project's Net Id if the load copied from a block of 100
    // bytes instead of 270. The load still reports success.
    std::memset(block, 0x77, 100);
    GlobalUnlock(project->driverData);
    const BYTE own[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(projectBytes() + 28, own, sizeof own);
    ASSERT_TRUE(load(0));
    EXPECT_EQ(std::memcmp(projectBytes() + 28, own, sizeof own), 0);
}

TEST_F(AdsSetup, NamesTheControllerAndItsProtocolParameters) {
    char text[64] = {};
    setup.common.model = 2;
    // The project keeps its controller setup at byte 17. The Net Id at setup byte 11 is therefore
    // project byte 28, the place the driver-data tests write to.
    std::memcpy(projectBytes() + 17, &setup, sizeof setup);
    call<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(text, project.get());
    EXPECT_STREQ(text, "Beckhoff ADS ETH-PC/CX.");

    const BYTE values[] = {192, 168, 0, 7, 0x02, 0xBF, 0xB8, 0x0B};
    std::memcpy(setup.bytes + 3, values, sizeof values);
    setup.common.nodeId = 5;
    BYTE record[16] = {};
    call<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                    nullptr);
    EXPECT_EQ(std::memcmp(record, values, sizeof values), 0);
    EXPECT_EQ(record[10], 2);
    EXPECT_EQ(record[11] | record[12] << 8, 0x8005);
}

}  // namespace
