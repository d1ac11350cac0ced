// "&Network Setup..." on a project without a network: the wizard.
#include <gtest/gtest.h>

#include <cstring>

#include "DialogFixture.h"
#include "networkdialogs/NetworkSetup.h"
#include "testsupport/DialogPictures.h"

using namespace network;

namespace {

// Controls on the wizard pages: the medium, the network type, the node counts and the
// configuration button.
constexpr int kRs485 = 1365, kEthernet = 1366, kSingle = 1006, kMultiple = 1007, kMixed = 1020, kClients = 1019,
              kServers = 1008, kConfigure = 1015;

// The editor's side: the command's work is to take the working nodes.
class Host : public NetworkSetupHost {
public:
    // The project is held by reference, so the tests see what the wizard writes into it.
    Host(sPROJECT& project, NetworkDialogServices services) : project_(project), services_(std::move(services)) {}
    sPROJECT* Project() override { return &project_; }
    CWnd* MainWindow() override { return nullptr; }
    NetworkDialogServices DialogServices() override { return services_; }
    // Records what the command was given. The node records are copied out during the call, so the
    // tests need not follow the working network's handle afterwards.
    bool ExecuteNetworkSetup(const sNETSETUPDATA& data) override {
        ++executions;
        nodes = NodesOf(data.network.root);
        network = data.network;
        type = data.networkType;
        return true;
    }
    void MarkModified() override { modified = true; }

    int executions = 0;
    std::vector<sSETUPNETINFO> nodes;
    sNETCONFIG network{};
    // -1 marks a command that never ran.
    int type = -1;
    bool modified = false;

private:
    sPROJECT& project_;
    NetworkDialogServices services_;
};

// The wizard's page that shows the control.
win32::DialogPilot Page(win32::DialogPilot& sheet, int id) {
    // The pages are child windows of the sheet. Visibility has to be tested as well as the id,
    // because a control number such as 1010 occurs on more than one page.
    for (HWND child = GetWindow(sheet.dialog(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && GetDlgItem(child, id) != nullptr) return win32::DialogPilot(child);
    ADD_FAILURE() << "no page shows control " << id;
    // The failure is already recorded; the sheet is returned only so that the script can go on.
    return win32::DialogPilot(sheet.dialog());
}

void Picture(win32::DialogPilot& sheet, int id, const char* name) {
    // The layout check covers only the page, while the picture shows the whole sheet with its
    // buttons.
    win32::DialogPilot page = Page(sheet, id);
    for (const auto& problem : win32::findLayoutProblems(page.dialog())) ADD_FAILURE() << name << ": " << problem;
    win32::renderWindowToPng(sheet.dialog(), (testsupport::dialogPictureFolder() / name).string());
}

class NetworkWizard : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        project_.targetSetup.protocolNumber = 14;
        // The copy is taken after the protocol number is set, so a later difference can come only
        // from the test itself.
        std::memcpy(before_, &project_, sizeof project_);
    }
    bool ProjectUnchanged() const { return std::memcmp(before_, &project_, sizeof project_) == 0; }
    BYTE before_[sizeof(sPROJECT)];
    win32::MessageBoxSink boxes_;
};

}  // namespace

// Walks the serial path through all four pages. One server and three clients have to give four
// nodes, and the node limit has to match that count.
TEST_F(NetworkWizard, ASingleServerWithThreeClients) {
    Host host(project_, Services());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Network Type Selection");
        EXPECT_FALSE(pilot.isEnabled(ID_WIZBACK));
        EXPECT_TRUE(Page(pilot, kRs485).isChecked(kRs485));
        EXPECT_NE(Page(pilot, 1010).text(1010).find("RS485 cable"), std::string::npos);
        Picture(pilot, kRs485, "Pavimo_NetworkWizardMedium.png");
        pilot.press(ID_WIZNEXT);
        EXPECT_TRUE(Page(pilot, kSingle).isChecked(kSingle));
        EXPECT_EQ(Page(pilot, 1010).text(1010).rfind("In this configuration a Single Panel", 0), 0u);
        Picture(pilot, kSingle, "Pavimo_NetworkWizardType.png");
        pilot.press(ID_WIZNEXT);
        // With one server, at most 30 clients fit, because 1 + 30 reaches the highest node number
        // of 31.
        Page(pilot, kClients).setText(kClients, "31");
        pilot.press(ID_WIZNEXT);
        ASSERT_EQ(boxes_.shown().size(), 1u);
        EXPECT_EQ(boxes_.shown()[0].text,
                  "The number of client nodes must be between 0 and 30.  Please update the number of clients.");
        // The refused value keeps the wizard on this page, so the field can be corrected and Next
        // pressed again.
        Page(pilot, kClients).setText(kClients, "3");
        Picture(pilot, kClients, "Pavimo_NetworkWizardClients.png");
        pilot.press(ID_WIZNEXT);
        EXPECT_TRUE(pilot.isEnabled(ID_WIZFINISH));
        EXPECT_EQ(Page(pilot, 1017).text(1017), "The nodes of the network have been configured with default values.");
        Picture(pilot, kConfigure, "Pavimo_NetworkWizardConfigure.png");
        pilot.press(ID_WIZFINISH);
    }, IDCANCEL);
    EXPECT_TRUE(RunNetworkSetup(host));
    ASSERT_EQ(host.nodes.size(), 4u);
    // The server takes the protocol number from the project, which SetUp made 14; the clients get
    // the client code.
    EXPECT_EQ(host.nodes[0].projectCode, 14);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(host.nodes[i].projectCode, kClientCode);
        EXPECT_EQ(host.nodes[i].panelPort, 2);
    }
    for (const auto& node : host.nodes) EXPECT_EQ(node.printoutNode, 2);
    EXPECT_EQ(+host.network.maxNode, 4);
    EXPECT_EQ(host.network.serialSettings, 0x17);
    EXPECT_EQ(host.type, NETWORK_SINGLE_SERVER);
    EXPECT_TRUE(host.modified);
    EXPECT_EQ(TcpIpSetupOf(project_).networkOverEthernet, 0);
}

