// "Configure Forth Interpreter": the file edit follows the box, the browse
// button asks for a Forth program, and OK hands on exactly what is shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "grid/CBrowseFileEdit.h"
#include "projectdlg/ForthCfgDlg.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

constexpr int kEnable = 1264;
constexpr int kFile = 2108;

struct Applied {
    std::string fileName;
    // Neither TRUE nor FALSE, so a callback that never ran can be told from one that passed FALSE.
    BOOL enabled = -1;
    int calls = 0;
};

// The callback keeps a reference, so the Applied object has to outlive the dialog.
CForthCfgDlg::Apply Recorder(Applied& applied) {
    return [&applied](const std::string& fileName, BOOL enabled) {
        applied.fileName = fileName;
        applied.enabled = enabled;
        ++applied.calls;
    };
}

TEST(ForthCfgDlgTest, UntickingKeepsTheFileNameAndOnlyTheFlagChanges) {
    Applied applied;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Configure Forth Interpreter");
        EXPECT_TRUE(pilot.isChecked(kEnable));
        EXPECT_TRUE(pilot.isEnabled(kFile));
        EXPECT_EQ(pilot.text(kFile), "/plant/line.fsu");
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "Pavimo_ConfigureForth.png").string());
        pilot.check(kEnable, false);
        // Unticking only greys the edit; its text stays and is still handed on by OK.
        EXPECT_FALSE(pilot.isEnabled(kFile));
        pilot.press(IDOK);
    }, IDCANCEL);
    CForthCfgDlg dialog("/plant/line.fsu", TRUE, Recorder(applied));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(applied.calls, 1);
    EXPECT_EQ(applied.fileName, "/plant/line.fsu") << "an fsu program is stored as it is";
    EXPECT_FALSE(applied.enabled);
}

TEST(ForthCfgDlgTest, BrowsingAsksForAForthProgramAndCancelChangesNothing) {
    // Stays empty if the browse button never asks for a file.
    std::optional<grid::FileDialogRequest> asked;
    // The presenter is shared by the whole program, so the one before is kept and put back after
    // the dialog.
    const grid::FileDialogPresenter previous = grid::setFileDialogPresenter([&asked](const grid::FileDialogRequest& request) {
        asked = request;
        return std::optional<std::string>("/plant/new");
    });
    Applied applied;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.isEnabled(kFile));
        // The edit starts disabled, so the box is ticked before browsing.
        pilot.check(kEnable, true);
        ::SendMessage(pilot.control(kFile), WM_COMMAND, CBrowseFileEdit::kBrowseButtonId, 0);
        win32::DialogPilot::settle();
        // The presenter's answer had no extension, and .fsm was added. The .fsu name in the test
        // above stays as it is.
        EXPECT_EQ(pilot.text(kFile), "/plant/new.fsm");
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    CForthCfgDlg dialog("", FALSE, Recorder(applied));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Restored ahead of the ASSERT, which would leave the test early and keep this presenter in
    // place for later tests.
    grid::setFileDialogPresenter(previous);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->title, "Open Forth binary file");
    EXPECT_EQ(asked->filter, "Forth files (*.fsu, *.fsm)|*.fsu;*.fsm|All files (*.*)|*.*|");
    // The edit had already taken the new name, but Cancel must not call back at all.
    EXPECT_EQ(applied.calls, 0);
}

}  // namespace
