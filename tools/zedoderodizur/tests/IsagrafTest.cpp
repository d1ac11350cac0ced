// The soft-controller link and download against a simulated target on
// loopback TCP and on a pseudo-terminal.
#include <chrono>
#include <fstream>
#include <mutex>

#include "IsagrafDownload.h"
#include "IsagrafTargetSim.h"
#include "ZedoFixture.h"
#include "zedoderodizur/resource.h"

namespace {

using namespace zedotest;
using Bytes = std::vector<std::uint8_t>;

// The CRC is negative, so the comparisons also cover its way through unsigned bytes and back.
const IsagrafApplication kApplication{"Mixer", 7, 1700000000u, -123456};

// A download file of `size` bytes whose application record lies at 12.
Bytes x8m(std::size_t size, const IsagrafApplication& application = kApplication, std::uint32_t format = 1) {
    // Bytes that aren't set below keep this non-zero filler. The size must be at least 38, since
    // the version is written at 36 and 37.
    Bytes file(size, 0x5A);
    // Stores the low byte first, the opposite of the order the simulated target uses in its
    // replies.
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int byte = 0; byte < 4; ++byte) file[at + byte] = std::uint8_t(value >> (8 * byte));
    };
    put32(0, format);
    // The word at 8 gives the record's offset. From 12 on follow 16 bytes of name, the date at 28,
    // the CRC at 32 and the version at 36.
    put32(8, 12);
    // Clears the name field first, or a short name would run on into the filler.
    std::fill_n(file.begin() + 12, 16, 0);
    // A name longer than 16 characters spills into the date field, which the next line overwrites.
    // Of a 19-letter name the first 16 letters remain.
    std::copy(application.name.begin(), application.name.end(), file.begin() + 12);
    put32(28, application.date);
    put32(32, std::uint32_t(application.crc));
    file[36] = std::uint8_t(application.version);
    file[37] = std::uint8_t(application.version >> 8);
    return file;
}

class IsagrafLink : public ZedoRun {
protected:
    std::string writeFile(const std::string& name, const Bytes& bytes) {
        return folder_.write(name, std::string(bytes.begin(), bytes.end())).string();
    }
    // Runs the download worker over TCP (or the serial port COM1) and
    // returns the messages it posts.
    std::vector<UINT> download(const std::string& path, int tcpPort) {
        // The worker gets the job as a raw pointer, and nothing here touches it afterwards.
        auto* job = new TransferJob;
        job->file = path;
        // A port of 0 selects the serial line, so TCP tests must pass a real port.
        job->transferPort = tcpPort != 0 ? kLinkEthernet : kLinkSerial;
        const BYTE loopback[4] = {127, 0, 0, 1};
        std::copy(loopback, loopback + 4, job->ipAddress);
        job->isagrafPort = tcpPort;
        job->isagrafSlave = 1;
        std::vector<UINT> codes;
        std::mutex lock;
        SetStatusSink([&](UINT code, LPARAM) {
            std::lock_guard guard(lock);
            // Codes from kStatusFileSize upwards are left out, so the tests compare message ids
            // alone.
            if (code < kStatusFileSize) codes.push_back(code);
        });
        // Called directly and not on a thread of its own, so the list is complete when it returns.
        IsagrafDownloadThread(job);
        // The sink refers to the local list and mutex and must be gone before they are.
        SetStatusSink({});
        return codes;
    }

    IsagrafTargetSim target_;
};

