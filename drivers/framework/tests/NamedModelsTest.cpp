// A plug-in whose model names are no strings (hooks.modelName): the name
// arrays, the model-name export and the setup dialog's model list show them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

// Loads a plug-in that supplies its model names through a hook and checks that the same names
// reach the host by three ways: the name arrays, the model-name export and the list in the setup
// dialog. Each case loads the library afresh and frees it afterwards; a failed load ends the case
// before its body runs.
class NamedModelsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(driver.LoadDriver(CString("TestPlcNamedModelsPlugin.dll"))); }
    void TearDown() override { driver.FreeDrivers(); }
    static uPLCSETUP setupOf(WORD model) {
        uPLCSETUP setup{};
        setup.common.model = model;
        return setup;
    }
    MECPlcDriver driver;
};

TEST_F(NamedModelsTest, NameArraysAndTheModelNameExportTakeTheHooksNames) {
    // "Named 1" takes 8 bytes with its zero, so the high word holds 24 and the low word the count
    // of 3.
    EXPECT_EQ(driver.GetModelIDandNameArrays(nullptr, nullptr, nullptr), ((8 + 8 + 8) << 16) + 3);
    int ids[3] = {};
    char names[64] = {};
    ASSERT_EQ(driver.GetModelIDandNameArrays(nullptr, ids, names), 3);
    EXPECT_STREQ(names, "Named 1");
    // The names lie back to back, so the third starts at 2 * 8 = 16.
    EXPECT_STREQ(names + 16, "Named 3");
    auto name = reinterpret_cast<decltype(&ExpGetModelName)>(GetProcAddress(driver.GetHandle(), "ExpGetModelName"));
    ASSERT_NE(name, nullptr);
    uPLCSETUP setup = setupOf(2);
    char text[32] = {};
    ASSERT_TRUE(name(reinterpret_cast<sSETUPNETINFO*>(&setup), 0, text, sizeof text));
    EXPECT_STREQ(text, "Named 2");
}

TEST_F(NamedModelsTest, SetupDialogListsTheHooksNames) {
    uPLCSETUP setup = setupOf(2);
    auto target = std::make_unique<sTARGSETUP>();
    std::vector<std::string> models;
    int selected = -1;
    // Runs inside DoPlc and fills the locals by reference, reading the list before the cancel
    // closes the dialog.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        models = pilot.items(518);
        selected = pilot.selection(518);
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
    EXPECT_EQ(models, (std::vector<std::string>{"Named 1", "Named 2", "Named 3"}));
    EXPECT_EQ(selected, 1) << "the item of the setup's model, found by its data";
}

}  // namespace
