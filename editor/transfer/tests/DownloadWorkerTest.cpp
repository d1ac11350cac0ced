// The download worker in the transfer progress dialog against the simulated
// panel on a pseudo-terminal: the windowed download of an old panel, its
// retry budget, and the bank download of a newer panel.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "TransferTestWaits.h"
#include "LinkFixture.h"
#include "panellink/P32PANLINK.h"
#include "transferdialogs/DownloadWorker.h"
#include "transferdialogs/FirmwareCheckWorker.h"
#include "transferdialogs/StartDlg.h"
#include "transferdialogs/TransDlg.h"
#include "testsupport/DialogPictures.h"
#include "win32/messagebox.h"
#include "win32ui/messages.h"
#include "win32ui/testing.h"

using simpanel::Bytes;
using namespace transfer;

namespace {

using transfertest::Until;

// The value at i is i * 7 + seed cut to a byte, so Pattern(1000, 1) starts 1, 8, 15 and 22.
// Because 7 is odd, the bytes run through all 256 values before they repeat. A block that lands at
// an offset not divisible by 256 therefore shows up in a comparison. Images built with different
// seeds differ at each position as long as the seeds differ modulo 256.
Bytes Pattern(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(i * 7 + seed);
    return bytes;
}

// The download's project, encoders, questions and memory checks in one object, shared by the test
// and the worker's thread. Tests set the plain members before the dialog runs and read the records
// after it has closed. The lock covers what both sides may touch meanwhile, which is the question
// list, the answer queue and the lists that the encoders and checks append to.
class FakeSource : public DownloadSource {
public:
    DownloadProject fields;
    Bytes image = Pattern(1000, 1);
    Bytes driverBytes = Pattern(32768, 3);
    BYTE driverProtocol = 14;
    bool driverKnown = true;

    // Hands out a copy, so a change to fields reaches the worker at its next call here and not
    // through a project it already holds.
    DownloadProject project() const override { return fields; }
    std::vector<BYTE> encodeImage(const SystemIdentification*) override { return image; }
    // The protocol number is ignored here, and driver() reports driverProtocol whatever was asked.
    // A test that changes the project's protocol still gets a driver image of 32768 bytes unless
    // it clears driverKnown.
    bool hasDriverFor(BYTE) override { return driverKnown; }
    DriverIdentity driver() override { return {driverProtocol, 0x21, static_cast<DWORD>(driverBytes.size())}; }
    std::vector<BYTE> driverImage() override { return driverBytes; }
    // Called as a question is asked, on the worker's thread.
    std::function<void()> onAsk;
    // Queued answers are used up in order. Once the queue is empty, a yes/no box is answered with
    // IDYES and a plain box with IDOK, so a test queues an answer only where it wants a refusal.
    // The MB_YESNO bits are masked out first because the type also carries icon bits: 0x24 gives
    // IDYES, 0x30 gives IDOK.
    int ask(const std::string& text, UINT type) override {
        // Runs before the lock is taken. The mutex is not recursive, so a callback that called
        // asked() or queueAnswer() from inside the locked part would hang the worker.
        if (onAsk) onAsk();
        std::lock_guard guard(lock_);
        asked_.push_back(text);
        if (!answers_.empty()) {
            const int answer = answers_.front();
            answers_.pop_front();
            return answer;
        }
        return (type & MB_YESNO) == MB_YESNO ? IDYES : IDOK;
    }
    // The memory dialog and the checks.
    std::vector<std::string> memoryWarnings;
    // What one checkMemory call was given. The ROM size override is global and in force just for
    // the length of a check, so its value has to be caught during the call, and reading it after
    // the download would give 0.
    struct Check {
        std::optional<sMEMORYUSE> record;
        bool quiet;
        DWORD romSizeOverride;
    };
    std::vector<Check> checks;
    std::deque<bool> exceeded;  // the answers of the checks, in turn; none: within the limits
    std::optional<sMEMORYUSE> computed;
    bool fontRefused = false;
    Bytes graphics;
    std::vector<DWORD> graphicsFlags;
    std::vector<std::optional<ImageStamp>> graphicsStamps, imageStamps;

    // The stamp is copied into the list, with nullopt for a null pointer, so that a test can
    // compare it after the worker's own stamp is gone. The recipe size of 10 is a marker: a later
    // check that sees 10 was handed the record filled here and not a fresh one.
    std::vector<BYTE> encodeForPanel(const SystemIdentification&, sMEMORYUSE& record,
                                     const ImageStamp* stamp) override {
        std::lock_guard guard(lock_);
        imageStamps.push_back(stamp ? std::optional<ImageStamp>(*stamp) : std::nullopt);
        record.recipeSize = 10;
        return image;
    }
    void showMemoryWarning(const std::string& warning) override {
        std::lock_guard guard(lock_);
        memoryWarnings.push_back(warning);
    }
    // True means that a limit was passed. With exceeded = {false, true} the first check lets the
    // project through and the second stops it, and further checks find the queue empty and pass. A
    // null record is kept as nullopt, which is how a test sees that the check was left to compute
    // the record itself.
    bool checkMemory(const sMEMORYUSE* record, bool quiet) override {
        std::lock_guard guard(lock_);
        checks.push_back({record ? std::optional<sMEMORYUSE>(*record) : std::nullopt, quiet,
                          CurrentMemoryCheck().romSizeOverride.load()});
        if (exceeded.empty()) return false;
        const bool answer = exceeded.front();
        exceeded.pop_front();
        return answer;
    }
    // Empty unless a test sets it. The recipe tests fill it in to give the worker the project's
    // recipe size to hold against the panel's.
    std::optional<sMEMORYUSE> computeMemoryUse() override { return computed; }
    bool fontHeightRefused() override { return fontRefused; }
    std::vector<BYTE> encodeGraphics(const SystemIdentification&, DWORD flags, const ImageStamp* stamp) override {
        std::lock_guard guard(lock_);
        graphicsFlags.push_back(flags);
        graphicsStamps.push_back(stamp ? std::optional<ImageStamp>(*stamp) : std::nullopt);
        return graphics;
    }

    // The card files.
    std::optional<std::vector<SmoothFontImage>> smoothFonts = std::vector<SmoothFontImage>{};
    std::vector<std::string> svg;
    std::map<std::string, Bytes> cardImages;  // by file name; none: cannot be built
    std::vector<std::string> builtFrom;       // the paths the card images were built from
    Bytes trueTypeBitmaps, alarmIcons;
    std::vector<std::string> fonts;
    std::string fontFolder;

    // An empty list and no list differ: the default is a build that worked and found no fonts,
    // while nullopt is a build that failed and ends the download.
    std::optional<std::vector<SmoothFontImage>> buildSmoothFonts(bool) override { return smoothFonts; }
    std::vector<std::string> svgFiles() override { return svg; }
    // The path is noted before anything can fail, so builtFrom counts attempts and not successes.
    // A font file must exist on disk at this moment, which proves that the worker made its copy
    // before asking for the image. Paths with .svg skip that test, so "/p/a.svg" needs no real
    // file. The lookup goes by the bare file name, and a name without an entry gives an empty
    // image, which the worker takes as a file that cannot be built.
    std::vector<BYTE> cardFileImage(const std::string& path) override {
        std::lock_guard guard(lock_);
        builtFrom.push_back(path);
        if (!std::filesystem::exists(path) && path.find(".svg") == std::string::npos) return {};
        const auto found = cardImages.find(std::filesystem::path(path).filename().string());
        return found != cardImages.end() ? found->second : Bytes{};
    }
    std::vector<BYTE> encodeTrueTypeBitmaps(const ImageStamp*) override { return trueTypeBitmaps; }
    std::vector<BYTE> encodeAlarmIcons(const ImageStamp*) override { return alarmIcons; }
    std::vector<std::string> trueTypeFontFiles() override { return fonts; }
    std::string fontsFolder() override { return fontFolder; }

