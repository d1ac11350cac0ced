// The new-project sheet: its page, the checks on name and folder, and File
// New through it.
#include <filesystem>
#include <string>

#include "EditorFixture.h"
#include "shell/resource.h"
#include "shell/app/Managers.h"
#include "shell/document/NewPage.h"
#include "shell/document/NewPropertySheet.h"
#include "shell/app/PavDocManager.h"
#include "shell/document/PavimoDoc.h"
#include "testsupport/DialogPictures.h"

namespace {

using shelltest::wizardPage;

// Runs the new-project sheet inside a started editor and checks which names and folders it
// accepts, what it asks, and which path and template it yields. The sheet is modal, so a test
// first registers a script with scriptNextDialog and then opens the sheet, by menu command or by
// DoModal; the script types and presses while that call is still running. Answers to message boxes
// are queued before the press that raises the box. Once the sheet has closed, the test reads the
// recorded boxes, the sheet and the application. The command leads on to an open project, while a
// sheet built in the test just reports its result.
class NewProjectWizardTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        // A fatal failure here keeps the test body from running, so the tests can use app without
        // checking it.
        ASSERT_TRUE(start());
        projects = folder.path() / "projects";
        std::filesystem::create_directories(projects);
    }
    CPavDocManager* manager() { return dynamic_cast<CPavDocManager*>(app->m_pDocManager); }
    // Ends each box text with "|", so one string comparison checks wording, order and number of
    // boxes together; an empty result means that no box was shown.
    std::string texts() const {
        std::string all;
        for (const auto& box : boxes.shown()) all += box.text + "|";
        return all;
    }

    std::filesystem::path projects;
};

TEST_F(NewProjectWizardTest, NamesAreCheckedAsWindowsChecksFileNames) {
    CNewPage page(0, nullptr, nullptr);
    // Reserved names match in any case but only as the whole name: "com1" fails and "com1x"
    // passes. The length limit lies between 259 and 260 characters. The literals "a\x01" "b" are
    // split because a hex escape takes every hex digit that follows, and "b" is one.
    const struct {
        std::string name;
        BOOL valid;
    } cases[] = {{"com1", FALSE},   {"COM9", TRUE},   {"Com0", FALSE},  {"lpt8", FALSE},     {"LPT9", TRUE},
                 {"con", FALSE},    {"Prn", FALSE},   {"aux", FALSE},   {"NUL", FALSE},      {"clock$", FALSE},
                 {"com1x", TRUE},   {"Plant 2", TRUE}, {"", FALSE},     {"a<b", FALSE},      {"a:b", FALSE},
                 {"a\"b", FALSE},   {"a/b", FALSE},   {"a\\b", FALSE},  {"a|b", FALSE},      {"a?b", FALSE},
                 {"a*b", FALSE},    {"a\x01" "b", FALSE}, {"a\x1F" "b", FALSE}, {"a>b", FALSE},
                 {std::string(259, 'n'), TRUE}, {std::string(260, 'n'), FALSE}};
    for (const auto& c : cases) {
        // Drops the box of the previous case, so that texts() speaks for this name alone.
        boxes.clear();
        EXPECT_EQ(page.CheckName(c.name.c_str()), c.valid) << c.name;
        EXPECT_EQ(texts(), c.valid ? "" : "Invalid filename. Please use another name.|") << c.name;
    }
}

TEST_F(NewProjectWizardTest, FileNewRefusesCom1AndOpensTheNamedProject) {
    std::string listed;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        win32::DialogPilot page(wizardPage(sheet.dialog()));
        EXPECT_EQ(sheet.caption(), "New Project");
        EXPECT_FALSE(sheet.isVisible(ID_APPLY_NOW));
        EXPECT_EQ(page.text(IDC_NEW_LABEL), "Project &name");
        // A failed ASSERT leaves the script, not the test; it guards the index 0 on the next line.
        ASSERT_EQ(page.items(IDC_NEW_TEMPLATES).size(), 1u);
        listed = page.items(IDC_NEW_TEMPLATES)[0];
        EXPECT_EQ(page.selection(IDC_NEW_TEMPLATES), 0);
        EXPECT_FALSE(sheet.isEnabled(IDOK)) << "no name yet";
        page.setText(IDC_NEW_LOCATION, projects.string());
        page.setText(IDC_NEW_NAME, "com1");
        // OK needs just some text in the name field. The name itself is checked when OK is
        // pressed, which is why "com1" enables the button and is still refused.
        EXPECT_TRUE(sheet.isEnabled(IDOK));
        win32::renderWindowToPng(sheet.dialog(), (testsupport::dialogPictureFolder() / "Pavimo_NewProject.png").string());
        sheet.press(IDOK);
        EXPECT_FALSE(sheet.ended()) << "com1 is refused";
        page.setText(IDC_NEW_NAME, "Plant");
        sheet.press(IDOK);
        EXPECT_TRUE(sheet.ended());
    });
    // Returns after the sheet has closed, so the script above has already run and its captured
    // locals are still alive.
    app->m_pMainWnd->SendMessage(WM_COMMAND, 57600);
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown()[0].text, "Invalid filename. Please use another name.");
    EXPECT_FALSE(listed.empty());
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(std::filesystem::path(doc->GetPathName().str()), projects / "Plant.ppr");
    EXPECT_TRUE(app->GetRecentFiles().empty()) << "the new path is not a recent file yet";
    EXPECT_EQ(app->GetProfileString("Settings", "RecentFolder").str(), projects.string());
}

