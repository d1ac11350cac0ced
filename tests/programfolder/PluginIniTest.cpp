// The controller plug-ins that read a parameter INI file of the program
// folder start on the shipped file: no "not found" or "not valid" message,
// and the models of the file are offered.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

// Loads controller plug-ins by DLL code through MECPlcDriver and calls their exports directly,
// with one driver and one message box sink per test. A test loads a plug-in first, since exports
// are looked up in the handle of the currently loaded driver. Boxes collected in the sink are
// reported as failures at the end of each test, and TearDown frees the driver even when an
// assertion ends the test early.
class PluginIni : public ::testing::Test {
protected:
    void TearDown() override { driver.FreeDrivers(); }
    void load(unsigned short dll) {
        driver.LoadDriverByDllCode(dll);
        ASSERT_TRUE(driver.IsValid()) << dll;
    }
    template <typename Proc>
    Proc exportOf(const char* name) {
        return reinterpret_cast<Proc>(GetProcAddress(driver.GetHandle(), name));
    }
    // Asks twice: the call with null buffers returns the sizes, the second fills them. The low
    // word is the model count and the high word the text length, so 0x00140002 means 2 models and
    // 20 characters.
    std::vector<std::string> modelNames() {
        auto names = exportOf<decltype(&ExpGetModelIDandNameArrays)>("ExpGetModelIDandNameArrays");
        const LONG size = names(nullptr, nullptr, nullptr);
        const int count = size & 0xFFFF;
        std::vector<int> ids(static_cast<std::size_t>(count) + 1);
        std::vector<char> text(static_cast<std::size_t>(size >> 16) + 1);
        names(nullptr, ids.data(), text.data());
        std::vector<std::string> out;
        // The names lie end to end, each closed by a zero: after "L100." (5 characters) the next
        // starts 6 further on. The count ends the loop, not an empty name.
        for (const char* at = text.data(); out.size() < static_cast<std::size_t>(count); at += out.back().size() + 1)
            out.emplace_back(at);
        return out;
    }

    win32::MessageBoxSink boxes;
    MECPlcDriver driver;
};

TEST_F(PluginIni, EveryIniPluginOffersTheModelsOfItsShippedFile) {
    const struct {
        unsigned short dll;
        std::vector<std::string> models;
    } cases[] = {
        {147, {"L100.", "SJ100."}},  // this member ends its model names with a full stop
        {158, {"L300P", "SJ300"}},
        {140, {"LENZE9300", "LENZE8200"}},
        {142, {"User Defined", "S7 DP Slave", "Generic DP Slave"}},
        {191, {"Siemens TC35", "Siemens MC35i", "Wavecom Fastrack", "Telit GM862"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dll);
        load(c.dll);
        const auto special = exportOf<BOOL (*)()>("ExpDoSpecialInit");
        ASSERT_NE(special, nullptr);
        EXPECT_NE(special(), FALSE) << "the file is found and read";
        EXPECT_EQ(modelNames(), c.models);
        driver.FreeDrivers();
    }
    for (const auto& box : boxes.shown()) ADD_FAILURE() << box.caption << ": " << box.text;
}

TEST_F(PluginIni, TheTerminalPluginTakesTheShippedKeyFile) {
    load(27);
    auto project = std::make_unique<sPROJECT>();
    std::memset(project.get(), 0, sizeof(sPROJECT));
    project->targetSetup.plcSetup[10] = 1;  // the project uses the key file
    constexpr std::size_t kRoom = 8000;
    HGLOBAL block = GlobalAlloc(GHND, kRoom);
    auto* image = static_cast<BYTE*>(GlobalLock(block));
    // Writing starts at offset 100, so a returned end still at 100 would mean nothing was added.
    const DWORD end = exportOf<decltype(&ExpPutSpecialFile)>("ExpPutSpecialFile")(project.get(), image, 100);
    GlobalUnlock(block);
    GlobalFree(block);
    EXPECT_GT(end, 100u);
    for (const auto& box : boxes.shown()) ADD_FAILURE() << box.caption << ": " << box.text;
}

}  // namespace