    void queueAnswer(int answer) {
        std::lock_guard guard(lock_);
        answers_.push_back(answer);
    }
    std::vector<std::string> asked() const {
        std::lock_guard guard(lock_);
        return asked_;
    }

private:
    // Mutable because asked() is const and still has to lock.
    mutable std::mutex lock_;
    std::vector<std::string> asked_;
    std::deque<int> answers_;
};

// The progress dialog, recording what the worker told it.
class RecordingDlg : public transferdialogs::CTransDlg {
public:
    // Both overrides note the message first and then pass it to the real dialog, so the dialog
    // behaves as usual and even the message that closes it is on record. The lists have no lock,
    // so tests read them after DoModal has returned.
    RecordingDlg() : CTransDlg(transferdialogs::kModeDownload, nullptr) {}
    std::vector<std::pair<UINT, LPARAM>> commands;
    std::vector<WPARAM> phases;
    std::vector<std::pair<WPARAM, LPARAM>> progress;
    // The values come back in the order in which they arrived, which lets a test check that a
    // meter moved forward.
    std::vector<LPARAM> progressValuesOf(WPARAM code) const {
        std::vector<LPARAM> values;
        for (const auto& [phase, value] : progress)
            if (phase == code) values.push_back(value);
        return values;
    }
    std::vector<LPARAM> valuesOf(UINT id) const {
        std::vector<LPARAM> values;
        for (const auto& [command, value] : commands)
            if (command == id) values.push_back(value);
        return values;
    }
    // Searches backwards for the last command that counts as an outcome. Ids under 1518 are passed
    // over, so a closing IDOK (1) or IDCANCEL (2) does not hide the result, and the percent
    // command is left out by name. Any other id from 1518 up is taken as the result if it comes
    // last, so a new progress command in that range needs an exclusion here too. Zero means that
    // no outcome was reported.
    UINT lastResult() const {
        for (auto it = commands.rbegin(); it != commands.rend(); ++it)
            if (it->first >= 1518 && it->first != kCmdPercent) return it->first;
        return 0;
    }

protected:
    // The command id is the low word; the high word can carry a notification code and would spoil
    // the comparisons in valuesOf and lastResult.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.emplace_back(LOWORD(wParam), lParam);
        return CTransDlg::OnCommand(wParam, lParam);
    }
    LRESULT OnTransferProgress(WPARAM code, LPARAM value) override {
        phases.push_back(code);
        progress.emplace_back(code, value);
        return CTransDlg::OnTransferProgress(code, value);
    }
};

// Runs one download in the dialog until its result shows, then closes it.
void RunDownload(RecordingDlg& dialog) {
    // The script has to be in place before DoModal, which does not return until the dialog closes.
    // Two endings are accepted: the OK button shows up with the result, or the worker has closed
    // the dialog itself, as it does when the transfer is cancelled. In the second case there is no
    // button left to press.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(Until([&] { return pilot.ended() || pilot.isVisible(IDOK); }));
        if (!pilot.ended()) pilot.press(IDOK);
    });
    dialog.DoModal();
}

// The same three values go into the download options in SetUp and into the simulated old panel in
// the tests. They have to agree, or the panel would not know the commands that the worker sends.
constexpr BYTE kCheck = 0x31, kWindow = 0x32, kStart = 0x33;

// Worker, link options, download options and source are global settings, so SetUp fills them for
// each test and TearDown puts them back. A derived fixture calls this SetUp first, because it
// creates the source whose fields the derived one then changes.
class DownloadWorkerTest : public testing::Test {
protected:
    void SetUp() override {
        transferdialogs::SetTransferWorker(transferdialogs::kModeDownload, DownloadThreadProc);
        LinkOptions link;
        link.commPort = 6;  // the fixture's pseudo-terminal
        link.baudRate = 9600;
        SetLinkOptions(link);
        DownloadOptions options;
        options.memory.internalMemory.checkCommand = kCheck;
        options.memory.internalMemory.windowDownloadCommand = kWindow;
        options.memory.internalMemory.startCommand = kStart;
        SetDownloadOptions(options);
        source = std::make_shared<FakeSource>();
        source->fields.displayType = 5;
        // The worker and the fixture share this object, so fields changed through source later on
        // still take effect. A test that puts a new object into source has to register it again,
        // or the worker would go on using the old one.
        SetDownloadSource(source);
        win32::clearDialogScripts();
    }
    void TearDown() override {
        SetDownloadSource(nullptr);
        transferdialogs::SetTransferWorker(transferdialogs::kModeDownload, nullptr);
        SetLinkOptions({});
        SetDownloadOptions({});
    }
    std::shared_ptr<FakeSource> source;
};

// Byte 4 is the display type that the worker holds against the project's. The fixture's project
// has type 5, so an answer with 5 is accepted and one with 9 is refused.
Bytes OldPanelAnswer(BYTE displayType) {
    Bytes answer(10, 0);
    answer[1] = 14;
    answer[4] = displayType;
    return answer;
}

// Byte 3 of a window request is the length of its data. Requests of three bytes or fewer have no
// such byte and are passed over, and so are the check and start commands.
std::vector<int> WindowBlockLengths(const simpanel::SimPanel& panel) {
    std::vector<int> lengths;
    for (const auto& taken : panel.requests())
        if (taken.command == kWindow && taken.request.size() > 3) lengths.push_back(taken.request[3]);
    return lengths;
}

}  // namespace

TEST_F(DownloadWorkerTest, AnOldPanelTakesTheImageInWindowBlocks) {
    LinkFixture link(Route::kSerial);
    EndComm();
    link.panel.actAsOldPanel(OldPanelAnswer(5), {kCheck, kWindow, kStart});
    RecordingDlg dialog;
    RunDownload(dialog);
    EXPECT_EQ(link.panel.oldPanelMemory(), source->image);
    // The 1000 bytes go as four blocks of 240, which make 960, and a last one of 40. The
    // percentage is sent once at 0 and then after each block: 240 of 1000 is 24, and the short
    // block brings it from 96 to 100.
    EXPECT_EQ(WindowBlockLengths(link.panel), (std::vector<int>{240, 240, 240, 240, 40}));
    EXPECT_EQ(dialog.valuesOf(kCmdPercent), (std::vector<LPARAM>{0, 24, 48, 72, 96, 100}));
    EXPECT_EQ(dialog.valuesOf(kCmdByteCount), (std::vector<LPARAM>{1000}));
    EXPECT_EQ(dialog.lastResult(), kCmdSuccess);
}

// The panel reports display type 9 and the project wants 5. A wrong display is treated like a
// failed attempt, so the worker starts over until its budget is spent, and each attempt shows up
// as one preparing command. The image must not reach the panel in any of them.
TEST_F(DownloadWorkerTest, AnOldPanelOfAnotherDisplayIsRefusedAndRetried) {
    LinkFixture link(Route::kSerial);
    EndComm();
    link.panel.actAsOldPanel(OldPanelAnswer(9), {kCheck, kWindow, kStart});
    RecordingDlg dialog;
    RunDownload(dialog);
    EXPECT_TRUE(link.panel.oldPanelMemory().empty());
    ASSERT_FALSE(source->asked().empty());
    EXPECT_EQ(source->asked().front(), "The target panel and current project have different display types.");
    EXPECT_EQ(dialog.valuesOf(kCmdPreparing).size(), 5u) << "the retry budget of 5";
    EXPECT_EQ(dialog.lastResult(), kCmdCommFailure);
}

TEST_F(DownloadWorkerTest, ASilentPanelWithTheOldPanelDriverIsTriedFiveTimes) {
    LinkFixture link(Route::kSerial, 1, kUnansweredDivisor);
    EndComm();
    // The current options are changed and set again, not replaced, so that the port and the rate
    // chosen earlier stay in force.
    LinkOptions options = CurrentLinkOptions();
    options.commRetries = 5;
    SetLinkOptions(options);
    // This flag is what separates this test from the next one. With it, silence may mean an old
    // panel, so the worker prepares and tries again up to the limit. Without it, the same silence
    // ends the download before a single preparing command. The flag must still be set in the
    // transfer state afterwards.
    source->fields.legacyPanelDriver = true;
    simpanel::Misbehaviour faults;
    faults.alwaysSilent = true;
    link.panel.misbehave(faults);
    RecordingDlg dialog;
    RunDownload(dialog);
    EXPECT_EQ(dialog.valuesOf(kCmdPreparing).size(), 5u);
    EXPECT_EQ(dialog.lastResult(), kCmdCommFailure);
    EXPECT_TRUE(CurrentTransferState().legacyPanelDriver.load());
}

TEST_F(DownloadWorkerTest, ASilentPanelFailsAtOnceWithoutTheOldPanelDriver) {
    LinkFixture link(Route::kSerial, 1, kUnansweredDivisor);
    EndComm();
    simpanel::Misbehaviour faults;
    faults.alwaysSilent = true;
    link.panel.misbehave(faults);
    RecordingDlg dialog;
    RunDownload(dialog);
    EXPECT_TRUE(dialog.valuesOf(kCmdPreparing).empty());
    EXPECT_EQ(dialog.lastResult(), kCmdCommFailure);
}

