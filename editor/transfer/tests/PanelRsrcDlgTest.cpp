// The panel resources dialog against the simulated panel over the serial
// line and over UDP.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "TransferTestWaits.h"
#include "LinkFixture.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "testsupport/DialogPictures.h"
#include "transfer/TransferState.h"
#include "transferdialogs/DownloadWorker.h"
#include "transferdialogs/PanelRsrcDlg.h"
#include "win32/messagebox.h"
#include "win32ui/testing.h"

namespace {

using transfertest::Until;
using transfertest::Boxes;

using namespace transfer;
using Bytes = std::vector<BYTE>;

// Stands in for the application behind the dialog: it answers with fixed values and records what
// the dialog hands over. Its driver, protocol 178 with version 0x12, is the same pair
// DescribePanel writes into the panel's resource, so panel and project agree on the protocol.
class FakeHost : public transferdialogs::PanelResourcesHost {
public:
    bool legacyPanelDriver() override { return false; }
    DriverIdentity currentDriver() override { return {178, 0x12, 0}; }
    BYTE projectMemoryCode() override { return 0; }
    ModelMatch matchModel(const SystemIdentification& identification) override {
        // Keeps the record the dialog asked about, so a test can check the bytes after the dialog
        // has ended. The answer is whatever the test put in `match`; the identification has no
        // influence on it.
        matchedFor = identification;
        return match;
    }
    std::string driverName(BYTE protocol) override { return protocol == 178 ? "Modbus/TCP" : ""; }
    bool display(BYTE type, std::string& name, int& rows) override {
        if (type != 9) return false;
        name = "Graphic 320x240";
        rows = 15;
        return true;
    }
    bool externalMemoryOption() override { return false; }
    bool projectOpen() override { return true; }
    int applyPanelProtocol(HWND, WORD protocolAndVersion) override {
        appliedProtocol = protocolAndVersion;
        return 1;
    }
    void applyMemory(const ResourceSummary& summary, const SystemIdentification&) override {
        appliedMemory = summary.freeMemory;
    }

    ModelMatch match;
    SystemIdentification matchedFor;
    // A WORD stored in an int is never negative, so -1 can only mean that the dialog did not call
    // applyPanelProtocol.
    int appliedProtocol = -1;
    int appliedMemory = -1;
};

// A panel 4.05 of display type 9 with a project built for protocol 178
// (version 1.2) in its location 2 and 127 units of it free.
Bytes DescribePanel(simpanel::SimPanel& panel) {
    Bytes identification(65, 0);
    // The high bit is a flag on top of the major version: 0x80 | 4 is 0x84, yet the dialog shows
    // "4.05" and the host must receive a plain 4. The next byte is the minor version, shown with
    // two digits.
    identification[1] = 0x80 | 4;
    identification[2] = 5;
    identification[3] = 50;
    identification[5] = 3;
    identification[15] = 'x';
    identification[18] = 127;
    identification[31] = 9;
    identification[33] = 1;
    identification[38] = 3;
    identification[40] = 8;
    identification[41] = 200;
    identification[58] = 0x40;
    // Bytes 60 and 61 decide whether the panel counts as knowing its model. With both zero the
    // dialog warns and falls back to the closest match.
    identification[60] = 0x21;
    identification[61] = 0x01;
    panel.setIdentification(identification);
    Bytes resource(64, 0);
    resource[6] = 178;
    resource[7] = 0x12;
    resource[8] = 127;
    resource[9] = 178;
    resource[16] = resource[18] = 2;
    panel.setApplicationResource(resource);
    return identification;
}

// A copy of the dialog's state taken while it is still open. `yes` is the IDOK button, `no` is
// IDCANCEL, and `cancel` is the separate button 3180, so IDCANCEL does not mean Cancel here.
struct Shown {
    std::map<int, std::string> items;
    bool yes = false, no = false, cancel = false;
};

// Runs the dialog until the panel's resources show, then presses `button`.
Shown RunResources(int button, const char* picture = nullptr) {
    Shown shown;
    // The script has to be registered before DoModal, which does not return until the dialog ends.
    // The lambda may capture the locals by reference because it runs within that call.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Panel Resources");
        // The No button turning on marks the end of the reading. Taking the texts earlier would
        // copy controls that are not filled in yet.
        EXPECT_TRUE(Until([&] { return pilot.isEnabled(IDCANCEL); })) << "the resources never showed";
        for (int item = 1899; item <= 1915; ++item) shown.items[item] = pilot.text(item);
        shown.yes = pilot.isEnabled(IDOK);
        shown.no = pilot.isEnabled(IDCANCEL);
        shown.cancel = pilot.isEnabled(3180);
        if (picture)
            EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / picture).string()));
        pilot.press(button);
    });
    transferdialogs::CPanelRsrcDlg dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), button == IDOK ? IDOK : IDCANCEL);
    return shown;
}

class PanelRsrcDlgTest : public testing::TestWithParam<Route> {
protected:
    void SetUp() override {
        // The fixture keeps its own reference to the host, so the recorded values can still be
        // read after the dialog is gone. The match is set to true because Yes stays disabled
        // without one.
        host = std::make_shared<FakeHost>();
        host->match.matched = true;
        host->match.modelName = "Line 9";
        host->match.fileName = "Line9.dat";
        transferdialogs::SetPanelResourcesHost(host);
        LinkOptions link;
        // Port numbers count from zero: 6 is the port the dialog calls COM7 in its messages.
        link.commPort = 6;  // the fixture's pseudo-terminal
        link.baudRate = 9600;
        link.route = GetParam() == Route::kSerial ? kRouteSerial : kRouteEthernet;
        SetLinkOptions(link);
        win32::clearDialogScripts();
    }
    void TearDown() override {
        // Host and link options are set through global functions and outlive a test, so both are
        // put back for whichever test runs next.
        transferdialogs::SetPanelResourcesHost(nullptr);
        SetLinkOptions({});
    }
    std::shared_ptr<FakeHost> host;
    // Replaces the message box presenter for the whole life of the fixture. Boxes are answered
    // with OK at once instead of waiting for a user, and their texts are kept for the checks.
    Boxes boxes;
};

}  // namespace

