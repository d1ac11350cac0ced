// "Network Configuration": the panel network of the project in the network
// setup's working data: enable and clock synchronisation, the maximum node
// number, the configured nodes, the network's serial settings, network files
// and the OPC server's configuration.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pavimonetworkdialogs_export.h"
#include "afxui/afxwin.h"
#include "confignetwork/NodeRows.h"
#include "networkdialogs/NodeCfgDlg.h"
#include "networkdialogs/PlcNodeList.h"
#include "sNETSETUPDATA.h"

struct NetworkDialogServices {
    network::DriverNameLookup drivers;
    NodeDialogServices node;
    // The document's re-keying of every node's own sub-records before an export.
    std::function<void(sNETCONFIG&)> rekeyForExport;
    // The project block a network file is written from.
    HGLOBAL project = 0;
    // Opens a help topic (by default the main window's help).
    std::function<void(DWORD context)> showHelp;
};

class PAVIMONETWORKDIALOGS_EXPORT CNetCfgDlg : public CDialog {
public:
    CNetCfgDlg(CWnd* parent, sNETSETUPDATA* data, NetworkDialogServices services);
    ~CNetCfgDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    CPlcNodeList& NodeList() { return *m_pList; }

protected:
    void OnEnable();
    void OnMaxNodeChange();
    void OnMaxNodeSpin(NMHDR* header, LRESULT* result);
    void OnAdd();
    void OnProperties();
    void OnDelete();
    void OnSetCurrentNode();
    void OnNetComm();
    void OnExport();
    void OnImport();
    void OnListDoubleClick(NMHDR* header, LRESULT* result);
    void OnListRightClick(NMHDR* header, LRESULT* result);
    void OnListColumnClick(NMHDR* header, LRESULT* result);
    void OnListChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void refresh();
    void enableButtons();
    bool enabled() const;
    bool editNode(WORD key, UINT captionId);
    void showMaxNode();
    void message(const std::string& text, UINT icon = MB_ICONEXCLAMATION);

    sNETSETUPDATA* m_pData;
    NetworkDialogServices m_services;
    std::unique_ptr<CPlcNodeList> m_pList;
    bool m_bEthernet;
    WORD m_currentNode = 0;
    bool m_bShowingMaxNode = false;
};
