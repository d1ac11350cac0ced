// The general, folders and paper preference pages against the test's own
// settings store, a folder of templates and the A4 printer.
#include <fstream>
#include <optional>

#include "EditorFixture.h"
#include "grid/CBrowseDirEdit.h"
#include "reportitemdialogs/PreferencePages.h"
#include "reportshell/CStoredSetting.h"
#include "reporteditor/resource.h"
#include "testsupport/TempFolder.h"

namespace {

// Shows one page in a sheet of its own and returns what DoModal returns. The script has to be
// queued before DoModal, which does not return until the sheet closes, and the page's pilot is
// taken inside it, when the page has a window. The sheet keeps a pointer to the page, so the
// caller's object must outlive the call.
INT_PTR runPage(CPropertyPage& page, const std::function<void(win32::DialogPilot& sheet, win32::DialogPilot& page)>& script) {
    CPropertySheet sheet("Preferences");
    sheet.AddPage(&page);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot pagePilot = pageOf(page);
        script(pilot, pagePilot);
    });
    return sheet.DoModal();
}

// The pages under test read and write settings, while the fixture stands in for the folder dialog:
// asked collects the folder each request started in, and answer is what the user is taken to have
// picked. The stored settings are deleted before and after each test, so that one test's choices
// do not become the next one's defaults.
class PreferencePagesTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");  // a first run
        // The lambda captures this, so the earlier presenter is kept and has to be put back in
        // TearDown, before the fixture is destroyed.
        previousPresenter = grid::setFolderDialogPresenter([this](const std::string& start) {
            asked.push_back(start);
            return answer;
        });
    }
    void TearDown() override {
        grid::setFolderDialogPresenter(previousPresenter);
        RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
        EditorFixture::TearDown();
    }
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // disk before a page lists the folder.
    void makeFile(const std::string& name) { std::ofstream(folder.path() / name) << "x"; }
    std::string folderText() const { return folder.path().string(); }

    CStoredSetting settings;
    testsupport::TempFolder folder;
    grid::FolderDialogPresenter previousPresenter;
    // No value means that the folder dialog was cancelled. A test can change it between two
    // presses within one script.
    std::optional<std::string> answer;
    std::vector<std::string> asked;
};

TEST_F(PreferencePagesTest, AFirstRunShowsTheDefaultsAndOkStoresTheChoices) {
    // Cleared first, so that finding it at 1 later shows that OK carried the checked box into the
    // flag.
    HideEmptyTablesFlag = 0;
    CPrefDlgGeneral page;
    page.SetSettings(&settings);
    runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& general) {
        // These boxes are checked with nothing in the store, so the values come from the defaults.
        // The box id is added to the message to tell which one failed.
        for (const int box : {IDC_PREF_SUPPRESS_PAGEBREAKS, IDC_PREF_GRID_LINES, IDC_PREF_SUPPRESS_COVERS,
                              IDC_PREF_LANGUAGE_NAME, IDC_PREF_HIDE_EMPTY_TABLES})
            EXPECT_TRUE(general.isChecked(box)) << box;
        EXPECT_FALSE(general.isChecked(IDC_PREF_AUTO_REFRESH));
        EXPECT_FALSE(general.isChecked(IDC_PREF_PANEL_FONT));
        EXPECT_EQ(general.items(IDC_PREF_TIME_FORMAT).size(), 4u);
        EXPECT_EQ(general.items(IDC_PREF_DATE_FORMAT).size(), 12u);
        EXPECT_EQ(general.selection(IDC_PREF_DATE_FORMAT), 0);
        savePicture(general.dialog(), "report-preferences-general-page.png");
        general.check(IDC_PREF_LANGUAGE_NAME, false);
        general.check(IDC_PREF_PANEL_FONT, true);
        // List positions count from 0, so 3 is the last of the four time formats and 8 the ninth
        // of the twelve date formats.
        general.choose(IDC_PREF_TIME_FORMAT, 3);
        general.choose(IDC_PREF_DATE_FORMAT, 8);
        sheet.press(IDOK);
    });
    // -1 is not a value the checks expect, so a getter that left its argument alone would be
    // noticed.
    int mark = -1, after = -1, panelFont = -1, time = -1, date = -1;
    settings.GetMarkLanguageName(mark);
    settings.GetAddLanguageNameAfterString(after);
    settings.GetUsePanelFont(panelFont);
    settings.GetTimeFormat(time);
    settings.GetDateFormat(date);
    EXPECT_EQ(mark, 0);
    EXPECT_EQ(after, 0) << "one box, both values";
    EXPECT_EQ(panelFont, 1);
    EXPECT_EQ(time, 3);
    EXPECT_EQ(date, 8);
    EXPECT_EQ(HideEmptyTablesFlag, 1);

    // A second page object on the same settings shows that the choices come back from the store
    // and not from the first page.
    CPrefDlgGeneral again;
    again.SetSettings(&settings);
    runPage(again, [&](win32::DialogPilot& sheet, win32::DialogPilot& general) {
        EXPECT_FALSE(general.isChecked(IDC_PREF_LANGUAGE_NAME));
        EXPECT_EQ(general.selection(IDC_PREF_TIME_FORMAT), 3);
        general.check(IDC_PREF_HIDE_EMPTY_TABLES, false);
        sheet.press(IDCANCEL);
    });
    // The box was cleared before Cancel, yet the stored value is still the one from the first run.
    EXPECT_TRUE(settings.GetHideEmptyTables()) << "Cancel stores nothing";
}

