// "External Devices": the panel's Ethernet board (on or off and its
// addresses, in the sheet's Ethernet block) and the kinds of its two serial
// ports. "Ethernet Settings" edits the IP address, subnet mask and gateway.
#pragma once

#include <array>

#include "pavimopanelsetup_export.h"
#include "afxui/afxwin.h"
#include "model/panel/PanelDisplayData.h"
#include "model/project/TargetSetupData.h"
#include "setup/PanelSetupDlg.h"
#include "setup/PanelSetupPpg.h"

namespace setup {

class CPanelEthernetDlg : public CDialog {
public:
    explicit CPanelEthernetDlg(CWnd* parent = nullptr);

    void SetAddresses(const EthernetBlock& block);
    // Writes the three addresses back and switches the gateway on.
    void GetAddresses(EthernetBlock& block) const;
    BOOL OnInitDialog() override;
    void OnOK() override;

    BOOL m_bIpEditable = TRUE;

private:
    std::array<BYTE, 4> ip_{}, subnet_{}, gateway_{};
};

class PAVIMOPANELSETUP_EXPORT CPanelExtDevicesPpg : public CPanelSetupPpg {
    DECLARE_DYNAMIC(CPanelExtDevicesPpg)

public:
    CPanelExtDevicesPpg(CTargetSetupData* targetSetup, EthernetBlock* ethernet, CPanelDisplayData* panelModel);
    ~CPanelExtDevicesPpg() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void LoadPage() override;
    BOOL StorePage() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The panel's address belongs to the panel network.
    bool NetworkCase() const;
    void ShowAddress(bool inUse);
    void TakeTypedAddress();
    void OnEthernetClicked();
    void OnEthernetSettings();

    CTargetSetupData* targetSetup_;
    EthernetBlock* ethernet_;
    CPanelDisplayData* panelModel_;
    HBITMAP buttonPicture_ = nullptr;
};

}  // namespace setup
