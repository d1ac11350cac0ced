// The setup commands over a recording document: which sub-commands a panel
// setup and a network change run, what they write into the project, and
// what they leave as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "NetworkFolder.h"
#include "pageview/commands/SetupCmds.h"

namespace {

// Stands in for the document: it owns the project and the chunks that the commands write to, and
// notes each call that a test wants to count or compare. Reloading drivers and applying a network
// change report success, so the commands run on to their end.
class RecordingSetupHost : public SetupCmdHost {
public:
    RecordingSetupHost() {
        panel.SetDefaults();
        report.SetDefaults();
    }
    // Commands and tests build node trees in the project's network folder, which the project
    // record itself does not free.
    ~RecordingSetupHost() override { ExpDeleteNetworkFolder(&project.network); }
    void BroadcastCommand(CPavCmd* command) override { broadcast.push_back(command->GetTypeID()); }
    void NotifyObservers(void*, MvcCommand*) override {}
    // Being called at all marks the project as modified; the broadcast follows only for flag 1. A
    // test can therefore tell a command that was not broadcast from one that did not report to the
    // host.
    void OnCommandExecuted(void*, CPavCmd* command, void*, int flag) override {
        modified = true;
        if (flag == 1) BroadcastCommand(command);
    }
    sPROJECT* GetProject() override { return &project; }
    CPanelDisplayData* GetPanelModelChunk() override { return &panel; }
    CPanelRPTData* GetReportChunk() override { return &report; }
    void FollowPanelModel(const sDISPLAYREC& before) override { followedFrom.push_back(before); }
    BOOL ReloadProtocolDrivers(WORD code) override {
        reloads.push_back(code);
        return TRUE;
    }
    BOOL ApplyNetworkChange(WORD word, BYTE enabled, WORD code) override {
        networkChanges.push_back({word, enabled, code});
        return TRUE;
    }
    void TellAlarmDocuments(CPavCmd* command) override { alarmDocuments.push_back(command->GetTypeID()); }
    void CheckAlarmBufferLimit() override { ++alarmLimitChecks; }

    // Reaches settings that are known by their byte offset in the project rather than by a member
    // name.
    BYTE* at(std::size_t offset) { return reinterpret_cast<BYTE*>(&project) + offset; }