TEST_F(PreferencePagesTest, TheTemplateListFollowsTheFolderAndAVanishedDefaultIsReplaced) {
    // Created in reverse order and next to a text file: the list has to show a.tpl before b.tpl
    // and leave notes.txt out.
    makeFile("b.tpl");
    makeFile("a.tpl");
    makeFile("notes.txt");
    settings.SetTemplateDirectory(folderText().c_str());
    // This name is not in the folder, so the page selects the first template found instead, and OK
    // stores a.tpl in its place.
    settings.SetDefaultTemplate("gone.tpl");
    CPrefDlgInitDirs page;
    page.SetSettings(&settings);
    win32::MessageBoxSink boxes;
    runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& dirs) {
        EXPECT_TRUE(dirs.isChecked(IDC_PREF_EMPTY_TEMPLATE)) << "a first run starts empty";
        EXPECT_FALSE(dirs.isEnabled(IDC_PREF_TEMPLATE_LIST));
        EXPECT_EQ(dirs.items(IDC_PREF_TEMPLATE_LIST), (std::vector<std::string>{"a.tpl", "b.tpl"}));
        EXPECT_EQ(dirs.selection(IDC_PREF_TEMPLATE_LIST), 0);
        EXPECT_EQ(dirs.text(IDC_PREF_TEMPLATE_DIR), folderText());
        EXPECT_EQ(dirs.text(IDC_PREF_PROJECT_DIR), "c:\\");
        // Choosing to start with the default template is what enables the list. The same choice is
        // stored by OK as initial selection 1.
        dirs.press(IDC_PREF_DEFAULT_TEMPLATE);
        EXPECT_TRUE(dirs.isEnabled(IDC_PREF_TEMPLATE_LIST));
        savePicture(dirs.dialog(), "report-preferences-directories-page.png");
        sheet.press(IDOK);
    });
    CString stored;
    settings.GetDefaultTemplate(stored);
    EXPECT_EQ(stored, "a.tpl");
    EXPECT_EQ(settings.GetInitialTemplateSelection(), 1);
    EXPECT_TRUE(boxes.shown().empty());

    // Browsing to a folder without templates empties the list and says so.
    testsupport::TempFolder empty;
    // From here the folder dialog answers with a folder that holds no template.
    answer = empty.path().string();
    CPrefDlgInitDirs second;
    second.SetSettings(&settings);
    runPage(second, [&](win32::DialogPilot& sheet, win32::DialogPilot& dirs) {
        // The stored folder is listed when the page opens. Browsing then replaces both the list
        // and the folder shown, without waiting for OK.
        EXPECT_EQ(dirs.items(IDC_PREF_TEMPLATE_LIST).size(), 2u);
        dirs.press(IDC_PREF_BROWSE_TEMPLATES);
        EXPECT_TRUE(dirs.items(IDC_PREF_TEMPLATE_LIST).empty());
        EXPECT_EQ(dirs.text(IDC_PREF_TEMPLATE_DIR), *answer);
        // With the answer taken away, the next browse counts as cancelled.
        answer.reset();
        dirs.press(IDC_PREF_BROWSE_PROJECTS);  // cancelled: nothing changes
        EXPECT_EQ(dirs.text(IDC_PREF_PROJECT_DIR), "c:\\");
        sheet.press(IDOK);
    });
    // The sink also covers the first run, where replacing the vanished default gave no message.
    // The one box comes from browsing to the empty folder.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Selected directory currently does not contain any template file");
    EXPECT_EQ(asked, (std::vector<std::string>{folderText(), "c:\\"})) << "a folder that is not there starts in c:\\";
    settings.GetDefaultTemplate(stored);
    EXPECT_EQ(stored, "");
}

