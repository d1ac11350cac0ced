// CSettingsDlg: the loader's settings (dialog 130): firmware folder, serial
// port and highest baud rate, kept in the registry.
#pragma once

#include "LoaderOptions.h"
#include "afxui/afxwin.h"

class CSettingsDlg : public CDialog {
public:
    CSettingsDlg(LoaderOptions& options, CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();

private:
    LoaderOptions& m_options;
    CComboBox m_ports;
    CComboBox m_bauds;

    DECLARE_MESSAGE_MAP()
};

// The help window (dialog 131) with the help text.
class CLoaderHelpDlg : public CDialog {
public:
    explicit CLoaderHelpDlg(CWnd* parent);

protected:
    BOOL OnInitDialog() override;
};