namespace {

// A card-based panel of firmware 4.39 with one card, colours and several
// languages; the protected-area map allows protocols 14 and 20.
constexpr BYTE kDoubleProtocolPanel = 0x40;  // identification byte 58
// The identification is 65 bytes so that byte 58, the panel's flags, exists. Sizes count in units
// of 16 KB: 128 at byte 16 makes 2 MB and 64 at byte 18 makes 1 MB. Byte 3, the firmware type,
// stays 0, which the worker takes as a panel without the card file system.
void NewerCardPanel(simpanel::SimPanel& panel, BYTE major, BYTE minor, BYTE flags = 0) {
    Bytes identification(65, 0);
    identification[1] = major;
    identification[2] = minor;
    identification[15] = 'p';
    identification[16] = 128;   // a 2 MB card
    identification[17] = 23;    // 512-byte packets in location 2
    identification[18] = 64;    // 1 MB
    identification[31] = 5;     // display type
    identification[56] = 1;     // languages
    identification[58] = flags;
    panel.setIdentification(identification);
    panel.setApplicationResource(Bytes(64, 0));
    Bytes map(35, 0);
    // Protocol p has its bit in byte 2 + p / 8 at position p % 8. Protocol 14 is bit 6 of byte 3
    // (0x40) and protocol 20 is bit 4 of byte 4 (0x10). Protocol 15 would be bit 7 of byte 3,
    // which stays clear, so the tests use it as the one that is refused.
    map[2 + 14 / 8] |= 1 << (14 % 8);
    map[2 + 20 / 8] |= 1 << (20 % 8);
    // Byte 34 holds the sum of bytes 2 to 33, cut to a byte: here 0x40 + 0x10 = 0x50. The sum has
    // to be right, because a map with a broken sum allows every protocol and the refusal tests
    // would then see a download.
    unsigned sum = 0;
    for (int i = 2; i <= 33; ++i) sum += map[i];
    map[34] = static_cast<BYTE>(sum);
    panel.setConfigurationBlock(19, 64, map);
}

}  // namespace

// The firmware is compared by its major number and the tens of its minor one: 39 and 31 both give
// 3, so no question comes up. The image of 40000 bytes is longer than one bank of 32768, so it has
// to be split into 32768 and 7232 bytes and read back as one piece.
TEST_F(DownloadWorkerTest, ANewerCardPanelGetsProjectProtocolAndLanguage) {
    LinkFixture link(Route::kSerial);
    EndComm();
    NewerCardPanel(link.panel, 4, 39);
    source->fields.firmwareMajor = 4;
    source->fields.firmwareMinor = 31;  // same tens: no question
    source->fields.languageCount = 2;
    source->fields.startupLanguage = 1;
    source->fields.firstProtocol = 14;
    source->image = Pattern(40000, 5);
    RecordingDlg dialog;
    RunDownload(dialog);
    EXPECT_TRUE(source->asked().empty());
    EXPECT_EQ(dialog.lastResult(), kCmdSuccess);
    EXPECT_EQ(link.panel.bank(2, kLocationCard, 32768), source->image);
    Bytes protocol = link.panel.bank(1, kLocationCard, 16384);
    ASSERT_EQ(protocol.size(), kCardDriverHeaderSize + 32768);
    EXPECT_EQ(protocol[0], 1);
    // The length in the header is stored with its lowest byte first, so 32768 is 00 80 00 00 in
    // bytes 8 to 11. The driver's own bytes follow straight after the header.
    EXPECT_EQ(protocol[8] | (protocol[9] << 8) | (protocol[10] << 16) | (protocol[11] << 24), 32768);
    EXPECT_EQ(Bytes(protocol.begin() + kCardDriverHeaderSize, protocol.end()), source->driverBytes);
    const Bytes area = link.panel.configurationBlock(19);
    // Stops the test before the next line would read past a shorter block.
    ASSERT_GT(area.size(), 140u);
    EXPECT_EQ(area[140], 2) << "the start-up language goes as index + 1";
    EXPECT_NE(std::find(dialog.phases.begin(), dialog.phases.end(), kProgressProject), dialog.phases.end());
    EXPECT_NE(std::find(dialog.phases.begin(), dialog.phases.end(), kProgressProtocol), dialog.phases.end());
}

TEST_F(DownloadWorkerTest, AnotherFirmwareGenerationIsAskedAbout) {
    LinkFixture link(Route::kSerial);
    EndComm();
    NewerCardPanel(link.panel, 4, 40);
    source->fields.firmwareMajor = 4;
    source->fields.firmwareMinor = 39;
    source->fields.firstProtocol = 14;
    // Minor numbers 40 and 39 have different tens, so the worker asks. Without the queued IDNO the
    // source would answer yes and the download would go on.
    source->queueAnswer(IDNO);
    RecordingDlg dialog;
    RunDownload(dialog);
    ASSERT_EQ(source->asked().size(), 1u);
    EXPECT_EQ(source->asked()[0], "FW version in the panel is\" 4.40\" different from the FW version in the project "
                                  "\"4.39\". Do you want to continue?.");
    EXPECT_EQ(dialog.lastResult(), kCmdIncompatibleOptions);
    EXPECT_TRUE(link.panel.bank(2, kLocationCard, 32768).empty());
}

TEST_F(DownloadWorkerTest, APanelThatMayNotRunTheProtocolGetsNothing) {
    LinkFixture link(Route::kSerial);
    EndComm();
    NewerCardPanel(link.panel, 4, 39);
    source->fields.firmwareMajor = 4;
    source->fields.firmwareMinor = 39;
    // The map leaves out protocol 15, whose bit would be 0x80 in a byte that holds 0x40. The
    // result is the same communication failure that a silent panel gives, so the box is what tells
    // a refusal from a broken link.
    source->fields.firstProtocol = 15;
    RecordingDlg dialog;
    RunDownload(dialog);
    ASSERT_EQ(source->asked().size(), 1u);
    EXPECT_EQ(source->asked()[0], "The attached panel can not run this protocol type");
    EXPECT_EQ(dialog.lastResult(), kCmdCommFailure);
    EXPECT_TRUE(link.panel.bank(2, kLocationCard, 32768).empty());
}

// A project with two protocols needs the panel's leave for both: the map's
// bit of the second protocol counts only while the second protocol is on.
TEST_F(DownloadWorkerTest, APanelMustAllowBothProtocolsOfAProject) {
    const struct {
        const char* what;
        bool secondActive;
        BYTE second;
        bool refused;
    } cases[] = {
        {"a second protocol the map leaves out", true, 15, true},
        {"a second protocol the map allows", true, 20, false},
        {"a second protocol that is off", false, 15, false},
    };
    // Each case takes a new source, since the questions of the case before would still be in the
    // old one. The panel gets the double protocol flag in all three; without it, a project with an
    // active second protocol would be turned away before the map mattered.
    for (const auto& c : cases) {
        source = std::make_shared<FakeSource>();
        source->fields.displayType = 5;
        source->fields.firmwareMajor = 4;
        source->fields.firmwareMinor = 39;
        source->fields.firstProtocol = 14;
        source->fields.secondProtocolActive = c.secondActive;
        source->fields.secondProtocol = c.second;
        SetDownloadSource(source);
        LinkFixture link(Route::kSerial);
        EndComm();
        NewerCardPanel(link.panel, 4, 39, kDoubleProtocolPanel);
        RecordingDlg dialog;
        RunDownload(dialog);
        if (c.refused) {
            EXPECT_EQ(source->asked(), (std::vector<std::string>{"The attached panel can not run this protocol type"}))
                << c.what;
            EXPECT_EQ(dialog.lastResult(), kCmdCommFailure) << c.what;
            EXPECT_TRUE(link.panel.bank(2, kLocationCard, 32768).empty()) << c.what;
        } else {
            EXPECT_TRUE(source->asked().empty()) << c.what;
            EXPECT_EQ(dialog.lastResult(), kCmdSuccess) << c.what;
            EXPECT_EQ(link.panel.bank(2, kLocationCard, 32768), source->image) << c.what;
        }
    }
}

// A panel that stops answering when its protocol permission map is read has
// failed the link: the download ends as a communication failure, without
// the refusal meant for a panel whose map leaves the protocol out. The map
// read is the last request before that refusal on a panel that refuses.
TEST_F(DownloadWorkerTest, APanelSilentAtThePermissionReadIsACommunicationFailure) {
    std::size_t beforeTheMap = 0;
    {
        LinkFixture link(Route::kSerial);
        EndComm();
        NewerCardPanel(link.panel, 4, 39);
        source->fields.firmwareMajor = 4;
        source->fields.firmwareMinor = 39;
        source->fields.firstProtocol = 15;
        const std::size_t opened = link.panel.requests().size();
        // Measures where in the conversation the map is read. The box opens right after that read,
        // so the count at this moment, less the map read itself and less the requests made before
        // the download, is the number of requests that come first. With 2 before the download and
        // 8 when the box opens, that is 8 - 1 - 2 = 5.
        source->onAsk = [&] { beforeTheMap = link.panel.requests().size() - 1 - opened; };
        RecordingDlg dialog;
        RunDownload(dialog);
        ASSERT_EQ(source->asked(), (std::vector<std::string>{"The attached panel can not run this protocol type"}));
        // The callback holds references to this block's link and has to go before the link does,
        // because the second download below uses the same source.
        source->onAsk = nullptr;
    }
    // Zero would mean that the callback did not run or that nothing came before the map read, and
    // the second half would then prove nothing.
    ASSERT_GT(beforeTheMap, 0u);
    LinkFixture link(Route::kSerial, 2, kUnansweredDivisor);
    EndComm();
    NewerCardPanel(link.panel, 4, 39);
    const std::size_t opened = link.panel.requests().size();
    link.panel.misbehave({.silentAfter = static_cast<int>(beforeTheMap)});
    source->fields.firmwareMajor = 4;
    source->fields.firmwareMinor = 39;
    source->fields.firstProtocol = 15;
    RecordingDlg dialog;
    RunDownload(dialog);
    // The simulated panel does not list a request that it leaves unanswered, so the count stops
    // just short of the map read.
    EXPECT_EQ(link.panel.requests().size(), opened + beforeTheMap) << "the panel fell silent at the map read";
    // The source is the one from the first download and still holds that refusal. One entry in all
    // therefore means that the second download asked nothing.
    EXPECT_EQ(source->asked().size(), 1u) << source->asked().back();
    EXPECT_EQ(dialog.lastResult(), kCmdCommFailure);
    EXPECT_EQ(std::find(dialog.phases.begin(), dialog.phases.end(), kProgressProject), dialog.phases.end());
    EXPECT_TRUE(link.panel.bank(2, kLocationCard, 32768).empty());
}