    sPROJECT project{};
    CPanelDisplayData panel;
    CPanelRPTData report;
    bool modified = false;
    int alarmLimitChecks = 0;
    std::vector<UINT> broadcast, alarmDocuments;
    std::vector<sDISPLAYREC> followedFrom;
    std::vector<WORD> reloads;
    struct NetworkChange {
        WORD word;
        BYTE enabled;
        WORD code;
    };
    std::vector<NetworkChange> networkChanges;
};

using Types = std::vector<UINT>;

// A null chunk stands for a sheet that was not changed and yields no sub-command, while the last
// two, 117 and 118, are there in both setups. With the three chunks given, their commands 113, 114
// and 116 come first, in the order target, panel, report.
TEST(SetupCmdsTest, APanelSetupRunsOnlyWhatTheSheetChangedAndAlwaysPasswordAndTcpIp) {
    RecordingSetupHost host;
    CTargetSetupData target;
    target.SetDefaults();
    target.GetRecord()->protocolNumber = 30;
    CPanelDisplayData panel;
    std::snprintf(panel.GetRecord()->modelName, sizeof panel.GetRecord()->modelName, "Beta");
    panel.GetRecord()->columns = 20;
    CPanelRPTData report;
    report.SetDefaults();
    TcpIpBlock tcpIp{};
    tcpIp[0] = 1;
    tcpIp[1] = 192;
    tcpIp[20] = 7;

    // Only the TCP/IP settings changed: the password and TCP/IP commands.
    CPanelSetupCmd2 onlyTcpIp(&host, {}, tcpIp, "");
    EXPECT_EQ(onlyTcpIp.SubCommandTypes(), (Types{117, 118}));
    EXPECT_FALSE(onlyTcpIp.IsUndoable());
    ASSERT_TRUE(onlyTcpIp.Execute());
    EXPECT_EQ(std::memcmp(host.at(kTcpIpBlockAt), tcpIp.data(), tcpIp.size()), 0);
    EXPECT_TRUE(host.broadcast.empty()) << "neither command is broadcast";
    // No target chunk was given, so the 30 prepared above must not have reached the project yet.
    EXPECT_EQ(int(host.project.targetSetup.protocolNumber), 0);

    CPanelSetupCmd2 everything(&host, {&target, &panel, &report}, tcpIp, "");
    EXPECT_EQ(everything.SubCommandTypes(), (Types{113, 114, 116, 117, 118}));
    ASSERT_TRUE(everything.Execute());
    EXPECT_EQ(int(host.project.targetSetup.protocolNumber), 30);
    EXPECT_STREQ(host.panel.GetRecord()->modelName, "Beta");
    ASSERT_EQ(host.followedFrom.size(), 1u) << "the document follows the new model once";
    // The record handed over is the one from before the change, so its column count is the default
    // and not the 20 set above.
    EXPECT_EQ(int(host.followedFrom[0].columns), int(CPanelDisplayData().GetRecord()->columns)) << "with the old record";
    EXPECT_EQ(host.broadcast, (Types{113, 114, 116}));
    // The panel command, 114, is the one passed on to the alarm documents.
    EXPECT_EQ(host.alarmDocuments, (Types{114}));
    EXPECT_TRUE(host.modified);
}

// Only a change to the small panel type holds the alarm set to its table;
// the alarms are checked before the document follows the new model.
TEST(SetupCmdsTest, OnlyAChangeToTheSmallPanelTypeChecksTheAlarmBuffers) {
    struct Case {
        WORD before, after;
        int checks;
    };
    // Type 12 is the small panel. The check depends on moving into it from another type: 3 to 12
    // checks once, 12 to 12 changes nothing, 12 to 3 leaves it, and 3 to 4 does not touch it.
    const Case cases[] = {{3, 12, 1}, {12, 12, 0}, {12, 3, 0}, {3, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.before << " -> " << c.after);
        RecordingSetupHost host;
        host.panel.GetRecord()->displayType = c.before;
        CPanelDisplayData changed;
        changed.GetRecord()->displayType = c.after;
        CDisplaySetupCmd command(&host, &changed);
        ASSERT_TRUE(command.Execute());
        EXPECT_EQ(host.alarmLimitChecks, c.checks);
        EXPECT_EQ(int(host.panel.GetRecord()->displayType), int(c.after));
    }
}

// The # after the nine bytes is a guard that shows a write past the field. Changing abc to abd
// also clears the rest of the field, six zeros after the three letters, while setting the same
// text again leaves the old bytes XYZWQ in place.
TEST(SetupCmdsTest, TheUploadPasswordIsWrittenOnlyWhenItChanges) {
    const struct {
        const char* stored;     // the field's 9 bytes and the byte after it
        std::string password;
        const char* expected;
    } cases[] = {
        // Same text: the bytes after the NUL stay as they were.
        {"abc\0XYZWQ#", "abc", "abc\0XYZWQ#"},
        {"abc\0XYZWQ#", "abd", "abd\0\0\0\0\0\0#"},
        // Nine characters fill the field with no terminator; more are cut.
        {"\0\0\0\0\0\0\0\0\0#", "123456789", "123456789#"},
        {"\0\0\0\0\0\0\0\0\0#", "1234567890AB", "123456789#"},
        {"secret\0\0\0#", "", "\0\0\0\0\0\0\0\0\0#"},
    };
    for (const auto& test : cases) {
        RecordingSetupHost host;
        // Copied by length and not as a string, because the stored bytes contain zeros in the
        // middle.
        std::memcpy(host.at(kUploadPasswordAt), test.stored, kUploadPasswordSize + 1);
        CUploadPasswordChangeCmd command(&host, test.password);
        ASSERT_TRUE(command.Execute());
        EXPECT_EQ(std::memcmp(host.at(kUploadPasswordAt), test.expected, kUploadPasswordSize + 1), 0)
            << test.password;
        // The host sets modified on any report of an executed command, so false means that this
        // command did not report at all.
        EXPECT_FALSE(host.modified) << "the password command is not broadcast";
    }
    RecordingSetupHost host;
    // A full field has no terminator, so reading has to stop after nine bytes and must not pick up
    // the #.
    std::memcpy(host.at(kUploadPasswordAt), "123456789#", 10);
    EXPECT_EQ(UploadPasswordOf(host.project), "123456789");
}

// A network folder with one node of the given code whose address (bytes
// 58-61) is given.
void AddNode(sNETNODEREC& folder, WORD code, DWORD address) {
    sNETNODEREC node{};
    node.nodeId = code;
    // The address is copied as raw bytes to its offset in the node, before the node is registered
    // in the folder.
    std::memcpy(reinterpret_cast<BYTE*>(&node) + kNodeAddressAt, &address, sizeof address);
    ASSERT_TRUE(ExpRegisterNetNodeData(&folder, &node));
}

class NetNodeSetupTest : public ::testing::Test {
protected:
    // The panel is node 5 in the new settings. The two nodes have different addresses, so a test
    // can see whose address was taken, and 0x1234 is set in the project alone.
    void SetUp() override {
        settings.targetSetup.networkNode = 5;
        AddNode(edited, 5, 0x0A0B0C0D);
        AddNode(edited, 6, 0x01020304);
        host.project.targetSetup.protocolNumber = 0x1234;
    }
    void TearDown() override { ExpDeleteNetworkFolder(&edited); }
    // The settings' network record holds the edited folder at 630.
    void putFolder() {
        // Copies the folder record but not its nodes, so the settings point into the tree that
        // edited owns. It must run after the nodes were added and before the tree is deleted.
        std::memcpy(settings.networkRecord.data() + (offsetof(sPROJECT, network) - kNetworkRecordAt), &edited,
                    sizeof edited);
    }

