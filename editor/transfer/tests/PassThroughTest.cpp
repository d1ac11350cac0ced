// Remote passthrough commands against a peer on a pseudo-terminal, with the
// answer's time-out measured on a clock the test drives.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "testsupport/DialogPictures.h"
#include "transferdialogs/PassThrough.h"
#include "win32/serial.h"
#include "win32ui/testing.h"

namespace {

using namespace std::chrono_literals;
using transferdialogs::PassThroughLine;

constexpr int kPortIndex = 7;  // COM8

class PassThroughTest : public testing::Test {
protected:
    void SetUp() override {
        // Raw mode keeps the terminal from altering the data. Without it the "\r" that ends a
        // command could be translated and input could be echoed back to the peer.
        termios raw{};
        cfmakeraw(&raw);
        char name[256] = {};
        // The test plays the peer on the master end, while the code under test opens the slave by
        // name. The slave descriptor stays open here too, so the line settings can be read after
        // the command has finished.
        ASSERT_EQ(openpty(&master, &slave, name, &raw, nullptr), 0);
        // COM8 is looked up through this variable, so its number must stay one above kPortIndex.
        setenv("PAVIMO_COM8", name, 1);
        transferdialogs::SetPassThroughClock([this] { return std::chrono::milliseconds(clock.load()); });
        line.commPort = kPortIndex;
    }
    void TearDown() override {
        // The installed clock captures the fixture, so it is removed before the fixture is
        // destroyed.
        transferdialogs::SetPassThroughClock({});
        unsetenv("PAVIMO_COM8");
        close(master);
        close(slave);
    }

    // Runs the command on its own thread, as the dialog's worker does.
    std::future<UINT> run(const std::string& command, const std::string& response) {
        // The two strings are copied, but `line` and `stop` are reached through `this`. A test
        // must therefore set the line's fields before calling run.
        return std::async(std::launch::async,
                          [=, this] { return transferdialogs::RunPassThrough(line, command, response, stop); });
    }
    // The bytes the peer has taken, once there are `count`.
    std::string taken(std::size_t count) {
        std::string bytes;
        for (int round = 0; round < 5000 && bytes.size() < count; ++round) {
            char buffer[64];
            // A read may deliver only part of a command, so the pieces are joined until `count`
            // bytes are there.
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
            else std::this_thread::sleep_for(1ms);
        }
        return bytes;
    }
    void answer(const char* bytes) { ASSERT_EQ(write(master, bytes, std::strlen(bytes)), ssize_t(std::strlen(bytes))); }

    int master = -1, slave = -1;
    std::atomic<long long> clock{0};
    std::atomic<bool> stop{false};
    PassThroughLine line;
};

}  // namespace

TEST_F(PassThroughTest, AnEmptyResponsePassesOnceTheCommandIsWritten) {
    line.baudRate = 4800;
    line.parity = 4;
    line.dataBits = 7;
    auto result = run("CFG\r", "");
    EXPECT_EQ(result.get(), transferdialogs::kPassThroughResponseOk);
    EXPECT_EQ(taken(4), "CFG\r");
    // The line runs as the project's passthrough settings say: 4800 baud and
    // space parity (the sticky even parity); a pseudo-terminal keeps eight
    // data bits whatever it is told.
    termios settings{};
    ASSERT_EQ(tcgetattr(slave, &settings), 0);
    EXPECT_EQ(cfgetospeed(&settings), B4800);
    // CMSPAR with PARODD clear is space parity; with PARODD set it would be mark parity. Both bits
    // are compared so that the two cannot be confused.
    EXPECT_EQ(settings.c_cflag & (PARODD | CMSPAR), tcflag_t(CMSPAR));
}

TEST_F(PassThroughTest, AnswersNineSecondsApartPassAndTenSecondsOfSilenceTimeOut) {
    auto result = run("S", "OK");
    // Waiting for the command makes sure it was sent while the clock stood at 0, before the time
    // is moved.
    EXPECT_EQ(taken(1), "S");
    clock = 9000;
    answer("O");
    // Real time for the worker to take the "O" at clock 9000 before the clock jumps. The "K" then
    // comes 9000 ms after the last byte but 18000 ms after the start, so it passes only if each
    // byte restarts the ten seconds.
    std::this_thread::sleep_for(50ms);
    clock = 18000;
    answer("K");
    EXPECT_EQ(result.get(), transferdialogs::kPassThroughResponseOk);

    clock = 0;
    result = run("S", "OK");
    EXPECT_EQ(taken(1), "S");
    answer("O");
    std::this_thread::sleep_for(50ms);
    clock = 10000;  // no second byte within ten seconds of the first
    EXPECT_EQ(result.get(), transferdialogs::kPassThroughTimeOut);
}

TEST_F(PassThroughTest, AWrongByteOrAPortThatDoesNotOpenFail) {
    auto result = run("S", "OK");
    EXPECT_EQ(taken(1), "S");
    // "O" matches and "X" does not. The clock never moves in this test, so the failure cannot be a
    // time-out.
    answer("OX");
    EXPECT_EQ(result.get(), transferdialogs::kPassThroughResponseError);

    setenv("PAVIMO_COM8", "/nonexistent/tty", 1);
    EXPECT_EQ(run("S", "OK").get(), transferdialogs::kPassThroughCommFailure);
}

TEST_F(PassThroughTest, TheDialogShowsTheOutcomeUnderItsCaption) {
    std::string caption, text;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        caption = pilot.caption();
        // The button's text turning to "OK" shows that the command has ended. The dialog is given
        // an empty response, so no peer has to answer.
        for (int round = 0; round < 20000 && pilot.text(IDOK) != "OK"; ++round) {
            win32::DialogPilot::settle();
            std::this_thread::sleep_for(1ms);
        }
        text = pilot.text(3100);
        win32::renderWindowToPng(pilot.dialog(),
                                 (testsupport::dialogPictureFolder() / "Transfer-3377-passthrough.png").string());
        pilot.press(IDOK);
    });
    transferdialogs::CRPTDlg dialog(transferdialogs::kGoToConfigMode, "CFG", "", line, nullptr);
    dialog.DoModal();
    // Checked after DoModal, so a script that never ran is noticed too: both strings would still
    // be empty.
    EXPECT_EQ(caption, "Go to config mode");
    EXPECT_EQ(text, "Remote pass throught command - Response O.K.");
}
