// The transfer sequences against the simulated panel: the serial port search
// and speed change, the restore to 9600 baud, the card jobs, a whole
// download, and the Ethernet mode question. Every wait is for the panel's or
// the window's state, never for a time.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "TestHost.h"
#include "senddlg/CDownMgr.h"
#include "win32/registry.h"
#include "win32ui/testing.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDetails = 2012;
constexpr int kTransfer = 2017;
constexpr BYTE kProtocolParameters = 69;

using Bytes = std::vector<BYTE>;

// The step of 5 is odd, so the bytes repeat only after 256. Neighbouring blocks of 128 therefore
// differ (byte 0 is 1, byte 128 is 129), and a lost, doubled or swapped block shows up in a
// comparison.
Bytes pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(i * 5 + 1);
    return bytes;
}

// The baud rates the panel was told to switch to, in order.
std::vector<DWORD> baudChanges(const simpanel::SimPanel& panel) {
    std::vector<DWORD> bauds;
    for (const auto& r : panel.requests()) {
        // The rate takes the 4 bytes from offset 2, so a request of fewer than 6 bytes carries
        // none and is passed over. The bytes are copied because that offset need not be aligned
        // for a DWORD.
        if (r.command != kProtocolParameters || r.request.size() < 6) continue;
        DWORD baud = 0;
        std::memcpy(&baud, &r.request[2], 4);
        bauds.push_back(baud);
    }
    return bauds;
}

// Each test has a host, and a sink that collects the message boxes and gives the queued answers,
// so no box waits for a user. The tests read results from three places: the window's log text, the
// requests the panel received, and the bytes it stored.
class TransferSequences : public testing::Test {
protected:
    void SetUp() override { win32::setManualTimers(true); }
    void TearDown() override { win32::setManualTimers(false); }

    // The log is read from the window's control, so it holds what a user would see at that moment.
    // While a job runs on a worker thread, new lines appear only as the messages are pumped.
    std::string details(CDownMgr& manager) const {
        char buffer[65536] = {};
        GetDlgItemText(manager.TransferWindow().GetSafeHwnd(), kDetails, buffer, sizeof buffer);
        return buffer;
    }
    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        // The search goes on one character after each hit, so overlapping hits would count
        // separately. The text counted below cannot overlap itself.
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    // Being idle is not enough, since a window whose connection failed is idle too. There Cancel
    // is enabled and OK is not, so OK is what marks a download that ran to its end.
    static bool downloadEnded(CDownMgr& manager) {
        CDownloadDlg& window = manager.TransferWindow();
        return window.IsBusy() == 0 && IsWindowEnabled(GetDlgItem(window.GetSafeHwnd(), IDOK));
    }
    // Ethernet to the simulated panel, in operation mode.
    void chooseEthernet() {
        // This must run before the manager is constructed, because the constructor reads the link
        // choice and the address from the registry.
        host.startPanelUdp();
        host.panel().setMode(1);
        const std::string text = host.panel().address();
        DWORD address = 0;
        std::size_t at = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            address |= static_cast<DWORD>(std::stoul(text.substr(at))) << shift;
            at = text.find('.', at) + 1;
        }
        host.setNumber("Ethernet Download", 1);
        host.setNumber("IP Address", address);
    }
    // The counterpart of downloadEnded: the window is idle and Cancel is enabled, so the user can
    // close it after a connection that did not come about.
    static bool connectionFailed(CDownMgr& manager) {
        CDownloadDlg& window = manager.TransferWindow();
        return window.IsBusy() == 0 && IsWindowEnabled(GetDlgItem(window.GetSafeHwnd(), IDCANCEL));
    }

    TestHost host;
    win32::MessageBoxSink boxes;
};

}  // namespace

