// The communication settings dialog: serial line (port, baud rate, parity,
// stop and data bits) or Ethernet with the panel's IP address, and the USB
// disk with its "Use USB" switch.
#pragma once

#include "senddlg_export.h"
#include "afxui/afxwin.h"

class SENDDLG_EXPORT CCommDlg : public CDialog {
public:
    enum { IDD = 2001 };

    CCommDlg(int ethernet, const BYTE address[4], int useUsb, const CString& usbDisk, CWnd* parent = nullptr);

    // Item data of the chosen entries; -1 when a list has no selection.
    int m_port = -1;
    int m_parity = -1;
    int m_baud = -1;
    int m_stop = -1;
    int m_data = -1;
    CComboBox m_portList;
    CComboBox m_baudList;
    CComboBox m_parityList;
    CComboBox m_stopList;
    CComboBox m_dataList;
    CComboBox m_diskList;
    CWnd m_address;
    int m_ethernet;
    BYTE m_ip[4];
    int m_useUsb;
    CString m_usbDisk;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSerialPort();
    void OnEthernetPort();
    void OnPickNode();
    void OnUseUsb();
    void OnDiskChange();

    DECLARE_MESSAGE_MAP()

private:
    void enableLineLists(BOOL on);
    void fillDrives();
    void setAddress(const BYTE bytes[4]);
};
