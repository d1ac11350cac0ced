// "Swap Protocol": a pair that cannot run the other way round keeps OK
// disabled and is checked again at every press; a pair that can is swapped
// once and confirmed with OK.
#include <gtest/gtest.h>

#include <string>

#include "projectdlg/SwapProtocolDlg.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

// Checks the protocol swap dialog through counters behind its two callbacks. The swap button asks
// checkSwap; a non-empty answer is shown as a message and leaves the names and OK as they were,
// while an empty one exchanges the two names, enables OK and disables the button. The swap
// callback has run once by the time OK has closed the dialog, and not at all after a refusal.
constexpr int kPrimaryName = 6332;
constexpr int kSecondaryName = 6331;
constexpr int kSwap = 1270;

struct Calls {
    int checks = 0;
    int swaps = 0;
};

// The refusal text is copied into the callback, but calls is held by reference and must outlive
// the dialog. An empty refusal means that the pair may be swapped.
CSwapProtocolDlg::Services ServicesFor(Calls& calls, std::string refusal) {
    CSwapProtocolDlg::Services services;
    services.primaryName = "P32MPLC014.DLL";
    services.secondaryName = "P32MPLC030.DLL";
    services.checkSwap = [&calls, refusal] {
        ++calls.checks;
        return refusal;
    };
    services.swap = [&calls] { ++calls.swaps; };
    return services;
}

TEST(SwapProtocolDlgTest, ARefusedPairKeepsOkDisabledAndIsCheckedAgain) {
    Calls calls;
    win32::MessageBoxSink boxes;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Swap Protocol");
        EXPECT_FALSE(pilot.isEnabled(IDOK));
        pilot.press(kSwap);
        // The second press must ask again instead of remembering the first refusal, hence two
        // checks and two boxes.
        pilot.press(kSwap);
        EXPECT_FALSE(pilot.isEnabled(IDOK));
        EXPECT_TRUE(pilot.isEnabled(kSwap));
        EXPECT_EQ(pilot.text(kPrimaryName), "P32MPLC014.DLL");
        // OK is disabled, so this press must have no effect; the dialog is still open and needs
        // the Cancel below.
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended()) << "nothing to confirm";
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    CSwapProtocolDlg dialog(ServicesFor(calls, "Both protocols use timers"));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(calls.checks, 2);
    EXPECT_EQ(calls.swaps, 0);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "Both protocols use timers");
}

TEST(SwapProtocolDlgTest, OneSwapIsShownAndOkRunsIt) {
    Calls calls;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.press(kSwap);
        EXPECT_EQ(pilot.text(kPrimaryName), "P32MPLC030.DLL");
        EXPECT_EQ(pilot.text(kSecondaryName), "P32MPLC014.DLL");
        EXPECT_TRUE(pilot.isEnabled(IDOK));
        EXPECT_FALSE(pilot.isEnabled(kSwap)) << "a second swap would only give the roles back";
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "Pavimo_SwapProtocol.png").string());
        pilot.press(IDOK);
    }, IDCANCEL);
    CSwapProtocolDlg dialog(ServicesFor(calls, ""));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(calls.swaps, 1);
}

}  // namespace
