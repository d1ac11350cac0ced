// The controller setup commands: the document's record takes the working
// copy's bytes and, with the network-folder flag, a node tree of its own that
// outlives the working copy, and gives up the tree it had.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "NetworkFolder.h"
#include "pageview/commands/ControllerSetupCmds.h"
#include "win32/memory.h"

namespace {

class RecordingHost : public PavCommandHost {
public:
    void BroadcastCommand(CPavCmd* command) override { broadcast.push_back(command->GetTypeID()); }
    void NotifyObservers(void*, MvcCommand*) override {}
    // A command reported as executed marks the document changed (and is
    // broadcast by it).
    void OnCommandExecuted(void*, CPavCmd* command, void*, int) override { executed.push_back(command->GetTypeID()); }
    std::vector<UINT> broadcast, executed;
};

// A folder record with one child node of the given id.
void GiveChild(void* setup, WORD childId) {
    sNETNODEREC child{};
    child.nodeId = childId;
    ASSERT_TRUE(ExpRegisterNetNodeData(static_cast<sNETNODEREC*>(setup), &child));
}

bool HasChild(const void* setup, WORD childId) {
    sNETNODEREC out{};
    return ExpGetNetNodeData(static_cast<const sNETNODEREC*>(setup), TRUE, childId, &out) != FALSE;
}

TEST(ControllerSetupCmdsTest, TheTargetSetupTakesTheBytesAndAnOwnCopyOfTheNodeTree) {
    RecordingHost host;
    sTARGSETUP document{};
    GiveChild(document.plcSetup, 7);
    sTARGSETUP working{};
    working.protocolNumber = 30;
    working.features1 = 0x04;
    GiveChild(working.plcSetup, 9);

    CTargetSetupCmd command(&host, &document, &working, 1);
    EXPECT_EQ(command.GetTypeID(), 113u);
    EXPECT_EQ(command.Execute(), 1);
    EXPECT_EQ(WORD{document.protocolNumber}, 30);
    EXPECT_EQ(document.features1, 0x04);
    EXPECT_FALSE(HasChild(document.plcSetup, 7)) << "the old tree went";
    // The caller frees its working copy's tree: the document's stays.
    ExpDeleteNetworkFolder(reinterpret_cast<sNETNODEREC*>(working.plcSetup));
    EXPECT_TRUE(HasChild(document.plcSetup, 9));
    EXPECT_EQ(host.executed, std::vector<UINT>{113}) << "a changed setup is a changed project";
    ExpDeleteNetworkFolder(reinterpret_cast<sNETNODEREC*>(document.plcSetup));
}

TEST(ControllerSetupCmdsTest, TheSecondProtocolTakesItsSettingsAndAnOwnCopyOfTheNodeTree) {
    RecordingHost host;
    CSecProtocolData document;
    CSecProtocolData working;
    working.used = 1;
    working.controllerType = 48;
    working.multiPort = 3;
    GiveChild(&working.setup, 0x2001);

    CSecProtocolSetupCmd command(&host, &document, &working, 1);
    EXPECT_EQ(command.GetTypeID(), 129u);
    EXPECT_EQ(command.Execute(), 1);
    EXPECT_EQ(document.used, 1);
    EXPECT_EQ(document.controllerType, 48);
    EXPECT_EQ(document.multiPort, 3);
    ExpDeleteNetworkFolder(reinterpret_cast<sNETNODEREC*>(&working.setup));
    EXPECT_TRUE(HasChild(&document.setup, 0x2001));
    ExpDeleteNetworkFolder(reinterpret_cast<sNETNODEREC*>(&document.setup));
}

}  // namespace
