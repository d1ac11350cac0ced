// The new-network wizard: medium, configuration type and numbers of servers
// and clients; the default nodes it makes stay in the working data until
// the network setup is finished.
#pragma once

#include <memory>

#include "afxui/afxwin.h"
#include "confignetwork/DefaultNodes.h"
#include "networkdialogs/NetCfgDlg.h"
#include "sNETSETUPDATA.h"

class CNetMediaTypeSelect;
class CNetSelectTypePage;
class CNetSelectCfgPage;
class CNetNumNodesPage;

class CNetSelectWizard : public CPropertySheet {
public:
    CNetSelectWizard(sNETSETUPDATA* data, NetworkDialogServices services, network::SecondProtocolHost* second,
                     CWnd* parent = nullptr);
    ~CNetSelectWizard() override;

    BOOL OnInitDialog() override;

    virtual int NetworkType() const { return m_choice.type; }
    virtual int Medium() const { return m_choice.medium; }
    virtual void SetNetworkType(int type) { m_choice.type = type; }
    virtual void SetMedium(int medium) { m_choice.medium = medium; }
    virtual sNETSETUPDATA* WorkingData() { return m_pData; }
    virtual HBITMAP TypePicture() const;
    virtual HBITMAP MediumPicture() const;
    // "Configure...": the network configuration on the working data.
    virtual INT_PTR OpenNetworkConfiguration();

    network::WizardChoice& Choice() { return m_choice; }
    // The Network Setup command's help topic, for every page and the Help button.
    LRESULT OnNetworkHelp(WPARAM, LPARAM);
    network::SecondProtocolHost* SecondProtocol() { return m_pSecond; }
    int m_backTarget = 113;

protected:
    DECLARE_MESSAGE_MAP()

private:
    network::WizardChoice m_choice;
    sNETSETUPDATA* m_pData;
    NetworkDialogServices m_services;
    network::SecondProtocolHost* m_pSecond;
    std::unique_ptr<CNetMediaTypeSelect> m_pMedium;
    std::unique_ptr<CNetSelectTypePage> m_pType;
    std::unique_ptr<CNetSelectCfgPage> m_pConfigure;
    std::unique_ptr<CNetNumNodesPage> m_pClients;
    std::unique_ptr<CNetNumNodesPage> m_pServers;
    HBITMAP m_pictures[5] = {};
};
