// The dispatcher's own commands and their workers against the simulated
// panel: batch runs from the command line, the file conversions, the ROM and
// SVG uploads, the package and application downloads.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "CodeTransfers.h"
#include "FirmwareTables.h"
#include "MirROM.h"
#include "MyFileDialog.h"
#include "ProtocolMerge.h"
#include "SvgTransfer.h"
#include "ZedoFixture.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "simpanel/SimPanel.h"
#include "win32ui/controls.h"

namespace {

using namespace zedotest;
using Bytes = std::vector<std::uint8_t>;

// One download as the panel took it: consecutive block writes to the same
// place, or one delete request (area 137).
struct Transfer {
    // p3 and p4 are simply request bytes 3 and 4. For a delete request they carry the kind and the
    // card file number, and data stays empty; for a file write they are part of what tells one
    // destination from another.
    int area = 0, type = 0, p3 = 0, p4 = 0;
    Bytes data;
    bool operator==(const Transfer&) const = default;
};

// Rebuilds whole transfers from the panel's request log. Because that log keeps growing over a
// test, a second run's transfers follow those of the first, which is why tests index past earlier
// results or expect an unchanged count after a refused download.
std::vector<Transfer> downloads(const simpanel::SimPanel& panel) {
    std::vector<Transfer> transfers;
    for (const simpanel::ReceivedRequest& received : panel.requests()) {
        if (received.command != 67 || received.request.size() < 12) continue;
        const Bytes& r = received.request;
        // Byte 2 is shared: its low six bits are the type and its top two bits belong to the block
        // length. A value of 0x46 gives type 6 and adds 256 to the length in byte 10.
        const int area = r[1], type = r[2] & 0x3F, p3 = r[3], p4 = r[4], window = r[5];
        const int offset = r[6] | r[7] << 8;
        // The length has ten bits, the low eight in byte 10. A stored length of zero stands for a
        // full block of 512 bytes, so it must be replaced before the size check below.
        std::size_t n = r[10] | ((r[2] >> 6) & 3) << 8;
        if (n == 0) n = 512;
        // A block opens a new transfer when it cannot continue the last one: the list is empty, a
        // delete request is on either side, the destination changed, or window 1 starts again at
        // offset 0. That last case keeps two downloads of the same kind apart, such as two SVG
        // files sent one after the other.
        const bool fresh = transfers.empty() || area >= 128 || transfers.back().area >= 128 ||
                           (window == 1 && offset == 0) || transfers.back().area != area ||
                           transfers.back().type != type || transfers.back().p3 != p3 || transfers.back().p4 != p4;
        if (fresh) transfers.push_back({area, type, p3, p4, {}});
        // Block data starts at byte 11 and at least one more byte must follow it, hence 12 + n. A
        // shorter request adds no data, though it may already have opened a transfer above.
        if (area < 128 && r.size() >= 12 + n) transfers.back().data.insert(transfers.back().data.end(), r.begin() + 11, r.begin() + 11 + std::ptrdiff_t(n));
    }
    return transfers;
}

Bytes fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A card file: header (name, total, no second field) and body.
Bytes cardFile(const std::string& name, const std::string& body) {
    // Twelve filler bytes put the name length at offset 12 and the name at offset 13, the place
    // where the tests look for it in downloaded files.
    Bytes file(12, 0x11);
    file.push_back(std::uint8_t(name.size()));
    file.insert(file.end(), name.begin(), name.end());
    file.insert(file.end(), 4, 0);
    // The total counts header and body: 12 + 1 + 4 + 4 + 2 = 23 fixed bytes, plus the name, plus
    // the body. For "a.svg" with an 8-byte body that is 23 + 5 + 8 = 36, stored low byte first.
    const std::size_t total = 23 + name.size() + body.size();
    for (int i = 0; i < 4; ++i) file.push_back(std::uint8_t(total >> (8 * i)));
    file.push_back(0);
    file.push_back(0);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Builds one record of the card's listing: 18 fixed bytes, then the name. Byte 1 (0x40) and the
// number in byte 2 come back as p3 and p4 when the program deletes the file, so entry 7 shows up
// as "delete 64/7".
Bytes listEntry(std::uint8_t number, const std::string& name) {
    Bytes entry(18, 0);
    entry[1] = 0x40;
    entry[2] = number;
    entry[17] = std::uint8_t(name.size());
    entry.insert(entry.end(), name.begin(), name.end());
    // The record's own length goes in last, once the name has been added; "a.svg" gives 18 + 5 =
    // 23.
    entry[0] = std::uint8_t(entry.size());
    return entry;
}

Bytes cardList(const std::vector<std::pair<std::uint8_t, std::string>>& files) {
    Bytes list;
    for (const auto& [number, name] : files) {
        const Bytes entry = listEntry(number, name);
        list.insert(list.end(), entry.begin(), entry.end());
    }
    // A zero where the next record's length would be closes the list, so an empty list is this
    // single byte.
    list.push_back(0);
    return list;
}

// The status codes the workers post, without the link's baud indexes.
class Statuses {
public:
    // The sink captures this object, so a Statuses must outlive the work it watches. Creating one
    // replaces whatever sink was set before, so two at a time would not both collect.
    Statuses() {
        SetStatusSink([this](UINT code, LPARAM) {
            std::lock_guard lock(mutex_);
            // Codes that depend on the connection or on the amount of data are left out, so a test
            // can compare the whole list exactly with the one or two results it expects.
            if (code != kStatusBaudIndex && code != IDS_ESTABLISHING && code != kStatusProgress && code != kStatusFileSize)
                codes_.push_back(code);
        });
    }
    // Clears the sink instead of restoring an earlier one; without this the next posted status
    // would call into a destroyed object.
    ~Statuses() { SetStatusSink({}); }
    std::vector<UINT> codes() const {
        std::lock_guard lock(mutex_);
        return codes_;
    }

private:
    // Mutable so that codes() can lock it while const. The lock is needed because the sink may be
    // called from a worker while the test reads the list.
    mutable std::mutex mutex_;
    std::vector<UINT> codes_;
};

class TransferRun : public ZedoRun {
protected:
    // Prepares the state shared by the tests: a panel answering over UDP, an identification that
    // single tests then alter byte by byte, and a command list in the ini file. The base set-up
    // runs first because the later steps use what it provides.
    void SetUp() override {
        ZedoRun::SetUp();
        FillTransferParamsTable();
        ASSERT_TRUE(panel_.startUdp());
        // The block is 65 bytes long so that the highest offset the tests change through
        // identify(), 60, lies inside it.
        identification_.assign(65, 0);
        identification_[1] = 5;
        identification_[16] = 4;  // 64 KB of project memory
        panel_.setIdentification(identification_);
        writeIni(std::string("[Commands]\n") + kCommands);
    }
    // Transfer port, link kind and file dialog presenter are process-wide, so they are put back
    // here; otherwise one test's Ethernet route or presenter, with its captured locals, would
    // reach into the next test.
    void TearDown() override {
        SetTransferPort(kLinkSerial);
        g_linkKind = kLinkSerial;
        AfxSetFileDialogPresenter({});
        ZedoRun::TearDown();
    }
    // Changes one identification byte and hands the whole block to the panel again, since the
    // panel is given the block through setIdentification. The offset is not range-checked beyond
    // the vector's 65 bytes.
    void identify(std::size_t at, std::uint8_t value) {
        identification_[at] = value;
        panel_.setIdentification(identification_);
    }
    std::string ethernet() const { return "-tcpip " + panel_.address(); }
    // A run ends with the link broken off (as the program's exit does); the
    // next connection in this process starts from a link that is not.
    int run(const std::string& arguments, const std::function<void(win32::DialogPilot&)>& script) {
        // The status is cleared on both sides: before, in case the test itself left the link
        // broken off, and after, so that direct calls following the run can connect. Both
        // overloads are needed here because declaring one hides the base class's run functions.
        SetCommPortStatus(0);
        const int code = ZedoRun::run(arguments, script);
        SetCommPortStatus(0);
        return code;
    }
    int run(const std::string& arguments) {
        SetCommPortStatus(0);
        const int code = ZedoRun::run(arguments);
        SetCommPortStatus(0);
        return code;
    }
    std::string path(const std::string& name) const { return (folder_.path() / name).string(); }
    // Runs in-process without the dialog, on the Ethernet route.
    void useEthernet() {
        // The address comes before the port is switched to Ethernet. ASSERT_EQ leaves only this
        // helper when it fails, so the calling test goes on and is stopped by its own ConnectPanel
        // assertion.
        ASSERT_EQ(EthSetIPAddress(panel_.address().c_str()), 0);
        SetCommPortStatus(0);
        SetTransferPort(kLinkEthernet);
        g_linkKind = kLinkEthernet;
    }

    // The dialog lists commands in this order, and tests select them by zero-based position, not
    // by number: index 1 is command 8, index 8 is command 28 and index 10 is command 33. Inserting
    // a line shifts the indexes used in the dialog test.
    static constexpr const char* kCommands =
        "Download project=5\nDouble protocol=8\nSVG download=9\nUpload project=11\nAlarms=13\nSVG upload=16\n"
        "Logic=22\nMemory=26\nMemory bank=28\nWCE image=32\nApplication=33\nBig=40\n";
    simpanel::SimPanel panel_;
    Bytes identification_;
};

// --- the dispatcher --------------------------------------------------------------------

TEST_F(TransferRun, CommandsThatEndBeforeAnyWorker) {
    // A number above the last command leaves the dialog idle and sends nothing.
    EXPECT_EQ(run(ethernet() + " -cmd 40 -quit"), 1);
    EXPECT_TRUE(boxes_.shown().empty());

    int fileDialogs = 0;
    std::vector<std::string> titles;
    // Plays the user in the file dialogs: each title is recorded, the second protocol question is
    // cancelled, and the others are answered with a name. The title decides, so the answers do not
    // depend on how many dialogs came before.
    AfxSetFileDialogPresenter([&](CFileDialog& dialog) -> INT_PTR {
        ++fileDialogs;
        titles.push_back(dialog.m_strTitle.GetString());
        if (titles.back() == "Select second protocol to download") return IDCANCEL;
        dialog.m_strFileName = path("first.bin").c_str();
        return IDOK;
    });
    std::vector<UINT> beeps;
    // Counts beeps in a local vector, so the hook has to be removed before the test returns.
    win32::setMessageBeepHook([&](UINT type) { beeps.push_back(type); });
    run(ethernet(), [&](win32::DialogPilot& pilot) {
        const auto startCommand = [&](int index) {
            // Takes a list position, not a command number. The firmware selection is cleared after
            // the command has been chosen, so that Start is pressed with no family selected,
            // whatever the choice put there.
            ASSERT_TRUE(pilot.choose(IDC_COMMAND_LIST, index));
            ::SendDlgItemMessage(pilot.dialog(), IDC_FIRMWARE_LIST, CB_SETCURSEL, WPARAM(-1), 0);
            pilot.press(IDC_START);
            win32::DialogPilot::settle();
        };
        // 33 without a firmware family: a beep, "Unknown firmware", no file dialog.
        startCommand(10);
        EXPECT_EQ(pilot.text(IDC_LAST_MESSAGE), "Unknown firmware");
        EXPECT_EQ(fileDialogs, 0);
        EXPECT_EQ(beeps.size(), 1u);
        EXPECT_TRUE(pilot.isEnabled(IDC_START));
        // 28 has a row for family 3 only; it asks for its file first.
        startCommand(8);
        ASSERT_EQ(boxes_.shown().size(), 1u);
        EXPECT_EQ(boxes_.shown()[0].text, "Unsupported Command");
        EXPECT_TRUE(pilot.isEnabled(IDC_START));
        // 8 cancelled at the second file sends nothing.
        ASSERT_TRUE(pilot.choose(IDC_COMMAND_LIST, 1));
        // Started without the helper, so the firmware selection is left as choosing the command
        // set it; the run has to get as far as the two file questions.
        pilot.press(IDC_START);
        win32::DialogPilot::settle();
        EXPECT_EQ(pilot.text(IDC_LAST_MESSAGE), "Cancelled");
        EXPECT_TRUE(pilot.isEnabled(IDC_START));
    });
    win32::setMessageBeepHook({});
    // Three dialogs in total: one without a title for command 28, then two for command 8. Command
    // 33 contributes none, since it stopped at the missing firmware.
    EXPECT_EQ(titles, (std::vector<std::string>{"", "Select first protocol to download",
                                                 "Select second protocol to download"}));
    EXPECT_TRUE(downloads(panel_).empty());
}

TEST_F(TransferRun, LogicAndSystemImagesAreMadeBeforeTheDownload) {
    folder_.write("logic.bit", std::string(1000, '\x5A'));
    folder_.write("nk.bin", std::string(100, '\x33'));
    EXPECT_EQ(run(ethernet() + " -cmd 22 -fw 45 -file " + path("logic.bit") + " -quit"), 0);
    std::vector<Transfer> sent = downloads(panel_);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].area, 5);
    EXPECT_EQ(sent[0].type, 12);
    ASSERT_EQ(sent[0].data.size(), 65536u);
    // The 1000 bytes of the file are expected at the end of a 64 KB image: 65536 - 1000 = 64536
    // bytes of 0xFF come first. What the last 1000 bytes hold is not checked here.
    EXPECT_EQ(std::count(sent[0].data.begin(), sent[0].data.begin() + 64536, 0xFF), 64536);