// Port code 1 is COM2, where the panel answers, and -1 means that no port is stored. In both cases
// the first attempt has to go to port 2.
TEST_F(TransferSequences, FileListJobFindsThePanelChangesSpeedAndRestoresTheLine) {
    for (int port : {1, -1}) {
        SCOPED_TRACE(port);
        // A second host beside the fixture's own gives each round a new folder, key and panel. Its
        // destructor clears the identity of the whole process, so the fixture's host is not used
        // in this test.
        TestHost fresh;
        fresh.panel().setListing(137, pattern(300));
        CDownMgr manager;
        manager.Init();
        manager.SetPort(port);
        ASSERT_EQ(manager.UploadSSFDCFileProps("cardfiles.bin"), 1);

        const std::string log = details(manager);
        // The two positions are equal when the first attempt in the log is the one at port 2.
        EXPECT_EQ(log.find("trying to connect at port 2"), log.find("trying to connect at port"));
        EXPECT_NE(log.find("Changed port to COM 2"), std::string::npos);
        EXPECT_NE(log.find("Connected at 38400"), std::string::npos);
        // The first change is the default rate, code 8 for 38400, and the second is the return to
        // 9600 after the job.
        EXPECT_EQ(baudChanges(fresh.panel()), (std::vector<DWORD>{38400, 9600}));
        // The low four bits hold the baud code. They are back at 6, the code for 9600, so the
        // window's side of the line was restored along with the panel's.
        EXPECT_EQ(manager.TransferWindow().SettingsByte() & 0x0F, 6);
        EXPECT_EQ(manager.IsUsed(), 0);

        std::ifstream in(fs::path(fresh.folder()) / "cardfiles.bin", std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), {});
        // The file has a fixed size whatever the panel listed: 4 bytes for the length, then the
        // 300 listed bytes up to offset 304, then zeros to the end.
        ASSERT_EQ(file.size(), 65536u);
        DWORD listed = 0;
        std::memcpy(&listed, file.data(), 4);
        EXPECT_EQ(listed, 300u);
        EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 304), pattern(300));
        EXPECT_EQ(file.find_first_not_of('\0', 304), std::string::npos);
    }
}

// The codes offered by the dialog are 6 to 8. Codes 3 and -1 fall back to 9600, and the panel is
// still told to switch to that rate. Code 9 makes it switch to 57600, while the log has no name
// for the rate and shows a dash. The second change in each list is the return to 9600 after the
// job.
TEST_F(TransferSequences, BaudIndexOutsideTheListConnectsAtNineSixHundred) {
    struct Case {
        int baud;
        const char* connected;
        std::vector<DWORD> changes;
    };
    for (const Case& c : {Case{3, "Connected at 9600", {9600, 9600}}, Case{-1, "Connected at 9600", {9600, 9600}},
                          Case{9, "Connected at -", {57600, 9600}}}) {
        SCOPED_TRACE(c.baud);
        TestHost fresh;
        // The call is made for its effect: it starts the panel and makes COM2 lead to it before
        // the manager looks for it.
        fresh.panel();
        CDownMgr manager;
        manager.Init();
        manager.SetBaud(c.baud);
        sSSFDCPROPERTY props{};
        EXPECT_EQ(manager.UploadSSFDCProps(&props), 1);
        EXPECT_NE(details(manager).find(c.connected), std::string::npos);
        EXPECT_EQ(baudChanges(fresh.panel()), c.changes);
    }
}

TEST_F(TransferSequences, PortThatDoesNotOpenIsTriedAgainItself) {
    host.panel();  // answers on COM2, which must not be tried
    // COM3 leads to a device that does not exist, so opening port code 2 fails. Both attempts in
    // the log must name port 3; together with the panel's empty request list this shows that the
    // search did not move on to COM2.
    setenv("PAVIMO_COM3", (host.folder() + "no-such-port").c_str(), 1);
    CDownMgr manager;
    manager.Init();
    manager.SetPort(2);
    sSSFDCPROPERTY props{};
    EXPECT_EQ(manager.UploadSSFDCProps(&props), 0);
    const std::string log = details(manager);
    EXPECT_EQ(count(log, "trying to connect at port"), 2u);
    EXPECT_EQ(count(log, "trying to connect at port 3"), 2u);
    EXPECT_NE(log.find("Can not open Ports. Please reset Panel and try again"), std::string::npos);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Can not establish communication!");
    EXPECT_TRUE(host.panel().requests().empty());
}

