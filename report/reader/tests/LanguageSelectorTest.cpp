/*
 * Drives the project language dialog through scripted button presses and checks which languages
 * end up selected in the project. A test attaches a synthetic project, queues a script and then
 * calls DoUserSelection, which runs the script against the open dialog. Message boxes are
 * collected in a sink, so their number and text can be checked afterwards.
 */
#include <gtest/gtest.h>

#include "rpproject/CProject.h"
#include "testsupport/SyntheticProject.h"
#include "win32/memory.h"
#include "win32ui/messages.h"
#include "win32ui/testing.h"

namespace {

constexpr int kList = 722;
constexpr int kOk = 723;
constexpr int kCancel = 725;
constexpr int kSelectAll = 724;
constexpr int kDefault = 4;

class LanguageSelectorTest : public ::testing::Test {
protected:
    void attach(int languages) {
        testsupport::SyntheticProjectSpec spec;
        spec.pages = 1;
        spec.fieldsPerPage = 1;
        spec.languages = languages;
        handle_ = testsupport::BuildSyntheticProject(spec);
        project_.setProjectHandle(static_cast<sPROJECT*>(GlobalLock(handle_)));
        boxes_.clear();  // no plug-in is installed for the project's protocol
    }
    // Scripts left over from a failed test would otherwise run in the next one. The handle stays 0
    // if attach() was not reached, and the lock taken there is released before the memory.
    void TearDown() override {
        win32::clearDialogScripts();
        if (!handle_) return;
        GlobalUnlock(handle_);
        testsupport::ReleaseProject(handle_);
    }

    win32::MessageBoxSink boxes_;
    CProject project_;
    HGLOBAL handle_ = 0;
};

// LB_GETSEL returns a positive value for a selected line, 0 for an unselected one and LB_ERR,
// which is negative, for a bad index; hence the test for > 0. Lines come back in ascending order,
// so the result can be compared directly.
std::vector<int> selectedLines(win32::DialogPilot& dialog, int count) {
    std::vector<int> lines;
    for (int i = 0; i < count; ++i)
        if (SendMessage(dialog.control(kList), LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) lines.push_back(i);
    return lines;
}

TEST_F(LanguageSelectorTest, SelectAllThenOkEnumeratesEveryLanguage) {
    attach(3);
    win32::scriptNextDialog([this](win32::DialogPilot& dialog) {
        EXPECT_EQ(dialog.caption(), "Project language selector");
        EXPECT_EQ(dialog.items(kList).size(), 3u);
        // On opening, only the default language is selected.
        EXPECT_EQ(selectedLines(dialog, 3), std::vector<int>{project_.GetDefaultLanguage()});
        dialog.press(kSelectAll);
        EXPECT_EQ(selectedLines(dialog, 3), (std::vector<int>{0, 1, 2}));
        dialog.press(kOk);
    });
    EXPECT_TRUE(project_.DoUserSelection());
    // The expectations inside the script count only if it ran; an empty queue shows that it did.
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    // Returns the count; the calls below then yield the indexes in ascending order and -1 at the
    // end.
    EXPECT_EQ(project_.EnumSelectedLanguages(), 3);
    EXPECT_EQ(project_.GetNextSelectedLanguage(), 0);
    EXPECT_EQ(project_.GetNextSelectedLanguage(), 1);
    EXPECT_EQ(project_.GetNextSelectedLanguage(), 2);
    EXPECT_EQ(project_.GetNextSelectedLanguage(), -1);
}

TEST_F(LanguageSelectorTest, OkWithNothingSelectedStaysOpen) {
    attach(3);
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        // An index of -1 applies LB_SETSEL to all lines, which clears the default selection too.
        SendMessage(dialog.control(kList), LB_SETSEL, FALSE, -1);
        dialog.press(kOk);
        EXPECT_FALSE(dialog.ended());
        dialog.press(kDefault);
        dialog.press(kCancel);
    });
    EXPECT_FALSE(project_.DoUserSelection());
    // Must be an ASSERT, because the next check indexes the first box.
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text,
              "At least one language must be selected in order to proceed. Please make selection again.");
    // Default set the flags before the dialog was cancelled.
    EXPECT_EQ(project_.EnumSelectedLanguages(), 1);
    EXPECT_EQ(project_.GetSelectedLanguage(0), project_.GetDefaultLanguage());
}

TEST_F(LanguageSelectorTest, SingleLanguageProjectShowsNothing) {
    attach(1);
    // False does not only mean cancelled: it is also the answer when there is nothing to choose
    // from.
    EXPECT_FALSE(project_.DoUserSelection());
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
}

}  // namespace
