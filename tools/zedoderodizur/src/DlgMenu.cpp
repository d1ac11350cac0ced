// The main dialog's menu commands: about box, help, separator, folders,
// start after download and the Communication dialog.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <strings.h>

#include "App.h"
#include "CardMedia.h"
#include "CommDlg.h"
#include "MirZedoDerodizurDlg.h"
#include "PanelConnection.h"
#include "SmallDialogs.h"
#include "afxui/SECSplashWnd.h"
#include "afxui/CWaitCursor.h"
#include "codesel/PathDialog.h"
#include "mec/CPlcInfoList.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32ui/htmlhelp.h"
#include "win32ui/menus.h"

namespace {

using PavFeatureFlagProc = int (*)();
using ShowAboutBoxProc = void (*)(const char*, HWND);
constexpr int kSharedAboutBox = 0x20;
constexpr int kIsagrafDownloadCommand = 34;

std::string programFolder() {
    const std::string folder = win32::programFolder();
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// Plug-in files in the folder ("P32MPLC*.so", whatever the case).
int countPlugins(const std::string& folder) {
    std::error_code error;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= 10 && strncasecmp(name.c_str(), "P32MPLC", 7) == 0 &&
            strcasecmp(name.c_str() + name.size() - 3, ".so") == 0)
            ++count;
    }
    return count;
}

}  // namespace

void CMirZedoDerodizurDlg::OnAbout() {
    if (HMODULE about = LoadLibrary("PavAbout.Dll")) {
        auto flags = reinterpret_cast<PavFeatureFlagProc>(GetProcAddress(about, "GetPavFeatureFlag"));
        auto show = reinterpret_cast<ShowAboutBoxProc>(GetProcAddress(about, "ShowAboutBox"));
        if (flags && show && (flags() & kSharedAboutBox) != 0) {
            char text[260];
            std::snprintf(text, sizeof text, loadText(IDS_ABOUT_TEXT).GetString(), kProgramVersion);
            show(text, AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : m_hWnd);
            FreeLibrary(about);
            return;
        }
        FreeLibrary(about);
    }
    SECSplashWnd::Enable(TRUE);
    SECSplashWnd::Show(nullptr, TRUE);
}

void CMirZedoDerodizurDlg::OnHelpContents() {
    const std::string path = programFolder() + "MirZedoDerodizur.chm";
    HtmlHelp(nullptr, path.c_str(), HH_DISPLAY_TOPIC, 0);
}

void CMirZedoDerodizurDlg::OnSeparatorCharacter() {
    CSeparatorDialog dialog(this);
    dialog.m_separator = m_separator;
    if (dialog.DoModal() == IDOK) m_separator = dialog.m_separator;
}

bool CMirZedoDerodizurDlg::chooseFolder(const char* title, CString& folder) {
    std::error_code error;
    std::filesystem::path start(folder.GetString());
    if (folder.IsEmpty() || !std::filesystem::is_directory(start, error)) start = ".";
    start = std::filesystem::absolute(start, error).lexically_normal();
    std::string initial = start.string();
    if (initial.size() > 1 && initial.back() == '/') initial.pop_back();
    CPathDialog browser(title, title, initial.c_str(), this);
    if (browser.DoModal() != IDOK) return false;
    folder = browser.GetPathName();
    return true;
}

void CMirZedoDerodizurDlg::OnImportExportDirectory() {
    if (chooseFolder("Select Import/Export directory", m_importExportFolder)) UpdateData(FALSE);
}

void CMirZedoDerodizurDlg::OnBinariesDirectory() {
    if (!chooseFolder("Select Binaries directory", m_binariesFolder)) return;
    m_currentBinariesFolder = m_binariesFolder;
    UpdateData(FALSE);
}

void CMirZedoDerodizurDlg::OnPlcDllDirectory() {
    if (!chooseFolder("Select PLC directory", m_driverFolder)) return;
    const std::string folder = PluginFolder();
    const int plugins = countPlugins(folder);
    {
        CWaitCursor wait;
        auto* list = new CPlcInfoList(loadText(IDS_EXCHANGER_COMPANY_KEY).GetString());
        list->SetDLLPath(CString(folder.c_str()));
        list->Load(TRUE);
        list->SaveToRegistry();
        delete list;
    }
    if (plugins == 0) ::MessageBox(m_hWnd, loadText(IDS_NO_PLC_DLL).GetString(), "MirZedoDerodizur", MB_OK);
    UpdateData(FALSE);
}

void CMirZedoDerodizurDlg::OnStartAfterDownload() {
    m_startAfter = !m_startAfter;
    if (m_menu) CheckMenuItem(m_menu, IDM_START_AFTER, MF_BYCOMMAND | (m_startAfter ? MF_CHECKED : MF_UNCHECKED));
}

void CMirZedoDerodizurDlg::OnCommunication() {
    CCommDlg dialog(m_transferPort, m_ipAddress, m_portIndex, this);
    dialog.m_force9600 = g_force9600 ? 1 : 0;
    dialog.m_mpiAddress = m_mpiAddress;
    dialog.m_mpiShown = m_mpiEnabled ? TRUE : FALSE;
    dialog.m_isagrafSlave = UINT(m_isagrafSlave);
    dialog.m_isagrafEthSlave = UINT(m_isagrafEthSlave);
    dialog.m_isagrafEthPort = UINT(m_isagrafEthPort);
    dialog.m_usbDisk = m_usbDisk;
    const int selected = m_commandList.GetCurSel();
    dialog.m_isagrafShown = selected >= 0 && int(m_commandList.GetItemData(selected)) == kIsagrafDownloadCommand ? 1 : 0;
    if (dialog.DoModal() != IDOK) return;
    const int previousKind = m_transferPort;
    g_force9600 = dialog.m_force9600 ? TRUE : FALSE;
    m_transferPort = dialog.m_linkKind;
    g_linkKind = m_transferPort;
    enableConfigurationModeItem();
    std::copy(dialog.m_ipAddress, dialog.m_ipAddress + 4, m_ipAddress);
    m_portIndex = dialog.m_portIndex;
    SetTransferPort(DWORD(m_transferPort));
    m_mpiAddress = dialog.m_mpiAddress;
    MPI_SetAdd(DWORD(m_mpiAddress));
    if (m_transferPort == kLinkEthernet) {
        char dotted[16];
        std::snprintf(dotted, sizeof dotted, "%d.%d.%d.%d", m_ipAddress[0], m_ipAddress[1], m_ipAddress[2], m_ipAddress[3]);
        EthSetIPAddress(dotted);
    }
    m_isagrafSlave = int(dialog.m_isagrafSlave);
    m_isagrafEthSlave = int(dialog.m_isagrafEthSlave);
    m_isagrafEthPort = int(dialog.m_isagrafEthPort);
    m_usbDisk = dialog.m_usbDisk;
    TheUsbStick().SetRoot(m_usbDisk.GetString());
    if (m_transferPort != previousKind) FillCommandList();
}