TEST_F(NewProjectWizardTest, CancelOpensNothing) {
    win32::scriptNextDialog([](win32::DialogPilot& sheet) { sheet.press(IDCANCEL); });
    app->m_pMainWnd->SendMessage(WM_COMMAND, 57600);
    EXPECT_EQ(app->GetCurrentDoc(), nullptr);
}

TEST_F(NewProjectWizardTest, AMissingFolderIsMadeOnlyWhenTheUserSaysSo) {
    const auto missing = projects / "site" / "line 1";
    CNewPropertySheet sheet(manager(), IDS_NEW_PROJECT);
    sheet.AddProjectPage();
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot page(wizardPage(pilot.dialog()));
        page.setText(IDC_NEW_LOCATION, missing.string());
        page.setText(IDC_NEW_NAME, "Plant");
        // The box appears while press() runs, so its answer must be waiting beforehand. No leaves
        // the sheet open and the disk untouched, and the same sheet is then tried again with Yes.
        boxes.queueAnswer(IDNO);
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended());
        EXPECT_FALSE(std::filesystem::exists(missing));
        boxes.queueAnswer(IDYES);
        pilot.press(IDOK);
        EXPECT_TRUE(pilot.ended());
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    const std::string question = "Folder " + missing.string() + " does not exist. Do you want to create it?|";
    // The question is expected twice, once for the No and once for the Yes: an earlier refusal is
    // not remembered.
    EXPECT_EQ(texts(), question + question);
    EXPECT_TRUE(std::filesystem::is_directory(missing));
    EXPECT_EQ(sheet.GetPath().str(), missing.string() + "\\Plant.ppr");
}

TEST_F(NewProjectWizardTest, AFolderThatCannotBeMadeKeepsTheSheetOpen) {
    // A plain file where a parent folder would be needed makes creation fail whatever rights the
    // user running the test has.
    folder.write("blocker", "a file");
    const auto impossible = folder.path() / "blocker" / "sub";
    CNewPropertySheet sheet(manager(), IDS_NEW_PROJECT);
    sheet.AddProjectPage();
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot page(wizardPage(pilot.dialog()));
        page.setText(IDC_NEW_LOCATION, impossible.string());
        page.setText(IDC_NEW_NAME, "Plant");
        boxes.queueAnswer(IDYES);
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended());
        // The sheet stays open after the failure, so the script has to cancel it or DoModal would
        // not return.
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Box 0 is the question answered with Yes, box 1 the report that creating the folder failed.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, "Folder " + impossible.string() + " could not be created.");
}

TEST_F(NewProjectWizardTest, AnExistingProjectIsOverwrittenOnlyWhenTheUserSaysSo) {
    folder.write("projects/Plant.ppr", "old");
    CNewPropertySheet sheet(manager(), IDS_NEW_PROJECT);
    sheet.AddProjectPage();
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot page(wizardPage(pilot.dialog()));
        page.setText(IDC_NEW_LOCATION, projects.string());
        page.setText(IDC_NEW_NAME, "Plant");
        boxes.queueAnswer(IDNO);
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended());
        boxes.queueAnswer(IDYES);
        pilot.press(IDOK);
        EXPECT_TRUE(pilot.ended());
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "A Project " + sheet.GetPath().str() + "  already exists. Do you want to overwrite it?");
    // MB_DEFMASK isolates the default-button bits from the icon and button flags. The second
    // button is the default, so a hasty Enter does not overwrite a project.
    EXPECT_EQ(boxes.shown()[0].type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
}

