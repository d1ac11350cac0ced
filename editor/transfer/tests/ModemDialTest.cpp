// The modem dial dialog, its phone directory and the hang-ups, against the
// simulated panel behind its modem on the pseudo-terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "TransferTestWaits.h"
#include "LinkFixture.h"
#include "panellink/P32PANLINK.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/TempFolder.h"
#include "transferdialogs/ModemDial.h"
#include "win32/ini.h"
#include "win32ui/testing.h"

namespace {

using transfertest::Until;

using transferdialogs::CModemDialDlg;

constexpr int kNumber = 353;
constexpr int kDirectory = 355;
constexpr int kStart = 356;
constexpr int kDelete = 358;
constexpr int kMessage = 359;

// The raw bytes the panel received, as a string, so that tests can search for sequences that
// include the carriage returns.
std::string Wire(const simpanel::SimPanel& panel) {
    const auto bytes = panel.serialBytes();
    return std::string(bytes.begin(), bytes.end());
}

class ModemDialTest : public testing::Test {
protected:
    void SetUp() override {
        EndComm();  // the dialog opens the line itself
        link.panel.actAsModem({});
        transferdialogs::ModemOptions options;
        options.commPort = 6;  // the fixture's pseudo-terminal
        transferdialogs::SetModemOptions(options);
        ini = (folder.path() / "Pavimo32.ini").string();
        // The tests depend on these numbers: 0123 selects Plant B when the dialog opens, while
        // 0999 matches no entry.
        std::ofstream(ini) << "[PhoneList]\nPlant A=0456\nPlant B=0123\n";
        win32::clearDialogScripts();
    }
    void TearDown() override { transferdialogs::SetModemOptions({}); }

    // Members are constructed before SetUp runs, so the link already exists when SetUp ends its
    // communication and turns the panel into a modem.
    LinkFixture link{Route::kSerial};
    testsupport::TempFolder folder;
    std::string ini;
};

}  // namespace

TEST_F(ModemDialTest, DialSendsTheInitStringThenTheNumberAndTheExitHookHangsUp) {
    std::string shownNumber, shownEntry, message;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Modem Dial Selection");
        shownNumber = pilot.text(kNumber);
        shownEntry = pilot.text(kDirectory);
        EXPECT_TRUE(pilot.isVisible(IDOK));
        EXPECT_FALSE(pilot.isVisible(IDCANCEL));
        pilot.press(kStart);
        // Waits for both signs that dialling has ended, Start enabled again and OK visible, so
        // that the message read next is the last one.
        EXPECT_TRUE(Until([&] { return pilot.isEnabled(kStart) && pilot.isVisible(IDOK); }));
        message = pilot.text(kMessage);
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "Transfer-352.png").string());
        pilot.press(IDOK);
    });
    CModemDialDlg dialog(nullptr, ini, "0123");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shownNumber, "0123");
    EXPECT_EQ(shownEntry, "Plant B") << "the entry of the last dialled number";
    EXPECT_FALSE(message.empty()) << "the link's last text";
    EXPECT_EQ(dialog.lastDialled(), "0123");
    // The commands reach the panel through the line, so the test waits for them. Waiting for at
    // least two lets an extra command end the wait and then fail the exact comparison below.
    EXPECT_TRUE(link.panel.waitUntil([&] { return link.panel.modemCommands().size() >= 2; }));
    EXPECT_EQ(link.panel.modemCommands(), (std::vector<std::string>{"AT", "ATDT0123"}));
    // Position 0 means that nothing was sent on the line ahead of the init string.
    EXPECT_EQ(Wire(link.panel).find("AT\rATDT0123\r"), 0u);
    EXPECT_TRUE(transferdialogs::IsModemConnected());

    transferdialogs::HangUpModemOnExit();
    EXPECT_TRUE(link.panel.waitUntil([&] { return link.panel.modemCommands().size() >= 3; }));
    EXPECT_EQ(link.panel.modemCommands().back(), "ATH0");
    // The escape sequence has no carriage return of its own: the wire shows "+++" directly before
    // ATH0, while the panel lists ATH0 alone as the command.
    EXPECT_NE(Wire(link.panel).find("+++ATH0\r"), std::string::npos);
    EXPECT_FALSE(link.panel.modemOnLine());
    EXPECT_FALSE(transferdialogs::IsModemConnected());
    // Nothing is left to hang up at the next exit.
    const std::size_t commands = link.panel.modemCommands().size();
    transferdialogs::HangUpModemOnExit();
    EXPECT_EQ(link.panel.modemCommands().size(), commands);
}

TEST_F(ModemDialTest, ThePhoneDirectoryFillsTheNumberAndKeepsItsEntries) {
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(kDirectory), (std::vector<std::string>{"Plant A", "Plant B"}));
        EXPECT_EQ(pilot.selection(kDirectory), -1) << "no entry has the last number";
        // Deleting without a selection does nothing.
        pilot.press(kDelete);
        EXPECT_EQ(pilot.items(kDirectory).size(), 2u);
        ASSERT_TRUE(pilot.choose(kDirectory, 0));
        EXPECT_EQ(pilot.text(kNumber), "0456");
        // With an entry selected the same button removes it, so Plant B moves up to the first
        // place.
        pilot.press(kDelete);
        EXPECT_EQ(pilot.items(kDirectory), (std::vector<std::string>{"Plant B"}));
        // A new entry: the directory's text names the edit's number.
        pilot.setText(kNumber, "0789");
        pilot.setText(kDirectory, "Plant C");
        // Control 357 stores the entry under the typed name with the number from the edit, then
        // empties the edit for the next one.
        pilot.press(357);
        EXPECT_EQ(pilot.items(kDirectory), (std::vector<std::string>{"Plant B", "Plant C"}));
        EXPECT_EQ(pilot.text(kNumber), "");
        pilot.press(IDOK);
    });
    CModemDialDlg dialog(nullptr, ini, "0999");
    dialog.DoModal();
    // The list is read again from the ini file after the dialog has closed, which shows that the
    // deletion and the new entry were written and not just displayed.
    const std::vector<transferdialogs::PhoneEntry> entries = transferdialogs::ReadPhoneList(ini);
    EXPECT_EQ(entries, (std::vector<transferdialogs::PhoneEntry>{{"Plant B", "0123"}, {"Plant C", "0789"}}));
    EXPECT_TRUE(link.panel.modemCommands().empty()) << "nothing dialled";
}