TEST_F(TransferSequences, DownloadSendsTheFileAndEndsWithTheLineRestored) {
    host.panel();
    const Bytes data = pattern(1500);
    const fs::path file = fs::path(host.folder()) / "keypad.bin";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    CDownMgr manager;
    manager.Init();
    manager.Download(file.c_str(), 6, 3);
    EXPECT_EQ(manager.IsUsed(), 1);
    // Download returns while a worker thread still sends. The worker's calls on the window wait
    // for this thread, so the messages have to be pumped until the job is over; waiting without
    // handling them would block both threads.
    ASSERT_TRUE(TestHost::pumpUntil([&] { return downloadEnded(manager); }));

    // The bank may hold more than was sent, so only its first 1500 bytes are compared.
    Bytes stored = host.panel().bank(9, 6, 32768);
    ASSERT_GE(stored.size(), data.size());
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + data.size()), data);
    // Requests with command 67 carry the blocks of the file. Each one repeats the kind and the
    // subtype given to Download, so each is checked, not just the first.
    for (const auto& r : host.panel().requests()) {
        if (r.command != 67) continue;
        EXPECT_EQ(r.request[3], 6);  // the kind
        EXPECT_EQ(r.request[4], 3);  // the subtype
    }
    const std::string log = details(manager);
    EXPECT_NE(log.find("Starting download procedure."), std::string::npos);
    EXPECT_NE(log.find("Done"), std::string::npos);
    // The last search runs from the end because the line may be restored more than once. What
    // matters is that a restore follows the end of the transfer.
    EXPECT_LT(log.find("Done"), log.rfind("Returning comm parameters to initial state"));
    char transfer[256] = {};
    GetDlgItemText(manager.TransferWindow().GetSafeHwnd(), kTransfer, transfer, sizeof transfer);
    EXPECT_STREQ(transfer, "100% (1500 of 1500)");
    EXPECT_EQ(baudChanges(host.panel()).back(), 9600u);
    // The search for the panel must not leave another port in the settings.
    EXPECT_EQ(manager.GetPort(), 1);
    EXPECT_EQ(manager.IsUsed(), 1);  // the window stays until the user closes it
    win32::DialogPilot(manager.TransferWindow().GetSafeHwnd()).press(IDOK);
    EXPECT_EQ(manager.IsUsed(), 0);
}

TEST_F(TransferSequences, EthernetPanelInOperationModeAnsweredNoIsNotDownloaded) {
    chooseEthernet();
    const fs::path file = fs::path(host.folder()) / "keypad.bin";
    std::ofstream(file, std::ios::binary) << "keypad";

    CDownMgr manager;
    manager.Init();
    // The answer is queued before the job starts, because the question comes up while the job
    // connects.
    boxes.queueAnswer(IDNO);
    manager.Download(file.c_str(), 6, 0);
    ASSERT_TRUE(TestHost::pumpUntil([&] { return connectionFailed(manager); }));
    // The window can look finished while the worker is still on its way out. Joining it first
    // makes sure that the request list read below no longer grows.
    manager.TransferWindow().JoinWorkers();

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The Panel with  " + host.panel().address() +
                                         " is in Operation mode. Do you want to switch the Panel to Configuration mode?");
    // After No the panel stays in operation mode, and no block of the file may have been sent to
    // it.
    EXPECT_EQ(host.panel().mode(), 1);
    for (const auto& r : host.panel().requests()) EXPECT_NE(r.command, 67);
    // OK stays disabled after the failure, so the window is closed with Cancel.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(manager.TransferWindow().GetSafeHwnd(), IDOK)));
    win32::DialogPilot(manager.TransferWindow().GetSafeHwnd()).press(IDCANCEL);
    EXPECT_EQ(manager.IsUsed(), 0);
}