TEST(IsagrafFrames, CrcIsTheModbusOne) {
    const std::string check = "123456789";
    // 0x4B37 is the published check value of CRC-16/MODBUS for these nine digits.
    EXPECT_EQ(IsagrafCrc16(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0x4B37);
}

TEST_F(IsagrafLink, TheFileRecordIsCheckedAgainstTheFile) {
    IsagrafApplication read;
    ASSERT_EQ(Isagraf::ReadFileInfo(writeFile("good.x8m", x8m(100)).c_str(), read), 0);
    EXPECT_EQ(read.name, "Mixer");
    EXPECT_EQ(read.version, 7);
    EXPECT_EQ(read.date, 1700000000u);
    EXPECT_EQ(read.crc, -123456);

    Bytes longName = x8m(100, {"ABCDEFGHIJKLMNOPQRS", 1, 2, 3});
    ASSERT_EQ(Isagraf::ReadFileInfo(writeFile("long.x8m", longName).c_str(), read), 0);
    EXPECT_EQ(read.name, "ABCDEFGHIJKLMNOP") << "the name ends with its 16-byte field";

    Bytes pastEnd = x8m(100);
    // Byte 8 is the low byte of the record offset: 80 + 28 = 108, more than the file's 100 bytes.
    pastEnd[8] = 80;  // the 28-byte record would end past the file
    const struct {
        // The last case has 11 bytes, one too few to hold the offset word at 8 to 11.
        const char* name;
        Bytes bytes;
    } refused[] = {{"format2.x8m", x8m(100, kApplication, 2)}, {"past.x8m", pastEnd}, {"short.x8m", Bytes(11, 0)}};
    for (const auto& item : refused)
        EXPECT_EQ(Isagraf::ReadFileInfo(writeFile(item.name, item.bytes).c_str(), read), 1) << item.name;
    EXPECT_EQ(Isagraf::ReadFileInfo((folder_.path() / "none.x8m").string().c_str(), read), 1);
}

TEST_F(IsagrafLink, ARefusedFirstCheckIsFollowedByAFreshConnection) {
    const int port = target_.startTcp();
    ASSERT_NE(port, 0);
    target_.refuseChecks(1);
    Isagraf link;
    ASSERT_EQ(link.SetTcpAddress("127.0.0.1", port), 0);
    // 300 doesn't fit an address byte. The refused call leaves the earlier address in place, as
    // the connection that follows shows.
    EXPECT_EQ(link.SetTcpAddress("127.0.0.300", port), 1);
    ASSERT_EQ(link.Connect(), 0);
    // The refused check costs the first connection, and the second attempt succeeds on a new one.
    EXPECT_EQ(target_.connections(), 2);
    const auto frames = target_.rawFrames();
    ASSERT_EQ(frames.size(), 2u);
    // 0x41 is 'A'; then come sequence number 0, continuation 0, length 1 and the single payload
    // byte.
    EXPECT_EQ(Bytes(frames[0].begin(), frames[0].begin() + 6), (Bytes{0x01, 0x41, 0x00, 0x00, 0x01, 0x00}));
    EXPECT_EQ(frames[1][2], 1) << "the sequence number goes on";

    // Two refusals use up both attempts of one Connect(), which then reports failure.
    target_.refuseChecks(2);
    Isagraf refused;
    refused.SetTcpAddress("127.0.0.1", port);
    EXPECT_EQ(refused.Connect(), 1);
}

TEST_F(IsagrafLink, TheCheckRequestCarriesItsCrcOnTheSerialLine) {
    const std::string device = target_.startSerial();
    ASSERT_FALSE(device.empty());
    // Points serial port 3 at the pseudo-terminal; it has to be set before Connect() opens the
    // port.
    setenv("PAVIMO_COM3", device.c_str(), 1);
    Isagraf link;
    link.SetSerialPort(3);
    ASSERT_EQ(link.Connect(), 0);
    // The last two bytes are the CRC 0x553C of the six before it, low byte first. With a wrong one
    // the target would stay silent and Connect() would fail.
    EXPECT_EQ(Bytes(link.Request(), link.Request() + 8), (Bytes{0x01, 0x41, 0x00, 0x00, 0x01, 0x00, 0x3C, 0x55}));
    int state = -1;
    std::string name;
    // The target looks up its state when asked, so it can still be changed after the connection
    // stands.
    target_.setApplication(3, kApplication);
    ASSERT_EQ(link.ReadState(state, name), 0);
    EXPECT_EQ(state, 3);
    EXPECT_EQ(name, "Mixer");
    unsetenv("PAVIMO_COM3");
}

TEST_F(IsagrafLink, AFileGoesInFullFramesMarkedForMore) {
    const int port = target_.startTcp();
    // The download ends with a look at what the target runs, so the expected application must be
    // in place beforehand.
    target_.setApplicationAfterDownload(3, kApplication);
    // 744 is exactly 3 x 248, so there is no shorter last frame.
    EXPECT_EQ(download(writeFile("app.x8m", x8m(744)), port), (std::vector<UINT>{IDS_DOWNLOAD_DONE}));
    std::vector<std::size_t> sizes;
    std::string names;
    for (const auto& frame : target_.frames()) {
        if (frame.letter == 'F') {
            sizes.push_back(frame.payload.size());
            // Even the last frame carries the mark, because it is full; only a shorter one goes
            // without it.
            EXPECT_EQ(frame.continuation, kIsagrafMoreData);
        }
        if (frame.letter == 'E' || (frame.letter == 'C' && frame.payload[0] == '?'))
            names += std::string(frame.payload.begin(), frame.payload.end()) + ";";
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{248, 248, 248}));
    // The text contains zero bytes, so its length of 30 is given. After the name's zero come 00 00
    // 02 E8, which is 744 with the high byte first. The literal is split after \x01, or the escape
    // would take in the digit that follows.
    EXPECT_EQ(names, std::string("1Mixer.tel\0\0\0\x02\xE8;?\x01" "1Mixer.tel\0;", 30)) << "the name, its size (744)";
}

