// The progress window of the card operations: its messages, its look, and a
// card operation on a thread of its own steering it while it runs in the
// progress thread.
#include <atomic>
#include <thread>

#include "CardProgressDlg.h"
#include "RawCardFixture.h"
#include "memcard/CardProgress.h"
#include "cardprogress/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/controls.h"
#include "win32ui/testing.h"

namespace {

using namespace cardtest;

// SendMessage returns only after the dialog has handled the message, so the tests can look at the
// controls right away.
LRESULT send(HWND dialog, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessage(dialog, message, wParam, lParam);
}

// The dialog gets a pointer to this local string. That works because the handler copies the text
// before send returns.
LRESULT sendText(HWND dialog, UINT message, const char* text) {
    const CString value(text);
    return send(dialog, message, 0, reinterpret_cast<LPARAM>(&value));
}

class CardProgress : public RawCardTest {
protected:
    void SetUp() override {
        RawCardTest::SetUp();
        // The GUI application has to exist before a test creates a dialog.
        win32::ensureGuiApplication();
    }
};

// The script is queued before DoModal, which then runs it against the open window. It has to press
// the finish button at its end, or DoModal would not return.
TEST_F(CardProgress, MessagesSteerTheWindow) {
    CCardProgressDlg dialog;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        const HWND window = pilot.dialog();
        EXPECT_EQ(memcard::progressWindow(), window);
        EXPECT_EQ(pilot.caption(), "Communication status");
        // Nothing has sent CPM_ENABLEPROGRESS yet, so all three are answered with -1, and the size
        // below still reads 0 and not 7.
        for (const UINT refused : {CPM_SETPOS, CPM_SETRANGE, CPM_SETSIZE}) EXPECT_EQ(send(window, refused, 0, 7), -1);
        EXPECT_EQ(pilot.text(IDC_CARD_SIZE), "0");

        EXPECT_EQ(send(window, CPM_ENABLEPROGRESS, 1), 0);
        EXPECT_EQ(send(window, CPM_SETRANGE, 0, 200), 0);
        EXPECT_EQ(send(window, CPM_SETPOS, 0, 50), 0);
        // The position is asked of the bar itself, which shows that the lParam value 50 was passed
        // on within the range of 0 to 200.
        EXPECT_EQ(SendMessage(pilot.control(IDC_CARD_PROGRESS), PBM_GETPOS, 0, 0), 50);
        EXPECT_EQ(send(window, CPM_SETSIZE, 0, 123456), 0);
        EXPECT_EQ(pilot.text(IDC_CARD_SIZE), "123456");
        sendText(window, CPM_SETMODE, "Downloading SSFDC ROM file.");
        sendText(window, CPM_SETMESSAGE, "Project download in progress...");
        EXPECT_EQ(pilot.text(IDC_CARD_MODE), "Downloading SSFDC ROM file.");
        EXPECT_EQ(pilot.text(IDC_CARD_MESSAGE), "Project download in progress...");

        send(window, CPM_ENABLEFINISH, 0);
        EXPECT_FALSE(pilot.isEnabled(IDC_CARD_FINISHED));
        for (const auto& [message, id] : {std::pair{CPM_ENABLESIZE, IDC_CARD_SIZE},
                                          std::pair{CPM_ENABLEMESSAGE, IDC_CARD_MESSAGE},
                                          std::pair{CPM_ENABLEMODE, IDC_CARD_MODE}}) {
            // Each field is switched off and then on again, so a message wired to the wrong
            // control fails in at least one direction.
            send(window, message, 0);
            EXPECT_FALSE(pilot.isEnabled(id)) << id;
            send(window, message, 1);
            EXPECT_TRUE(pilot.isEnabled(id)) << id;
        }
        send(window, CPM_SHOWSIZE, 0);
        for (const int id : {IDC_CARD_SIZE, IDC_CARD_SIZE_LABEL, IDC_CARD_BYTES_LABEL}) EXPECT_FALSE(pilot.isVisible(id)) << id;
        send(window, CPM_SHOWSIZE, 1);
        for (const int id : {IDC_CARD_SIZE, IDC_CARD_SIZE_LABEL, IDC_CARD_BYTES_LABEL}) EXPECT_TRUE(pilot.isVisible(id)) << id;
        win32::renderWindowToPng(window, (testsupport::dialogPictureFolder() / "memcard-progress.png").string());
        EXPECT_EQ(win32::findLayoutProblems(window), std::vector<std::string>{});

        // CPM_HIDEMARK hides the mark whatever wParam says, so even 1 does not show it.
        send(window, CPM_HIDEMARK, 1);
        EXPECT_FALSE(pilot.isVisible(IDC_CARD_MARK));
        send(window, CPM_SHOWFINISH, 0);
        EXPECT_FALSE(pilot.isVisible(IDC_CARD_FINISHED));
        // The button was disabled and hidden above. It is shown and enabled again before it is
        // pressed.
        send(window, CPM_SHOWFINISH, 1);
        send(window, CPM_ENABLEFINISH, 1);
        pilot.press(IDC_CARD_FINISHED);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(CMirSSFDCDevice::isProgressThreadStarted());
}

// A worker thread runs the card operations while the script keeps the window's messages flowing.
// The first operation succeeds, the second fails, and both must leave their mode and closing
// message in the same window.
TEST_F(CardProgress, ACardOperationOffTheGuiThreadSteersTheWindowInItsThread) {
    insertRawCard(1);
    CMirSSFDCDevice device(CString("programmer"));
    device.initSSFDC(0);
    std::atomic<bool> formatted = false, closed = false;
    std::thread work;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // OnInitDialog releases the lock, so it must be free by the time the script sees the
        // window.
        EXPECT_TRUE(CMirSSFDCDevice::getSyncObject()->State()) << "the window released the lock";
        work = std::thread([&] {
            device.Format(false);
            formatted = true;
        });
        // The operation's messages wait for the window's answer, so they must be served until it
        // is done. Joining at once could leave both threads waiting for each other.
        while (!formatted) {
            win32::DialogPilot::settle();
            std::this_thread::yield();
        }
        work.join();
        EXPECT_EQ(pilot.text(IDC_CARD_MODE), "Formatting the SSFDC card.");
        EXPECT_EQ(pilot.text(IDC_CARD_MESSAGE), "Formatting successfully finished");
        EXPECT_TRUE(pilot.isEnabled(IDC_CARD_FINISHED));
        EXPECT_TRUE(pilot.isVisible(IDC_CARD_SIZE));
        EXPECT_EQ(SendMessage(pilot.control(IDC_CARD_PROGRESS), PBM_GETPOS, 0, 0), 255);

        // A failure after the window showed the operation's start is shown there too.
        formatted = false;
        // The worker writes the code and the script reads it only after the join, so it needs no
        // atomic.
        DWORD code = 0;
        work = std::thread([&] {
            code = cardError([&] { device.UploadROMFile((folder_.path() / "out.rom").c_str()); });
            formatted = true;
        });
        while (!formatted) {
            win32::DialogPilot::settle();
            std::this_thread::yield();
        }
        work.join();
        // The card was only just formatted, so there are no graphics to upload and the operation
        // ends with this error.
        EXPECT_EQ(code, SSFDC_NO_GRAPHICS);
        EXPECT_EQ(pilot.text(IDC_CARD_MODE), "Uploading SSFDC ROM file.");
        EXPECT_EQ(pilot.text(IDC_CARD_MESSAGE), "Graphics can not be found in card.");
        EXPECT_TRUE(pilot.isEnabled(IDC_CARD_FINISHED));
        pilot.press(IDC_CARD_FINISHED);
        // Set as the script's last step, after the button press.
        closed = true;
    });
    device.StartDialogThread(true);
    EXPECT_TRUE(CMirSSFDCDevice::isProgressThreadStarted());
    device.StartDialogThread(true);  // a second start while the window is open starts nothing
    // Both conditions are needed: closed tells that the script is through, but the progress thread
    // may still be ending the dialog. The script also uses locals of this test by reference, so
    // the test must not return earlier.
    while (!closed || memcard::progressThreadRunning()) {
        win32::DialogPilot::settle();
        std::this_thread::yield();
    }
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    EXPECT_FALSE(CMirSSFDCDevice::isProgressThreadStarted());
    // The card is checked through the device after the window is gone, so the format is proved by
    // the card and not just by the texts shown.
    EXPECT_TRUE(device.IsFormatted(true));
}

}  // namespace