    EXPECT_EQ(run(ethernet() + " -cmd 32 -fw 60 -file " + path("nk.bin") + " -quit"), 0);
    sent = downloads(panel_);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].area, 9);
    // The image is wrapped in a card file header like the one cardFile() builds: 23 + 8 for the
    // name "WceImage" + 100 bytes of content = 131. The low byte of that total sits at 17 + 8 =
    // 25, which is checked below.
    ASSERT_EQ(sent[1].data.size(), 131u);
    EXPECT_EQ(sent[1].data[0], 5);
    EXPECT_EQ(text(Bytes(sent[1].data.begin() + 13, sent[1].data.begin() + 21)), "WceImage");
    EXPECT_EQ(sent[1].data[25], 131);

    // A logic file that cannot be read ends the run with 1370 and sends nothing.
    EXPECT_EQ(run(ethernet() + " -cmd 22 -fw 45 -file " + path("none.bit") + " -quit"), 1);
    // Still the two transfers of the earlier runs, so the failed one added nothing.
    EXPECT_EQ(downloads(panel_).size(), 2u);
}

TEST_F(TransferRun, MemoryUploadUsesItsOwnRowAndTheSizeOfTheCommandLine) {
    Bytes memory(300);
    // Multiplying by 7 modulo 256 gives 200 different values in the first 200 bytes, so a block
    // stored at the wrong offset would show up in the comparison.
    for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = std::uint8_t(i * 7);
    panel_.setBank(19, 4, 16384, memory);
    // The bank holds 300 bytes but 200 are asked for, so the result tells the size given on the
    // command line from the size of the bank.
    EXPECT_EQ(run(ethernet() + " -cmd 26 -size 200 -file " + path("m.bin") + " -quit"), 0);
    EXPECT_EQ(fileBytes(path("m.bin")), Bytes(memory.begin(), memory.begin() + 200));
}

