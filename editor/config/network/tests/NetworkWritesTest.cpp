// The network's files cut short by a full disk keep the file that was there.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "NetworkFixture.h"
#include "confignetwork/NetworkFile.h"
#include "confignetwork/XmlExport.h"
#include "testsupport/CutWrite.h"
#include "testsupport/TempFolder.h"

using namespace network;

namespace {

class NetworkWrites : public NetworkFixture {};

// Both writers run through the same check, each as a function that writes to the given path and
// returns whether it succeeded.
TEST_F(NetworkWrites, AWriteTheDiskCutsShortLeavesTheFileThatWasThere) {
    const Codec codec;
    ASSERT_NE(codec.module, nullptr);
    StartWith({});
    // The nodes go into the working copy only, since that is the network both writers are given.
    for (WORD node = 1; node <= 24; ++node) ASSERT_TRUE(RegisterNode(data_.network.root, NodeRecord(node)));
    const HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(sPROJECT));
    const struct {
        const char* name;
        testsupport::FileWriter write;
    } rows[] = {
        {"the network file", [&](const std::string& path, int round) {
             std::vector<std::string> shown;
             // The round changes the contents, here through the maximum node and in the export
             // through the port, so one round's file can be told from another's.
             data_.network.maxNode = static_cast<WORD>(10 + round);
             const bool saved = SaveNetworkFile(path, image, data_.network, [&](const std::string& t) { shown.push_back(t); });
             // A failed save has to report exactly one message, with the file's name but not its
             // folder; a successful one reports nothing.
             EXPECT_EQ(shown, saved ? std::vector<std::string>{} : std::vector<std::string>{"Can not save kept.net."});
             return saved;
         }},
        {"its XML export", [&](const std::string& path, int round) {
             return CXmlExport(path, &data_.network, 6917 + round, nullptr).Write() != FALSE;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each writer gets its own folder, because both use the name kept.net.
        testsupport::TempFolder folder;
        testsupport::expectACutWriteKeepsTheFile(folder.path() / "kept.net", row.write);
    }
    GlobalFree(image);
}

}  // namespace
