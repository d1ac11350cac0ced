// The loader's command line, its registry values and its boot files.
#include <gtest/gtest.h>

#include "BootFiles.h"
#include "LoaderOptions.h"
#include "mirloader/resource.h"
#include "testsupport/TempFolder.h"
#include "win32/registry.h"

namespace {

TEST(LoaderCommandLine, SwitchesSetTheValuesThatFollowThem) {
    struct Case {
        std::vector<std::string> arguments;
        int baud;
        int port;
        std::string folder;
        std::vector<UINT> messages;
    };
    const Case cases[] = {
        {{}, 6, 0, "/", {}},
        {{"/Baud", "9"}, 8, 0, "/", {IDS_BAUD_TOO_HIGH}},
        {{"-baud", "3"}, 6, 0, "/", {IDS_BAUD_TOO_LOW}},
        {{"/Com", "40"}, 6, 1, "/", {IDS_PORT_TOO_HIGH}},
        {{"/COM", "-2"}, 6, 0, "/", {}},  // "-2" is a switch of its own
        {{"/Baud", "7", "8", "/Com", "3"}, 8, 3, "/", {}},
        {{"/FWDir", "/data/fw/", "/Com", "1"}, 6, 1, "/DATA/FW/", {}},
        {{"/unknown", "5", "/baud", "7"}, 7, 0, "/", {}},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = ParseLoaderCommandLine(c.arguments);
        const std::string line = c.arguments.empty() ? "" : c.arguments[0];
        EXPECT_EQ(parsed.options.baudIndex, c.baud) << line;
        EXPECT_EQ(parsed.options.portIndex, c.port) << line;
        EXPECT_EQ(parsed.options.firmwareFolder, c.folder) << line;
        EXPECT_EQ(parsed.messages, c.messages) << line;
        EXPECT_FALSE(parsed.options.help);
    }
    for (const char* help : {"/?", "-h", "/Hilfe", "/help"}) EXPECT_TRUE(ParseLoaderCommandLine({help}).options.help) << help;
    const LoaderOptions given = ParseLoaderCommandLine({"/FWDir", "/fw/", "/Com", "1"}).options;
    EXPECT_TRUE(given.folderGiven && given.portGiven && !given.baudGiven);
}

TEST(LoaderRegistry, ReadsWhatTheCommandLineLeftOpen) {
    LoaderOptions none;
    EXPECT_TRUE(ReadLoaderRegistry(none).empty()) << "a missing key reads nothing";
    EXPECT_EQ(none.firmwareFolder, "/");

    LoaderOptions saved;
    saved.firmwareFolder = "/fw/boot/";
    saved.baudIndex = 7;
    saved.portIndex = 4;
    ASSERT_TRUE(WriteLoaderRegistry(saved));
    LoaderOptions partly = ParseLoaderCommandLine({"/FWDir", "/other/", "/Com", "1"}).options;
    EXPECT_TRUE(ReadLoaderRegistry(partly).empty());
    EXPECT_EQ(partly.firmwareFolder, "/OTHER/");
    EXPECT_EQ(partly.portIndex, 1);
    EXPECT_EQ(partly.baudIndex, 7);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, kLoaderRegistryKey, 0, KEY_WRITE, &key), ERROR_SUCCESS);
    RegSetValueEx(key, "Port", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2);
    RegSetValueEx(key, "FWDir", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\1\0\0\0"), 4);
    RegCloseKey(key);
    LoaderOptions spoiled;
    EXPECT_EQ(ReadLoaderRegistry(spoiled), (std::vector<UINT>{IDS_PORT_UNREADABLE, IDS_FOLDER_UNREADABLE}));
    EXPECT_EQ(spoiled.portIndex, 0);
    EXPECT_EQ(spoiled.baudIndex, 7);
}

TEST(BootFiles, TheModelChoosesTheFiles) {
    EXPECT_EQ(BootFilePattern(0), "Boot?\?-?????\?-??.bin");
    EXPECT_EQ(BootFilePattern(57), "Boot?\?-?????\?-??.bin");
    EXPECT_EQ(BootFilePattern(60), "Boot60-?????\?-??.bin");
    EXPECT_EQ(BootFilePattern(120), "");

    testsupport::TempFolder folder;
    for (const char* name : {"Boot60-000100-07.bin", "boot60-000200-07.bin", "Boot61-000100-07.bin", "Boot60-1-07.bin",
                             "Boot60-0001000-07.bin", "notes.txt"})
        folder.write(name, "x");
    const std::string path = folder.path().string() + "/";
    EXPECT_EQ(ListBootFiles(path, 60), (std::vector<std::string>{"BOOT60-000100-07.BIN", "BOOT60-000200-07.BIN"}));
    EXPECT_EQ(ListBootFiles(path, 0).size(), 3u);
    EXPECT_TRUE(ListBootFiles(path, 120).empty());
    // A folder an earlier version stored with the other system's separator.
    EXPECT_EQ(ListBootFiles(folder.path().string() + "\\", 60).size(), 2u);
}

TEST(BootFiles, OlderPanelsGetTheFileWithoutItsHeader) {
    testsupport::TempFolder folder;
    std::string file(40, '\0');
    file[12] = 3;               // L1
    file[22 + 3] = 2;           // L2: the header is 23 + 3 + 2 = 28 bytes
    file += "BOOTCODE";
    const auto path = folder.write("boot.bin", file).string();
    const auto older = LoadBootImage(path, true);
    ASSERT_TRUE(older);
    EXPECT_EQ(std::string(older->begin(), older->end()), file.substr(28));
    EXPECT_EQ(LoadBootImage(path, false)->size(), file.size());

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string headerPastTheEnd(13, '\0');
    headerPastTheEnd[12] = 200;
    std::string onlyHeader(28, '\0');
    onlyHeader[12] = 3;
    onlyHeader[25] = 2;
    const Case refused[] = {{"empty", ""}, {"shorter than L1", "short"}, {"L1 past the end", headerPastTheEnd},
                            {"header only", onlyHeader}};
    for (const Case& c : refused) EXPECT_FALSE(LoadBootImage(folder.write("bad.bin", c.bytes).string(), true)) << c.name;
    EXPECT_FALSE(LoadBootImage((folder.path() / "missing.bin").string(), false));
}

}  // namespace