// The program's exit breaks off the link; a later run in the same process
// still connects over Ethernet (the fixture's own runs clear the flag first).
TEST_F(TransferRun, ARunAfterAnEndedRunStillConnects) {
    Bytes memory(300, 0x5A);
    panel_.setBank(19, 4, 16384, memory);
    // Cleared once before the loop and not between the runs. Calling ZedoRun::run directly
    // bypasses the fixture's overloads, so the second pass starts with whatever link state the
    // first one left.
    SetCommPortStatus(0);
    for (const char* name : {"first.bin", "second.bin"}) {
        EXPECT_EQ(ZedoRun::run(ethernet() + " -cmd 26 -size 200 -file " + path(name) + " -quit"), 0) << name;
        EXPECT_EQ(fileBytes(path(name)), Bytes(200, 0x5A)) << name;
    }
    SetCommPortStatus(0);
}

// --- batch runs over the serial link ------------------------------------------------------

TEST_F(TransferRun, ASerialBatchRunOfTheAlarmsUploadEndsAlone) {
    ASSERT_TRUE(panel_.startSerial());
    // Maps port 3 to the simulated serial device. The device name is known only after
    // startSerial(), and the variable is removed after the run because the environment belongs to
    // the whole process.
    setenv("PAVIMO_COM3", panel_.serialDevice().c_str(), 1);
    Bytes alarms{2, 0, 0, 0, 0, 20, 0x80, 0x80};
    alarms.resize(26, 0);
    panel_.setListing(16, alarms);
    EXPECT_EQ(run("-port 3 -cmd 13 -file " + path("a.csv") + " -quit"), 0);
    unsetenv("PAVIMO_COM3");
    // rfind with position 0 can match only at the start, so this checks that the file begins with
    // the column heading.
    EXPECT_EQ(text(fileBytes(path("a.csv"))).rfind("; AlarmNr,", 0), 0u);
}

// --- project uploads ----------------------------------------------------------------------

