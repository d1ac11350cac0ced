// A member plug-in of a controller family, loaded from the program folder by
// its file number, with what the family tests ask of it: its exports and
// strings, setups by model and address texts both ways through the driver
// manager.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "mec/MECPlcDriver.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace plctest {

class MemberFixture : public ::testing::Test {
protected:
    void load(unsigned short dll) {
        driver.FreeDrivers();
        driver.LoadDriverByDllCode(dll);
        ASSERT_TRUE(driver.IsValid()) << "P32MPLC" << dll << " did not load from the program folder";
    }
    void TearDown() override { driver.FreeDrivers(); }

    // Null, and a failed expectation naming it, when the plug-in lacks it.
    template <typename Proc>
    Proc exportOf(const char* name) {
        auto proc = reinterpret_cast<Proc>(GetProcAddress(driver.GetHandle(), name));
        EXPECT_NE(proc, nullptr) << name;
        return proc;
    }
    // The panel-side driver the plug-in carries: interface kind, 16-KB blocks,
    // protocol number, version byte and name of its sSPROTINFO record.
    void expectPanelDriver(BYTE interface, BYTE protocol, BYTE version, const char* header) {
        HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
        ASSERT_NE(found, nullptr) << header;
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
        ASSERT_NE(bytes, nullptr) << header;
        EXPECT_EQ(bytes[15], interface) << header;
        EXPECT_EQ(bytes[16], 2) << header;
        EXPECT_EQ(bytes[256], protocol) << header;
        EXPECT_EQ(bytes[257], version) << header;
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 263), header);
    }
    std::string text(UINT id) {
        char buffer[256] = {};
        LoadString(driver.GetHandle(), id, buffer, sizeof buffer);
        return buffer;
    }
    static uPLCSETUP setupOf(WORD model) {
        uPLCSETUP setup{};
        setup.common.model = model;
        return setup;
    }
    std::string format(uPLCADR address, uPLCSETUP setup) {
        char out[256] = {};
        driver.GetLogicalAddress(out, &setup, &address);
        return out;
    }
    bool parse(const char* input, uPLCADR& address, uPLCSETUP setup) {
        return driver.SetLogicalTag(const_cast<char*>(input), &setup, &address) != FALSE;
    }

    MECPlcDriver driver;
};

}  // namespace plctest
