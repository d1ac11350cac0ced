// The about box, run modally through the window layer's test driver: what it
// shows, where its controls sit, and a picture of it for a person to check.
#include <gtest/gtest.h>

#include "testsupport/DialogPictures.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PavAbout.h"
#include "pavabout/resource.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

// What the test saw while the box was open.
struct Seen {
    std::string caption;
    std::string versionLine;
    std::string versionShadow;
    std::string notice;
    // The visibility flags start opposite to what the tests expect, so a script that never ran
    // shows up as a failure instead of passing on defaults.
    bool shadowVisible = true;
    bool noticeVisible = false;
    bool okVisible = false;
    int clientWidth = 0;
    int clientHeight = 0;
    std::vector<std::string> layoutProblems;
    // Read after the script has acted, so it tells whether that action really ended the dialog.
    bool ended = false;
};

// Loads the library afresh for each test and calls the box through its exported name, as a client
// program would. Tests go through showAndLook, which collects everything while the box is open and
// hands back a plain copy to check after it has closed.
class AboutBox : public ::testing::Test {
protected:
    static void SetUpTestSuite() { win32::ensureGuiApplication(); }
    void SetUp() override {
        // A script left over from an earlier test would otherwise be taken by the next dialog.
        win32::clearDialogScripts();
        module_ = LoadLibrary("PavAbout.dll");
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks module_ before freeing it.
        ASSERT_NE(module_, nullptr);
        show_ = reinterpret_cast<PavShowAboutBoxProc>(GetProcAddress(module_, "ShowAboutBox"));
        ASSERT_NE(show_, nullptr);
    }
    void TearDown() override {
        win32::clearDialogScripts();
        if (module_) FreeLibrary(module_);
    }

    // Shows the box with the text; the script looks at it and then acts.
    Seen showAndLook(const char* versionText, std::function<void(win32::DialogPilot&)> act) {
        Seen seen;
        // The script must be queued before show_, because the modal call returns only once the box
        // has closed. Capturing by reference works since seen and act outlive that call.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            seen.caption = pilot.caption();
            seen.versionLine = pilot.text(IDC_VERSION_LINE);
            seen.versionShadow = pilot.text(IDC_VERSION_LINE_SHADOW);
            seen.notice = pilot.text(IDC_NOTICE_LINE);
            seen.shadowVisible = pilot.isVisible(IDC_VERSION_LINE_SHADOW);
            seen.noticeVisible = pilot.isVisible(IDC_NOTICE_LINE);
            seen.okVisible = pilot.isVisible(IDOK);
            RECT client{};
            GetClientRect(pilot.dialog(), &client);
            // A client rectangle starts at 0,0, so right and bottom are the width and height.
            seen.clientWidth = client.right;
            seen.clientHeight = client.bottom;
            seen.layoutProblems = win32::findLayoutProblems(pilot.dialog());
            // The action comes after all the readings because it usually closes the box, and its
            // controls could not be queried afterwards.
            act(pilot);
            seen.ended = pilot.ended();
        });
        show_(versionText, nullptr);
        return seen;
    }

    std::string loadString(UINT id) const {
        char text[256] = {};
        const int length = LoadString(module_, id, text, sizeof text);
        // A missing string gives length 0 and so an empty result.
        return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
    }

    HMODULE module_ = nullptr;
    PavShowAboutBoxProc show_ = nullptr;
};

TEST_F(AboutBox, ShowsCaptionVersionAndNoticeFromTheLibrary) {
    const Seen seen = showAndLook("Version 6.10 (02) - Build 03", [](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    EXPECT_EQ(seen.caption, "About Pavimo");
    EXPECT_EQ(seen.versionLine, "Version 6.10 (02) - Build 03");
    EXPECT_EQ(seen.versionShadow, "Version 6.10 (02) - Build 03");
    // Compared with the library's own resource rather than a literal, so the notice can be
    // reworded without changing this test.
    EXPECT_EQ(seen.notice, loadString(IDS_ABOUT_NOTICE));
    EXPECT_FALSE(seen.shadowVisible);
    EXPECT_TRUE(seen.noticeVisible);
    EXPECT_TRUE(seen.okVisible);
    EXPECT_TRUE(seen.ended);
}

TEST_F(AboutBox, ClientAreaIsThePictureAndTheControlsFitWithoutOverlapping) {
    const Seen seen = showAndLook("1.04 (03)", [](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    EXPECT_EQ(seen.clientWidth, 440);
    EXPECT_EQ(seen.clientHeight, 315);
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(seen.layoutProblems.empty()) << seen.layoutProblems.front();
}

TEST_F(AboutBox, VersionTextIsShownAsItIs) {
    const struct {
        const char* given;
        // Percent signs must come through untouched, and a null text must show the same empty line
        // as "".
        const char* shown;
    } cases[] = {{"100% %s %n", "100% %s %n"}, {nullptr, ""}, {"", ""}};
    for (const auto& c : cases) {
        const Seen seen = showAndLook(c.given, [](win32::DialogPilot& pilot) { pilot.press(IDOK); });
        EXPECT_EQ(seen.versionLine, c.shown) << (c.given ? c.given : "(null)");
    }
}

TEST_F(AboutBox, ClosesWithTheWindowsCloseButtonToo) {
    const Seen seen = showAndLook("x", [](win32::DialogPilot& pilot) {
        // Goes through the window's close message instead of the OK button; showAndLook reads the
        // ended state right after this script returns.
        SendMessage(pilot.dialog(), WM_CLOSE, 0, 0);
        win32::DialogPilot::settle();
    });
    EXPECT_TRUE(seen.ended);
}

TEST_F(AboutBox, RendersToAPictureUnderTheBuildFolder) {
    const std::filesystem::path folder = testsupport::dialogPictureFolder();
    const std::filesystem::path picture = folder / "pavabout-about-box.png";
    // Removing the picture of an earlier run makes the exists check below prove that this run
    // wrote it.
    std::filesystem::remove(picture);
    bool rendered = false;
    showAndLook("Version 6.10 (02) - Build 03", [&](win32::DialogPilot& pilot) {
        // The picture must be taken before OK is pressed, while the dialog still exists.
        rendered = win32::renderWindowToPng(pilot.dialog(), picture.string());
        pilot.press(IDOK);
    });
    EXPECT_TRUE(rendered);
    EXPECT_TRUE(std::filesystem::exists(picture));
}

}  // namespace