// The permission map decides only when it was read: a panel that did not
// answer the read has failed the link, whatever the buffer holds.
TEST(ProtocolPermissionTest, OnlyAReadMapRefuses) {
    // A map with just protocol 14 allowed has 0x40 in byte 3, and its sum in byte 34 is 0x40 as
    // well. The broken copy turns that sum into 0xBF. The empty map is a valid one, since its sum
    // of 0 is right, and so it refuses.
    std::array<BYTE, kProtocolMapSize> allowing14{};
    allowing14[2 + 14 / 8] = 1 << (14 % 8);
    allowing14[34] = allowing14[2 + 14 / 8];
    const std::array<BYTE, kProtocolMapSize> empty{};
    std::array<BYTE, kProtocolMapSize> broken = allowing14;
    broken[34] ^= 0xFF;
    const struct {
        const char* name;
        DWORD read;
        // A reference, so the arrays above have to outlive the table.
        const std::array<BYTE, kProtocolMapSize>& map;
        BYTE protocol;
        ProtocolPermission expected;
    } cases[] = {
        {"allowed", 0, allowing14, 14, ProtocolPermission::kAllowed},
        {"refused", 0, allowing14, 15, ProtocolPermission::kRefused},
        {"an empty map refuses", 0, empty, 14, ProtocolPermission::kRefused},
        {"a broken sum allows", 0, broken, 15, ProtocolPermission::kAllowed},
        {"no answer", 3, empty, 14, ProtocolPermission::kUnread},
        {"no answer over a map", 1, allowing14, 15, ProtocolPermission::kUnread},
        {"the last protocol", 0, empty, 255, ProtocolPermission::kRefused},
    };
    // A read code other than 0 decides before the map is looked at, even over a good map. Protocol
    // 255 lies in bit 7 of byte 33, the last byte before the sum, and checks the upper end of the
    // index.
    for (const auto& c : cases) EXPECT_EQ(ProtocolPermissionOf(c.read, c.map, c.protocol), c.expected) << c.name;
}

// A block size of 0 means the default of 240, smaller sizes are kept, and larger ones are cut to
// 240. A line speed that is not in the table, such as 12345, gets the setting of 9600, which is 6.
TEST(OldPanelBlockTest, BlocksStayWithinTheLinksLimit) {
    EXPECT_EQ(OldPanelBlockSize(0), 240u);
    EXPECT_EQ(OldPanelBlockSize(100), 100u);
    EXPECT_EQ(OldPanelBlockSize(255), 240u);
    EXPECT_EQ(SerialSettingsFor(9600), 6);
    EXPECT_EQ(SerialSettingsFor(38400), 8);
    EXPECT_EQ(SerialSettingsFor(12345), 6);
}

namespace {

constexpr int kStartText = 3100;

// Runs the start dialog until its worker has said its outcome.
std::string RunStart(const char* picture = nullptr) {
    // Filled inside the script and returned after the dialog has closed. The text has to be read
    // before OK is pressed, because the control goes away with the dialog, and after the opening
    // text has changed, because the worker reports from its own thread.
    std::string shown;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Start panel");
        EXPECT_TRUE(Until([&] { return pilot.text(kStartText) != "Accessing panel...."; }));
        shown = pilot.text(kStartText);
        EXPECT_EQ(pilot.text(IDOK), "OK");
        if (picture) {
            EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(),
                                                 (testsupport::dialogPictureFolder() / picture).string()));
        }
        pilot.press(IDOK);
    });
    transferdialogs::CStartDlg dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    return shown;
}

}  // namespace

TEST_F(DownloadWorkerTest, TheStartCommandShowsWhatThePanelSays) {
    LinkFixture link(Route::kSerial);
    EndComm();
    NewerCardPanel(link.panel, 4, 39);
    // The panel begins in mode 0, where it does not run a project. The application resource is all
    // zero at first, so the start fails and the mode stays 0. With protocol 14 in byte 6 and again
    // in byte 9, the second start succeeds and moves the same panel to mode 1.
    link.panel.setMode(0);
    EXPECT_EQ(RunStart("Transfer-3377.png"), "Start command failed - No valid Project in the selected memory location");
    EXPECT_EQ(link.panel.mode(), 0);

    Bytes resource(64, 0);
    resource[6] = 14;      // location 2: protocol 14
    resource[6 + 3] = 14;  // and a project for it
    link.panel.setApplicationResource(resource);
    EXPECT_EQ(RunStart(), "Start command successfull");
    EXPECT_EQ(link.panel.mode(), 1);
}

TEST_F(DownloadWorkerTest, AnOldPanelStartsWithItsStartCommand) {
    LinkFixture link(Route::kSerial);
    EndComm();
    link.panel.actAsOldPanel(OldPanelAnswer(5), {kCheck, kWindow, kStart});
    EXPECT_EQ(RunStart(), "Start command successfull");
    bool sent = false;
    // The text alone would not show how the panel was started, so the test also looks for the old
    // start command among the requests. Others may come before or after it.
    for (const auto& taken : link.panel.requests()) sent = sent || taken.command == kStart;
    EXPECT_TRUE(sent);
}

TEST_F(DownloadWorkerTest, AnEthernetPanelInOperationModeIsSwitchedAndDownloaded) {
    LinkFixture link(Route::kEthernet);
    LinkOptions options = CurrentLinkOptions();
    options.route = kRouteEthernet;
    SetLinkOptions(options);
    NewerCardPanel(link.panel, 4, 39);
    // Mode 1 is the running panel, which has to be moved to mode 0 before it can take a download.
    // No answer is queued, so the source says yes to the question about the switch.
    link.panel.setMode(1);
    source->fields.firmwareMajor = 4;
    source->fields.firmwareMinor = 39;
    source->fields.firstProtocol = 14;
    RecordingDlg dialog;
    RunDownload(dialog);
    ASSERT_EQ(source->asked().size(), 1u) << "the switch to configuration mode is asked";
    // A search from the end that may only match at position 0 tests for a prefix. The rest of the
    // text depends on the panel's address and is not compared.
    EXPECT_EQ(source->asked()[0].rfind("Panel at IP Address ", 0), 0u);
    EXPECT_EQ(link.panel.mode(), 0);
    EXPECT_EQ(link.panel.bank(2, kLocationCard, 32768), source->image);
    EXPECT_EQ(dialog.valuesOf(10314).size(), 1u);
    EXPECT_EQ(dialog.lastResult(), kCmdSuccess);
}

TEST_F(DownloadWorkerTest, AnEthernetPanelLeftInOperationModeGetsNothing) {
    LinkFixture link(Route::kEthernet);
    LinkOptions options = CurrentLinkOptions();
    options.route = kRouteEthernet;
    SetLinkOptions(options);
    NewerCardPanel(link.panel, 4, 39);
    link.panel.setMode(1);
    source->queueAnswer(IDNO);
    RecordingDlg dialog;
    // RunDownload would accept either ending and drop the return value. Here the point is that the
    // worker closes the dialog by itself after the no, so the script presses nothing and the test
    // checks for IDCANCEL.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(Until([&] { return pilot.ended(); })) << "the worker closes the dialog";
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(link.panel.mode(), 1);
    EXPECT_TRUE(link.panel.bank(2, kLocationCard, 32768).empty());
}

// No simulated panel is set up, so the link has nothing to open. The node in the message is the
// address set in the options.
TEST_F(DownloadWorkerTest, AStartOverAnMpiLinkThatDoesNotOpenSaysSo) {
    LinkOptions options = CurrentLinkOptions();
    options.route = kRouteMpi;
    options.mpiAddress = 2;
    SetLinkOptions(options);
    EXPECT_EQ(RunStart(), "Unable to communicate with panel at  MPI node 2");
}