TEST_P(PanelRsrcDlgTest, TheResourcesShowAndYesHandsOverTheRecord) {
    LinkFixture link(GetParam());
    if (GetParam() == Route::kSerial) EndComm();
    DescribePanel(link.panel);
    const bool serial = GetParam() == Route::kSerial;
    Shown shown = RunResources(IDOK, serial ? "Transfer-1898.png" : nullptr);
    EXPECT_EQ(shown.items[1899], "Line 9");
    EXPECT_EQ(shown.items[1900], "4.05");
    EXPECT_EQ(shown.items[1901], "Modbus/TCP");
    EXPECT_EQ(shown.items[1902], "1.02");
    EXPECT_EQ(shown.items[1903], "Yes");
    EXPECT_EQ(shown.items[1904], "Graphic 320x240");
    EXPECT_EQ(shown.items[1905], "15");
    EXPECT_EQ(shown.items[1908], "2016K");
    EXPECT_EQ(shown.items[1910], "200");
    EXPECT_EQ(shown.items[1912], "Yes(3)");
    EXPECT_EQ(shown.items[1915], "Yes");
    EXPECT_TRUE(shown.yes);
    EXPECT_TRUE(shown.no);
    EXPECT_FALSE(shown.cancel);
    EXPECT_EQ(host->matchedFor.byteAt(1), 4) << "the model is matched without the firmware flag";
    // Protocol in the high byte, version in the low one: 178 is 0xB2, so the word is 0xB212. The
    // same version byte appears in item 1902 as "1.02", one nibble for each part.
    EXPECT_EQ(host->appliedProtocol, 178 << 8 | 0x12);
    // 63 units of 32 KB make 2016 KB, the figure shown in item 1908.
    EXPECT_EQ(host->appliedMemory, 63) << "the memory in 32 KB units";
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_P(PanelRsrcDlgTest, NoAppliesNothingAndAPanelWithoutModelIdIsWarnedAbout) {
    LinkFixture link(GetParam());
    if (GetParam() == Route::kSerial) EndComm();
    Bytes identification = DescribePanel(link.panel);
    identification[60] = identification[61] = 0;
    link.panel.setIdentification(identification);
    Shown shown = RunResources(IDCANCEL);
    EXPECT_EQ(shown.items[1899], "Line 9");
    EXPECT_EQ(host->appliedProtocol, -1);
    // Stops the test if there is no box, since the next check reads element 0.
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0],
              "The panel does not contain model information!\nClosest matching model will be automatically "
              "selected.\nPanel Setup can be used to modify proposed model.");
}

TEST_P(PanelRsrcDlgTest, WithoutAMatchedModelYesStaysOff) {
    LinkFixture link(GetParam());
    if (GetParam() == Route::kSerial) EndComm();
    DescribePanel(link.panel);
    // An empty match has no model. The panel itself still answers, yet the dialog leaves even the
    // firmware version blank and offers only No.
    host->match = {};
    Shown shown = RunResources(IDCANCEL);
    EXPECT_FALSE(shown.yes);
    EXPECT_TRUE(shown.no);
    EXPECT_EQ(shown.items[1899], "");
    EXPECT_EQ(shown.items[1900], "");
}

// Runs each TEST_P above once per route; SetUp and LinkFixture both take the route from
// GetParam().
INSTANTIATE_TEST_SUITE_P(Routes, PanelRsrcDlgTest, testing::Values(Route::kSerial, Route::kEthernet), routeName);

TEST(PanelRsrcDlgSilentTest, ASilentSerialPanelIsReportedAndCancelEndsTheDialog) {
    auto host = std::make_shared<FakeHost>();
    transferdialogs::SetPanelResourcesHost(host);
    LinkFixture link(Route::kSerial, 1, kUnansweredDivisor);
    EndComm();
    LinkOptions options;
    options.commPort = 6;
    options.baudRate = 9600;
    SetLinkOptions(options);
    simpanel::Misbehaviour faults;
    faults.alwaysSilent = true;
    link.panel.misbehave(faults);
    // This test has no fixture, so it needs its own presenter, in place before the dialog opens.
    // The box is also the signal the script waits for, as no resources will ever show.
    Boxes boxes;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(Until([&] { return !boxes.texts().empty(); }));
        // The reverse of a successful read: button 3180 is enabled and Yes is not. Pressing it
        // ends the dialog with IDCANCEL, the same result as No.
        EXPECT_TRUE(pilot.isEnabled(3180));
        EXPECT_FALSE(pilot.isEnabled(IDOK));
        pilot.press(3180);
    });
    transferdialogs::CPanelRsrcDlg dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_FALSE(boxes.texts().empty());
    EXPECT_EQ(boxes.texts()[0], "Panel not responding on COM7.\nCheck Configuration Mode...");
    transferdialogs::SetPanelResourcesHost(nullptr);
    SetLinkOptions({});
}
