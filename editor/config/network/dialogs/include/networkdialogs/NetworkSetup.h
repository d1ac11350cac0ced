// "&Network Setup...": the network configuration of a project with nodes,
// the new-network wizard of one without, each on working copies that reach
// the project as one network setup command.
#pragma once

#include "pavimonetworkdialogs_export.h"
#include "afxui/afxwin.h"
#include "confignetwork/DefaultNodes.h"
#include "networkdialogs/NetCfgDlg.h"
#include "sNETSETUPDATA.h"

// What the network setup asks of the editor.
class NetworkSetupHost {
public:
    virtual ~NetworkSetupHost() = default;
    virtual sPROJECT* Project() = 0;
    virtual CWnd* MainWindow() = 0;
    virtual NetworkDialogServices DialogServices() = 0;
    virtual network::SecondProtocolHost* SecondProtocol() { return nullptr; }
    // The network setup command on the working data, through the document's
    // command model; false when it failed.
    virtual bool ExecuteNetworkSetup(const sNETSETUPDATA& data) = 0;
    // The document's field and network views read the project again.
    virtual void RefreshNetworkViews() {}
    virtual void MarkModified() {}
};

// Runs the network setup on the current project; true when the project took
// a new network configuration.
PAVIMONETWORKDIALOGS_EXPORT bool RunNetworkSetup(NetworkSetupHost& host);
