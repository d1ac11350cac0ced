// The firmware check in the transfer dialog against the simulated panel over
// the serial line and over UDP: what "Update firmware" offers, the files it
// writes to the card, "Do not update", the warning for large version steps
// and a card without room.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "TransferTestWaits.h"
#include "LinkFixture.h"
#include "panellink/P32PANLINK.h"
#include "testsupport/DialogPictures.h"
#include "transfer/TransferState.h"
#include "transferdialogs/DownloadWorker.h"
#include "transferdialogs/FirmwareCheckWorker.h"
#include "transferdialogs/TransDlg.h"
#include "win32/messagebox.h"
#include "win32ui/testing.h"

using namespace transfer;
using Bytes = std::vector<BYTE>;

namespace {

using transfertest::Until;
using transfertest::Boxes;

// Runs the transfer dialog in firmware check mode against a simulated panel and judges the outcome
// by the bytes on the panel's card and the commands the dialog received. SetUp puts the worker and
// its settings into shared state, Connect prepares the line, CardPanel gives the panel its
// answers, and Run plays the user. All of this has to be in place before the dialog opens, because
// the worker works from it. TearDown puts empty settings back for the next test. The last test
// leaves out panel and worker and opens the update dialog alone.
constexpr int kPanelFirm = 3187;
constexpr int kChoiceBoot = 3190;
constexpr int kChoiceFirm = 3191;
constexpr int kUpdate = 3194;
constexpr int kDoNotUpdate = 3195;
constexpr int kMessage = 3196;

// The worker reports its result as a command to the dialog, so the recorded list still tells how
// the check ended after the dialog has closed. saw() looks for presence only, not for order or
// number.
class RecordingDlg : public transferdialogs::CTransDlg {
public:
    RecordingDlg() : CTransDlg(transferdialogs::kModeFirmwareCheck, nullptr) {}
    std::vector<UINT> commands;
    bool saw(UINT id) const { return std::find(commands.begin(), commands.end(), id) != commands.end(); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // Recorded before the base class handles it, so a command that ends the dialog is in the
        // list too.
        commands.push_back(LOWORD(wParam));
        return CTransDlg::OnCommand(wParam, lParam);
    }
};

// A card record of a code file as the panel lists it.
Bytes CodeFileRecord(BYTE kind, const std::string& name, const std::string& version, DWORD size) {
    // Bytes 1 and 2 hold 4 and the kind, the same pair of numbers by which the tests ask cardWrite
    // for a file. Byte 0 and byte 17, the two lengths, are filled in below.
    Bytes record{0, 4, kind, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0};
    record[5 + 12] = static_cast<BYTE>(name.size());
    record.insert(record.end(), name.begin(), name.end());
    Bytes v(23, ' ');
    // The low byte goes first: a size of 100 is stored as 100, 0, 0, 0.
    for (int i = 0; i < 4; ++i) v[4 + i] = static_cast<BYTE>(size >> (8 * i));
    v[10] = '0';
    v[11] = '7';
    // v[14] keeps its blank, so "5650" is stored as "5 650". The version needs at least four
    // characters.
    v[13] = version[0];
    v[15] = version[1];
    v[16] = version[2];
    v[17] = version[3];
    record.insert(record.end(), v.begin(), v.end());
    // Set last because it counts the whole record, itself included: 18 + 8 + 23 = 49 for
    // "FW12firm". One byte holds it, which limits a name to 214 characters.
    record[0] = static_cast<BYTE>(record.size());
    return record;
}

// A card panel of firmware type 'H' at `major`.`minor` holding boot and
// firmware 5650 (code 07); `freeBytes` on its card.
void CardPanel(simpanel::SimPanel& panel, BYTE major, BYTE minor, DWORD freeBytes) {
    Bytes identification(65, 0);
    identification[1] = major;
    identification[2] = minor;
    // 'H' is 72 as a number, the boot type in the list that SetUp installs and the type named in
    // the message about an unsupported panel.
    identification[3] = 'H';
    identification[15] = 'p';
    identification[16] = 128;
    identification[17] = 23;
    panel.setIdentification(identification);
    panel.setApplicationResource(Bytes(64, 0));
    Bytes listing = CodeFileRecord(1, "BT72boot", "0100", 100);
    const Bytes firm = CodeFileRecord(2, "FW12firm", "5650", 100);
    listing.insert(listing.end(), firm.begin(), firm.end());
    panel.setListing(137, listing);
    // Properties: free space = word 16 x word 14 (big-endian on the line).
    Bytes card(30, 0);
    // Rounded down to whole units and stored in 16 bits: 100000 bytes are 1000 units, sent as 3
    // and 232. Less than 100 bytes becomes no room at all, and 6553600 or more would lose its
    // upper bits.
    const DWORD units = freeBytes / 100;
    card[13] = 1;
    card[15] = 100;  // 100-byte units
    card[16] = static_cast<BYTE>(units >> 8);
    card[17] = static_cast<BYTE>(units);
    panel.setCardProperties(card);
}

Bytes Contents(std::size_t size) {
    Bytes bytes(size);
    // The values run 5, 18, 31 and so on and repeat only after 256 bytes, because 13 is odd. Data
    // shifted by anything but a multiple of 256 therefore fails the comparison.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(i * 13 + 5);
    return bytes;
}

class FirmwareWorkerTest : public testing::TestWithParam<Route> {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. The folder is
        // removed first in case an earlier process with the same id left files in it.
        folder_ = std::filesystem::temp_directory_path() / ("fwworker-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        transferdialogs::SetTransferWorker(transferdialogs::kModeFirmwareCheck, transferdialogs::FirmwareCheckThreadProc);
        LinkOptions link;
        link.commPort = 6;
        link.baudRate = 9600;
        SetLinkOptions(link);
        transferdialogs::FirmwareCheckSetup setup;
        // Bit 0x40 lets the project download firmware. Without it the check ends with a message
        // and reads no folder.
        setup.projectPanelFlags = 0x40;
        setup.firmwareFolder = folder_.string() + "/";
        setup.listFile = listFile();
        setup.caption = "Pavimo";
        // Only type 'H' has code files. In the records of these tests 72 is the boot type, 12 the
        // firmware type and 13 the MIPS type.
        setup.bootList = [](int type) { return type == 'H' ? std::vector<WORD>{72, 12, 13, 14} : std::vector<WORD>{}; };
        transferdialogs::SetFirmwareCheckSetup(setup);
        win32::clearDialogScripts();
    }
    void TearDown() override {
        transferdialogs::SetTransferWorker(transferdialogs::kModeFirmwareCheck, nullptr);
        transferdialogs::SetFirmwareCheckSetup({});
        SetLinkOptions({});
        std::filesystem::remove_all(folder_);
    }
    // In a folder that does not exist yet, as the user's data folder may not.
    std::string listFile() const { return (folder_ / "list" / "fname.tmp").string(); }
    void addFile(const std::string& name, const Bytes& contents) {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before a worker can look for it.
        std::ofstream(folder_ / name, std::ios::binary).write(reinterpret_cast<const char*>(contents.data()),
                                                              static_cast<std::streamsize>(contents.size()));
    }
    // Opens the panel on the test's route.
    std::unique_ptr<LinkFixture> Connect() {
        auto link = std::make_unique<LinkFixture>(GetParam());
        if (GetParam() == Route::kSerial) {
            // The fixture leaves the line open, but the worker opens it itself.
            EndComm();
        } else {
            // Starts from the current options so that only the route changes and the other values
            // from SetUp stay.
            LinkOptions options = CurrentLinkOptions();
            options.route = kRouteEthernet;
            SetLinkOptions(options);
            link->panel.setMode(0);
        }
        return link;
    }
    // Runs the check; `update` is the script of "Update firmware".
    void Run(RecordingDlg& dialog, win32::DialogScript update) {
        // Scripts are used up in the order in which dialogs open: this one serves the transfer
        // dialog, the next one "Update firmware", which the worker opens during the check. It
        // waits until the dialog has either closed by itself or shows OK, since only then is there
        // a result to confirm.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_TRUE(Until([&] { return pilot.ended() || pilot.isVisible(IDOK); }));
            if (!pilot.ended()) pilot.press(IDOK);
        });
        // A null script stands for a check that must end before it offers any files.
        if (update) win32::scriptNextDialog(std::move(update));
        dialog.DoModal();
    }

    std::filesystem::path folder_;
};

}  // namespace