TEST_F(PreferencePagesTest, TheFontsFolderIsStoredAtOnce) {
    std::vector<CString> told;
    CPrefDlgInitDirs page;
    page.SetSettings(&settings);
    // Notes each folder the page reports, so the test can count the reports as well as compare the
    // text.
    page.SetFontFolderSink([&](const CString& folder) { told.push_back(folder); });
    answer = folderText();
    win32::MessageBoxSink boxes;
    // Answers are used in the order queued, across both runs: No goes to the first press of the
    // default button, Yes to the press on the second page.
    boxes.queueAnswer(IDNO);
    boxes.queueAnswer(IDYES);
    runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& dirs) {
        dirs.press(IDC_PREF_BROWSE_FONTS);
        EXPECT_EQ(dirs.text(IDC_PREF_FONT_DIR), folderText());
        dirs.press(IDC_PREF_DEFAULT_FONTS);  // No
        EXPECT_EQ(dirs.text(IDC_PREF_FONT_DIR), folderText());
        sheet.press(IDCANCEL);
    });
    CString stored;
    settings.GetFontDirectory(stored);
    EXPECT_EQ(stored, folderText().c_str()) << "Cancel keeps the fonts folder";
    // Browsing reported the folder once. The reset that was answered with No reported nothing and
    // left the edit as it was.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], folderText().c_str());

    CPrefDlgInitDirs reset;
    reset.SetSettings(&settings);
    runPage(reset, [&](win32::DialogPilot& sheet, win32::DialogPilot& dirs) {
        dirs.press(IDC_PREF_DEFAULT_FONTS);  // Yes
        EXPECT_EQ(dirs.text(IDC_PREF_FONT_DIR), GetProgramFolder().GetString());
        // The sheet is cancelled again, and the program folder is stored all the same: once
        // confirmed, the reset does not wait for OK.
        sheet.press(IDCANCEL);
    });
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text,
              "The application home directory if the default fonts source. Are you sure that you want reset current entry?");
    settings.GetFontDirectory(stored);
    EXPECT_EQ(stored, GetProgramFolder());
}

