/*
 * Saves a network, loads it again and compares the two record by record, then checks the message
 * for each way a save or load can fail. The files are created in folders under the test's
 * temporary directory. The messages are collected in a list, so their text and order can be
 * checked, or their absence after success.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "NetworkFixture.h"
#include "images/ProjectFile.h"
#include "confignetwork/NetworkFile.h"
#include "testsupport/LoadedLibraries.h"
#include "win32/module.h"

using namespace network;

namespace {

std::string Contents(const std::filesystem::path& path) {
    // Binary mode matters, since a text stream on Windows would treat the 0x1A as the end of the
    // file.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(NetworkFixture, NetworkFilesCarryTheMagicAndReadBack) {
    sSETUPNETINFO five = NodeRecord(5);
    five.ipAddress[0] = 192;
    // Nodes 1 and 5 are single; node 2 is a double-protocol node stored as both halves. The
    // maximum node is 12.
    StartWith({NodeRecord(1), five, NodeRecord(0x1002), NodeRecord(0x2002, 20)}, 12);
    data_.network.serialSettings = 0x17;
    const auto folder = std::filesystem::path(::testing::TempDir()) / "network-files";
    std::filesystem::create_directories(folder);
    const Codec codec;
    ASSERT_NE(codec.module, nullptr);
    const HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(sPROJECT));
    // The second name has no extension, which shows that the path is used as given.
    for (const char* name : {"plant.net", "plant"}) {
        const auto path = folder / name;
        std::vector<std::string> shown;
        const MessageSink sink = [&](const std::string& t) { shown.push_back(t); };
        ASSERT_TRUE(SaveNetworkFile(path.string(), image, data_.network, sink)) << name;
        // The length 19 covers the 18 characters of the magic text and the 0x1A behind it.
        EXPECT_EQ(Contents(path).rfind(std::string("Mirak Network File\x1A", 19), 0), 0u) << name;
        auto loaded = LoadNetworkFile(path.string(), sink);
        ASSERT_TRUE(loaded) << name;
        EXPECT_EQ(+loaded->maxNode, 12);
        EXPECT_EQ(loaded->serialSettings, 0x17);
        // The loaded records must lie in a block of their own, not in the one that was saved.
        EXPECT_NE(+loaded->root.children, +data_.network.root.children);
        const auto nodes = NodesOf(loaded->root);
        const auto original = NodesOf(data_.network.root);
        ASSERT_EQ(nodes.size(), original.size());
        // Comparing whole records byte by byte covers all their fields, including the address set
        // on node 5.
        for (std::size_t i = 0; i < nodes.size(); ++i)
            EXPECT_EQ(std::memcmp(&nodes[i], &original[i], sizeof nodes[i]), 0) << i;
        // The loaded root belongs to the test and is freed in each round.
        ExpDeleteNetworkFolder(&loaded->root);
        EXPECT_TRUE(shown.empty());
    }
    GlobalFree(image);
}

TEST(NetworkFiles, UnreadableFilesAreReportedByName) {
    const Codec codec;
    const auto folder = std::filesystem::path(::testing::TempDir()) / "network-bad";
    std::filesystem::create_directories(folder);
    {
        std::ofstream bad(folder / "tag.net", std::ios::binary);
        // These 23 bytes are long enough to pass the size test, so it is the different magic text
        // that makes the load fail.
        bad << "Mirak Tag File\x1A" << "xxxxxxxx";
    }
    std::vector<std::string> shown;
    const MessageSink sink = [&](const std::string& t) { shown.push_back(t); };
    EXPECT_FALSE(LoadNetworkFile((folder / "missing.net").string(), sink));
    EXPECT_FALSE(LoadNetworkFile((folder / "tag.net").string(), sink));
    sNETCONFIG empty{};
    const HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(sPROJECT));
    // The folder "no" is not created, so the image can be built but the file cannot be written.
    EXPECT_FALSE(SaveNetworkFile((folder / "no" / "x.net").string(), image, empty, sink));
    GlobalFree(image);
    // One message for each failure, in the order of the calls, with the folder left out of the
    // name.
    EXPECT_EQ(shown, (std::vector<std::string>{"Can not open missing.net.", "Can not load tag.net.", "Can not save x.net."}));
}
