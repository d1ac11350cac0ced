// The ISaGRAF plug-in's choice between its own work and the internal-
// controller CoDeSys plug-in: each test loads a copy of the plug-in from a
// folder of its own, with or without the CoDeSys plug-in and an INI file
// beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "IsagrafMember.h"
#include "plcframework/PlcExports.h"
#include "sSPROTINFO.h"
#include "win32/module.h"

namespace {

namespace fs = std::filesystem;
using namespace isagraf_test;

class IsagrafForwarding : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("isagraf-forwarding-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        unload();
        fs::remove_all(folder);
    }

    void place(const char* module) {
        fs::copy_file(win32::locateModuleFile(std::string(module) + ".dll"), folder / (std::string(module) + ".so"));
    }
    void writeIni(const std::string& text) { std::ofstream(folder / "Pavimo32.ini") << text; }
    std::string ini() {
        std::ifstream in(folder / "Pavimo32.ini");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    void load() {
        if (!fs::exists(folder / "P32MPLC089.so")) place("P32MPLC089");
        module = LoadLibrary((folder / "P32MPLC089.so").c_str());
        ASSERT_NE(module, nullptr);
    }
    void unload() {
        if (module) FreeLibrary(module);
        module = nullptr;
    }

    template <typename Proc>
    Proc exportOf(const char* name) {
        auto proc = reinterpret_cast<Proc>(GetProcAddress(module, name));
        EXPECT_NE(proc, nullptr) << name;
        return proc;
    }
    LONG proxy(LONG request) { return exportOf<LONG (*)(LONG)>("ProxyToDll")(request); }
    std::string driverName() {
        char name[64] = {};
        exportOf<void (*)(char*, int)>("ExpGetDriverName")(name, sizeof name);
        return name;
    }
    int panelProtocol() {
        sSPROTINFO header{};
        exportOf<decltype(&GetQuenBinaryResourceSize)>("GetQuenBinaryResourceSize")(&header);
        return reinterpret_cast<const BYTE*>(&header)[0];
    }
    // An export of the "nothing, 0" group that the CoDeSys plug-in lacks.
    BOOL updateFromTag(const char* text, uPLCADR& address) {
        std::string copy = text;
        uPLCSETUP setup{};
        setup.common.model = 1;
        return exportOf<BOOL (*)(char*, WORD, uPLCSETUP*, uPLCADR*)>("ExpUpdateFieldFromTagDb")(copy.data(), 0, &setup,
                                                                                               &address);
    }

    fs::path folder;
    HMODULE module = nullptr;
};

TEST_F(IsagrafForwarding, WithoutTheCodesysPluginEverythingStaysHere) {
    load();
    EXPECT_EQ(proxy(-1), 89);
    EXPECT_EQ(proxy(0), 1);
    EXPECT_EQ(proxy(175), 0);
    EXPECT_FALSE(fs::exists(folder / "Pavimo32.ini")) << "a refused switch wrote the setting";
    EXPECT_EQ(driverName(), "dORO ISaGRAF");
    EXPECT_EQ(panelProtocol(), 107);

    // A stored choice of CoDeSys is ignored while that plug-in is missing.
    unload();
    writeIni("[Mplc89]\nProxyDll=175\n");
    load();
    EXPECT_EQ(proxy(-1), 175);
    EXPECT_EQ(driverName(), "dORO ISaGRAF");
}

TEST_F(IsagrafForwarding, SwitchesToTheCodesysPluginAndBack) {
    place("P32MPLC196");
    load();
    EXPECT_EQ(driverName(), "dORO ISaGRAF");
    uPLCADR address = addressOf({kDword, kInteger, 0, 0, 0, 0x1A});
    EXPECT_EQ(updateFromTag("I_1A 5", address), 5);

    ASSERT_EQ(proxy(175), 1);
    EXPECT_NE(ini().find("ProxyDll=175"), std::string::npos) << ini();
    EXPECT_EQ(proxy(-1), 175);
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetPLCType")(), 107u);
    EXPECT_EQ(exportOf<WORD (*)()>("ExpGetSizeofP32Tag")(), 1437);
    EXPECT_EQ(driverName(), "dORO CoDeSys");
    EXPECT_EQ(panelProtocol(), 214);
    EXPECT_FALSE(exportOf<decltype(&ExpIsGenericTagImportSupported)>("ExpIsGenericTagImportSupported")(nullptr));
    // The tag-database exports answer as the CoDeSys plug-in: an ISaGRAF
    // address text names no CoDeSys address.
    address = addressOf({kDword, kInteger, 0, 0, 0, 0x1A});
    EXPECT_EQ(updateFromTag("I_1A 7", address), 0);
    EXPECT_EQ(fieldsOf(address).offset, 0);
    char text[] = "I_1A 0";
    EXPECT_FALSE(exportOf<BOOL (*)(char*, WORD, uPLCSETUP*, uPLCADR*)>("ExpIsCompatibleTag")(text, kDword, nullptr,
                                                                                             &address));

    // Any other request changes nothing.
    EXPECT_EQ(proxy(5), 1);
    EXPECT_EQ(driverName(), "dORO CoDeSys");

    // The next load starts with the stored choice.
    unload();
    load();
    EXPECT_EQ(driverName(), "dORO CoDeSys");

    ASSERT_EQ(proxy(89), 1);
    EXPECT_NE(ini().find("ProxyDll=89"), std::string::npos) << ini();
    EXPECT_EQ(driverName(), "dORO ISaGRAF");
    EXPECT_EQ(panelProtocol(), 107);
    unload();
    load();
    EXPECT_EQ(driverName(), "dORO ISaGRAF");
}

}  // namespace
