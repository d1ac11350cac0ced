// "Node Configuration": one node of the panel network inside the network
// setup's working data: its controller or controllers, communication
// settings, printout node, port or IP address and internal controller.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pavimonetworkdialogs_export.h"
#include "afxui/afxwin.h"
#include "confignetwork/NodeRecords.h"
#include "sNETSETUPDATA.h"

// What the node configuration asks of the controller manager and the project.
struct NodeDialogServices {
    // The display name of the installed driver of a project code.
    std::function<std::optional<std::string>(WORD projectCode)> driverName;
    // The installed driver runs as one of two protocols.
    std::function<bool(WORD projectCode)> doubleProtocolCapable;
    // The controller manager's internal-controller option.
    bool internalControllerOption = false;
    // The panel model runs two protocols.
    bool doubleProtocolPanel = false;
    // Some fields of the project refer to a second-protocol node.
    std::function<bool()> fieldsUseSecondNode;
    // The pair of controllers on one node: empty when accepted, else the reason.
    std::function<std::string(WORD first, WORD second, bool internalController, int networkKind, int order)> pairCheck;
    // The controller choice for a record; true on OK with the record and the
    // working target setup filled from the chosen driver.
    std::function<bool(HWND owner, sSETUPNETINFO& record, sTARGSETUP& target, bool second)> chooseController;
};

class PAVIMONETWORKDIALOGS_EXPORT CNodeCfgDlg : public CDialog {
public:
    CNodeCfgDlg(WORD nodeKey, sNETSETUPDATA* data, bool ethernet, UINT captionId, NodeDialogServices services,
                CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    const network::NodeEdit& Edit() const { return m_edit; }

protected:
    void OnDoubleProtocol();
    void OnChooseFirst();
    void OnChooseSecond();
    void OnInternalController();
    void OnRetriesKillFocus();
    void OnTimeoutSpin(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void applyDoubleState();
    void updateControllerTexts();
    void showFields();
    std::string compatibilityProblem();
    void choose(bool second);
    network::NodeForm readForm();
    unsigned timeoutMs() const;

    NodeDialogServices m_services;
    sNETSETUPDATA* m_pData;
    WORD m_nodeKey;
    bool m_bEthernet;
    UINT m_captionId;
    bool m_bControllerChanged = false;
    bool m_bInitialising = false;
    network::NodeEdit m_edit;
};
