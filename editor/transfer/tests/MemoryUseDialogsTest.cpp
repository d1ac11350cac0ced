// The memory use dialogs as the user sees them: their texts, the rows they
// hide, the quiet check that shows nothing, the details toggle, and their
// pictures.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/DialogPictures.h"
#include "transferdialogs/MemoryUseDialogs.h"
#include "win32ui/dialog.h"
#include "win32ui/testing.h"
#include "win32ui/window.h"

namespace {

// Opens the memory use dialogs and the password question with scripted users and compares texts,
// visibility, results and pictures. A script is queued before the call that opens its dialog and
// runs while that dialog is up. What a check found is read afterwards, either from the shared
// state behind CurrentMemoryCheck or from the dialog object. Where a test sets `seen`, it proves
// that the dialog came up, since the expectations inside a script count for nothing if it is not
// run.
constexpr int kProjectSize = 882;
constexpr int kRecipeSize = 885;
constexpr int kGraphicsSize = 888;
constexpr int kGraphicsLabel = 4003;
constexpr int kWarning = 4004;
constexpr int kRecipeBar = 4001;
constexpr int kAvailable = 6421;
constexpr int kSizeTable = 6420;
constexpr int kDetails = 1272;

// The image is entered both as its real and as its counted size, so the two agree unless a test
// changes them. The ROM has 16 banks of 32768 bytes, 524288 in all, which leaves small images far
// below the limit.
transferdialogs::MemoryDialogInput Input(DWORD image, DWORD recipe, DWORD recipeLimit) {
    transferdialogs::MemoryDialogInput input;
    input.record.imageSize = image;
    input.record.countedImageSize = image;
    input.record.recipeSize = recipe;
    input.record.recipeLimit = recipeLimit;
    input.panel.romBanks = 16;
    return input;
}

// Reads the control's own style bit. IsWindowVisible would also depend on the windows above it,
// and the question here is only whether the dialog hid this control.
bool Shown(HWND control) { return (GetWindowLong(control, GWL_STYLE) & WS_VISIBLE) != 0; }

std::string Picture(const char* name) { return (testsupport::dialogPictureFolder() / name).string(); }

TEST(MemoryUsedDialogTest, ARecipeOneByteOverItsLimitIsWarnedAbout) {
    // 1025 is the first size shown in KBytes, as 1024 still counts in bytes. The recipe is 4097 /
    // 1024 = 4.0 KBytes, so the text looks like the limit although the size is one byte over.
    const transferdialogs::MemoryDialogInput input = Input(1025, 4097, 4096);
    bool seen = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        seen = true;
        EXPECT_EQ(pilot.text(kProjectSize), "1.0 KBytes");
        EXPECT_EQ(pilot.text(kRecipeSize), "4.0 KBytes");
        EXPECT_EQ(pilot.text(kWarning), "Recipe memory limit exceeded. You must reduce recipe size to 4096 bytes.");
        EXPECT_FALSE(IsWindowEnabled(pilot.control(kGraphicsSize))) << "no extras: the graphics row is off";
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), Picture("Transfer-880.png")));
        pilot.press(IDOK);
    });
    EXPECT_EQ(transferdialogs::ShowMemoryUsedDialog(nullptr, input), IDOK);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(transfer::CurrentMemoryCheck().excess.load());
}

TEST(MemoryUsedDialogTest, AQuietCheckWithinTheLimitsShowsNothing) {
    transferdialogs::MemoryDialogInput input = Input(1000, 100, 4096);
    input.quiet = true;
    win32::clearDialogScripts();
    // 0 is the result when no dialog was opened, which tells it apart from IDOK and IDCANCEL.
    EXPECT_EQ(transferdialogs::ShowMemoryUsedDialog(nullptr, input), 0);
    EXPECT_FALSE(transfer::CurrentMemoryCheck().excess.load());
    // Over a limit the quiet check speaks.
    input.record.imageSize = input.record.countedImageSize = 16 * 32768;
    bool seen = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        seen = true;
        // An image as large as the whole ROM already counts as over the limit, and asterisks then
        // take the place of its size.
        EXPECT_EQ(pilot.text(kProjectSize), "************");
        pilot.press(IDOK);
    });
    EXPECT_EQ(transferdialogs::ShowMemoryUsedDialog(nullptr, input), IDOK);
    EXPECT_TRUE(seen);
    // A project with neither external memory nor a ROM size closes at once.
    input.panel.romBanks = 0;
    EXPECT_EQ(transferdialogs::ShowMemoryUsedDialog(nullptr, input), 0);
}

