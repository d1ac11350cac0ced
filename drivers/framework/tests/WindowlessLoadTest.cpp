// A codec, a converter or a panel link loads a controller plug-in for its
// conversions only, in a process that may have no display and no Qt. Every
// plug-in the build makes is loaded here, in a program without windows, its
// windowless exports are called, and the program must still have no window
// layer and no Qt library mapped. The window layer comes in only when a
// window export really needs it.
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "plcframework/PlcExports.h"
#include "win32/module.h"
#include "win32ui/messages.h"

namespace {

std::vector<std::string> builtPlugins() {
    std::vector<std::string> names;
    std::istringstream list(PLC_PLUGIN_NAMES);
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty()) names.push_back(name);
    return names;
}

std::vector<std::string> windowedObjectsLoaded() {
    std::vector<std::string> found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* windowed : {"libQt6", "libplatform_win32ui", "libplatform_afxui", "P32PAVUTIL1Windows"})
                if (name.find(windowed) != std::string::npos) static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &found);
    return found;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + " ";
    return text;
}

class WindowlessPlugin : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(windowedObjectsLoaded().empty()) << "the test program itself maps " << joined(windowedObjectsLoaded());
        module = LoadLibrary((GetParam() + ".dll").c_str());
        ASSERT_NE(module, nullptr) << GetParam() << " does not load, error " << GetLastError();
    }
    void TearDown() override {
        if (module) FreeLibrary(module);
    }

    // The export `name`, or null when the plug-in's family lacks it.
    template <class Function>
    Function exportOf(const char* name) {
        return reinterpret_cast<Function>(GetProcAddress(module, name));
    }
#define WINDOWLESS_EXPORT(name) exportOf<decltype(&name)>(#name)

    HMODULE module = nullptr;
};

TEST_P(WindowlessPlugin, LoadsAndConvertsWithoutWindowLayerOrQt) {
    EXPECT_TRUE(windowedObjectsLoaded().empty()) << "after loading: " << joined(windowedObjectsLoaded());

    // Identity and the panel-side driver.
    if (auto type = WINDOWLESS_EXPORT(ExpGetPLCType)) EXPECT_NE(type(), 0u);
    if (auto capability = WINDOWLESS_EXPORT(ExpGetDriverCapability)) {
        DWORD words[5] = {};
        capability(words);
    }
    // The serial CoDeSys plug-in's symbol import and the SAIA S-Bus and Mistic
    // tag imports write compact 232-byte records.
    const bool compact = GetParam() == "P32MPLC175" || GetParam() == "P32MPLC083" || GetParam() == "P32MPLC078";
    const std::size_t tagSize = compact ? 232 : sizeof(sP32TAG);
    if (auto size = WINDOWLESS_EXPORT(ExpGetSizeofP32Tag)) EXPECT_EQ(size(), tagSize);
    if (auto resourceSize = WINDOWLESS_EXPORT(GetQuenBinaryResourceSize)) {
        sSPROTINFO header{};
        resourceSize(&header);
    }

    // Address text, formats and conversions on the first model.
    uPLCSETUP setup{};
    uPLCADR address{};
    if (auto setModel = WINDOWLESS_EXPORT(ExpSetPLCModel)) setModel(0, &setup);
    char text[256] = {};
    if (auto write = WINDOWLESS_EXPORT(ExpWriteLogicalAddressString)) write(text, nullptr, &setup, &address, 0, 0, 1);
    if (auto decode = WINDOWLESS_EXPORT(ExpDecodeLogicalAddressString)) {
        uPLCADR decoded{};
        decode(text, nullptr, &setup, &decoded, 0, 0, 1);
    }
    char formatName[64] = {};
    if (auto formatText = WINDOWLESS_EXPORT(ExpGetDataFormatStringFromId)) formatText(1, formatName, sizeof formatName);
    if (auto length = WINDOWLESS_EXPORT(ExpGetGALength)) {
        const DWORD neutralLength = length();
        std::vector<BYTE> panel(std::max<DWORD>(neutralLength, 16), 0);
        BYTE bit = 0;
        if (auto toPanel = WINDOWLESS_EXPORT(ExpConvertAddressProject2PLC))
            toPanel(panel.data(), &address, &setup, &bit, 0, static_cast<int>(panel.size()));
    }

    // Limits and read optimisation.
    sDISPFORMAT display{};
    if (auto limitText = WINDOWLESS_EXPORT(ExpConvertMaxMin2String)) {
        char limit[64] = {};
        limitText(&display, 10, limit, &address);
    }
    tagFIELDREC field{};
    if (auto optimisation = WINDOWLESS_EXPORT(ExpOptimizationSupported)) {
        BYTE count = 0;
        optimisation(&setup, &field, &count);
    }
    if (auto bytes = WINDOWLESS_EXPORT(ExpNumBytesForOptimization)) bytes(&setup, &address);

    // Tag import of an empty file: nothing to ask, so no question box.
    if (auto filters = WINDOWLESS_EXPORT(ExpGetCustomTagFileFilters)) {
        char filterText[256] = {};
        filters(filterText, sizeof filterText);
    }
    if (auto parse = WINDOWLESS_EXPORT(ExpParseCustomTagFileExt)) {
        char contents[] = "";
        LONG count = 0;
        void* block = std::calloc(1, sizeof(sP32TAG));
        block = parse(contents, &setup, block, 0, &count, 0);
        std::free(block);
    }

    EXPECT_TRUE(windowedObjectsLoaded().empty()) << "after the windowless exports: " << joined(windowedObjectsLoaded());
}

// The page procedure is a window export: its first window call binds the
// window layer, which this program had not loaded.
TEST_P(WindowlessPlugin, PageProcedureBindsWindowLayerAtItsCall) {
    const auto page = WINDOWLESS_EXPORT(DefineLocalDBProc);
    if (!page) GTEST_SKIP() << GetParam() << " has no reference page";
    page(nullptr, WM_COMMAND, 0, 0);
    const std::string mapped = joined(windowedObjectsLoaded());
    EXPECT_NE(mapped.find("libplatform_win32ui"), std::string::npos) << mapped;
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, WindowlessPlugin, ::testing::ValuesIn(builtPlugins()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
