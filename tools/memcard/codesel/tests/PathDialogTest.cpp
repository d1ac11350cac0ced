// The folder browser: its path checks, the creation of missing folders and
// the browsing window.
#include <filesystem>
#include <gtest/gtest.h>

#include "codesel/PathDialog.h"
#include "codesel/resource.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/TempFolder.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Checks folder paths at three levels: the text alone, the text with the disk, and the window that
// lets the user type one. CheckFolderPath gives 0 for a usable path and 1 for a malformed one.
// ValidateFolder adds -1 when the user declines to create the folder and 2 when creating it fails.
// Message boxes go to a sink that records them and replies with queued answers, so an answer has
// to be queued before the call that asks.
TEST(FolderPaths, ChecksWithoutTouchingTheDisk) {
    struct Case {
        const char* path;
        int result;
    };
    // The rules hold for each part between slashes: no empty part, and no space, tab or dot at its
    // edges. A space inside a part is allowed, and so is the root alone, although other paths may
    // not end in a slash.
    const Case cases[] = {
        {"/", 0},       {"/a/b", 0},     {"", 1},         {"relative/dir", 1}, {"/a//b", 1}, {"/dir/", 1},
        {"/a/ b", 1},   {"/a/b.", 1},    {"/a/.hidden", 1}, {"/a/b\t", 1},     {"/a:b", 1},  {"/a/x*y", 1},
        {"/a/x\\y", 1}, {"/a/x|y", 1},   {"/a/b c", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckFolderPath(c.path, true), c.result) << c.path;
    EXPECT_EQ(CheckFolderPath(nullptr, true), 1);
    EXPECT_FALSE(IsValidFolderName(""));
    EXPECT_TRUE(IsValidFolderName("name"));
}

class FolderCreation : public ::testing::Test {
protected:
    testsupport::TempFolder folder_;
    win32::MessageBoxSink boxes_;
};

TEST_F(FolderCreation, MissingFoldersAreMadeAfterOneQuestion) {
    const std::string path = (folder_.path() / "new" / "sub").string();
    boxes_.queueAnswer(IDNO);
    EXPECT_EQ(ValidateFolder(path.c_str()), -1);
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "new"));

    // Clearing drops the first call's question, so the count below belongs to the second call
    // alone. Two levels are missing, yet one question covers both.
    boxes_.clear();
    boxes_.queueAnswer(IDYES);
    EXPECT_EQ(ValidateFolder(path.c_str()), 0);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "The folder:\n\n" + path + "\n\ndoes not exist. Do you want the folder to be created?");
    EXPECT_TRUE(std::filesystem::is_directory(path));

    boxes_.clear();
    EXPECT_EQ(ValidateFolder(path.c_str()), 0) << "an existing folder asks nothing";
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(FolderCreation, UnusablePathsAreExplained) {
    EXPECT_EQ(ValidateFolder("/a//b"), 1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "The folder:\n\n/a//b\n\nis invalid. Please reenter.");

    // A plain file stands where a parent folder is needed, so creation must fail even after a Yes.
    // The question is box 0 and the failure message box 1.
    folder_.write("file", "x");
    boxes_.clear();
    boxes_.queueAnswer(IDYES);
    const std::string below = (folder_.path() / "file" / "sub").string();
    EXPECT_EQ(ValidateFolder(below.c_str()), 2);
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.shown()[1].text, "The folder:\n\n" + below + "\n\ncan not be created. Please double check.");
}

TEST_F(FolderCreation, TheBrowsingWindow) {
    win32::ensureGuiApplication();
    std::filesystem::create_directories(folder_.path() / "start");
    const std::string start = (folder_.path() / "start").string();
    CPathDialog browser("Browse for folder...", "Select Mirak code home directory:", start.c_str(), nullptr);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Browse for folder...");
        EXPECT_EQ(pilot.text(IDC_BROWSE_PATH), start);
        EXPECT_FALSE(pilot.isVisible(IDC_BROWSE_STATUS));
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "codesel-folder-browser.png").string());
        pilot.setText(IDC_BROWSE_PATH, "");
        EXPECT_FALSE(pilot.isEnabled(IDOK));
        pilot.setText(IDC_BROWSE_PATH, "/a//b");
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended()) << "an invalid path keeps the window open";
        // Queued only after the invalid path was refused, so that it answers the question about
        // creating the new folder.
        boxes_.queueAnswer(IDYES);
        pilot.setText(IDC_BROWSE_PATH, start + "/made");
        pilot.press(IDOK);
    });
    EXPECT_EQ(browser.DoModal(), IDOK);
    EXPECT_EQ(std::string(browser.GetPathName().GetString()), start + "/made");
    EXPECT_TRUE(std::filesystem::is_directory(start + "/made"));

    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    // Cancel comes back as -1 here, not as IDCANCEL.
    EXPECT_EQ(browser.DoModal(), -1);
}

}  // namespace