TEST_F(IsagrafLink, TheTargetMustRunTheSameApplicationAfterwards) {
    const int port = target_.startTcp();
    const std::string path = writeFile("app.x8m", x8m(300));
    // Name, version and date stay equal, so the CRC alone makes the download fail.
    IsagrafApplication otherCrc = kApplication;
    otherCrc.crc = 1;
    target_.setApplicationAfterDownload(3, otherCrc);
    EXPECT_EQ(download(path, port), (std::vector<UINT>{IDS_TARGET_FAILED}));
    target_.setApplicationAfterDownload(2, kApplication);
    EXPECT_EQ(download(path, port), (std::vector<UINT>{IDS_TARGET_FAILED})) << "stopped, not running";
    std::vector<std::size_t> sizes;
    for (const auto& frame : target_.frames())
        if (frame.letter == 'F') sizes.push_back(frame.payload.size() * 1000 + frame.continuation);
    // Size and continuation byte are packed into one number: 248 x 1000 + 254, then the remaining
    // 300 - 248 = 52 bytes with continuation 0. The pair appears twice because the target recorded
    // both downloads.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{248254, 52000, 248254, 52000}));
}

TEST_F(IsagrafLink, ADownloadOverTheSerialLine) {
    const std::string device = target_.startSerial();
    setenv("PAVIMO_COM1", device.c_str(), 1);
    target_.setApplicationAfterDownload(3, kApplication);
    // Port 0 sends the job over COM1, which the variable above points at the pseudo-terminal.
    EXPECT_EQ(download(writeFile("app.x8m", x8m(500)), 0), (std::vector<UINT>{IDS_DOWNLOAD_DONE}));
    unsetenv("PAVIMO_COM1");
}

TEST_F(IsagrafLink, AWrongFileOrASilentTargetFails) {
    const int port = target_.startTcp();
    EXPECT_EQ(download(writeFile("bad.x8m", x8m(300, kApplication, 2)), port),
              (std::vector<UINT>{IDS_DOWNLOAD_FAILED}));
    EXPECT_EQ(target_.connections(), 0) << "nothing is sent for a wrong file";

    // Each of the two connection attempts waits out the full reply time, which gives the lower
    // limit below; the 5 seconds on top leave room for a slow machine.
    target_.beSilent();
    Isagraf link;
    link.SetTcpAddress("127.0.0.1", port);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.Connect(), 1);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(2 * kIsagrafTcpReplyMs));
    EXPECT_LT(waited, std::chrono::milliseconds(2 * kIsagrafTcpReplyMs + 5000));
}

