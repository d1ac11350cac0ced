// The logout time-out of the Passwords dialog typed through the X server:
// on a panel whose firmware takes hours the edit shows "hh:mm:ss", keeps its
// colons while digits are typed over it and erased, and what it shows at OK
// is the project's time-out, in the dialog opened again and in the project
// saved and opened in another process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../EditorFixture.h"
#include "../ShippedModels.h"
#include "PavimoSession.h"
#include "sPROJECT.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class PasswordTimeoutInputTest : public shelltest::EditorFixture {
protected:
    static realinput::Window openPasswords(realinput::Display& display, realinput::Window project) {
        return pavimoinput::openFromMenu(display, project, "alt+r", "p", "^Passwords$");
    }

    // The time-out and its flags as the saved project holds them.
    sPASSWORDHEADER passwordsOf(const fs::path& project) {
        sPASSWORDHEADER header{};
        app->OpenDocumentFile(project.string().c_str());
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr) {
            ADD_FAILURE() << project << " does not open here";
            return header;
        }
        header = PasswordHeaderOf(*doc->GetProject());
        doc->OnCloseDocument();
        return header;
    }
};

TEST_F(PasswordTimeoutInputTest, ATimeTypedIntoTheHoursEditIsTheProjectsTimeout) {
    testsupport::TempFolder projects;
    fs::path saved;
    {
        const pavimoinput::KeptEditorSettings settings;
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        // MC800's latest firmware takes time-outs of hours.
        ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, shelltest::kMC800.listPosition));
        const realinput::Window dialog = openPasswords(display, project);
        ASSERT_NE(dialog, 0u) << "Passwords did not open";
        display.screenshot("opened");
        // The time-out edit comes before OK and Cancel, which end the Tab
        // order; from its first digit 01:25:30 is typed over the shown time,
        // a wrong minute digit erased with Backspace on the way.
        for (int i = 0; i < 3; ++i) display.key("shift+Tab");
        display.key("Home");
        display.type("019");
        display.key("BackSpace");
        display.type("2530");
        display.screenshot("typed");
        display.key("Return");
        ASSERT_TRUE(display.waitForNoWindow("^Passwords$", 30s)) << "OK did not close Passwords";
        // Opened again, the dialog shows the time; Escape leaves it.
        ASSERT_NE(openPasswords(display, project), 0u);
        display.screenshot("again");
        display.key("Escape");
        ASSERT_TRUE(display.waitForNoWindow("^Passwords$", 30s));
        saved = pavimoinput::saveAndKeep(display, project, projects.path(), folder.path(), "saved");
        display.activate(project);
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    }
    shipProgramFolder();
    ASSERT_TRUE(start());
    const sPASSWORDHEADER header = passwordsOf(saved);
    EXPECT_NE(header.flags & kPasswordLongTimeouts, 0) << "the firmware takes hours";
    const unsigned timeout = header.timeout;  // a packed field binds to no reference
    EXPECT_EQ(timeout, 1u * 3600 + 25 * 60 + 30) << "01:25:30 was typed";
}

}  // namespace