TEST_F(PreferencePagesTest, ThePaperPageShowsTheSizeInTheOrientation) {
    // A reference, so the page and the test work on the same device object and a change made in
    // the page can be read here while the sheet is still open.
    CDeviceInfo& device = GetDeviceInfo();
    CPrefDlgPaper page;
    page.SetDeviceInfo(&device);
    page.SetUnitIndex(0);
    runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& paper) {
        // With no selection the index would be -1, which turns into a huge position once cast to
        // size_t. The assertion ends the script before the list is indexed with it.
        ASSERT_GE(paper.selection(IDC_PAPER_LIST), 0);
        EXPECT_EQ(paper.items(IDC_PAPER_LIST)[static_cast<std::size_t>(paper.selection(IDC_PAPER_LIST))],
                  device.GetPaperName(device.GetPaperIndex()).GetString());
        EXPECT_TRUE(paper.isChecked(IDC_PAPER_PORTRAIT));
        EXPECT_EQ(paper.text(IDC_PAPER_HEIGHT), "297.0 mm");
        EXPECT_EQ(paper.text(IDC_PAPER_WIDTH), "210.0 mm");
        EXPECT_FALSE(paper.isEnabled(IDC_PAPER_HEIGHT));
        EXPECT_FALSE(paper.isEnabled(IDC_PAPER_WIDTH_SPIN));
        EXPECT_EQ(paper.text(IDC_PAPER_PRINTER), device.GetDescription().GetString());
        savePicture(paper.dialog(), "report-preferences-paper-page.png");
        // Turning the paper swaps the two sizes shown: height goes from 297 to 210 and width from
        // 210 to 297. The device has the new orientation before OK is pressed.
        paper.press(IDC_PAPER_LANDSCAPE);
        EXPECT_EQ(device.GetOrientation(), DMORIENT_LANDSCAPE) << "written at once";
        EXPECT_EQ(paper.text(IDC_PAPER_HEIGHT), "210.0 mm");
        EXPECT_EQ(paper.text(IDC_PAPER_WIDTH), "297.0 mm");
        savePicture(paper.dialog(), "report-preferences-paper-page-landscape.png");
        sheet.press(IDOK);
    });
    EXPECT_FLOAT_EQ(device.GetPageWidth(), 297.0f);
    EXPECT_FLOAT_EQ(device.GetPageHeight(), 210.0f);

    // Unit 0 gives millimetres with one decimal, unit 1 inches with two, so 25.4 mm becomes 1.00
    // inch. Short numbers are padded on the left: 5.0 fills five characters and 1.00 six, while
    // 297.0 already has its five.
    EXPECT_EQ(CPrefDlgPaper::FormatSize(297.0f, 0), "297.0 mm");
    EXPECT_EQ(CPrefDlgPaper::FormatSize(25.4f, 1), "  1.00 inch");
    EXPECT_EQ(CPrefDlgPaper::FormatSize(5.0f, 0), "  5.0 mm");
}

TEST_F(PreferencePagesTest, PrinterSetupAsksInSetupModeAndCancelChangesNothing) {
    std::vector<DWORD> flags;
    // Takes the place of the system's print dialog, notes the flags it was asked with and returns
    // an empty answer, which counts as Cancel.
    const auto previous = win32::setPrintDialogPresenter([&](const win32::PrintDialogRequest& request) {
        flags.push_back(request.flags);
        return win32::PrintDialogAnswer{};  // cancelled
    });
    CDeviceInfo& device = GetDeviceInfo();
    CPrefDlgPaper page;
    page.SetDeviceInfo(&device);
    runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& paper) {
        paper.press(IDC_PAPER_PRINTER_SETUP);
        EXPECT_EQ(paper.text(IDC_PAPER_HEIGHT), "297.0 mm");
        sheet.press(IDCANCEL);
    });
    // Put back before the assertions, since a failing ASSERT_EQ returns from the test at once and
    // the presenter refers to local variables.
    win32::setPrintDialogPresenter(previous);
    ASSERT_EQ(flags.size(), 1u);
    const DWORD asked = PD_PRINTSETUP | PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_NOSELECTION;
    // Masked with the expected flags, so the check demands these and lets the page pass others as
    // well.
    EXPECT_EQ(flags[0] & asked, asked);
    EXPECT_EQ(device.GetOrientation(), DMORIENT_PORTRAIT);
}

TEST_F(PreferencePagesTest, AUserDefinedPaperSelectsTheLastEntry) {
    CDeviceInfo& device = GetDeviceInfo();
    // A size code of 0 makes the paper user defined, which the assertion confirms before the page
    // is opened.
    device.SetPaperSizeCode(0);
    ASSERT_TRUE(device.IsCustomPaper());
    CPrefDlgPaper page;
    page.SetDeviceInfo(&device);
    runPage(page, [&](win32::DialogPilot& sheet, win32::DialogPilot& paper) {
        // The user defined entry is found by its place at the end of the list, so the check holds
        // for however many papers the printer offers.
        EXPECT_EQ(paper.selection(IDC_PAPER_LIST), static_cast<int>(paper.items(IDC_PAPER_LIST).size()) - 1);
        sheet.press(IDCANCEL);
    });
}

}  // namespace
