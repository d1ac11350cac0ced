// "Connect/Create Tag Database": the modes, the name of a new database and
// the failures that keep the dialog open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "testsupport/DialogPictures.h"
#include "testsupport/TempFolder.h"
#include "projecttext/TagDbConnectDlg.h"
#include "win32ui/testing.h"

namespace {

// Each test gets its own temporary folder holding an empty project folder and a stand-alone
// template file. Services() hands the dialog those two paths and an export callback that only
// records its calls, so a test judges a run by the files on disk, the dialog's public members and
// exported_.
class TagDbConnectDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        project_ = folder_.path() / "Line1";
        std::filesystem::create_directories(project_);
        template_ = folder_.path() / "temp2000.mdb";
        std::ofstream(template_) << "template";
        // The template is made read-only so that a copy which inherits its permissions shows up as
        // a wrong mode in the first test.
        std::filesystem::permissions(template_, std::filesystem::perms(0444));
    }
    // The callback captures this, so a dialog built from the result must not outlive the fixture.
    // It reports success without writing to the file, which leaves the template's content in place
    // for the test to read back.
    CTagDbConnectDlg::Services Services() {
        CTagDbConnectDlg::Services services;
        services.projectFolder = project_.string();
        services.templatePath = template_.string();
        services.exportTags = [this](const std::string& path, CTagDbConnectDlg::ExportKind kind) {
            exported_.emplace_back(path, kind);
            return true;
        };
        return services;
    }

    testsupport::TempFolder folder_;
    std::filesystem::path project_;
    std::filesystem::path template_;
    std::vector<std::pair<std::string, CTagDbConnectDlg::ExportKind>> exported_;
};

TEST_F(TagDbConnectDlgTest, ANewDatabaseLandsInTheProjectFolderFilledWithItsTags) {
    CTagDbConnectDlg dialog("", false, Services());
    // The script has to be queued before DoModal, which returns only after the dialog has ended.
    // The lambda works on the test's locals by reference, which is fine because they outlive that
    // call.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Connect/Create Tag Database");
        EXPECT_EQ(pilot.text(6163), "Tags in  Pav5.0x project will be imported to a new tag database ( mdb ) . "
                                    "Please provide the file name. ");
        EXPECT_FALSE(pilot.isEnabled(6161)) << "only creation is possible";
        EXPECT_TRUE(pilot.isChecked(6162));
        EXPECT_FALSE(pilot.isEnabled(IDOK)) << "no name yet";
        // The name is typed without folder or extension. The expected result is project_ /
        // "Tags.mdb", so both the project folder and ".mdb" have to come from the dialog.
        pilot.setText(2108, "Tags");
        EXPECT_TRUE(pilot.isEnabled(IDOK));
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "text-tag-db-connect.png").string());
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const std::string created = (project_ / "Tags.mdb").string();
    EXPECT_EQ(dialog.m_strFileName, created);
    EXPECT_EQ(dialog.m_nChoice, CTagDbConnectDlg::kCreate);
    std::ifstream file(created);
    std::string content;
    // Extraction stops at white space, which is enough for the one-word template. Finding that
    // word proves the new file is a copy of the template and not an empty file.
    file >> content;
    EXPECT_EQ(content, "template");
    // A read-only shipped template makes a database the user can write.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat made {};
    ASSERT_EQ(::stat(created.c_str(), &made), 0);
    // 07777 strips the file type from st_mode. With a mask of 022 the expected mode is 0666 & ~022
    // = 0644, while a mode copied from the template would be 0444 and fail.
    EXPECT_EQ(made.st_mode & 07777, 0666 & ~mask);
    ASSERT_EQ(exported_.size(), 1u);
    EXPECT_EQ(exported_[0].first, created);
    EXPECT_EQ(exported_[0].second, CTagDbConnectDlg::ExportKind::OlderProject);
}