TEST_F(TransferRun, ProjectUploadWritesImageAndGraphics) {
    Bytes image(0x101, 0x42);
    // The end pointer is a page in byte 34 and a little-endian offset in bytes 35 and 36. Page 1
    // with offset 0x0100 means 0x100 bytes; with the check byte the upload must stop at 0x101.
    image[34] = 1;
    image[35] = 0x00;
    image[36] = 0x01;  // 0x100 bytes and one check byte
    panel_.setBank(2, 2, 32768, image);
    Bytes graphics(300, 0x67);
    // Bytes 1 to 4 hold the length, low byte first: 0x2C + 0x01 * 256 = 300. The upper two must be
    // cleared because the 0x67 fill would otherwise make the length enormous.
    graphics[1] = 0x2C;
    graphics[2] = 0x01;
    graphics[3] = graphics[4] = 0;
    panel_.setBank(6, 2, 32768, graphics);
    identify(33, 2);
    identify(3, '7');
    EXPECT_EQ(run(ethernet() + " -cmd 11 -file " + path("P.rom") + " -quit"), 0);
    EXPECT_EQ(fileBytes(path("P.rom")), image);
    EXPECT_EQ(fileBytes(path("p.xsg")), graphics) << "model 7: lower case, .xsg, subtype 2";
    // Without a graphics bank only the image is written.
    identify(33, 0);
    EXPECT_EQ(run(ethernet() + " -cmd 11 -file " + path("q.rom") + " -quit"), 0);
    EXPECT_TRUE(std::filesystem::exists(path("q.rom")));
    EXPECT_FALSE(std::filesystem::exists(path("q.xsg")));
    // An end pointer on page 0 with an offset, or past the project memory: 1070, no file.
    for (const auto& [page, offset] : {std::pair{0, 0x10}, std::pair{3, 0x10}}) {
        image[34] = std::uint8_t(page);
        image[35] = std::uint8_t(offset);
        panel_.setBank(2, 2, 32768, image);
        // Created anew in each pass, so the codes compared below belong to this upload alone.
        Statuses statuses;
        useEthernet();
        ASSERT_TRUE(ConnectPanel(0));
        CMirROM rom;
        EXPECT_EQ(rom.UploadImage(path("bad.rom"), "", ""), 0);
        EXPECT_EQ(statuses.codes(), (std::vector<UINT>{IDS_COMMUNICATION_FAILURE}));
        EXPECT_FALSE(std::filesystem::exists(path("bad.rom")));
    }
}

TEST_F(TransferRun, AProtectedProjectAsksForThePasswordUntilGivenUp) {
    // Marks the project as protected. The byte is not changed again, so the panel still reports
    // protection after it has been sent a password.
    identify(58, 1);
    panel_.setBank(2, 2, 32768, Bytes(40, 0));
    int shown = 0;
    const auto answer = [&](win32::DialogPilot& pilot) {
        ++shown;
        EXPECT_EQ(pilot.caption(), "Upload password protection");
        picture(pilot.dialog(), "147-password");
        pilot.setText(IDC_PASSWORD, "secret12");
        pilot.press(IDOK);
    };
    // The scripts are used in order: the first dialog is answered with a password, the second is
    // cancelled. Both must be queued before UploadImage, which opens the dialogs while it runs.
    win32::scriptNextDialog(answer);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        ++shown;
        pilot.press(IDCANCEL);
    });
    std::vector<UINT> beeps;
    win32::setMessageBeepHook([&](UINT type) { beeps.push_back(type); });
    Statuses statuses;
    useEthernet();
    ASSERT_TRUE(ConnectPanel(0));
    CMirROM rom;
    EXPECT_EQ(rom.UploadImage(path("x.rom"), "", ""), 0);
    win32::setMessageBeepHook({});
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(beeps.size(), 1u) << "still protected after the password";
    EXPECT_EQ(statuses.codes(), (std::vector<UINT>{IDS_PASSWORD_PROTECTED}));
    // Looks through the raw requests because the attempt leaves no other trace: the run ends as
    // protected whether or not the password reached the panel.
    bool passwordSent = false;
    for (const auto& received : panel_.requests())
        if (received.command == 67 && text(received.request).find("secret12") != std::string::npos) passwordSent = true;
    EXPECT_TRUE(passwordSent);
    EXPECT_FALSE(std::filesystem::exists(path("x.rom")));
}

// --- downloads ----------------------------------------------------------------------------

Bytes section(std::uint8_t first, std::size_t header, std::size_t length, std::uint8_t fill) {
    Bytes bytes(header, 0);
    bytes[0] = first;
    for (int i = 0; i < 4; ++i) bytes[8 + i] = std::uint8_t(length >> (8 * i));
    bytes.insert(bytes.end(), length, fill);
    return bytes;
}

TEST_F(TransferRun, APackageGoesOutAsCodeGraphicsAndImage) {
    // The sections take 36 + 50 = 86, 36 + 60 = 96 and 40 + 70 = 110 bytes. They are stored as
    // code, image, graphics but are expected on the wire as code, graphics, image, so the kind in
    // the first byte decides the order, not the position. The different fills show which section
    // was sent.
    Bytes package = section(1, 36, 50, 0xC0);
    const Bytes image = section(9, 36, 60, 0x1A), graphics = section(7, 40, 70, 0x6F);
    package.insert(package.end(), image.begin(), image.end());
    package.insert(package.end(), graphics.begin(), graphics.end());
    const std::string file = folder_.write("pkg.rom", text(package)).string();
    EXPECT_EQ(run(ethernet() + " -cmd 5 -fw 60 -file " + file + " -quit"), 0);
    const std::vector<Transfer> sent = downloads(panel_);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(std::pair(sent[0].area, sent[0].type), std::pair(1, 6));
    EXPECT_EQ(sent[0].data, Bytes(package.begin(), package.begin() + 86)) << "its header is already there";
    EXPECT_EQ(std::pair(sent[1].area, sent[1].type), std::pair(6, 6));
    EXPECT_EQ(sent[1].data, graphics);
    EXPECT_EQ(std::pair(sent[2].area, sent[2].type), std::pair(2, 6));
    EXPECT_EQ(sent[2].data, image);

    // A package whose last section runs past its end sends nothing.
    package.pop_back();
    folder_.write("cut.rom", text(package));
    EXPECT_EQ(run(ethernet() + " -cmd 5 -fw 60 -file " + path("cut.rom") + " -quit"), 1);
    EXPECT_EQ(downloads(panel_).size(), 3u);
}