    RecordingSetupHost host;
    NetworkSettings settings;
    sNETNODEREC edited{};
};

// A change of the network kind brings in 119, and that takes the place of 120 even if the code
// changed as well: 0 to 1 with code 3 to 5 gives 119 only. The list is settled when the command is
// built, so nothing needs to be executed here.
TEST_F(NetNodeSetupTest, EnablingTheNetworkRunsTheNetworkChangeEvenWhenTheCodeChanged) {
    const struct {
        BYTE projectKind, newKind;
        WORD projectCode, newCode;
        Types expected;
    } cases[] = {
        {0, 1, 3, 5, {113, 119, 118}},  // switched on, code changed too
        {2, 0, 5, 5, {113, 119, 118}},  // switched off
        {0, 0, 3, 5, {113, 120, 118}},  // only the code
        {0, 0, 5, 5, {113, 118}},
    };
    for (const auto& test : cases) {
        host.project.targetSetup.networkKind = test.projectKind;
        host.project.targetSetup.networkNode = test.projectCode;
        settings.targetSetup.networkKind = test.newKind;
        settings.targetSetup.networkNode = test.newCode;
        CNetNodeSetupCmd command(&host, settings);
        EXPECT_EQ(command.SubCommandTypes(), test.expected) << int(test.newKind) << " " << test.newCode;
    }
}

TEST_F(NetNodeSetupTest, TheProjectTakesItsOwnCopyOfTheNetworkAndThePanelItsNodesAddress) {
    putFolder();
    settings.targetSetup.networkKind = 1;
    settings.networkWord = 0x4321;
    settings.networkByte = 9;
    // The in-use flag lies inside the TCP/IP block, so its project offset is turned into an index
    // by subtracting the start of the block.
    settings.tcpIp[kNetworkInUseAt - kTcpIpBlockAt] = 1;
    auto* command = new CNetNodeSetupCmd(&host, settings);
    ASSERT_TRUE(command->Execute());
    // The command goes before the results are read, so whatever the project still refers to must
    // not belong to the command.
    delete command;
    ASSERT_EQ(host.networkChanges.size(), 1u);
    EXPECT_EQ(host.networkChanges[0].word, 0x1234) << "the project's protocol word";
    EXPECT_EQ(host.networkChanges[0].enabled, 1);
    EXPECT_EQ(host.networkChanges[0].code, 5);
    // Switching the network on goes through the network change alone; the separate driver reload
    // belongs to a change of code.
    EXPECT_TRUE(host.reloads.empty());
    EXPECT_EQ(std::memcmp(host.at(kTcpIpBlockAt), settings.tcpIp.data(), kTcpIpBlockSize), 0)
        << "the settings' TCP/IP block comes last";
    WORD word = 0;
    std::memcpy(&word, host.at(kNetworkWordAt), sizeof word);
    EXPECT_EQ(word, 0x4321);
    EXPECT_EQ(*host.at(kNetworkByteAt), 9);
    EXPECT_EQ(int(host.project.targetSetup.networkKind), 1);
    EXPECT_NE(VADDR(host.project.network.children), VADDR(edited.children)) << "a tree of its own";
    // With the source tree gone, finding node 6 proves that the nodes themselves were copied and
    // not just the pointer to them.
    ExpDeleteNetworkFolder(&edited);
    sNETNODEREC node{};
    EXPECT_TRUE(ExpGetNetNodeData(&host.project.network, TRUE, 6, &node)) << "outlives the settings' tree";
    // After its parts have run, the whole setup is broadcast as a command of its own, as the last
    // one.
    EXPECT_EQ(host.broadcast.back(), static_cast<UINT>(PAVCMD_NET_NODE_SETUP));
}

TEST_F(NetNodeSetupTest, ThePanelTakesTheAddressOfItsNodeWhileTheNetworkIsInUse) {
    // The project gets a duplicate because the host and the fixture free their trees separately.
    ASSERT_TRUE(ExpDuplicateNetworkFolder(&host.project.network, &edited));
    sTARGSETUP changed{};
    changed.networkKind = 2;
    changed.networkNode = 5;
    for (BYTE inUse : {0, 1}) {
        *host.at(kNetworkInUseAt) = inUse;
        // Cleared in both rounds, so an address seen afterwards was written by the commands of
        // that round.
        std::memset(host.at(kPanelAddressAt), 0, sizeof(DWORD));
        CNetEnableChangeCmd enable(&host, &changed, 0x1234);
        ASSERT_TRUE(enable.Execute());
        CSAPNumberChangeCmd code(&host, 6);
        DWORD address = 0;
        std::memcpy(&address, host.at(kPanelAddressAt), sizeof address);
        EXPECT_EQ(address, inUse ? 0x0A0B0C0Du : 0u) << "node 5's address";
        ASSERT_TRUE(code.Execute());
        std::memcpy(&address, host.at(kPanelAddressAt), sizeof address);
        EXPECT_EQ(address, inUse ? 0x01020304u : 0u) << "node 6's address";
    }
    // One reload per round, from the change of code; enabling the network adds to networkChanges
    // instead.
    EXPECT_EQ(host.reloads, (std::vector<WORD>{6, 6}));
    ASSERT_EQ(host.networkChanges.size(), 2u);
    EXPECT_EQ(host.networkChanges[0].enabled, 2);
    // A code that names no node leaves the address.
    CSAPNumberChangeCmd unknown(&host, 9);
    ASSERT_TRUE(unknown.Execute());
    DWORD address = 0;
    std::memcpy(&address, host.at(kPanelAddressAt), sizeof address);
    EXPECT_EQ(address, 0x01020304u);
}

TEST_F(NetNodeSetupTest, ANetworkFolderThatCannotBeCopiedFailsAndLeavesTheProject) {
    // A folder naming children that are not there cannot be copied.
    sNETNODEREC broken{};
    // A count of three with an address that leads to no block makes the copy fail while it follows
    // the children.
    broken.childCount = 3;
    broken.children = 0x7FFFFFF0;
    std::memcpy(settings.networkRecord.data() + (offsetof(sPROJECT, network) - kNetworkRecordAt), &broken,
                sizeof broken);
    AddNode(host.project.network, 2, 0);
    // A plain copy of the record is enough: equal bytes mean that the count and the pointer to
    // node 2's tree were not replaced. The empty broadcast list shows that the failure came before
    // a sub-command was announced.
    const sNETNODEREC before = host.project.network;
    CNetNodeSetupCmd command(&host, settings);
    EXPECT_FALSE(command.Execute());
    EXPECT_EQ(std::memcmp(&host.project.network, &before, sizeof before), 0);
    EXPECT_TRUE(host.broadcast.empty());
}

}  // namespace
