// "&Print..." of the started editor without the report editor: dialog 413
// chooses the sections, the printer dialog a PDF file, and pdftotext reads
// back what the open project printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "TouchProjectFixture.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/RelayPrimitives.h"
#include "printout/ProjectPrintout.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/document/ShellCommands.h"
#include "transfer/MemoryUse.h"
#include "win32ui/print.h"
#include "win32ui/testing.h"

namespace {

// The path goes into single quotes so that blanks in the folder name reach pdftotext as one
// argument, and the lone "-" sends the text to standard output, which is the pipe read here. A
// failed popen gives an empty string, the same as a PDF without text, so a caller must check that
// the file exists first.
std::string pdfText(const std::string& pdf) {
    std::string output;
    FILE* pipe = popen(("pdftotext '" + pdf + "' -").c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
    pclose(pipe);
    return output;
}

class ProjectPrintoutCommandTest : public shelltest::TouchProjectFixture {
protected:
    // The replacements made here are process-wide, not part of the fixture object: the list of
    // installed printers, the presenter of the printer dialog and the remembered printer. Each has
    // its counterpart in TearDown.
    void SetUp() override {
        shelltest::TouchProjectFixture::SetUp();
        win32::setInstalledPrintersForTesting(std::vector<std::string>{"PDF"});
        pdf = (folder.path() / "project.pdf").string();
        // The lambda holds this and reads pdf when it is called, so it must not stay installed
        // after the fixture is gone. It accepts at once with the file path as its answer and
        // counts the calls, which lets a test prove that no printer was asked for.
        win32::setPrintDialogPresenter([this](const win32::PrintDialogRequest&) {
            ++printerDialogs;
            return win32::PrintDialogAnswer{true, "", pdf};
        });
        printout::ForgetChosenPrinter();
    }
    // The presenter is taken away while the fixture still exists, and the base class is torn down
    // last, in the reverse order of SetUp.
    void TearDown() override {
        win32::setPrintDialogPresenter({});
        win32::setInstalledPrintersForTesting(std::nullopt);
        printout::ForgetChosenPrinter();
        shelltest::TouchProjectFixture::TearDown();
    }
    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
    bool enabled(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        // DoUpdate sends the command's update request through the main window and leaves the
        // outcome in m_bEnabled. With FALSE a command is not disabled merely because no handler
        // was found, so a false result comes from a handler.
        ui.DoUpdate(app->m_pMainWnd, FALSE);
        return ui.m_bEnabled;
    }

    std::string pdf;
    int printerDialogs = 0;
};

TEST_F(ProjectPrintoutCommandTest, PrintWritesTheOpenProjectsDocumentationToAPdfFile) {
    EXPECT_FALSE(enabled(ID_PRINT_PROJECT)) << "nothing to print without a project";
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(enabled(ID_PRINT_PROJECT));

    // Nothing checked prints nothing and asks for no printer.
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        dialog.press(102);
        dialog.press(IDOK);
    });
    command(ID_PRINT_PROJECT);
    EXPECT_EQ(printerDialogs, 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));

    // A key of all pages with one command.
    auto* relay = new CPrimitiveToggleRelay;
    relay->SetDefaults();
    auto* key = new CMacroKeyData(10);
    // The relay goes into the key's list for the pressed event and the key into the document's
    // global list, both by pointer. The test reads both again below and deletes neither.
    key->GetPrimitiveList(KEY_EVENT_PRESSED)->Append(relay);
    doc->GetChunks()->KeyMacros().GlobalKeys().Append(key);
    const std::string action = relay->GetDescription();
    // The share of the panel memory of the last memory check.
    transfer::CurrentMemoryCheck().lastProjectPercent = 37;
    // The key was appended straight to the list, not by a command, so the flag is recorded as it
    // stands now. Comparing before with after holds whatever its value is.
    const BOOL modified = doc->IsModified();
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        EXPECT_EQ(dialog.caption(), "Print ");
        dialog.press(101);
        dialog.press(IDOK);
    });
    command(ID_PRINT_PROJECT);
    EXPECT_EQ(printerDialogs, 1);
    // This has to stop the test: without the file pdfText would return an empty string and every
    // search below would fail for the wrong reason.
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("Project filename:"), std::string::npos) << text;
    EXPECT_NE(text.find("Page size (w X l): 40 - 30"), std::string::npos);
    EXPECT_NE(text.find("DTYPE"), std::string::npos) << "the display type's name";
    EXPECT_NE(text.find("37%"), std::string::npos);
    EXPECT_NE(text.find("Page 1"), std::string::npos) << "the page table names the page";
    EXPECT_NE(text.find("Communication port: 38400 Baud"), std::string::npos);
    EXPECT_NE(text.find("This project contains no alarms."), std::string::npos);
    EXPECT_NE(text.find("This project contains no passwords."), std::string::npos);
    EXPECT_NE(text.find("KEYBOARD MACRO DEFINITIONS:"), std::string::npos);
    EXPECT_NE(text.find("All pages macros"), std::string::npos) << text;
    EXPECT_NE(text.find(key->GetKeyName() + ", state: pressed"), std::string::npos);
    EXPECT_NE(text.find(action), std::string::npos);
    EXPECT_NE(text.find("Page num."), std::string::npos);
    EXPECT_NE(text.find("Print All"), std::string::npos);
    // The new project's controller plug-in names its model.
    EXPECT_NE(text.find("PLC Model:"), std::string::npos) << text;
    EXPECT_EQ(doc->IsModified(), modified) << "printing changes nothing of the project";
}

}  // namespace