TEST_F(TransferRun, AWrongPanelIsRefused) {
    // The panel's model code, identification byte 60, is mapped to firmware 33, while the run
    // below asks for 60. That mismatch is what raises the message box.
    writeIni(std::string("[Commands]\n") + kCommands + "[Models2Firmware]\nModelCode7=33\n");
    identify(60, 7);
    folder_.write("p.rom", std::string(100, '\0'));
    EXPECT_EQ(run(ethernet() + " -cmd 5 -fw 60 -file " + path("p.rom") + " -quit"), 1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "Wrong Panel Type !!!");
    EXPECT_TRUE(downloads(panel_).empty());
}

TEST_F(TransferRun, ARomFileSplitsIntoImageAndCodeOnlyWhenAsked) {
    // The file is laid out as a 0x101-byte image, whose end pointer is set as in the project
    // upload, then 20 bytes of 0xFF filler, then two code blocks. Splitting must drop the filler,
    // or the code tail would not be a whole number of blocks.
    Bytes rom(0x101, 0x42);
    rom[34] = 1;
    rom[35] = 0;
    rom[36] = 1;
    rom.insert(rom.end(), 20, 0xFF);
    Bytes code(2 * kCodeBlockSize);
    std::fill(code.begin(), code.begin() + kCodeBlockSize, 0xB2);  // stored last block first
    std::fill(code.begin() + kCodeBlockSize, code.end(), 0xB1);
    rom.insert(rom.end(), code.begin(), code.end());
    const std::string file = folder_.write("a.rom", text(rom)).string();
    TransferParams params;
    ASSERT_TRUE(LookupTransferParams(CAddressKey(5, 1), params));
    useEthernet();
    ASSERT_TRUE(ConnectPanel(0));
    EXPECT_TRUE(DownloadFile(file, "a", 1, params));
    ASSERT_EQ(downloads(panel_).size(), 1u) << "without the split flag the file goes whole";
    EXPECT_EQ(downloads(panel_)[0].data.size(), rom.size());
    // A process-wide flag, so it is set back to FALSE below, right after the last call that needs
    // it.
    g_splitFlag = TRUE;
    EXPECT_TRUE(DownloadFile(file, "a", 1, params));
    std::vector<Transfer> sent = downloads(panel_);
    ASSERT_EQ(sent.size(), 3u);
    // Index 0 is the unsplit download from before; the split one added the image at 1 and the code
    // at 2.
    EXPECT_EQ(sent[1].data, Bytes(rom.begin(), rom.begin() + 0x101));
    EXPECT_EQ(sent[2].area, 1) << "the code goes as command 2 of the family";
    // The blocks go out in reverse of their order in the file: 0xB1 is stored last and sent first.
    EXPECT_EQ(sent[2].data[0], 0xB1);
    EXPECT_EQ(sent[2].data[kCodeBlockSize], 0xB2);
    // A code tail that is not whole blocks is refused before anything is sent.
    rom.push_back(0);
    folder_.write("a.rom", text(rom));
    Statuses statuses;
    EXPECT_FALSE(DownloadFile(file, "a", 1, params));
    g_splitFlag = FALSE;
    EXPECT_EQ(statuses.codes(), (std::vector<UINT>{IDS_FILE_FORMAT_ERROR}));
    EXPECT_EQ(downloads(panel_).size(), 3u);
}

TEST_F(TransferRun, CodeFilesAreCheckedByNameAndHardware) {
    writeIni(std::string("[Commands]\n") + kCommands +
             "[Models2Firmware]\nModelCode9=45\n[AvailHw]\nHW45=1\n[HW45]\nvalid=F\nfw=45,54\n");
    // Direct calls to CheckCodeFile do not go through a program run, so the tables are loaded from
    // the ini file here; the empty name at the end takes these entries out again for later tests.
    LoadFirmwareTables(ini_.c_str());
    identify(60, 9);
    TransferParams firmware;
    ASSERT_TRUE(LookupTransferParams(CAddressKey(4, 3), firmware));
    useEthernet();
    ASSERT_TRUE(ConnectPanel(0));
    UINT status = 0;
    // No file content is passed, so the name and the panel's hardware alone decide. Model code 9
    // leads to hardware 45, whose list allows firmware 45 and 54: "FIRM45" passes without a
    // question, "driver" is no firmware name, and "FIRM12" is not in the list, so the user is
    // asked.
    EXPECT_TRUE(CheckCodeFile(nullptr, 0, "FIRM45", 3, firmware, status));
    EXPECT_FALSE(CheckCodeFile(nullptr, 0, "driver", 3, firmware, status));
    EXPECT_EQ(status, UINT(IDS_WRONG_FILE));
    EXPECT_EQ(boxes_.shown().back().text, "Wrong file !!! ");
    // The answer has to be queued before the call, because the box opens inside CheckCodeFile.
    boxes_.queueAnswer(IDNO);
    EXPECT_FALSE(CheckCodeFile(nullptr, 0, "FIRM12", 3, firmware, status));
    EXPECT_NE(boxes_.shown().back().text.find("HW version 45"), std::string::npos);
    boxes_.queueAnswer(IDYES);
    EXPECT_TRUE(CheckCodeFile(nullptr, 0, "FIRM12", 3, firmware, status));
    LoadFirmwareTables("");
}

