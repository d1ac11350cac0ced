/*
 * Runs the network command: it makes working copies of the project's setup, opens the network
 * dialog if the project has nodes or the wizard if not, and executes the command when the user
 * confirms. The project is untouched by a cancelled dialog or wizard here, and the copies are
 * released on return.
 */
#include "networkdialogs/NetworkSetup.h"

#include "confignetwork/NetworkNodes.h"
#include "networkdialogs/NetSelectWizard.h"

using namespace network;

namespace {

// The working copies are freed whatever the outcome: the command gave the
// project copies of its own.
struct WorkingCopies {
    sNETSETUPDATA data{};
    bool held = false;
    ~WorkingCopies() {
        if (held) ReleaseNetworkSetup(data);
    }
};

bool configureNetwork(NetworkSetupHost& host, WorkingCopies& working) {
    CNetCfgDlg dialog(host.MainWindow(), &working.data, host.DialogServices());
    if (dialog.DoModal() != IDOK) return false;
    if (!host.ExecuteNetworkSetup(working.data)) return false;
    host.RefreshNetworkViews();
    return true;
}

bool createNetwork(NetworkSetupHost& host, WorkingCopies& working) {
    CNetSelectWizard wizard(&working.data, host.DialogServices(), host.SecondProtocol(), host.MainWindow());
    if (wizard.DoModal() != ID_WIZFINISH) return false;
    working.data.networkType = wizard.NetworkType();
    if (!host.ExecuteNetworkSetup(working.data)) return false;
    // The wizard's medium is written to the project only after the command has succeeded, and
    // MarkModified follows because these writes happen outside it.
    sTCPIPSETUP& tcpIp = TcpIpSetupOf(*host.Project());
    if (wizard.Medium() == MEDIUM_ETHERNET) {
        tcpIp.networkOverEthernet = 1;
        tcpIp.tcpIpInUse = 1;
        tcpIp.networkPort = kDefaultNetworkPort;
    } else {
        tcpIp.networkOverEthernet = 0;
        tcpIp.tcpIpInUse = 0;
    }
    host.MarkModified();
    return true;
}

}  // namespace

bool RunNetworkSetup(NetworkSetupHost& host) {
    sPROJECT* project = host.Project();
    if (project == nullptr) return false;
    const bool hasNodes = IsFolder(project->network);
    WorkingCopies working;
    // A copy that fails ends the command; nothing is shown.
    if (!BeginNetworkSetup(working.data, *project)) return false;
    // Set only after the copies exist, so the destructor does not release a setup that failed to
    // begin.
    working.held = true;
    return hasNodes ? configureNetwork(host, working) : createNetwork(host, working);
}