// The typed name keeps its case; ".mdb" in any case is not added again.
TEST_F(TagDbConnectDlgTest, TheTypedNameKeepsItsCase) {
    // The first row gives the extension in capitals and expects no second one; the other gives
    // none and expects ".mdb". The compatible flag alone decides which export kind is expected.
    const struct Case {
        bool compatible;
        const char* typed;
        const char* file;
        CTagDbConnectDlg::ExportKind kind;
    } cases[] = {
        {true, "Plant.MDB", "Plant.MDB", CTagDbConnectDlg::ExportKind::CompatibleTags},
        {false, "sub/Plant", "sub/Plant.mdb", CTagDbConnectDlg::ExportKind::OlderProject},
    };
    for (const Case& c : cases) {
        // The rows share the fixture's record of exports, so it is emptied to let the count of one
        // hold for the second row too.
        exported_.clear();
        CTagDbConnectDlg dialog("", false, Services());
        dialog.m_bCompatibleTags = c.compatible;
        // A first letter of 's' picks out "sub/Plant", which is typed as a full path, while
        // "Plant.MDB" stays relative. A new row whose name starts with 's' would also be made
        // absolute. SetUp does not create "sub", so the row passes only if the dialog makes that
        // folder.
        const std::string typed = c.typed[0] == 's' ? (project_ / c.typed).string() : c.typed;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            pilot.setText(2108, typed);
            pilot.press(IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK) << c.typed;
        EXPECT_EQ(dialog.m_strFileName, (project_ / c.file).string());
        EXPECT_TRUE(std::filesystem::exists(project_ / c.file)) << c.file;
        ASSERT_EQ(exported_.size(), 1u);
        EXPECT_EQ(exported_[0].second, c.kind);
    }
}

// Failures show their message and leave the dialog open.
TEST_F(TagDbConnectDlgTest, FailuresKeepTheDialogOpen) {
    // "plain" is an ordinary file, so a path that uses it as a folder can be neither created nor
    // opened, whatever rights the user running the test has.
    std::ofstream(folder_.path() / "plain") << "x";
    // The folder "elsewhere" is not created, so locating a database there must fail on the missing
    // file.
    const std::string missing = (folder_.path() / "elsewhere" / "Tags").string();
    const struct Case {
        bool missingMode;
        bool locate;
        std::string typed;
        bool noTemplate;
        std::string message;
    } cases[] = {
        {false, false, (folder_.path() / "plain" / "Tags").string(), false,
         "The database " + (folder_.path() / "plain" / "Tags.mdb").string() + " has invalid path"},
        {false, false, "Tags", true, "Error while creating Tag Database file"},
        {true, true, missing, false,
         "Tag database \"" + missing + ".mdb\" file does not exist. Please select valid file. "},
    };
    for (const Case& c : cases) {
        CTagDbConnectDlg::Services services = Services();
        // The name itself is valid in this row; only the copying can fail, because the template
        // path leads to no file.
        if (c.noTemplate) services.templatePath = (folder_.path() / "none.mdb").string();
        CTagDbConnectDlg dialog("Old.mdb", c.missingMode, services);
        // A new sink for each row collects the message boxes, so the count below covers that row
        // alone.
        win32::MessageBoxSink boxes;
        bool stayed = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            if (c.missingMode) {
                EXPECT_TRUE(pilot.isEnabled(6161)) << "both choices";
                EXPECT_TRUE(pilot.isEnabled(6162));
                // The space stands before the closing quote in the expected text, and the search
                // is literal, so tidying the wording on one side only breaks the test.
                EXPECT_NE(pilot.text(6163).find("This project uses Tag database \"Old.mdb \"which is not found"),
                          std::string::npos);
            }
            if (c.locate) pilot.check(6161, true);
            pilot.setText(2108, c.typed);
            pilot.press(IDOK);
            // This must be read before Cancel is pressed, since Cancel ends the dialog in any
            // case. Without the flag, the IDCANCEL result would not show that OK had left the
            // dialog open.
            stayed = !pilot.ended();
            pilot.press(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.message;
        EXPECT_TRUE(stayed) << c.message;
        ASSERT_EQ(boxes.shown().size(), 1u) << c.message;
        EXPECT_EQ(boxes.shown()[0].text, c.message);
    }
    // The record is not cleared between rows, so this one check covers them all: a failed attempt
    // must not reach the export.
    EXPECT_TRUE(exported_.empty());
}

}  // namespace
