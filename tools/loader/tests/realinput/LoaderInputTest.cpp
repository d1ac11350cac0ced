// MirLoader under real input: it picks a boot file only once a panel
// answers, so a person's first step is its settings dialog. Type a firmware
// folder there, confirm with Enter, close the program from the window manager.
#include <gtest/gtest.h>

#include "testsupport/RealInput.h"

namespace {

using namespace std::chrono_literals;

TEST(LoaderRealInput, AFirmwareFolderTypedInTheSettingsIsKeptAndTheWindowManagerEndsTheProgram) {
    realinput::Display display;
    realinput::Program loader = display.start("MirLoader");
    const realinput::Window main = display.waitForWindow("^MirLoader$");
    ASSERT_NE(main, 0u);
    display.activate(main);
    display.click(main, 65, 191);  // "Einstellungen..."
    const realinput::Window settings = display.waitForWindow("^Einstellungen$");
    ASSERT_NE(settings, 0u);
    display.activate(settings);
    // The folder's edit has the focus: replace its text, Enter is OK.
    display.key("ctrl+a");
    display.type("/opt/fw");
    display.screenshot("typed");
    display.key("Return");
    EXPECT_TRUE(display.waitForNoWindow("^Einstellungen$", 10s));
    EXPECT_EQ(realinput::classesRegistryText("Quen Pavimo\\MirLoader", "FWDir"), "/opt/fw/");
    display.activate(main);
    display.key("alt+F4");
    ASSERT_TRUE(loader.waitForExit(30s)) << "MirLoader still runs after its window was closed";
    EXPECT_EQ(loader.exitCode(), 0);
}

}  // namespace
