// The switch of the first protocol's plug-in, on the driver manager's test
// plug-ins: 930 has 64 LEDs and fills the setup, 931 has neither.
#include <gtest/gtest.h>

#include "controllers/FirstProtocolModule.h"
#include "controllers/KeptProtocolModule.h"

namespace {

using controllers::KeptFirstProtocolModule;

class FirstProtocol : public ::testing::Test {
protected:
    ~FirstProtocol() override { KeptFirstProtocolModule().Release(); }
};

TEST_F(FirstProtocol, PluginWithout64LedsCutsTheLedArea) {
    struct Case {
        const char* plugin;
        BYTE leds, expected;
    } cases[] = {{"P32MPLC931.dll", 8, 4}, {"P32MPLC931.dll", 4, 4}, {"P32MPLC931.dll", 2, 2},
                 {"P32MPLC930.dll", 8, 8}};
    for (const Case& c : cases) {
        sTARGSETUP working{}, current{};
        current.controllerAreaLeds = c.leds;
        ASSERT_TRUE(controllers::LoadFirstProtocolModule(c.plugin, working, &current)) << c.plugin;
        EXPECT_EQ(current.controllerAreaLeds, c.expected) << c.plugin << " " << int(c.leds);
        ASSERT_NE(KeptFirstProtocolModule().Get(), nullptr);
    }
}

TEST_F(FirstProtocol, DefaultsFillTheWorkingCopy) {
    sTARGSETUP working{};
    ASSERT_TRUE(controllers::LoadFirstProtocolModule("P32MPLC930.dll", working, nullptr));
    // The test plug-in writes the request it was given into the first word.
    EXPECT_EQ(working.appDescriptionText, 4);
    EXPECT_EQ(KeptFirstProtocolModule().FileName(), "P32MPLC930.dll");
}

TEST_F(FirstProtocol, AFileThatCannotBeLoadedKeepsTheModule) {
    sTARGSETUP working{};
    ASSERT_TRUE(controllers::LoadFirstProtocolModule("P32MPLC931.dll", working, nullptr));
    HMODULE kept = KeptFirstProtocolModule().Get();
    EXPECT_FALSE(controllers::LoadFirstProtocolModule("P32MPLC999.dll", working, nullptr));
    EXPECT_EQ(KeptFirstProtocolModule().Get(), kept);
    EXPECT_EQ(KeptFirstProtocolModule().FileName(), "P32MPLC931.dll");
}

}  // namespace
