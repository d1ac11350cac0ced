/*
 * Loads the test plug-in before a test, frees it afterwards, and builds setup and address records
 * that start zeroed.
 */
#include "PluginFixture.h"

void PluginTest::SetUp() {
    driver.LoadDriver(CString("TestPlcPlugin.dll"));
    // A fatal failure here makes GoogleTest skip the test body; TearDown still runs.
    ASSERT_TRUE(driver.IsValid()) << "the test plug-in did not load";
}

void PluginTest::TearDown() { driver.FreeDrivers(); }

uPLCSETUP PluginTest::setupOf(WORD model) {
    uPLCSETUP setup{};
    setup.common.model = model;
    return setup;
}

uPLCADR PluginTest::addressOf(WORD area, WORD offset, WORD format, WORD bit, BYTE byteIndex) {
    uPLCADR address{};
    address.common.area = area;
    address.common.offset = offset;
    address.common.format = format;
    address.common.bit = bit;
    address.common.byteIndex = byteIndex;
    return address;
}