// A newer panel at 38400: the line opens at 9600, where the panel answers
// first; the rate switch moves it to 38400 for the transfer and, without a
// start, back to 9600 after the pause.
TEST_F(DownloadWorkerTest, APanelAt38400IsSwitchedThereAndBack) {
    LinkFixture link(Route::kSerial);
    EndComm();
    NewerCardPanel(link.panel, 4, 39);
    // At first the panel is deaf at any other speed, so a worker that opened the line directly at
    // 38400 would get no answer and the download would fail.
    link.panel.answerOnlyAtLineSpeeds({9600});
    link.panel.followRateSwitches(true);
    LinkOptions options = CurrentLinkOptions();
    options.baudRate = 38400;
    SetLinkOptions(options);
    source->fields.firmwareMajor = 4;
    source->fields.firmwareMinor = 31;
    source->fields.firstProtocol = 14;
    source->image = Pattern(40000, 7);
    RecordingDlg dialog;
    RunDownload(dialog);
    EXPECT_EQ(dialog.lastResult(), kCmdSuccess);
    EXPECT_EQ(link.panel.bank(2, kLocationCard, 32768), source->image);
    // The return to 9600 follows the result, after the pause.
    EXPECT_TRUE(Until([&] { return link.panel.rateSwitches().size() >= 2; }));
    EXPECT_EQ(link.panel.rateSwitches(), (std::vector<unsigned>{38400, 9600}));
}