TEST_F(TransferSequences, DeleteConnectsSendsTheDeletionAndRestores) {
    host.panel();
    CDownMgr manager;
    manager.Init();
    // Unlike Download, this call returns only when the whole sequence is over, so the log and the
    // requests can be read without pumping messages.
    manager.DeleteFileOnSSFDC(64, 2);
    const std::string log = details(manager);
    EXPECT_NE(log.find("Returning comm parameters to initial state"), std::string::npos);
    std::vector<Bytes> deletions;
    for (const auto& r : host.panel().requests())
        if (r.command == 67) deletions.push_back(Bytes(r.request.begin(), r.request.begin() + 5));
    // Exactly one deletion is sent. Its second byte is 9 with the top bit added, which makes 137,
    // and the kind 64 and the subtype 2 stand at the same offsets as in a download block.
    EXPECT_EQ(deletions, (std::vector<Bytes>{{0, 9 + 128, 6, 64, 2}}));
    EXPECT_EQ(SetFontSubtype(0), 0u);
    EXPECT_EQ(manager.IsUsed(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(TransferSequences, DestructorLetsARunningTransferEnd) {
    host.panel();
    const Bytes data = pattern(700);
    const fs::path file = fs::path(host.folder()) / "keypad.bin";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    {
        CDownMgr manager;
        manager.Init();
        manager.Download(file.c_str(), 6, 0);
        manager.TransferWindow().ShowWindow(SW_HIDE);  // in use while busy only
    }  // waits, handling the window's messages, until the transfer has ended
    // The test pumped no messages itself, so a complete file and a restored line show that the
    // destructor handled them while it waited for the worker.
    Bytes stored = host.panel().bank(9, 6, 32768);
    ASSERT_GE(stored.size(), data.size());
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + data.size()), data);
    EXPECT_EQ(baudChanges(host.panel()).back(), 9600u);
}

TEST_F(TransferSequences, BreakDuringADownloadLeavesTheRunningTransferItsBytes) {
    host.panel().paceSerialLine(19200);  // the transfer lasts long enough to be broken
    const Bytes data = pattern(4000);
    const fs::path file = fs::path(host.folder()) / "keypad.bin";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    CDownMgr manager;
    manager.Init();
    manager.Download(file.c_str(), 6, 0);
    // The log line shows that the worker has begun to send. A break before that point would meet
    // the connecting phase and not a running transfer.
    ASSERT_TRUE(TestHost::pumpUntil([&] { return details(manager).find("Downloading...") != std::string::npos; }));
    manager.BreakComm();  // gives the window an empty job while the worker sends
    // The window has already let go of the job, but the worker must still own the bytes it is
    // sending. The transfer then runs to its normal end, with OK enabled.
    EXPECT_EQ(manager.TransferWindow().JobBuffer(), nullptr);
    ASSERT_TRUE(TestHost::pumpUntil([&] { return downloadEnded(manager); }));
    manager.TransferWindow().JoinWorkers();
    win32::DialogPilot(manager.TransferWindow().GetSafeHwnd()).press(IDOK);
    EXPECT_EQ(manager.IsUsed(), 0);
}

// The question about the mode comes up in the card job, where Yes switches the panel. The download
// that follows finds it in configuration mode and asks nothing, so one queued answer serves both
// jobs.
TEST_F(TransferSequences, EthernetPanelSwitchedToConfigurationTakesTheDownload) {
    chooseEthernet();
    host.panel().setCardProperties(Bytes(30, 0x11));
    const Bytes data = pattern(900);
    const fs::path file = fs::path(host.folder()) / "keypad.bin";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());

    CDownMgr manager;
    manager.Init();
    boxes.queueAnswer(IDYES);
    // The card job before a download gives the link this window, as the
    // keypad editor's card job does.
    sSSFDCPROPERTY props{};
    ASSERT_EQ(manager.UploadSSFDCProps(&props), 1);
    EXPECT_EQ(host.panel().mode(), 0);
    EXPECT_NE(details(manager).find("Connected at " + host.panel().address()), std::string::npos);

    manager.Download(file.c_str(), 6, 4);
    ASSERT_TRUE(TestHost::pumpUntil([&] { return downloadEnded(manager); }));
    Bytes stored = host.panel().bank(9, 6, 32768);
    ASSERT_GE(stored.size(), data.size());
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + data.size()), data);
    EXPECT_NE(details(manager).find("Done"), std::string::npos);
    // One transfer only: the card job's own "connected" did not start one.
    std::size_t blocks = 0;
    for (const auto& r : host.panel().requests()) blocks += r.command == 67 ? 1 : 0;
    // Rounds up to whole blocks of 128 bytes: 900 + 127 is 1027, which gives 8, that is 7 full
    // blocks and one of 4 bytes. A second transfer started by mistake would double the count.
    EXPECT_EQ(blocks, (data.size() + 127) / 128);
    EXPECT_EQ(boxes.shown().size(), 1u);  // the panel stayed in configuration mode
    // The panel's serial side is running as well, so an empty record shows that both jobs went
    // over Ethernet alone.
    EXPECT_TRUE(host.panel().serialBytes().empty());
    win32::DialogPilot(manager.TransferWindow().GetSafeHwnd()).press(IDOK);
}
