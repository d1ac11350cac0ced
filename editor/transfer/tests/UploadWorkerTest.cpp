// The upload worker on an old panel, read window by window over the pty.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "TransferTestWaits.h"
#include "LinkFixture.h"
#include "panellink/P32PANLINK.h"
#include "testsupport/LoadedLibraries.h"
#include "transfer/TransferState.h"
#include "transferdialogs/TransDlg.h"
#include "transferdialogs/UploadWorker.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

using transfertest::Until;

using simpanel::Bytes;
using namespace transfer;

// The same four values go to the fake panel through actAsOldPanel, and the check and window upload
// ones also to the worker through its memory options. A value changed on one side only would leave
// the worker sending commands the panel was not told about.
constexpr BYTE kCheck = 0x31, kWindow = 0x32, kStart = 0x33, kWindowUpload = 0x34;

// Stands in for the editor: each question is kept in `asked` and answered with OK at once, so no
// box waits for a user, and a password request gets no password.
class FakeUploadSource : public UploadSource {
public:
    bool legacyPanelDriver() const override { return false; }
    std::optional<std::string> askPassword() override { return std::nullopt; }
    int ask(const std::string& text, UINT) override {
        asked.push_back(text);
        return IDOK;
    }
    std::vector<std::string> asked;
};

// The image's head as the panel image codec reads it: 1000 bytes long
// (end-of-data page 1, offset 997, one checksum byte per 256), upload
// allowed in its project information block.
Bytes OldPanelImage() {
    Bytes image(1000);
    // The pattern repeats only after 256 bytes, so a 240-byte block stored at the wrong block
    // offset shows up when the images are compared.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<BYTE>(i * 13 + 5);
    image[0] = 37;
    image[1] = 0;
    image[34] = 1;
    // 997 is 0x3E5 and is stored low byte first: 0xE5 at 35 and 0x03 at 36.
    image[35] = 997 & 0xFF;
    image[36] = 997 >> 8;
    image[37 + 15] = 1;
    return image;
}

// Runs the dialog to its end and returns the status line it showed. The script has to be queued
// before DoModal, which blocks until the dialog closes; it waits for a visible OK button, reads
// the text and presses OK. A dialog that ends by itself gives an empty string.
std::string RunUpload() {
    std::string status;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(Until([&] { return pilot.ended() || pilot.isVisible(IDOK); }));
        if (pilot.ended()) return;
        status = pilot.text(139);
        pilot.press(IDOK);
    });
    transferdialogs::CTransDlg dialog(transferdialogs::kModeUpload, nullptr);
    dialog.DoModal();
    return status;
}

// The worker, link options, memory options and source are set through free functions and outlive a
// test, so SetUp installs them and TearDown puts back empty ones.
class UploadWorkerTest : public testing::Test {
protected:
    void SetUp() override {
        // The panel image codec loads once the utility library has the
        // application's allocator, as in the editor.
        codec = testsupport::loadWithApplicationAllocator("P32SAVEGET.dll");
        ASSERT_NE(codec, nullptr);
        transferdialogs::SetTransferWorker(transferdialogs::kModeUpload, UploadThreadProc);
        LinkOptions link;
        link.commPort = 6;
        link.baudRate = 9600;
        // This is the retry budget that bounds the request count in the test of the silent panel.
        link.commRetries = 3;
        SetLinkOptions(link);
        TransferMemoryOptions memory;
        memory.internalMemory.checkCommand = kCheck;
        memory.internalMemory.windowUploadCommand = kWindowUpload;
        SetUploadMemoryOptions(memory);
        SetUploadSource(source);
        win32::clearDialogScripts();
    }
    void TearDown() override {
        SetUploadSource(nullptr);
        transferdialogs::SetTransferWorker(transferdialogs::kModeUpload, nullptr);
        SetLinkOptions({});
        SetUploadMemoryOptions({});
        // TearDown also runs after the assertion in SetUp has failed, and then there is no library
        // to free.
        if (codec != nullptr) FreeLibrary(codec);
    }
    void oldPanel(const Bytes& memory) {
        EndComm();
        Bytes configuration(10, 0);
        configuration[1] = 14;
        link.panel.actAsOldPanel(configuration, {kCheck, kWindow, kStart, kWindowUpload});
        link.panel.setOldPanelMemory(memory);
    }
    // Lists the lengths asked for, in request order. The length is byte 4 of a window upload
    // request, so requests too short to hold it are passed over.
    std::vector<int> blockLengths() const {
        std::vector<int> lengths;
        for (const auto& taken : link.panel.requests())
            if (taken.command == kWindowUpload && taken.request.size() > 4) lengths.push_back(taken.request[4]);
        return lengths;
    }

    HMODULE codec = nullptr;
    LinkFixture link{Route::kSerial};
    std::shared_ptr<FakeUploadSource> source = std::make_shared<FakeUploadSource>();
};

}  // namespace

// 1000 bytes at 240 a block make four full blocks and a rest of 40; with the 240-byte read of the
// head before them that is six requests.
TEST_F(UploadWorkerTest, AnOldPanelIsReadInWindowBlocks) {
    const Bytes image = OldPanelImage();
    oldPanel(image);
    EXPECT_EQ(RunUpload(), "Transfer successfull");
    const std::optional<UploadedImage> uploaded = TakeUploadedImage();
    ASSERT_TRUE(uploaded.has_value());
    EXPECT_EQ(uploaded->image, image);
    // The head first, then the image from its start.
    EXPECT_EQ(blockLengths(), (std::vector<int>{240, 240, 240, 240, 240, 40}));
    EXPECT_FALSE(TakeUploadedImage().has_value()) << "taken once";
}

TEST_F(UploadWorkerTest, APanelThatStopsAnsweringBytesEndsTheUpload) {
    Bytes image = OldPanelImage();
    image.resize(500);  // the head claims 1000 bytes
    oldPanel(image);
    EXPECT_EQ(RunUpload(), "Communications Failure - Transfer aborted");
    EXPECT_FALSE(TakeUploadedImage().has_value());
    // The empty answers stop after the retry budget of 3.
    const std::vector<int> lengths = blockLengths();
    // 500 bytes fill at most three blocks (240, 240 and 20). With one read of the head and three
    // retries the ceiling is 7 requests; the test sets a limit, not an exact sequence.
    EXPECT_LE(lengths.size(), 1u + 3u + 3u);
}

TEST_F(UploadWorkerTest, AnOldPanelWithoutAProjectSaysSo) {
    oldPanel(OldPanelImage());
    Bytes configuration(10, 0);
    configuration[3] = 1;  // no valid project
    // Replaces the configuration that oldPanel has just set; the memory stays loaded, so only the
    // configuration answer can cause the refusal.
    link.panel.actAsOldPanel(configuration, {kCheck, kWindow, kStart, kWindowUpload});
    EXPECT_EQ(RunUpload(), "Bad Project - Transfer aborted");
    // The refusal must come before any window is read.
    EXPECT_TRUE(blockLengths().empty());
}