TEST_F(TransferRun, TheDoubleProtocolCommandSendsTheMergedDriver) {
    // In a batch run both file questions answer the -file value: the same
    // driver twice, which is a double protocol of its own.
    Bytes driver(kDriverBlockSize, 0x3C);
    // Bytes 13, 15 and 16 are what this test relies on: 0x80 in byte 15 enables the driver for
    // double protocol, as the refusal further down shows when it is cleared.
    driver[13] = 0;
    driver[15] = 0x80;
    driver[16] = 1;
    folder_.write("drv.bin", text(driver));
    EXPECT_EQ(run(ethernet() + " -cmd 8 -fw 60 -file " + path("drv.bin") + " -quit"), 0);
    std::vector<Transfer> sent = downloads(panel_);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::pair(sent[0].area, sent[0].type), std::pair(1, 6));
    ASSERT_EQ(sent[0].data.size(), 36 + 2 * kDriverBlockSize) << "families 5 and 6 send the binary header";
    // Byte 13 was 0 in the input, so the 2 was written by the merge. The offset skips the 36-byte
    // header; the next check looks at byte 16 of the second driver, one block further on.
    EXPECT_EQ(sent[0].data[36 + 13], 2);
    EXPECT_EQ(sent[0].data[36 + kDriverBlockSize + 16], 1);
    // A driver that is not enabled for double protocol ends the run with the reason.
    driver[15] = 0;
    folder_.write("drv.bin", text(driver));
    std::string lastMessage;
    // Without -quit the dialog stays open at the end, so the script can wait for the button to
    // read "Done" and then fetch the message. The expected exit code is still 1.
    EXPECT_EQ(run(ethernet() + " -cmd 8 -fw 60 -file " + path("drv.bin"), [&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(settleUntil([&] { return pilot.text(IDOK) == "Done"; }));
        lastMessage = pilot.text(IDC_LAST_MESSAGE);
    }), 1);
    EXPECT_EQ(lastMessage, "First file isn't enabled for double protocol");
    EXPECT_EQ(downloads(panel_).size(), 1u);
}

TEST_F(TransferRun, MassMemoryChoiceAndFormatting) {
    // Replaces the fixture's command list, so in this test index 0 is command 37 and index 1 is
    // command 38.
    writeIni(std::string("[Commands]\nChoose memory=37\nFormat=38\n"));
    panel_.setCardStatus({0, 0, 0, 1});  // the internal memory is active
    // Collects the payloads of the card commands: the first 10 bytes and the final byte of each
    // request are cut off. Short requests are skipped, so back() gives the last request that
    // carried parameters.
    const auto cardRequests = [&] {
        std::vector<Bytes> found;
        for (const auto& received : panel_.requests())
            if (received.command == 79 && received.request.size() > 12)
                found.push_back(Bytes(received.request.begin() + 10, received.request.end() - 1));
        return found;
    };
    run(ethernet(), [&](win32::DialogPilot& pilot) {
        // The work runs while the dialog stays alive, so the helper waits until Start is enabled
        // again; reading the message or the requests earlier could catch a command half done.
        const auto startAndWait = [&](int index) {
            ASSERT_TRUE(pilot.choose(IDC_COMMAND_LIST, index));
            pilot.press(IDC_START);
            EXPECT_TRUE(settleUntil([&] { return pilot.isEnabled(IDC_START); }));
        };
        win32::scriptNextDialog([](win32::DialogPilot& memory) {
            EXPECT_TRUE(memory.isChecked(IDC_MEMORY_INTERNAL));
            memory.check(IDC_MEMORY_INTERNAL, false);
            memory.check(IDC_MEMORY_USB, true);
            memory.press(IDOK);
        });
        startAndWait(0);
        EXPECT_EQ(pilot.text(IDC_LAST_MESSAGE), "Done");
        EXPECT_EQ(cardRequests().back(), (Bytes{2, 3, 2})) << "the USB stick (index 2) made active";
        boxes_.queueAnswer(IDCANCEL);
        startAndWait(1);
        EXPECT_EQ(boxes_.shown().back().text, "Confirm Formatting?");
        EXPECT_EQ(pilot.text(IDC_LAST_MESSAGE), "Done");
        // The last card request is still the one that chose the memory, so cancelling the question
        // sent no format command.
        EXPECT_EQ(cardRequests().back(), (Bytes{2, 3, 2})) << "nothing formatted";
        boxes_.queueAnswer(IDOK);
        startAndWait(1);
        EXPECT_EQ(pilot.text(IDC_LAST_MESSAGE), "Done");
        EXPECT_EQ(cardRequests().back(), (Bytes{2, 4}));
    });
}

// --- SVG projects -------------------------------------------------------------------------