TEST_F(NewProjectWizardTest, TheFolderGetsOneSeparatorBeforeTheName) {
    // The same folder without and with a trailing backslash must give the same path, with neither
    // a missing nor a doubled separator.
    for (const std::string& typed : {projects.string(), projects.string() + "\\"}) {
        CNewPropertySheet sheet(manager(), IDS_NEW_PROJECT);
        sheet.AddProjectPage();
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            win32::DialogPilot page(wizardPage(pilot.dialog()));
            page.setText(IDC_NEW_LOCATION, typed);
            page.setText(IDC_NEW_NAME, "Plant");
            pilot.press(IDOK);
        });
        ASSERT_EQ(sheet.DoModal(), IDOK);
        EXPECT_EQ(sheet.GetPath().str(), projects.string() + "\\Plant.ppr") << typed;
        EXPECT_EQ(sheet.GetTemplate(), app->m_pProjectTemplate);
    }
}

TEST_F(NewProjectWizardTest, TheRememberedOrPredefinedFolderIsOfferedElseTheCurrentOne) {
    const auto predefined = folder.path() / "predefined";
    std::filesystem::create_directories(predefined);
    app->WriteProfileString("Settings", "RecentFolder", projects.string().c_str());
    app->WriteProfileString("Settings", "PredefinedDirectory", predefined.string().c_str());
    std::vector<std::string> offered;
    // The settings build up over the rounds. Round 0 has the switch off and offers the recent
    // folder; round 1 turns it on and offers the predefined one; round 2 keeps it on but names a
    // folder that does not exist, and gets the current directory, not the recent folder.
    for (int round = 0; round < 3; ++round) {
        if (round == 1) g_pOptionsMgr->bPredefinedDirectory = TRUE;
        if (round == 2) app->WriteProfileString("Settings", "PredefinedDirectory", (folder.path() / "gone").string().c_str());
        CNewPropertySheet sheet(manager(), IDS_NEW_PROJECT);
        sheet.AddProjectPage();
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            offered.push_back(win32::DialogPilot(wizardPage(pilot.dialog())).text(IDC_NEW_LOCATION));
            pilot.press(IDCANCEL);
        });
        sheet.DoModal();
    }
    EXPECT_EQ(offered, (std::vector<std::string>{projects.string(), predefined.string(),
                                                  std::filesystem::current_path().string()}));
}

TEST_F(NewProjectWizardTest, WithoutTemplatesOfTheKindTheListSaysSoAndOkStaysDisabled) {
    CNewPropertySheet sheet(manager(), IDS_NEW_PROJECT);
    sheet.AddProjectPage();
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot page(wizardPage(pilot.dialog()));
        // Refills the list of the open sheet with a kind that has no template. The message then
        // stands in the list as an ordinary item, so OK, CanFinish and the double click must all
        // refuse to take it for a template.
        EXPECT_FALSE(sheet.GetProjectPage()->FillTemplateList(2, nullptr, FALSE));
        EXPECT_EQ(page.items(IDC_NEW_TEMPLATES), std::vector<std::string>{"No Document Servers of this type installed"});
        page.setText(IDC_NEW_NAME, "Plant");
        EXPECT_FALSE(pilot.isEnabled(IDOK));
        EXPECT_FALSE(sheet.GetProjectPage()->CanFinish());
        page.doubleClick(IDC_NEW_TEMPLATES);
        EXPECT_FALSE(pilot.ended());
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(sheet.GetTemplate(), nullptr);
}

TEST_F(NewProjectWizardTest, ADoubleClickOnTheTemplateFinishesTheSheet) {
    // The other caption is the point of this string id; page and template are the same as for a
    // new project.
    CNewPropertySheet sheet(manager(), IDS_UPLOAD_PROJECT);
    sheet.AddProjectPage();
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot page(wizardPage(pilot.dialog()));
        EXPECT_EQ(pilot.caption(), "Upload Project");
        page.setText(IDC_NEW_LOCATION, projects.string());
        page.setText(IDC_NEW_NAME, "Plant");
        // No press of OK follows: the double click alone must check the fields and end the sheet
        // with IDOK.
        page.doubleClick(IDC_NEW_TEMPLATES);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(sheet.FinishedByDoubleClick());
    EXPECT_EQ(sheet.GetTemplate(), app->m_pProjectTemplate);
}

}  // namespace