TEST(MemoryUsedDialogTest, AnEncodingTheCodecStoppedShowsNoDialog) {
    sMEMORYUSE record = Input(1000, 0, 0).record;
    // The stop can be reported in two ways, by a flag in the record or by the run. The flag is
    // cleared before the second call so that `stopped` alone has to keep the dialog away.
    record.flags = kMemoryUseCodecStopped;
    transferdialogs::MemoryCheckRun run;
    EXPECT_EQ(transferdialogs::ShowMemoryUseDialog(nullptr, &record, Input(0, 0, 0), run), 0);
    run.stopped = true;
    record.flags = 0;
    EXPECT_EQ(transferdialogs::ShowMemoryUseDialog(nullptr, &record, Input(0, 0, 0), run), 0);
    EXPECT_TRUE(transfer::CurrentMemoryCheck().Warning().empty());
}

TEST(MemUsedDlgTest, TheCommandsDialogShowsItsSizesBehindTheDetails) {
    transferdialogs::MemoryDialogInput input = Input(1025, 0, 0);
    input.panel.externalMemoryCode = 3;
    // Gives the table its "Protocol Size" line, while the recipe size stays 0 to show that such a
    // line is left out.
    input.panel.driverSize = 2048;
    transferdialogs::CMemUsedDlg dialog(&input.record, transferdialogs::kMemoryUseHelpTopic, nullptr, input);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(kProjectSize), "     1.0 KBytes");
        EXPECT_EQ(pilot.text(kGraphicsLabel), "Used Memory:");
        EXPECT_EQ(pilot.text(kDetails), "More Details");
        EXPECT_FALSE(Shown(pilot.control(kSizeTable)));
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), Picture("Transfer-652.png")));
        // One button switches both ways, and its text names what the next press will do.
        pilot.press(kDetails);
        EXPECT_EQ(pilot.text(kDetails), "Less Details");
        EXPECT_TRUE(Shown(pilot.control(kSizeTable)));
        EXPECT_EQ(pilot.text(kAvailable).rfind("Available Memory", 0), 0u);
        const std::string table = pilot.text(kSizeTable);
        EXPECT_NE(table.find("Project Size"), std::string::npos);
        EXPECT_NE(table.find("Protocol Size"), std::string::npos);
        EXPECT_EQ(table.find("Recipe Size"), std::string::npos) << "a size of 0 has no line";
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), Picture("Transfer-652-details.png")));
        pilot.press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // 8 MB of external memory: the 8 MB that a project without extras counts
    // pass the 96 % it offers.
    EXPECT_EQ(dialog.Warning().rfind("Graphic memory limit exceeded.", 0), 0u) << dialog.Warning();
    // Without a record the dialog does not open.
    transferdialogs::CMemUsedDlg none(nullptr, transferdialogs::kMemoryUseHelpTopic, nullptr, input);
    EXPECT_EQ(none.DoModal(), IDCANCEL);
}

TEST(UploadProtectionTest, ThePasswordOrNothing) {
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.setText(1001, "s3cret");
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), Picture("Transfer-UploadProtection.png")));
        pilot.press(IDOK);
    });
    EXPECT_EQ(transferdialogs::AskUploadPassword(nullptr), std::optional<std::string>("s3cret"));
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    // Cancel gives no value at all, so the caller can tell it from an entered text.
    EXPECT_EQ(transferdialogs::AskUploadPassword(nullptr), std::nullopt);
}

}  // namespace
