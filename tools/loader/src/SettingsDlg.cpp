#include "SettingsDlg.h"

#include <cstdio>

#include "PanelBaudCode.h"
#include "codesel/PathDialog.h"
#include "mirloader/resource.h"
#include "win32/file.h"
#include "win32/resources.h"

namespace {

CString loaderText(UINT id) {
    char buffer[2048] = {};
    AfxLoadString(id, buffer, sizeof buffer);
    return buffer;
}

// A port is offered when it can be opened now.
bool portOpens(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "\\\\.\\COM%d", index + 1);
    HANDLE port = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) return false;
    CloseHandle(port);
    return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
    ON_BN_CLICKED(IDC_FW_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CSettingsDlg::CSettingsDlg(LoaderOptions& options, CWnd* parent) : CDialog(IDD_SETTINGS, parent), m_options(options) {}

BOOL CSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_ports.SubclassDlgItem(IDC_PORT, this);
    m_bauds.SubclassDlgItem(IDC_BAUD, this);
    SetDlgItemText(IDC_FW_FOLDER, m_options.firmwareFolder.c_str());
    int selected = 0;
    for (int index = 0; index < 32; ++index) {
        if (!portOpens(index)) continue;
        char name[16];
        std::snprintf(name, sizeof name, "COM%d", index + 1);
        const int entry = m_ports.AddString(name);
        m_ports.SetItemData(entry, DWORD_PTR(index));
        if (index == m_options.portIndex) selected = entry;
    }
    m_ports.SetCurSel(selected);
    for (int code = 6; code <= 8; ++code) m_bauds.AddString(kPanelBaudNames[code]);
    m_bauds.SetCurSel(m_options.baudIndex >= 6 && m_options.baudIndex <= 8 ? m_options.baudIndex - 6 : 0);
    return TRUE;
}

void CSettingsDlg::OnBrowse() {
    CString typed;
    GetDlgItemText(IDC_FW_FOLDER, typed);
    while (typed.GetLength() > 1 && (typed.Right(1) == "\\" || typed.Right(1) == "/")) typed = typed.Left(typed.GetLength() - 1);
    const CString caption = loaderText(IDS_FOLDER_BROWSE);
    CPathDialog browser(caption.GetString(), caption.GetString(), typed.GetString(), this);
    if (browser.DoModal() == IDOK) SetDlgItemText(IDC_FW_FOLDER, browser.GetPathName().GetString());
}

void CSettingsDlg::OnOK() {
    CString folder;
    GetDlgItemText(IDC_FW_FOLDER, folder);
    // A folder stored by an earlier version may end with "\\", which the path
    // layer reads as a separator too; a new one ends with this system's.
    if (folder.IsEmpty() || (folder.Right(1) != "\\" && folder.Right(1) != "/")) folder += "/";
    m_options.firmwareFolder = folder.GetString();
    if (const int port = m_ports.GetCurSel(); port >= 0) m_options.portIndex = static_cast<int>(m_ports.GetItemData(port));
    if (const int baud = m_bauds.GetCurSel(); baud >= 0) m_options.baudIndex = baud + 6;
    WriteLoaderRegistry(m_options);
    CDialog::OnOK();
}

CLoaderHelpDlg::CLoaderHelpDlg(CWnd* parent) : CDialog(IDD_HELP, parent) {}

BOOL CLoaderHelpDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_HELP_TEXT, loaderText(IDS_HELP).GetString());
    return TRUE;
}
