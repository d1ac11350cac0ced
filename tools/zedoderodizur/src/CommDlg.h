// CCommDlg: the choice of the medium that reaches the panel (serial port,
// Ethernet, MPI, memory card through the card program, USB stick) and its
// parameters.
#pragma once

#include <string>
#include <vector>

#include "afxui/afxwin.h"

class CCommDlg : public CDialog {
public:
    CCommDlg(int linkKind, const BYTE* ipAddress, int portIndex, CWnd* parent = nullptr);

    int m_force9600 = 0;
    int m_mpiAddress = 0;
    UINT m_isagrafSlave = 0;
    UINT m_isagrafEthSlave = 0;
    UINT m_isagrafEthPort = 0;
    BYTE m_isagrafShown = 0;
    int m_portIndex;
    BOOL m_mpiShown = FALSE;
    CString m_usbDisk;
    int m_linkKind;
    BYTE m_ipAddress[4] = {};

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnSerial();
    void OnEthernet();
    void OnMpi();
    void OnMemoryCard();
    void OnUsb();
    void OnPickPanel();

private:
    void resetLinkControls();
    void enable(std::initializer_list<int> ids, bool enabled);
    void hideMpiChoice();
    void runLinkKindHandler();
    void setIpControl(const BYTE* address);
    void fillDrives();
    void fillComPorts();

    DECLARE_MESSAGE_MAP()
};

// Mount points of removable media (USB sticks), each ending in '/'.
std::vector<std::string> ListRemovableDrives();