TEST_F(TransferRun, SvgFilesComeFromTheCardAndGoBack) {
    // Two names match ".SVG" in different case and one does not match, which covers both the
    // filter and its indifference to case.
    panel_.setListing(137, cardList({{3, "a.svg"}, {5, "B.SVG"}, {6, "c.txt"}}));
    panel_.setCardFile(3, cardFile("a.svg", "<svg a/>"));
    panel_.setCardFile(5, cardFile("B.SVG", "<svg b/>"));
    panel_.setCardFile(6, cardFile("c.txt", "text"));
    std::filesystem::create_directories(folder_.path() / "up");
    useEthernet();
    {
        // The inner scope ends the collector before the batch run further down, so that run does
        // not report into it.
        Statuses statuses;
        EXPECT_EQ(UploadSvgFilesInto(0, ".SVG", path("up")), UINT(IDS_UPLOAD_DONE));
        EXPECT_EQ(statuses.codes(), (std::vector<UINT>{IDS_UPLOAD_DONE}));
    }
    EXPECT_EQ(text(fileBytes(path("up/a.svg"))), "<svg a/>");
    EXPECT_EQ(text(fileBytes(path("up/B.SVG"))), "<svg b/>");
    EXPECT_FALSE(std::filesystem::exists(path("up/c.txt")));
    // The uploaded names are also written to a project file, one per line with CR LF. The download
    // below reads this file to learn what to send.
    EXPECT_EQ(text(fileBytes(path("up/uploaded.svg-proj"))), "a.svg\r\nB.SVG\r\n");

    // The download command deletes the card's SVG files, then sends both.
    SetTransferPort(kLinkSerial);
    g_linkKind = kLinkSerial;
    // The name is given in capitals while the upload created it in lower case, so the lookup has
    // to find the file regardless of case.
    EXPECT_EQ(run(ethernet() + " -cmd 9 -fw 60 -file " + path("up/UPLOADED.SVG-PROJ") + " -quit"), 0);
    const std::vector<Transfer> sent = downloads(panel_);
    // Two deletes and two files. Card file 6, "c.txt", is not an SVG file and is left on the card.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ((std::vector<int>{sent[0].area, sent[0].p3, sent[0].p4}), (std::vector<int>{137, 0x40, 3}));
    EXPECT_EQ((std::vector<int>{sent[1].area, sent[1].p3, sent[1].p4}), (std::vector<int>{137, 0x40, 5}));
    // The upload stripped the card file header and the download puts it back: 23 fixed bytes, 5
    // for the name and 8 for the content.
    EXPECT_EQ(sent[2].data.size(), 23u + 5 + 8);
    EXPECT_EQ(text(Bytes(sent[2].data.begin() + 13, sent[2].data.begin() + 18)), "a.svg");
    EXPECT_EQ(text(Bytes(sent[3].data.begin() + 13, sent[3].data.begin() + 18)), "B.SVG");
    EXPECT_EQ(text(Bytes(sent[3].data.end() - 8, sent[3].data.end())), "<svg b/>");
}

TEST_F(TransferRun, SvgUploadEndsWithoutFilesOrWithAnUnsafeName) {
    useEthernet();
    std::filesystem::create_directories(folder_.path() / "up");
    struct Case {
        std::string name;
        UINT status;
    };
    // Names come from the panel's listing and become local file names. A name with a path in it,
    // with either kind of slash, must end in an access error and leave nothing in the target
    // folder or its parent; a listing without SVG files ends with its own status.
    for (const Case& c : {Case{"..\\x.svg", IDS_FILE_ACCESS_ERROR}, Case{"../x.svg", IDS_FILE_ACCESS_ERROR},
                          Case{"c.txt", IDS_NO_FILES}}) {
        panel_.setListing(137, cardList({{4, c.name}}));
        panel_.setCardFile(4, cardFile(c.name, "<svg/>"));
        EXPECT_EQ(UploadSvgFilesInto(0, ".SVG", path("up")), c.status) << c.name;
        EXPECT_TRUE(std::filesystem::is_empty(folder_.path() / "up")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path("x.svg"))) << c.name;
    }
    // A cancelled folder question ends the run as cancelled.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    Statuses statuses;
    // The worker function is called directly, on the test's thread, so its status is there as soon
    // as it returns. The scripted dialog must already be queued.
    SvgUploadThread(new TransferJob);
    EXPECT_EQ(statuses.codes(), (std::vector<UINT>{IDS_ISAGRAF_CANCELED}));
}

// --- the application download ---------------------------------------------------------------