TEST_F(NetworkWizard, EthernetSetsTheProjectsTcpIpBlock) {
    Host host(project_, Services());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        Page(pilot, kEthernet).check(kEthernet, true);
        EXPECT_NE(Page(pilot, 1010).text(1010).find("UTP Ethernet"), std::string::npos);
        pilot.press(ID_WIZNEXT);
        Page(pilot, kMultiple).check(kMultiple, true);
        pilot.press(ID_WIZNEXT);
        // At least one server is required, so 0 is refused, whereas 0 clients below is accepted
        // and leaves a network of two nodes.
        Page(pilot, kServers).setText(kServers, "0");
        pilot.press(ID_WIZNEXT);
        ASSERT_EQ(boxes_.shown().size(), 1u);
        EXPECT_EQ(boxes_.shown()[0].text.rfind("The number of server nodes must be between 1 and 31.", 0), 0u);
        Page(pilot, kServers).setText(kServers, "2");
        Page(pilot, kClients).setText(kClients, "0");
        Picture(pilot, kServers, "Pavimo_NetworkWizardServers.png");
        pilot.press(ID_WIZNEXT);
        pilot.press(ID_WIZFINISH);
    }, IDCANCEL);
    EXPECT_TRUE(RunNetworkSetup(host));
    EXPECT_EQ(host.nodes.size(), 2u);
    const sTCPIPSETUP& tcpIp = TcpIpSetupOf(project_);
    // The raw bytes are read beside the accessor, so a shifted layout of the block would show up
    // here: index 14 is byte 942 + 14 = 956.
    EXPECT_EQ(project_.reserved942[0], 1);  // 942
    EXPECT_EQ(project_.reserved942[14], 1); // 956
    EXPECT_EQ(+tcpIp.networkPort, kDefaultNetworkPort);
}

TEST_F(NetworkWizard, MixedServersFinishOnlyAfterTheConfiguration) {
    Host host(project_, Services());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.press(ID_WIZNEXT);
        Page(pilot, kMixed).check(kMixed, true);
        // Mixed servers have no page for node counts, so this second Next already reaches the
        // configuration page.
        pilot.press(ID_WIZNEXT);
        // Finish stays greyed until the configuration dialog has been confirmed with OK.
        EXPECT_FALSE(pilot.isEnabled(ID_WIZFINISH));
        win32::scriptNextDialog([&](win32::DialogPilot& configuration) {
            EXPECT_EQ(configuration.items(1101).size(), 1u) << "node 1 was made";
            configuration.press(IDOK);
        });
        Page(pilot, kConfigure).press(kConfigure);
        EXPECT_TRUE(pilot.isEnabled(ID_WIZFINISH));
        pilot.press(ID_WIZFINISH);
    }, IDCANCEL);
    EXPECT_TRUE(RunNetworkSetup(host));
    // Node 1 was made for the configuration dialog, and finishing must not make it a second time.
    ASSERT_EQ(host.nodes.size(), 1u) << "the nodes are made once";
    EXPECT_EQ(host.type, NETWORK_MIXED_SERVERS);
}

TEST_F(NetworkWizard, BackAndCancelLeaveTheProjectAsItWas) {
    Host host(project_, Services());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.press(ID_WIZNEXT);
        pilot.press(ID_WIZNEXT);
        // Three steps lead from the medium past the type and the counts to the configuration page.
        pilot.press(ID_WIZNEXT);
        win32::scriptNextDialog([&](win32::DialogPilot& configuration) { configuration.press(IDCANCEL); });
        Page(pilot, kConfigure).press(kConfigure);  // makes the nodes
        pilot.press(ID_WIZBACK);  // and lets them go
        // Back returns to the page with the counts, which still holds its value of 1.
        EXPECT_EQ(Page(pilot, kClients).text(kClients), "1");
        // Going forward again after Back must work too, before the whole wizard is cancelled.
        pilot.press(ID_WIZNEXT);
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    EXPECT_FALSE(RunNetworkSetup(host));
    EXPECT_EQ(host.executions, 0);
    // The comparison covers every byte of the project, so even a change to a reserved field would
    // fail the test.
    EXPECT_TRUE(ProjectUnchanged());
}

TEST_F(NetworkWizard, HelpOnEveryPageOpensTheNetworkSetupTopic) {
    std::vector<DWORD> topics;
    auto services = Services();
    // The hook is set before the host takes its own copy of the services; a later change would not
    // reach the wizard.
    services.showHelp = [&](DWORD context) { topics.push_back(context); };
    Host host(project_, services);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        ::SendMessage(Page(pilot, kRs485).dialog(), WM_COMMANDHELP, 0, 0);
        pilot.press(ID_WIZNEXT);
        ::SendMessage(Page(pilot, kSingle).dialog(), WM_COMMANDHELP, 0, 0);
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    EXPECT_FALSE(RunNetworkSetup(host));
    // The context is the command number 32797 plus 0x10000, the base MFC uses for help on
    // commands. Both pages tested must give the same topic.
    EXPECT_EQ(topics, (std::vector<DWORD>{0x10000 + 32797, 0x10000 + 32797}));
}