namespace {

// A card record of a code file as the panel lists it (code 07).
Bytes CardCodeFile(BYTE kind, const std::string& name, const std::string& version) {
    // The fixed part is 18 bytes. Byte 17 takes the length of the name, then come the name and 23
    // bytes of details, and byte 0 gets the total at the end. For "BT72boot" that is 18 + 8 + 23 =
    // 49. The total has to fit one byte, so a name can be at most 214 characters long.
    Bytes record{0, 4, kind, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0};
    record[5 + 12] = static_cast<BYTE>(name.size());
    record.insert(record.end(), name.begin(), name.end());
    Bytes v(23, ' ');
    v[4] = 100;
    v[5] = v[6] = v[7] = 0;
    v[10] = '0';
    v[11] = '7';
    // The first digit is set apart from the other three by the blank left at 14. The version needs
    // at least four characters, as in "5650".
    v[13] = version[0];
    v[15] = version[1];
    v[16] = version[2];
    v[17] = version[3];
    record.insert(record.end(), v.begin(), v.end());
    record[0] = static_cast<BYTE>(record.size());
    return record;
}

// The bank download's checks of the project against the panel and its
// firmware files, on a card panel of firmware type `type`.
class DownloadChecksTest : public DownloadWorkerTest {
protected:
    void SetUp() override {
        DownloadWorkerTest::SetUp();
        // The process id keeps test programs that run at the same time out of each other's folder,
        // and the folder is emptied first in case an earlier run with the same id left files
        // behind.
        folder = std::filesystem::temp_directory_path() / ("dlfirmware-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        transferdialogs::FirmwareCheckSetup setup;
        setup.firmwareFolder = folder.string() + "/";
        setup.listFile = (folder / "fname.tmp").string();
        // Boot versions exist for type 'H' alone. A panel of type 'J' therefore has no firmware
        // that could be burned, which is what one of the refusal cases needs. The numbers 72 and
        // 12 appear again in the names of the code files that Panel lists.
        setup.bootList = [](int type) { return type == 'H' ? std::vector<WORD>{72, 12} : std::vector<WORD>{}; };
        transferdialogs::SetFirmwareCheckSetup(setup);
        source->fields.firmwareMajor = 4;
        source->fields.firmwareMinor = 39;
        source->fields.firstProtocol = 14;
    }
    void TearDown() override {
        // The setup names the folder, so it is cleared before the folder is deleted.
        transferdialogs::SetFirmwareCheckSetup({});
        std::filesystem::remove_all(folder);
        DownloadWorkerTest::TearDown();
    }
    // NewerCardPanel supplies the resource and the protocol map. Its identification is then
    // replaced as a whole, which is why the bytes are written out again here with the firmware
    // type in byte 3. The listing holds the boot and the firmware file already on the card.
    void Panel(simpanel::SimPanel& panel, BYTE type, BYTE flags = 0) {
        NewerCardPanel(panel, 4, 39);
        Bytes identification(65, 0);
        identification[1] = 4;
        identification[2] = 39;
        identification[3] = type;
        identification[15] = 'p';
        identification[16] = 128;
        identification[17] = 23;
        identification[18] = 64;
        identification[31] = 5;
        identification[58] = flags;
        panel.setIdentification(identification);
        Bytes listing = CardCodeFile(1, "BT72boot", "0100");
        const Bytes firm = CardCodeFile(2, "FW12firm", "5650");
        listing.insert(listing.end(), firm.begin(), firm.end());
        panel.setListing(137, listing);
        Bytes card(30, 0);
        card[13] = 1;
        card[15] = 100;
        // The count has its high byte first: 0x03E8 is 1000, and at 100 bytes a unit the card has
        // 100000 bytes, room enough for the 3000-byte firmware file of the burn test.
        card[16] = 0x03;  // 1000 units of 100 bytes
        card[17] = 0xE8;
        panel.setCardProperties(card);
    }
    // Firmware is burned when both the project allows it and the option asks for it. The project
    // part goes into the current source, so a test that makes a new source has to call this
    // afterwards.
    void Burn() {
        source->fields.firmwareAllowed = true;
        DownloadOptions options = CurrentDownloadOptions();
        options.burnFirmware = true;
        SetDownloadOptions(options);
    }
    std::filesystem::path folder;
};

}  // namespace

TEST_F(DownloadChecksTest, ThePanelRefusesWhatItCannotHold) {
    struct Case {
        const char* what;
        bool burn, secondProtocol, backupMemory;
        BYTE type;
        UINT result;
        const char* asked;
    };
    const Case cases[] = {
        {"firmware for a panel below type 58", true, false, false, 50, kCmdIncompatibleOptions,
         "Target panel does not support firmware download"},
        {"a second protocol on a panel without double protocol", false, true, false, 'H', kCmdNoDoubleProtocol,
         nullptr},
        {"backup memory on a panel without it", false, false, true, 'H', kCmdCommFailure, nullptr},
        {"firmware wanted and none in the folder for the panel's type", true, false, false, 'J',
         kCmdIncompatibleOptions, nullptr},
    };
    // The backup memory warning is a box of its own, once a program run.
    win32::MessageBoxSink boxes;
    // Source and options start afresh for each case, since the burn option of the first would
    // otherwise carry over to the next. Type 50 lies below the limit of 58, while 'H' (72) and 'J'
    // (74) lie above it, so 'J' gets past that check and fails for want of a file.
    for (const Case& c : cases) {
        source = std::make_shared<FakeSource>();
        source->fields.displayType = 5;
        source->fields.firmwareMajor = 4;
        source->fields.firmwareMinor = 39;
        source->fields.firstProtocol = 14;
        SetDownloadSource(source);
        SetDownloadOptions({});
        if (c.burn) Burn();
        source->fields.secondProtocolActive = c.secondProtocol;
        source->fields.secondProtocol = 20;  // one the panel's map allows
        source->fields.backupMemory = c.backupMemory;
        LinkFixture link(Route::kSerial);
        EndComm();
        Panel(link.panel, c.type);
        RecordingDlg dialog;
        RunDownload(dialog);
        EXPECT_EQ(dialog.lastResult(), c.result) << c.what;
        // A null text leaves the questions unchecked in this table; it does not claim that there
        // were none.
        if (c.asked) EXPECT_EQ(source->asked(), (std::vector<std::string>{c.asked})) << c.what;
        EXPECT_TRUE(link.panel.bank(2, kLocationCard, 32768).empty()) << c.what;
    }
}

TEST_F(DownloadChecksTest, BurnedFirmwareGoesToTheCardBeforeTheProject) {
    Burn();
    Bytes file(3000);
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<BYTE>(i * 3 + 7);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the worker looks into the folder. Its name carries version 5660, while the
    // panel lists 5650.
    std::ofstream(folder / "Firm12-5660  -07.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    LinkFixture link(Route::kSerial);
    EndComm();
    Panel(link.panel, 'H');
    RecordingDlg dialog;
    RunDownload(dialog);
    EXPECT_EQ(link.panel.cardWrite(4, 2), file);
    EXPECT_EQ(link.panel.bank(2, kLocationCard, 32768), source->image);
    EXPECT_EQ(dialog.lastResult(), kCmdUpgradeOnPanel);
    const auto firmwarePhase = std::find(dialog.phases.begin(), dialog.phases.end(), kProgressFirmware);
    const auto projectPhase = std::find(dialog.phases.begin(), dialog.phases.end(), kProgressProject);
    // Both searches give the first position of their phase. If the firmware phase had not come at
    // all, its search would return the end of the list and the comparison would fail.
    EXPECT_LT(firmwarePhase, projectPhase);
}

namespace {

// A card panel of firmware 4.39 and display type 5 with the bytes a case
// changes; the project matches it.
class BankChecksTest : public DownloadWorkerTest {
protected:
    void SetUp() override {
        DownloadWorkerTest::SetUp();
        source->fields.firmwareMajor = 4;
        source->fields.firmwareMinor = 39;
        source->fields.firstProtocol = 14;
    }
    // The case's changes come last, so they win over the matching values above them. An index has
    // to be below 65. Byte 3 stays 0, so these panels have no card file system.
    void Panel(simpanel::SimPanel& panel, const std::vector<std::pair<std::size_t, BYTE>>& bytes) {
        NewerCardPanel(panel, 4, 39);
        Bytes identification(65, 0);
        identification[1] = 4;
        identification[2] = 39;
        identification[15] = 'p';
        identification[16] = 128;
        identification[17] = 23;
        identification[18] = 64;
        identification[31] = 5;
        identification[56] = 1;
        for (const auto& [at, value] : bytes) identification[at] = value;
        panel.setIdentification(identification);
    }
    // A cancel cannot be read from lastResult, which passes over ids under 1518, so the command
    // list is searched for it directly.
    bool cancelled(const RecordingDlg& dialog) const {
        for (const auto& [command, value] : dialog.commands)
            if (command == IDCANCEL) return true;
        return false;
    }
};

}  // namespace

// The checks of the project against the panel: a refusal opens "Memory
// used" with its text and sends nothing; a panel without touchscreen only
// warns there.
TEST_F(BankChecksTest, ProjectChecksSpeakInTheMemoryDialog) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::size_t, BYTE>> panel;
        std::function<void(DownloadProject&, FakeSource&)> project;
        UINT result;
        const char* warning;
        const char* box;
    };
    // Byte 33 at 1 means graphics support without the enhanced kind, and byte 38 is the
    // touchscreen type, looked at only when byte 33 is set. Type 4 against the project's code 3 is
    // refused with {33, 1}, and the last case shows the same type passing without it. Display
    // types need not be equal to match: project type 16 is accepted by a panel of type 25.
    const Case cases[] = {
        {"another display type", {{31, 9}}, [](DownloadProject&, FakeSource&) {}, kCmdIncompatibleOptions,
         "The target panel and current project have different display types.", nullptr},
        {"display 16 on a panel of type 25", {{31, 25}}, [](DownloadProject& p, FakeSource&) { p.displayType = 16; },
         kCmdSuccess, nullptr, nullptr},
        {"two languages on a single-language panel", {{56, 0}},
         [](DownloadProject& p, FakeSource&) { p.languageCount = 2; }, kCmdIncompatibleOptions,
         "The target panel doesn't support multi language projects.", nullptr},
        {"a model that needs enhanced graphics", {{33, 1}},
         [](DownloadProject& p, FakeSource&) { p.needsEnhancedGraphics = true; }, kCmdIncompatibleOptions,
         "This panel does not support enhanced graphics. You can use Panel Setup to reset this option in your "
         "project. All graphics objects will then be deleted.",
         nullptr},
        {"display type 11 with a font of the wrong height", {{31, 11}},
         [](DownloadProject& p, FakeSource& f) {
             p.displayType = 11;
             f.fontRefused = true;
         },
         kCmdIncompatibleOptions, nullptr, nullptr},
        {"touch configuration on a panel without touchscreen", {{33, 1}},
         [](DownloadProject& p, FakeSource&) {
             p.touchConfigured = true;
             p.touchCode = 3;
         },
         kCmdSuccess,
         "Your project contains touchscreen configuration while this panel does not support touchscreen.", nullptr},
        {"another touchscreen type", {{33, 1}, {38, 4}},
         [](DownloadProject& p, FakeSource&) {
             p.touchConfigured = true;
             p.touchCode = 3;
         },
         kCmdIncompatibleOptions, "Your project touchscreen type is incompatible with the panel touchscreen type.",
         nullptr},
        {"no touch configuration on a touchscreen panel", {{33, 1}, {38, 4}}, [](DownloadProject&, FakeSource&) {},
         kCmdSuccess, nullptr,
         "Your project does not contain touchscreen configuration while this panel does support touchscreen."},
        {"touch codes are not checked without graphics support", {{38, 4}},
         [](DownloadProject& p, FakeSource&) {
             p.touchConfigured = true;
             p.touchCode = 3;
         },
         kCmdSuccess, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        source = std::make_shared<FakeSource>();
        source->fields.displayType = 5;
        source->fields.firmwareMajor = 4;
        source->fields.firmwareMinor = 39;
        source->fields.firstProtocol = 14;
        // Runs after the matching defaults are set, so a case may override them, as the one with
        // display type 11 does.
        c.project(source->fields, *source);
        SetDownloadSource(source);
        LinkFixture link(Route::kSerial);
        EndComm();
        Panel(link.panel, c.panel);
        RecordingDlg dialog;
        RunDownload(dialog);
        EXPECT_EQ(dialog.lastResult(), c.result) << c.what;
        // A null text here means that the list must be empty, for the memory dialog and for the
        // boxes alike. That makes the silent font refusal a checked result as well.
        EXPECT_EQ(source->memoryWarnings, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{})
            << c.what;
        EXPECT_EQ(source->asked(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.what;
        EXPECT_EQ(link.panel.bank(2, kLocationCard, 32768).empty(), c.result != kCmdSuccess) << c.what;
    }
}

// The panel's recipe memory (byte 26, or 50 for network projects) against
// the project's recipes: more recipes show the record with the panel's
// size and cancel the transfer.
TEST_F(BankChecksTest, RecipesLargerThanThePanelsMemoryCancel) {
    struct Case {
        const char* what;
        WORD at26, at50;
        bool network;
        DWORD projectRecipes;
        bool cancels;
        DWORD shown;
    };
    // In the network case byte 26 offers 5000, which would hold the 2000 recipes. The cancel
    // proves that the 1000 at byte 50 was used. A size of 0xFFFF is taken as 0, so a single recipe
    // is too many, while 0x4000 switches the check off and lets 100000 through.
    const Case cases[] = {
        {"more than the panel has", 1000, 0, false, 2000, true, 1000},
        {"as much as the panel has", 1000, 0, false, 1000, false, 0},
        {"a network project reads byte 50", 5000, 1000, true, 2000, true, 1000},
        {"0xFFFF counts as nothing", 0xFFFF, 0, false, 1, true, 0},
        {"0x4000 and above are not checked", 0x4000, 0, false, 100000, false, 0},
    };
    for (const Case& c : cases) {
        source = std::make_shared<FakeSource>();
        source->fields.displayType = 5;
        source->fields.firmwareMajor = 4;
        source->fields.firmwareMinor = 39;
        source->fields.firstProtocol = 14;
        source->fields.networkProject = c.network;
        sMEMORYUSE record{};
        record.recipeSize = c.projectRecipes;
        source->computed = record;
        SetDownloadSource(source);
        LinkFixture link(Route::kSerial);
        EndComm();
        // Both sizes are stored low byte first: 1000 is 0x03E8, so byte 26 is 0xE8 and byte 27 is
        // 0x03.
        Panel(link.panel, {{26, BYTE(c.at26)}, {27, BYTE(c.at26 >> 8)}, {50, BYTE(c.at50)}, {51, BYTE(c.at50 >> 8)}});
        RecordingDlg dialog;
        RunDownload(dialog);
        EXPECT_EQ(cancelled(dialog), c.cancels) << c.what;
        EXPECT_EQ(link.panel.bank(2, kLocationCard, 32768).empty(), c.cancels) << c.what;
        // The remaining lines look at the record shown on a cancel. It carries the panel's size
        // and not the project's, and the check is not quiet, because the user is meant to see it.
        if (!c.cancels) continue;
        ASSERT_FALSE(source->checks.empty()) << c.what;
        ASSERT_TRUE(source->checks[0].record) << c.what;
        EXPECT_EQ(source->checks[0].record->recipeSize, c.shown) << c.what;
        EXPECT_FALSE(source->checks[0].quiet) << c.what;
    }
}

// The encoded project is checked quietly with the panel's memory size of
// byte 18 (16 KB units) and an extra size of 1; a limit passed cancels.
TEST_F(BankChecksTest, TheEncodedProjectIsCheckedQuietlyAgainstThePanelsMemory) {
    for (const bool over : {false, true}) {
        source = std::make_shared<FakeSource>();
        source->fields.displayType = 5;
        source->fields.firmwareMajor = 4;
        source->fields.firmwareMinor = 39;
        source->fields.firstProtocol = 14;
        source->exceeded = {over};
        SetDownloadSource(source);
        LinkFixture link(Route::kSerial);
        EndComm();
        Panel(link.panel, {});
        RecordingDlg dialog;
        RunDownload(dialog);
        ASSERT_FALSE(source->checks.empty());
        const auto& check = source->checks[0];
        EXPECT_TRUE(check.quiet);
        ASSERT_TRUE(check.record);
        EXPECT_EQ(check.record->imageSize, source->image.size());
        EXPECT_EQ(check.record->extraSize, 1u);
        EXPECT_EQ(check.record->recipeSize, 10u) << "the codec's record";
        // Byte 18 of the panel is 64, and 64 * 16384 is 1048576 bytes. The source caught this
        // value during the check; the next line reads the global setting after the download, when
        // it must be 0 again so that later checks use the usual size.
        EXPECT_EQ(check.romSizeOverride, 64u * 16384);
        EXPECT_EQ(CurrentMemoryCheck().romSizeOverride.load(), 0u) << "the override is for that check only";
        EXPECT_EQ(cancelled(dialog), over);
        EXPECT_EQ(link.panel.bank(2, kLocationCard, 32768).empty(), over);
        // Holds in both rounds: the image has to be encoded before its size can be checked, so it
        // exists even when the transfer is then cancelled.
        ASSERT_EQ(source->imageStamps.size(), 1u);
        EXPECT_TRUE(source->imageStamps[0]) << "card panels stamp the image";
    }
}

// Panels without the card file system whose firmware keeps project and
// graphics in one memory check the whole project (the check computes the
// record) before it goes.
TEST_F(BankChecksTest, SharedMemoryFirmwareChecksTheWholeProjectFirst) {
    struct Case {
        BYTE firmwareType;
        bool exceeded;
        UINT result;
        std::size_t checks;
    };
    // Types 54 and 45 get a second check, and its answer decides. Type 50 does not: its second
    // answer says that a limit was passed, yet the download succeeds with one check, because that
    // answer was not fetched.
    const Case cases[] = {{54, true, kCmdIncompatibleOptions, 2}, {45, false, kCmdSuccess, 2}, {50, true, kCmdSuccess, 1}};
    for (const Case& c : cases) {
        source = std::make_shared<FakeSource>();
        source->fields.displayType = 5;
        source->fields.firmwareMajor = 4;
        source->fields.firmwareMinor = 39;
        source->fields.firstProtocol = 14;
        source->fields.firmwareTypeCode = c.firmwareType;
        // The first answer goes to the check of the encoded image and has to be false, or the
        // download would end before the check that is tested here.
        source->exceeded = {false, c.exceeded};
        SetDownloadSource(source);
        LinkFixture link(Route::kSerial);
        EndComm();
        Panel(link.panel, {});
        RecordingDlg dialog;
        RunDownload(dialog);
        EXPECT_EQ(dialog.lastResult(), c.result) << int(c.firmwareType);
        ASSERT_EQ(source->checks.size(), c.checks) << int(c.firmwareType);
        if (c.checks == 2) {
            EXPECT_FALSE(source->checks[1].record) << "the check computes the record";
            EXPECT_TRUE(source->checks[1].quiet);
        }
        EXPECT_EQ(link.panel.bank(2, kLocationCard, 32768).empty(), c.result != kCmdSuccess) << int(c.firmwareType);
    }
}

// Graphics: the coder's image goes to bank 6 after the project and the
// protocol, with the flag word of the panel; a quiet check over a limit
// refuses, an empty image fails, and without "Download Graphics" a card
// panel's image takes the stamp of the graphics it holds.
TEST_F(BankChecksTest, TheGraphicsImageFollowsTheProject) {
    source->fields.graphicsModel = true;
    source->fields.modelCode = 31;
    source->graphics = Pattern(5000, 9);
    LinkFixture link(Route::kSerial);
    EndComm();
    Panel(link.panel, {{33, 2}});
    RecordingDlg dialog;
    RunDownload(dialog);
    EXPECT_EQ(dialog.lastResult(), kCmdSuccess);
    EXPECT_EQ(link.panel.bank(6, kLocationCard, 32768), source->graphics);
    // The flag word is 0x02, which is set in each case of the flag table below, plus 0x04 for
    // model code 31 and 0x01, which byte 33 at 2 brings in.
    EXPECT_EQ(source->graphicsFlags, (std::vector<DWORD>{0x07}));
    ASSERT_EQ(source->graphicsStamps.size(), 1u);
    // Equal stamps mark the image and the graphics as made together. The test without the graphics
    // option shows the other side, where the image takes over the stamp that is already on the
    // card.
    EXPECT_EQ(source->graphicsStamps[0], source->imageStamps.at(0)) << "one stamp for image and graphics";
    ASSERT_EQ(source->checks.size(), 2u);
    EXPECT_EQ(source->checks[1].record->extraSize, 5000u);
    const auto graphicsPhase = std::find(dialog.phases.begin(), dialog.phases.end(), kProgressGraphics);
    const auto protocolPhase = std::find(dialog.phases.begin(), dialog.phases.end(), kProgressProtocol);
    EXPECT_LT(protocolPhase, graphicsPhase);
    EXPECT_NE(std::find(dialog.phases.begin(), dialog.phases.end(), kProgressPreparingGraphics), dialog.phases.end());
}

TEST_F(BankChecksTest, GraphicsThatDoNotGoEndTheDownload) {
    struct Case {
        const char* what;
        bool exceeded;
        std::size_t size;
        UINT result;
    };
    // The card holds 128 * 16 KB = 2 MB, so graphics of 3 MB do not fit. The three ways to fail
    // give three different results, and in none of them may a part of the graphics reach bank 6.
    const Case cases[] = {
        {"a limit passed", true, 5000, kCmdIncompatibleOptions},
        {"no image", false, 0, kCmdCommFailure},
        {"larger than the card", false, 3 * 1024 * 1024, kCmdInsufficientMemory},
    };
    for (const Case& c : cases) {
        source = std::make_shared<FakeSource>();
        source->fields.displayType = 5;
        source->fields.firmwareMajor = 4;
        source->fields.firmwareMinor = 39;
        source->fields.firstProtocol = 14;
        source->fields.graphicsModel = true;
        source->graphics = Pattern(c.size, 9);
        source->exceeded = {false, c.exceeded};
        SetDownloadSource(source);
        LinkFixture link(Route::kSerial);
        EndComm();
        Panel(link.panel, {{33, 2}});
        RecordingDlg dialog;
        RunDownload(dialog);
        EXPECT_EQ(dialog.lastResult(), c.result) << c.what;
        EXPECT_TRUE(link.panel.bank(6, kLocationCard, 32768).empty()) << c.what;
    }
}

TEST_F(BankChecksTest, WithoutDownloadGraphicsTheCardsGraphicsStampIsKept) {
    DownloadOptions options = CurrentDownloadOptions();
    options.downloadGraphics = false;
    SetDownloadOptions(options);
    source->graphics = Pattern(5000, 9);
    LinkFixture link(Route::kSerial);
    EndComm();
    Panel(link.panel, {{33, 2}});
    Bytes held(300, 0);
    const ImageStamp stamp{11, 22, 3, 4, 5, 0xE8, 0x07};
    // The stamp sits right after the first byte of the graphics bank. The worker has to read it
    // from the card and pass it to the encoder, so that the new image still matches the graphics
    // that stay there.
    std::copy(stamp.begin(), stamp.end(), held.begin() + 1);
    link.panel.setBank(6, kLocationCard, 32768, held);
    RecordingDlg dialog;
    RunDownload(dialog);
    EXPECT_EQ(dialog.lastResult(), kCmdSuccess);
    ASSERT_EQ(source->imageStamps.size(), 1u);
    EXPECT_EQ(source->imageStamps[0], stamp);
    EXPECT_TRUE(source->graphicsFlags.empty()) << "no graphics go";
    EXPECT_EQ(link.panel.bank(6, kLocationCard, 32768), held);
}

TEST(DownloadGraphicsFlagsTest, TheFlagWordFollowsPanelModelAndSettings) {
    struct Case {
        GraphicsFlagInput input;
        DWORD flags;
    };
    // The bits add up independently: 0x02 is always there, then 0x01, 0x08 and 0x10 come from the
    // three switches, and 0x04 comes from the model code. Codes 25, 31, 37 and 131 set it, while 0
    // and 26 do not. With all of them on, the sum is 0x1F.
    const Case cases[] = {
        {{false, 0, false, false}, 0x02},  {{true, 0, false, false}, 0x03},  {{false, 25, false, false}, 0x06},
        {{false, 37, false, false}, 0x06}, {{false, 131, false, false}, 0x06}, {{false, 26, false, false}, 0x02},
        {{false, 0, true, false}, 0x0A},   {{false, 0, false, true}, 0x12},  {{true, 31, true, true}, 0x1F},
    };
    for (const Case& c : cases) EXPECT_EQ(DownloadGraphicsFlags(c.input), c.flags) << c.input.modelCode;
}

namespace {

// The card files of a panel with the card file system and smooth fonts.
class CardFilesTest : public DownloadChecksTest {
protected:
    // The fonts folder lies inside the firmware test folder, so the base class removes it and this
    // class needs no TearDown of its own.
    void SetUp() override {
        DownloadChecksTest::SetUp();
        fontFolder = folder / "Fonts";
        std::filesystem::create_directories(fontFolder);
        source->fontFolder = fontFolder.string();
    }
    void PanelWithCard(simpanel::SimPanel& panel) {
        Panel(panel, 'H', 0x20);
        Bytes card(30, 0);
        card[13] = 1;
        card[15] = 100;
        card[16] = 0x03;  // 1000 units of 100 bytes
        card[17] = 0xE8;
        // The four bytes make 0x10101010, or 269488144, and read the same in either byte order.
        // The card data set by Panel is replaced as a whole, which is why the unit size and count
        // are repeated.
        for (int i = 26; i < 30; ++i) card[i] = 0x10;  // a graphics area of some 256 MB
        panel.setCardProperties(card);
    }
    // The content does not matter, because the card image comes from cardImages. The size does,
    // since the meter counts the bytes of the font files.
    void Font(const std::string& name, std::size_t size) {
        std::ofstream(fontFolder / name, std::ios::binary) << std::string(size, 'f');
    }
    std::filesystem::path fontFolder;
};

}  // namespace

TEST_F(CardFilesTest, SmoothFontsGoWithTheirSubtypes) {
    source->fields.smoothFontModel = true;
    source->smoothFonts = std::vector<SmoothFontImage>{{2, Pattern(700, 1)}, {4, Pattern(300, 2)}};
    LinkFixture link(Route::kSerial);
    EndComm();
    PanelWithCard(link.panel);
    RecordingDlg dialog;
    RunDownload(dialog);
    EXPECT_EQ(dialog.lastResult(), kCmdSuccess);
    // Both fonts are written as kind 2 and told apart by their subtype, so the second does not
    // overwrite the first.
    EXPECT_EQ(link.panel.cardWrite(2, 2), Pattern(700, 1));
    EXPECT_EQ(link.panel.cardWrite(2, 4), Pattern(300, 2));
    EXPECT_NE(std::find(dialog.phases.begin(), dialog.phases.end(), kProgressFonts), dialog.phases.end());
}

TEST_F(CardFilesTest, AFailedFontBuildEndsTheDownload) {
    source->fields.smoothFontModel = true;
    // No list at all is a failed build. An empty list would be a project without smooth fonts, and
    // the download would go on.
    source->smoothFonts = std::nullopt;
    LinkFixture link(Route::kSerial);
    EndComm();
    PanelWithCard(link.panel);
    RecordingDlg dialog;
    RunDownload(dialog);
    EXPECT_EQ(dialog.lastResult(), kCmdCommFailure);
}

TEST_F(CardFilesTest, SvgFilesGoAsCardFilesAndOneThatCannotBeBuiltFails) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        UINT result;
        const char* box;
    };
    // The empty name is skipped without a box. In the second case a.svg can be built and gone.svg
    // has no image, so the failure comes in the middle of the list and still ends the whole
    // download.
    const Case cases[] = {
        {"two files and an empty name", {"/p/a.svg", "", "/p/b.svg"}, kCmdSuccess, nullptr},
        {"a file without an image", {"/p/a.svg", "/p/gone.svg"}, kCmdCommFailure, "Error loading SVG file: /p/gone.svg"},
    };
    for (const Case& c : cases) {
        source = std::make_shared<FakeSource>();
        source->fields.displayType = 5;
        source->fields.firmwareMajor = 4;
        source->fields.firmwareMinor = 39;
        source->fields.firstProtocol = 14;
        SetDownloadSource(source);
        source->svg = c.files;
        source->fields.svgModel = true;
        source->cardImages = {{"a.svg", Pattern(400, 3)}, {"b.svg", Pattern(200, 4)}};
        source->builtFrom.clear();
        LinkFixture link(Route::kSerial);
        EndComm();
        PanelWithCard(link.panel);
        RecordingDlg dialog;
        RunDownload(dialog);
        EXPECT_EQ(dialog.lastResult(), c.result) << c.what;
        EXPECT_EQ(source->asked(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.what;
        if (c.result == kCmdSuccess) {
            // Every file goes as general file 64 in turn: the last one stays.
            const Bytes last = link.panel.cardWrite(64, 0);
            ASSERT_GE(last.size(), 400u) << c.what;
            EXPECT_EQ(Bytes(last.begin(), last.begin() + 200), Pattern(200, 4)) << c.what;
            EXPECT_NE(std::find(dialog.phases.begin(), dialog.phases.end(), kProgressSvgFiles), dialog.phases.end());
        }
    }
}

// The TrueType fonts of the project go from the fonts folder by their base
// names, copied into a private folder first; the meter shows the share of
// bytes after each; a font that cannot be built is skipped after its box.
TEST_F(CardFilesTest, TrueTypeFontsGoByBaseNameAndTheMeterFollowsTheBytes) {
    Font("A.TTF", 1000);
    Font("B.TTF", 3000);
    Font("C.TTF", 500);
    // B is given with a path to show that just its base name counts. MISSING.TTF is not in the
    // folder, so it is left out without a box and is not part of the total. C is there but has no
    // image, which brings up the box, and the download still succeeds.
    source->fonts = {"A.TTF", "../Fonts/B.TTF", "MISSING.TTF", "C.TTF"};
    source->cardImages = {{"A.TTF", Pattern(100, 5)}, {"B.TTF", Pattern(300, 6)}};  // C cannot be loaded
    LinkFixture link(Route::kSerial);
    EndComm();
    PanelWithCard(link.panel);
    RecordingDlg dialog;
    RunDownload(dialog);
    EXPECT_EQ(dialog.lastResult(), kCmdSuccess);
    EXPECT_EQ(source->asked(), (std::vector<std::string>{" can not load font file C.TTF"}));
    // A, B and C were tried, and the font that is not in the folder did not get this far. The
    // source returns an image only for a font path that exists, so the copies of A and B were
    // there during the build, and the loop below checks that they are gone now.
    ASSERT_EQ(source->builtFrom.size(), 3u);
    for (const std::string& path : source->builtFrom) {
        const std::filesystem::path copy(path);
        EXPECT_NE(copy.parent_path(), fontFolder) << "the fonts folder is only read";
        EXPECT_FALSE(std::filesystem::exists(copy)) << "the copy goes after the transfer";
    }
    EXPECT_EQ(std::filesystem::path(source->builtFrom[1]).filename(), "B.TTF");
    // 1000 of 4500 bytes, then 4000 of 4500; the skipped font moves nothing.
    const std::vector<LPARAM> percents = dialog.progressValuesOf(kProgressPercent);
    // The shares are rounded down: 100000 / 4500 is 22 and 400000 / 4500 is 88. The second search
    // starts at the first hit, so 88 has to come after 22.
    const auto first = std::find(percents.begin(), percents.end(), 22);
    ASSERT_NE(first, percents.end());
    EXPECT_NE(std::find(first, percents.end(), 88), percents.end());
    EXPECT_EQ(percents.back(), 100);
    const Bytes last = link.panel.cardWrite(64, 0);
    ASSERT_GE(last.size(), 300u);
    EXPECT_EQ(Bytes(last.begin(), last.begin() + 300), Pattern(300, 6));
    EXPECT_NE(std::find(dialog.phases.begin(), dialog.phases.end(), kProgressTrueTypeDone), dialog.phases.end());
}

TEST_F(CardFilesTest, TheGraphicsFilesNeedTheCardFileSystem) {
    source->fields.needsGraphicsFiles = true;
    source->trueTypeBitmaps = Pattern(600, 7);
    source->alarmIcons = Pattern(250, 8);
    {
        LinkFixture link(Route::kSerial);
        EndComm();
        NewerCardPanel(link.panel, 4, 39);  // firmware type 0: no card file system
        RecordingDlg dialog;
        RunDownload(dialog);
        EXPECT_EQ(dialog.lastResult(), kCmdIncompatibleOptions);
        EXPECT_TRUE(link.panel.bank(2, kLocationCard, 32768).empty()) << "refused before anything is sent";
    }
    LinkFixture link(Route::kSerial);
    EndComm();
    PanelWithCard(link.panel);
    RecordingDlg dialog;
    RunDownload(dialog);
    EXPECT_EQ(dialog.lastResult(), kCmdSuccess);
    const Bytes last = link.panel.cardWrite(64, 0);
    ASSERT_GE(last.size(), 250u);
    EXPECT_EQ(Bytes(last.begin(), last.begin() + 250), Pattern(250, 8));
    // Both downloads use the same source, so three checks in all also show that the refused one
    // got to none. The extra size grows with each file: 1 for the project, 601 with the bitmaps
    // and 851 with the alarm icons, so a later file is measured together with those before it.
    ASSERT_EQ(source->checks.size(), 3u);
    EXPECT_EQ(source->checks[1].record->extraSize, 1u + 600);
    EXPECT_EQ(source->checks[2].record->extraSize, 1u + 600 + 250);
}