TEST_P(FirmwareWorkerTest, TheChosenFileLandsOnTheCard) {
    auto link = Connect();
    CardPanel(link->panel, 5, 65, 100000);
    const Bytes file = Contents(3000);
    // Type, version and code are read from the file name: this one is listed as "12/5660-07".
    addFile("Firm12-5660  -07.bin", file);
    addFile("Firm12-5600  -07.bin", Contents(10));
    RecordingDlg dialog;
    std::vector<std::string> firmItems;
    Run(dialog, [&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Update firmware");
        EXPECT_EQ(pilot.text(kPanelFirm), "12/5650-07");
        firmItems = pilot.items(kChoiceFirm);
        // Entry 0 is "<Do not update>", and the files follow with the newest first, so 5660 stands
        // at 1 and 5600 at 2.
        EXPECT_EQ(pilot.selection(kChoiceFirm), 1) << "the proposal: the newest firmware";
        EXPECT_EQ(pilot.items(kChoiceBoot), (std::vector<std::string>{"<Do not update>"}));
        EXPECT_TRUE(pilot.isEnabled(kUpdate));
        EXPECT_FALSE(pilot.isVisible(IDCANCEL));
        // The picture has one file name for both routes, so only the serial run draws it.
        if (GetParam() == Route::kSerial) {
            EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(),
                                                 (testsupport::dialogPictureFolder() / "Transfer-3376.png").string()));
        }
        pilot.press(kUpdate);
    });
    EXPECT_EQ(firmItems, (std::vector<std::string>{"<Do not update>", "12/5660-07", "12/5600-07"}));
    EXPECT_EQ(link->panel.cardWrite(4, 2), file) << "bank 9/6/4, file number 2";
    // Number 1 is the boot file, for which the folder offered nothing.
    EXPECT_TRUE(link->panel.cardWrite(4, 1).empty());
    EXPECT_TRUE(dialog.saw(kCmdUpgradeOnPanel));
    EXPECT_TRUE(std::filesystem::exists(listFile()));
}

