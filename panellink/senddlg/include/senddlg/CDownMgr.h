// The transfer manager of the transfer dialog library: the serial line
// settings and the choice of link, kept in "compar.cfg" in the host's folder
// and under the host's "Options" registry key; the transfer window; and the
// jobs a host runs: download a file, read the memory card's properties and
// file list, delete a card file, break a transfer, edit the settings, and
// copy files to and from a USB stick.
#pragma once

#include "senddlg_export.h"
#include "afx/CString.h"
#include "panellink/P32PANLINK.h"
#include "senddlg/CDownloadDlg.h"

class SENDDLG_EXPORT CDownMgr {
public:
    CDownMgr();
    virtual ~CDownMgr();
    CDownMgr(const CDownMgr&) = delete;
    CDownMgr& operator=(const CDownMgr&) = delete;

    void Init();
    void ChangeParams();
    void Download(CString path, int kind, int subtype);
    int UploadSSFDCFileProps(CString fileName);
    int UploadSSFDCProps(sSSFDCPROPERTY* props);
    void DeleteFileOnSSFDC(int kind, int subtype);
    void BreakComm();
    int IsUsed();
    void DisplayMsg(CString text);

    int GetPort() { return m_port; }
    int GetParity() { return m_parity; }
    int GetBaud() { return m_baud; }
    int GetStop() { return m_stop; }
    int GetData() { return m_data; }
    void SetPort(int value) { m_port = value; }
    void SetParity(int value) { m_parity = value; }
    void SetBaud(int value) { m_baud = value; }
    void SetStop(int value) { m_stop = value; }
    void SetData(int value) { m_data = value; }
    int IsUsbDiskUsed() { return m_useUsb; }
    CString GetUsbDisk() { return m_usbDisk; }
    void SetUsbDisk(const char* disk) { m_usbDisk = disk ? disk : ""; }
    void SetVisible(int visible) { m_visible = visible; }
    CString GetFileFromUsbStick(const char* name);
    int CopyFileToUsbStick(const char* source, const char* name);

    // What the tests of a host read besides the members above.
    CDownloadDlg& TransferWindow() { return m_window; }
    int IsEthernet() const { return m_ethernet; }
    const BYTE* IpAddress() const { return m_ip; }

private:
    int ReadParameters();
    void SaveParameters();
    void LoadRegistry();
    void SaveRegistry();
    CString GetAppPath();
    int IsFileExist(const char* path);
    int IsDirectoryExists(const CString& path);
    void setDefaultLine();
    CString optionsKey() const;
    void giveJob(const BYTE* data, int size);

    int m_port = 1;
    int m_parity = 0;
    int m_baud = 8;
    int m_stop = 1;
    int m_data = 1;
    std::vector<BYTE> m_fileBuffer;
    CDownloadDlg m_window;
    BYTE m_ip[4] = {0, 0, 0, 0};
    int m_ethernet = 0;
    int m_useUsb = 0;
    CString m_usbDisk;
    int m_visible = 1;
};