TEST_F(IsagrafLink, TheCommandAsksBeforeItDownloads) {
    const int port = target_.startTcp();
    setSetting("IsagrafEthPort", DWORD(port));
    setSetting("IsagrafEthSlaveNr", 4);
    writeIni("[Commands]\nIsagraf=34\n");
    std::unique_ptr<TransferJob> job;
    std::string lastMessage;
    // Stands in for the command's starter and stops after the preparation. It returns false
    // because no worker is started, and it reads the last message while the dialog still exists.
    RegisterCommandStarter(34, [&](CMirZedoDerodizurDlg& dialog, std::unique_ptr<TransferJob>) {
        job = PrepareIsagrafDownload(dialog);
        char text[256] = {};
        ::GetDlgItemText(dialog.m_hWnd, IDC_LAST_MESSAGE, text, sizeof text);
        lastMessage = text;
        return false;
    });
    const auto runCommand = [&](const std::string& path) {
        // Emptied before each run, so that a job from an earlier run can't pass for a new one.
        job.reset();
        boxes_.clear();
        run("-cmd 34 -file " + path + " -tcpip 127.0.0.1 -quit");
    };
    const std::string path = writeFile("app.x8m", x8m(300));
    target_.setApplication(0, {});
    runCommand(path);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->file, path);
    EXPECT_EQ(job->isagrafPort, port);
    EXPECT_EQ(job->isagrafSlave, 4);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text.find("The target holds no application."), 0u);

    target_.setApplication(3, {"Old", 1, 0, 0});
    // The answer is queued before the run, since the question comes up inside it.
    boxes_.queueAnswer(IDCANCEL);
    runCommand(path);
    EXPECT_FALSE(job);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_NE(boxes_.shown()[0].text.find("to replace the target's application Old"), std::string::npos);
    EXPECT_EQ(lastMessage, "Canceled.");

    // The target keeps the frames of the earlier runs, so only an unchanged count shows that
    // nothing was sent.
    const int framesBefore = int(target_.frames().size());
    runCommand(writeFile("bad.x8m", x8m(300, kApplication, 2)));
    EXPECT_FALSE(job);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "ISAGRAF file is wrong.");
    EXPECT_EQ(int(target_.frames().size()), framesBefore) << "nothing sent for a wrong file";

    target_.beSilent();
    setSetting("IsagrafEthPort", 1);  // nobody listens there
    runCommand(path);
    EXPECT_FALSE(job);
    EXPECT_EQ(lastMessage, "Comm. failure (check Options/Communication menu).");
}

TEST(IsagrafQuestions, TheTargetsStateChoosesTheQuestion) {
    const IsagrafApplication target{"Old", 2, 0, 5};
    // In state 0 the target's own application is left out of the question even though one is
    // passed in; states 3 and 1 name it.
    const std::string fresh = IsagrafQuestion(0, kApplication, target);
    // The zone isn't fixed yet at this point, so the expected date comes from the same function.
    EXPECT_NE(fresh.find("Mixer\nversion 7, " + IsagrafDateText(kApplication.date) + ", CRC -123456"),
              std::string::npos);
    EXPECT_EQ(fresh.find("Old"), std::string::npos);
    for (int state : {3, 1}) EXPECT_NE(IsagrafQuestion(state, kApplication, target).find("Old\nversion 2"), std::string::npos);
    // The date text is in local time. tzset() makes the C library take up the changed variable
    // before the fixed text is compared.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(IsagrafDateText(0), "Thursday, January 01, 1970 00:00:00");
}

}  // namespace