TEST_P(FirmwareWorkerTest, DoNotUpdateWritesNothing) {
    auto link = Connect();
    CardPanel(link->panel, 5, 65, 100000);
    addFile("Firm12-5660  -07.bin", Contents(3000));
    RecordingDlg dialog;
    Run(dialog, [](win32::DialogPilot& pilot) { pilot.press(kDoNotUpdate); });
    // A newer file was on offer, so the empty card is the work of the button.
    EXPECT_TRUE(link->panel.cardWrite(4, 2).empty());
    EXPECT_TRUE(dialog.saw(kCmdSuccess));
}

INSTANTIATE_TEST_SUITE_P(Routes, FirmwareWorkerTest, testing::Values(Route::kSerial, Route::kEthernet), routeName);

// Values are given to a whole suite at once. A class of its own lets these tests share the fixture
// and yet run over the serial line only.
class FirmwareSerialTest : public FirmwareWorkerTest {};

TEST_P(FirmwareSerialTest, APanelOfOldFirmwareWarnsBeforeALargeStep) {
    auto link = Connect();
    CardPanel(link->panel, 5, 65, 100000);
    // The step from 5650 to 5901 counts as large for a panel at 5.65. ANewerPanelIsNotWarned
    // offers the same file to a panel at 5.66 and gets no question.
    addFile("Firm12-5901  -07.bin", Contents(3000));
    RecordingDlg dialog;
    std::string warning;
    Run(dialog, [&](win32::DialogPilot& pilot) {
        // Has to be scripted before Update is pressed, because that press brings up the warning.
        win32::scriptNextDialog([&](win32::DialogPilot& box) {
            warning = box.text(6481);
            EXPECT_EQ(box.text(6482), "WARNING");
            EXPECT_TRUE(win32::renderWindowToPng(box.dialog(),
                                                 (testsupport::dialogPictureFolder() / "Transfer-665.png").string()));
            box.press(IDCANCEL);
        });
        pilot.press(kUpdate);
    });
    // rfind from position 0 finds the text only at the very start, so this tests the beginning of
    // the message and leaves the rest free.
    EXPECT_EQ(warning.rfind("Panel firmware version is older than 5.901, the upgrade", 0), 0u) << warning;
    EXPECT_TRUE(link->panel.cardWrite(4, 2).empty());
    EXPECT_TRUE(dialog.saw(kCmdIncompatibleOptions));
}

TEST_P(FirmwareSerialTest, ANewerPanelIsNotWarned) {
    auto link = Connect();
    CardPanel(link->panel, 5, 66, 100000);
    const Bytes file = Contents(3000);
    addFile("Firm12-5901  -07.bin", file);
    RecordingDlg dialog;
    Run(dialog, [](win32::DialogPilot& pilot) { pilot.press(kUpdate); });
    EXPECT_EQ(link->panel.cardWrite(4, 2), file);
}

TEST_P(FirmwareSerialTest, AFileLargerThanTheRoomIsNotSent) {
    auto link = Connect();
    // 100 bytes of the old firmware and 200 free: 3000 do not fit.
    CardPanel(link->panel, 5, 65, 200);
    addFile("Firm12-5660  -07.bin", Contents(3000));
    RecordingDlg dialog;
    Run(dialog, [](win32::DialogPilot& pilot) { pilot.press(kUpdate); });
    EXPECT_TRUE(link->panel.cardWrite(4, 2).empty());
    EXPECT_TRUE(dialog.saw(kCmdInsufficientMemory));
}