class ApplicationRun : public TransferRun {
protected:
    // Creates one file for each step of the application download and gives each a different last
    // byte, 1 to 9 in the order they should be sent, so that sequence() can name a transfer by
    // that byte alone.
    void SetUp() override {
        TransferRun::SetUp();
        std::filesystem::create_directories(folder_.path() / "app");
        // An image (not a package: its first byte is not 1) of 0x100 bytes and its check byte.
        Bytes rom(0x101, 0x21);
        rom[34] = 1;
        rom[35] = 0;
        rom[36] = 1;
        // The check byte doubles as the image's mark; the rest of the image is filled with 0x21.
        rom.back() = 0x01;
        write("base.rom", rom);
        write("base.xrm", Bytes(50, 0x02));
        // The first four bytes do not reach the panel: the test expects just {3, 3} from this
        // file. Its second byte equals the card file number it is sent to, 2 here and 4 for the
        // "-xl" file.
        write("base-d.rom", {0, 2, 0, 0, 0x03, 0x03});
        write("base-xl.rom", {0, 4, 0, 0, 0x04, 0x04});
        write("a.svg", Bytes(8, 0x05));
        write("base.svg-proj", Bytes{'a', '.', 's', 'v', 'g', '\r', '\n'});
        write("Graphics.gfx", Bytes(30, 0x06));
        write("f.ttf", Bytes(20, 0x07));
        write("Alarm_icons.gfx", Bytes(40, 0x08));
        write("Recipedefault.dat", Bytes(60, 0x09));
        // Four entries have extensions that the download clears from the card; "x.TXT", number 2,
        // has none of them and must survive.
        panel_.setListing(137, cardList({{1, "old.ttf"}, {2, "x.TXT"}, {7, "g.gfx"}, {8, "s.svg"}, {9, "r.dat"}}));
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a run opens it. An existing file is overwritten, which tests use to change one part.
    void write(const std::string& name, const Bytes& bytes) {
        std::ofstream((folder_.path() / "app" / name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // What each transfer was: "delete kind/number" or the fill byte of its data.
    std::vector<std::string> sequence() const {
        // Turns the log into short strings, so a whole download can be compared at once, order
        // included. A kind of 0x40 prints as 64; a transfer without data prints as "file 0", which
        // matches none of the prepared files.
        std::vector<std::string> steps;
        for (const Transfer& transfer : downloads(panel_)) {
            if (transfer.area >= 128) {
                steps.push_back("delete " + std::to_string(transfer.p3) + "/" + std::to_string(transfer.p4));
            } else {
                const std::uint8_t last = transfer.data.empty() ? 0 : transfer.data.back();
                steps.push_back("file " + std::to_string(last));
            }
        }
        return steps;
    }
};

TEST_F(ApplicationRun, SendsEveryPartInItsOrderAfterCleaningTheCard) {
    std::string lastMessage;
    const int code = run(ethernet() + " -cmd 33 -fw 60 -file " + path("app/base.rom") + " -quit",
                         [&](win32::DialogPilot& pilot) {
                             // The message is read only after the dialog has ended, when the last
                             // step has reported.
                             EXPECT_TRUE(settleUntil([&] { return pilot.ended(); }));
                             lastMessage = pilot.text(IDC_LAST_MESSAGE);
                         });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(lastMessage, "Done");
    // The deletes come first: the four listed files of kind 64, then numbers 2 to 4 of kind 2, the
    // kind the font ROMs are sent under. The nine files follow at positions 7 to 15, so sent[8]
    // below is the graphics file and sent[9] the first font ROM.
    EXPECT_EQ(sequence(), (std::vector<std::string>{"delete 64/1", "delete 64/7", "delete 64/8", "delete 64/9",
                                                    "delete 2/2", "delete 2/3", "delete 2/4", "file 1", "file 2",
                                                    "file 3", "file 4", "file 5", "file 6", "file 7", "file 8",
                                                    "file 9"}));
    const std::vector<Transfer> sent = downloads(panel_);
    EXPECT_EQ((std::vector<int>{sent[8].area, sent[8].type, sent[8].p3}), (std::vector<int>{6, 6, 0x50}));
    EXPECT_EQ((std::vector<int>{sent[9].area, sent[9].p3, sent[9].p4}), (std::vector<int>{9, 2, 2}))
        << "a font ROM goes to its card file number";
    EXPECT_EQ(sent[9].data, (Bytes{3, 3}));
    EXPECT_EQ(sent[10].p4, 4);
}

TEST_F(ApplicationRun, Family3SendsItsApplicationCodeFirstWhenEverythingFits) {
    // The file holds the 0xA2 block before the 0xA1 block; on the wire 0xA1 must come first, as
    // for the code part of a split ROM file.
    Bytes app(2 * kCodeBlockSize, 0xA2);
    std::fill(app.begin() + kCodeBlockSize, app.end(), 0xA1);  // stored last block first
    write("base.app", app);
    write("base.xsg", Bytes(100, 0x0B));
    // Leaves base.xsg as the only graphics file beside the image.
    std::filesystem::remove(folder_.path() / "app" / "base.xrm");
    EXPECT_EQ(run(ethernet() + " -cmd 33 -fw 45 -file " + path("app/base.rom") + " -quit"), 0);
    const std::vector<Transfer> sent = downloads(panel_);
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(std::pair(sent[0].area, sent[0].type), std::pair(1, 2)) << "command 2's row with bank type 1";
    ASSERT_EQ(sent[0].data.size(), app.size());
    EXPECT_EQ(sent[0].data.front(), 0xA1);
    EXPECT_EQ(sent[0].data.back(), 0xA2);
    EXPECT_EQ(std::pair(sent[1].area, sent[1].type), std::pair(2, 2)) << "no card cleaning for family 3";
    EXPECT_EQ(std::tuple(sent[2].area, sent[2].type, sent[2].data.back()), std::tuple(6, 2, 0x0B));

    // Image and graphics larger than the project memory: refused before anything is sent.
    write("base.xsg", Bytes(40000, 0x0B));
    std::string lastMessage;
    EXPECT_EQ(run(ethernet() + " -cmd 33 -fw 45 -file " + path("app/base.rom") + " -quit",
                  [&](win32::DialogPilot& pilot) {
                      EXPECT_TRUE(settleUntil([&] { return pilot.ended(); }));
                      lastMessage = pilot.text(IDC_LAST_MESSAGE);
                  }),
              1);
    EXPECT_EQ(lastMessage, " Cannot allocate memory.");
    EXPECT_EQ(downloads(panel_).size(), sent.size());
    // An .app file that is not whole blocks is refused; the other steps go on.
    write("base.xsg", Bytes(100, 0x0B));
    app.push_back(0);
    write("base.app", app);
    EXPECT_EQ(run(ethernet() + " -cmd 33 -fw 45 -file " + path("app/base.rom") + " -quit"), 1);
    const std::vector<Transfer> after = downloads(panel_);
    ASSERT_GT(after.size(), sent.size());
    // The refused run before added nothing, so the old count is the index of this run's first
    // transfer. Area 2 there, not 1, shows that the code step was skipped while the run went on,
    // although it ends with code 1.
    EXPECT_EQ(after[sent.size()].area, 2) << "the image came next, no code was sent";
}

TEST_F(ApplicationRun, AFailingStepDoesNotStopTheOthersButTheRunEndsWithIt) {
    // Only the image is missing. The command line still names it, because the names of the other
    // parts are derived from that path.
    std::filesystem::remove(folder_.path() / "app" / "base.rom");
    std::string lastMessage;
    const int code = run(ethernet() + " -cmd 33 -fw 60 -file " + path("app/base.rom") + " -quit",
                         [&](win32::DialogPilot& pilot) {
                             EXPECT_TRUE(settleUntil([&] { return pilot.ended(); }));
                             lastMessage = pilot.text(IDC_LAST_MESSAGE);
                         });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(lastMessage, "Specified file can not be opened!");
    const std::vector<std::string> steps = sequence();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "file 9") << "the later steps still ran";
    // The exit code and the message come from the failed image step, although later steps
    // succeeded after it; no image transfer may appear in the log.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "file 1"), 0);
}

}  // namespace