TEST_P(FirmwareSerialTest, AProjectWithoutFirmwareDownloadReadsNoFolder) {
    auto link = Connect();
    CardPanel(link->panel, 5, 65, 100000);
    transferdialogs::FirmwareCheckSetup setup = transferdialogs::CurrentFirmwareCheckSetup();
    setup.projectPanelFlags = 0;
    transferdialogs::SetFirmwareCheckSetup(setup);
    // Must exist before the dialog runs, as it collects the message boxes shown meanwhile.
    Boxes boxes;
    RecordingDlg dialog;
    Run(dialog, nullptr);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Target panel does not support firmware download"}));
    // The list file appears when the folder is read, as in the first test, so its absence shows
    // that the check stopped earlier.
    EXPECT_FALSE(std::filesystem::exists(listFile()));
}

TEST_P(FirmwareSerialTest, AModelWithoutTheFirmwareTypeSaysSo) {
    auto link = Connect();
    CardPanel(link->panel, 5, 65, 100000);
    transferdialogs::FirmwareCheckSetup setup = transferdialogs::CurrentFirmwareCheckSetup();
    setup.bootList = [](int) { return std::vector<WORD>{}; };
    transferdialogs::SetFirmwareCheckSetup(setup);
    Boxes boxes;
    RecordingDlg dialog;
    Run(dialog, nullptr);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Panel FW type [72] not supported in this DAT file."}));
    EXPECT_TRUE(dialog.saw(kCmdIncompatibleOptions));
}

TEST_P(FirmwareSerialTest, AnUnreadableCardEndsWithItsMessage) {
    struct Case {
        const char* what;
        Bytes listing;
        bool propertiesGiven;
        UINT result;
    };
    const Case cases[] = {
        {"a card list whose records overrun it", Bytes{40, 4, 2, 0, 0, 1}, true, kCmdFilePropertiesFailed},
        {"card properties of all zeros", Bytes{}, false, kCmdCardPropertiesFailed},
    };
    for (const Case& c : cases) {
        auto link = Connect();
        CardPanel(link->panel, 5, 65, 100000);
        // An empty listing in the table keeps the valid one from CardPanel, so each case breaks
        // one answer only. In the first case the record claims 40 bytes while the list has 6.
        if (!c.listing.empty()) link->panel.setListing(137, c.listing);
        if (!c.propertiesGiven) link->panel.setCardProperties(Bytes(30, 0));
        // With a newer file that would fit, an empty card can only come from the failed reading.
        addFile("Firm12-5660  -07.bin", Contents(3000));
        RecordingDlg dialog;
        Run(dialog, nullptr);
        EXPECT_TRUE(dialog.saw(c.result)) << c.what;
        EXPECT_TRUE(link->panel.cardWrite(4, 2).empty()) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Serial, FirmwareSerialTest, testing::Values(Route::kSerial), routeName);

// The dialog alone over a proposal: required kinds and mixed codes.
TEST(UpdateFirmwareDialog, RequiredKindsAndMixedCodes) {
    auto record = [](BYTE kind, SHORT type, const char* version, const char* code) {
        FirmwareRecord r;
        r.kind = kind;
        r.type = type;
        std::copy_n(version, 4, r.version.begin());
        // Both characters of the code are packed into one word: "07" becomes 0x3037 and "08"
        // becomes 0x3038, which makes them differ.
        r.compatibility = static_cast<WORD>(code[0] << 8 | code[1]);
        r.release = r.third = {'0', '0'};
        return r;
    };
    FirmwareProposal proposal;
    proposal.expected = {72, 12, 13, 14};
    proposal.panel[0] = {kSlotPresent, record(1, 72, "0100", "07")};
    const std::vector<FirmwareRecord> folder = {record(1, 72, "0200", "08"), record(3, 13, "0300", "07")};
    win32::clearDialogScripts();
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        // Firmware is required and neither on the panel nor in the folder.
        EXPECT_EQ(pilot.items(kChoiceFirm), (std::vector<std::string>{"<Not Exist>"}));
        EXPECT_FALSE(pilot.isEnabled(kChoiceFirm));
        EXPECT_FALSE(pilot.isEnabled(kUpdate));
        EXPECT_EQ(pilot.text(kMessage), "");
        // Boot 08 against the MIPS code 07 chosen: not compatible.
        pilot.choose(kChoiceBoot, 1);
        // 3192 is the choice of the MIPS file.
        pilot.choose(3192, 1);
        EXPECT_EQ(pilot.text(kMessage), "Selected files are not  compatible!");
        EXPECT_FALSE(pilot.isEnabled(kUpdate));
        pilot.press(IDCANCEL);
    });
    // 0x02 marks the firmware as required, and 0 is the result after Cancel.
    EXPECT_EQ(transferdialogs::RunUpdateFirmwareDialog(nullptr, proposal, folder, 0x02, nullptr), 0);
}
