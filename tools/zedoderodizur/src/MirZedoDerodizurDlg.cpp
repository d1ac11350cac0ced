#include "MirZedoDerodizurDlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "App.h"
#include "CardMedia.h"
#include "FirmwareTables.h"
#include "PanelConnection.h"
#include "afxui/SECSplashWnd.h"
#include "TransferParams.h"
#include "afxui/ResourceChain.h"
#include "panellink/EthPanLink.h"
#include "panellink/LinkMessages.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "win32/ini.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32/time.h"
#include "win32ui/controls.h"
#include "win32ui/gdi.h"
#include "win32ui/menus.h"
#include "win32ui/messages.h"

#ifndef WM_QUERYDRAGICON
#define WM_QUERYDRAGICON 0x0037
#endif
#ifndef WM_SETICON
#define WM_SETICON 0x0080
#endif

namespace {

template <class Handle>
HGDIOBJ gdiObject(Handle handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}

constexpr const char* kSection = "Preferences";
constexpr DWORD kCommandKeysBufferSize = 2048;
constexpr DWORD kSplashPauseMs = 2000;

using PavFeatureFlagProc = int (*)();
constexpr int kSharedAboutBox = 0x20;

}  // namespace

BEGIN_MESSAGE_MAP(CMirZedoDerodizurDlg, CDialog)
    ON_MESSAGE(WM_SYSCOMMAND, OnSysCommand)
    ON_MESSAGE(WM_PAINT, OnPaint)
    ON_MESSAGE(WM_QUERYDRAGICON, OnQueryDragIcon)
    ON_BN_CLICKED(IDC_START, OnStart)
    ON_MESSAGE(panellink::kLinkStatusMessage, OnTransferProgress)
    ON_MESSAGE(WM_ZEDO_WORKER_ENDED, OnWorkerEnded)
    ON_CBN_SELCHANGE(IDC_COMMAND_LIST, OnSelchangeCommand)
    ON_COMMAND(IDM_SEPARATOR, OnSeparatorCharacter)
    ON_COMMAND(IDM_ABOUT, OnAbout)
    ON_COMMAND(IDM_EXIT, OnExit)
    ON_COMMAND(IDM_PLC_DIRECTORY, OnPlcDllDirectory)
    ON_COMMAND(IDM_START_AFTER, OnStartAfterDownload)
    ON_COMMAND(IDM_COMMUNICATION, OnCommunication)
    ON_COMMAND(IDM_HELP_CONTENTS, OnHelpContents)
    ON_COMMAND(IDM_OPERATION_MODE, OnSwitchToOperationMode)
    ON_COMMAND(IDM_CONFIGURATION_MODE, OnSwitchToConfigMode)
    ON_COMMAND(IDM_IMPORT_EXPORT_DIRECTORY, OnImportExportDirectory)
    ON_COMMAND(IDM_BINARIES_DIRECTORY, OnBinariesDirectory)
END_MESSAGE_MAP()

CMirZedoDerodizurDlg::CMirZedoDerodizurDlg(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_templateId(templateId) {
    m_icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    for (const int command : {0, 1, 34}) m_firmwareListSwitch[command] = 0;
    for (int command = 2; command <= 33; ++command)
        if (command != 14 && command != 17 && command != 18) m_firmwareListSwitch[command] = 1;
    FillTransferParamsTable();
}

CMirZedoDerodizurDlg::~CMirZedoDerodizurDlg() {
    joinWorkers();
}

CString CMirZedoDerodizurDlg::loadText(UINT id) const {
    char buffer[1024] = {};
    AfxLoadString(id, buffer, sizeof buffer);
    return buffer;
}

void CMirZedoDerodizurDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_FIRMWARE_LIST, m_firmwareList);
    DDX_Control(exchange, IDC_FILE_SIZE, m_fileSizeText);
    DDX_Control(exchange, IDC_LAST_MESSAGE, m_lastMessageText);
    DDX_Control(exchange, IDC_PROGRESS, m_progress);
    DDX_Control(exchange, IDC_COMMAND_LIST, m_commandList);
}

// --- settings -------------------------------------------------------------------

void CMirZedoDerodizurDlg::ReadSettings(CWinApp& app) {
    m_portIndex = int(app.GetProfileInt(kSection, "Comm Port", 0));
    m_separator = app.GetProfileString(kSection, "Separator Character", ",");
    m_commandIndex = int(app.GetProfileInt(kSection, "Last Option", 0));
    m_driverFolder = app.GetProfileString(kSection, "PLC DLL Directory", ".");
    m_importExportFolder = app.GetProfileString(kSection, "Import/Export Directory", ".");
    m_binariesFolder = app.GetProfileString(kSection, "Binaries Directory", ".");
    m_currentBinariesFolder = m_binariesFolder;
    m_startAfter = int(app.GetProfileInt(kSection, "Start After", 0));
    m_firmwareFamily = int(app.GetProfileInt(kSection, "Firmware", 0));
    const UINT address = app.GetProfileInt(kSection, "IP Address", 0);
    for (int i = 0; i < 4; ++i) m_ipAddress[i] = BYTE(address >> (8 * i));
    m_transferPort = int(app.GetProfileInt(kSection, "Transfer Port", 0));
    m_mpiAddress = int(app.GetProfileInt(kSection, "MPI Add", 2));
    g_force9600 = app.GetProfileInt(kSection, "Force 9600", 0) != 0 ? TRUE : FALSE;
    m_isagrafSlave = int(app.GetProfileInt(kSection, "IsagrafSlaveNr", 1));
    m_isagrafEthSlave = int(app.GetProfileInt(kSection, "IsagrafEthSlaveNr", 1));
    m_isagrafEthPort = int(app.GetProfileInt(kSection, "IsagrafEthPort", 1100));
    m_usbDisk = app.GetProfileString(kSection, "UsbDisk", "");
    TheUsbStick().SetRoot(m_usbDisk.GetString());
    // The key is "EnableMPI " with a trailing blank; INI files keep their
    // keys without the blanks around them, so it is looked up without it.
    m_mpiEnabled = int(GetPrivateProfileInt(kSection, "EnableMPI", 0, ProgramIniPath().GetString()));

    g_linkKind = m_transferPort;
    SetTransferPort(DWORD(m_transferPort));
    MPI_SetAdd(DWORD(m_mpiAddress));
    if (m_transferPort == kLinkEthernet) {
        char dotted[16];
        std::snprintf(dotted, sizeof dotted, "%d.%d.%d.%d", m_ipAddress[0], m_ipAddress[1], m_ipAddress[2], m_ipAddress[3]);
        EthSetIPAddress(dotted);
    }
}

std::string CMirZedoDerodizurDlg::PluginFolder() const {
    // The plug-in list takes the folder of a path, so the folder ends with its separator.
    const std::string folder = win32::joinPath(win32::programFolder(), m_driverFolder.GetString());
    return folder.empty() || folder.back() == '/' || folder.back() == '\\' ? folder : folder + "/";
}

void CMirZedoDerodizurDlg::WriteSettings(CWinApp& app) {
    app.WriteProfileInt(kSection, "Comm Port", m_portIndex);
    app.WriteProfileString(kSection, "Separator Character", m_separator.GetString());
    app.WriteProfileInt(kSection, "Last Option", m_commandIndex);
    app.WriteProfileString(kSection, "PLC DLL Directory", m_driverFolder.GetString());
    app.WriteProfileString(kSection, "Import/Export Directory", m_importExportFolder.GetString());
    app.WriteProfileString(kSection, "Binaries Directory", m_currentBinariesFolder.GetString());
    app.WriteProfileInt(kSection, "Start After", m_startAfter);
    app.WriteProfileInt(kSection, "Firmware", m_firmwareFamily);
    const DWORD address = DWORD(m_ipAddress[0]) | DWORD(m_ipAddress[1]) << 8 | DWORD(m_ipAddress[2]) << 16 |
                          DWORD(m_ipAddress[3]) << 24;
    app.WriteProfileInt(kSection, "IP Address", int(address));
    app.WriteProfileInt(kSection, "Transfer Port", m_transferPort);
    app.WriteProfileInt(kSection, "MPI Add", m_mpiAddress);
    app.WriteProfileInt(kSection, "Force 9600", g_force9600 ? 1 : 0);
    app.WriteProfileInt(kSection, "IsagrafSlaveNr", m_isagrafSlave);
    app.WriteProfileInt(kSection, "IsagrafEthSlaveNr", m_isagrafEthSlave);
    app.WriteProfileInt(kSection, "IsagrafEthPort", m_isagrafEthPort);
    app.WriteProfileString(kSection, "UsbDisk", m_usbDisk.GetString());
}

void CMirZedoDerodizurDlg::ApplyLinkSwitches(const CMirDataExCmdLine& commandLine) {
    const CString address = commandLine.GetTcpIpAddress();
    if (!address.IsEmpty()) {
        int fields[4] = {};
        std::sscanf(address.GetString(), "%d.%d.%d.%d", &fields[0], &fields[1], &fields[2], &fields[3]);
        for (int i = 0; i < 4; ++i) m_ipAddress[i] = BYTE(fields[i]);
        m_transferPort = kLinkEthernet;
        EthSetIPAddress(address.GetString());
    } else if (const int mpi = commandLine.GetSwitchInt("-mpi", -1); mpi != -1) {
        m_mpiAddress = mpi;
        m_transferPort = kLinkMpi;
        MPI_SetAdd(DWORD(mpi));
    } else if (const int port = commandLine.GetSwitchInt("-port", -1); port != -1) {
        m_portIndex = port - 1;
        m_transferPort = kLinkSerial;
    } else {
        return;
    }
    g_linkKind = m_transferPort;
    SetTransferPort(DWORD(m_transferPort));
}

// --- lists ----------------------------------------------------------------------

void CMirZedoDerodizurDlg::FillCommandList() {
    std::vector<char> keys(kCommandKeysBufferSize, '\0');
    const CString ini = ProgramIniPath();
    const DWORD length = GetPrivateProfileString("Commands", nullptr, "", keys.data(), kCommandKeysBufferSize, ini.GetString());
    const int selected = m_commandList.GetCurSel();
    const bool remembered = selected >= 0;
    const int rememberedNumber = remembered ? int(m_commandList.GetItemData(selected)) : 0;
    m_commandList.ResetContent();
    const bool onMedium = m_transferPort == kLinkMemoryCard || m_transferPort == kLinkUsbStick;
    int position = 0;
    for (DWORD at = 0; at < length && at < kCommandKeysBufferSize;) {
        const char* key = keys.data() + at;
        const std::size_t keyLength = strnlen(key, kCommandKeysBufferSize - at);
        if (keyLength == 0) break;
        const int number = int(GetPrivateProfileInt("Commands", key, 0, ini.GetString()));
        at += DWORD(keyLength) + 1;
        if (onMedium && !CMirSSFDC::IsCommandSupported(number)) continue;
        const int index = int(m_commandList.SendMessage(CB_INSERTSTRING, WPARAM(position), LPARAM(key)));
        if (index < 0) continue;
        m_commandList.SetItemData(index, DWORD_PTR(number));
        ++position;
    }
    if (!remembered) return;
    for (int index = 0; index < m_commandList.GetCount(); ++index) {
        if (int(m_commandList.GetItemData(index)) != rememberedNumber) continue;
        m_commandList.SetCurSel(index);
        FillFirmwareList();
        SelectFirmware();
        return;
    }
}

void CMirZedoDerodizurDlg::FillFirmwareList() {
    const int selected = m_commandList.GetCurSel();
    const int command = selected >= 0 ? int(m_commandList.GetItemData(selected)) : -1;
    m_firmwareList.ResetContent();
    const auto entry = m_firmwareListSwitch.find(command);
    const bool enabled = entry != m_firmwareListSwitch.end() && entry->second == 1;
    m_firmwareList.EnableWindow(enabled ? TRUE : FALSE);
    if (!enabled) return;
    for (const auto& [family, name] : FirmwareFamilyNames()) {
        TransferParams params;
        if (!LookupTransferParams(CAddressKey(command, family), params)) continue;
        const int index = m_firmwareList.AddString(name.c_str());
        if (index >= 0) m_firmwareList.SetItemData(index, DWORD_PTR(family));
    }
}

void CMirZedoDerodizurDlg::SelectFirmware() {
    if (!m_firmwareList.IsWindowEnabled()) return;
    const auto name = FirmwareFamilyNames().find(m_firmwareFamily);
    const int index = name == FirmwareFamilyNames().end() ? -1 : m_firmwareList.FindStringExact(-1, name->second.c_str());
    m_firmwareList.SetCurSel(index >= 0 ? index : 0);
}

void CMirZedoDerodizurDlg::OnSelchangeCommand() {
    m_fileSizeText.SetWindowText(" ");
    m_lastMessageText.SetWindowText(" ");
    if (m_firmwareList.IsWindowEnabled()) {
        const int selected = m_firmwareList.GetCurSel();
        if (selected >= 0) m_firmwareFamily = int(m_firmwareList.GetItemData(selected));
    }
    FillFirmwareList();
    SelectFirmware();
}

// --- initialisation ---------------------------------------------------------------

void CMirZedoDerodizurDlg::showSplashOverDialog() {
    int flags = 0;
    bool known = false;
    if (HMODULE about = LoadLibrary("PavAbout.dll")) {
        if (auto proc = reinterpret_cast<PavFeatureFlagProc>(GetProcAddress(about, "GetPavFeatureFlag"))) {
            flags = proc();
            known = true;
        }
        FreeLibrary(about);
    }
    if (known && (flags & kSharedAboutBox) != 0) return;
    SECSplashWnd::Show(this, FALSE);
    Sleep(kSplashPauseMs);
}

void CMirZedoDerodizurDlg::initSystemMenu() {
    const HMENU system = GetSystemMenuHandle(FALSE);
    if (system == nullptr) return;
    EnableMenuItem(system, 2, MF_BYPOSITION | MF_GRAYED);
    EnableMenuItem(system, 4, MF_BYPOSITION | MF_GRAYED);
    const CString about = loadText(IDS_ABOUTBOX);
    if (about.IsEmpty()) return;
    AppendMenu(system, MF_SEPARATOR, 0, nullptr);
    AppendMenu(system, MF_STRING, IDM_ABOUT_SYSTEM, about.GetString());
}

void CMirZedoDerodizurDlg::enableConfigurationModeItem() {
    if (m_menu == nullptr) return;
    const bool network = m_transferPort == kLinkEthernet || m_transferPort == kLinkMpi;
    EnableMenuItem(m_menu, IDM_CONFIGURATION_MODE, MF_BYCOMMAND | (network ? MF_ENABLED : MF_GRAYED));
}

bool CMirZedoDerodizurDlg::selectCommandOfCommandLine() {
    const int command = ProgramCommandLine().GetSwitchInt("-cmd", -1);
    if (command == -1) return true;
    for (int index = 0; index < m_commandList.GetCount(); ++index) {
        if (int(m_commandList.GetItemData(index)) != command) continue;
        m_commandIndex = index;
        return true;
    }
    return false;
}

void CMirZedoDerodizurDlg::preselectFirmwareOfCommandLine() {
    const int firmware = ProgramCommandLine().GetSwitchInt("-fw", -1);
    if (firmware == -1) return;
    const std::optional<int> family = FamilyOfFirmwareNumber(firmware);
    if (!family) return;
    for (int index = 0; index < m_firmwareList.GetCount(); ++index) {
        if (int(m_firmwareList.GetItemData(index)) != *family) continue;
        m_firmwareList.SetCurSel(index);
        return;
    }
}

BOOL CMirZedoDerodizurDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetStatusWindow(m_hWnd);
    RouteLinkMessagesToWindows();
    LoadFirmwareTables(ProgramIniPath().GetString());
    // The main template's menu is the window's menu bar; the batch one has none.
    m_menu = ::GetMenu(m_hWnd);
    enableConfigurationModeItem();
    showSplashOverDialog();
    initSystemMenu();
    SendMessage(WM_SETICON, 1, LPARAM(m_icon));
    SendMessage(WM_SETICON, 0, LPARAM(m_icon));
    m_progress.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    FillCommandList();
    // Nobody watches a run that quits by itself: one whose command is not in
    // the list would run the stored entry instead, or wait at its file dialog.
    const bool unattended = ProgramCommandLine().FindSwitch("-quit") != 0;
    const bool refused = !selectCommandOfCommandLine() && unattended;
    if (m_commandIndex < 0 || m_commandIndex >= m_commandList.GetCount()) m_commandIndex = 0;
    m_commandList.SetCurSel(m_commandIndex);
    FillFirmwareList();
    SelectFirmware();
    preselectFirmwareOfCommandLine();
    if (m_portIndex == -1) m_portIndex = 0;
    if (m_startAfter && m_menu) CheckMenuItem(m_menu, IDM_START_AFTER, MF_BYCOMMAND | MF_CHECKED);
    if (refused) {
        std::fprintf(stderr, "MirZedoDerodizur: no entry of the Command list has the command number %d; nothing was run\n",
                     ProgramCommandLine().GetSwitchInt("-cmd", -1));
        PostMessage(WM_COMMAND, IDOK, 0);
    } else if (ProgramCommandLine().GetSwitchInt("-cmd", -1) != -1) {
        PostMessage(WM_COMMAND, IDC_START, 0);
    }
    return TRUE;
}

// --- painting and the system menu ---------------------------------------------------

LRESULT CMirZedoDerodizurDlg::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc != nullptr) {
        RECT client{};
        GetClientRect(&client);
        const int width = client.right - client.left;
        const HPEN grey = CreatePen(PS_SOLID, 1, RGB(140, 140, 140));
        const HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        const HGDIOBJ previous = SelectObject(dc, gdiObject(grey));
        MoveToEx(dc, 5, 0, nullptr);
        LineTo(dc, width - 5, 0);
        SelectObject(dc, gdiObject(white));
        MoveToEx(dc, 6, 1, nullptr);
        LineTo(dc, width - 4, 1);
        SelectObject(dc, previous);
        DeleteObject(gdiObject(grey));
        DeleteObject(gdiObject(white));
    }
    EndPaint(m_hWnd, &paint);
    return 0;
}

LRESULT CMirZedoDerodizurDlg::OnQueryDragIcon(WPARAM, LPARAM) { return LRESULT(m_icon); }

LRESULT CMirZedoDerodizurDlg::OnSysCommand(WPARAM id, LPARAM) {
    if ((id & 0xFFF0) == IDM_ABOUT_SYSTEM) {
        OnAbout();
        return 0;
    }
    return Default();
}

BOOL CMirZedoDerodizurDlg::PreTranslateMessage(MSG* message) {
    if (SECSplashWnd::PreTranslateAppMessage(message)) return TRUE;
    return CDialog::PreTranslateMessage(message);
}

// --- workers ----------------------------------------------------------------------

void CMirZedoDerodizurDlg::StartWorker(std::function<void()> body) {
    std::lock_guard lock(m_workersLock);
    ++m_runningWorkers;
    const HWND window = m_hWnd;
    m_workers.emplace_back([this, window, body = std::move(body)] {
        body();
        --m_runningWorkers;
        ::PostMessage(window, WM_ZEDO_WORKER_ENDED, 0, 0);
    });
}

void CMirZedoDerodizurDlg::joinWorkers() {
    // A worker may be waiting for a call that the window layer carries to
    // this thread: keep the messages going until every worker has ended.
    if (m_hWnd != nullptr) {
        while (m_runningWorkers != 0) {
            MSG message{};
            while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
            Sleep(10);
        }
    }
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_workersLock);
        workers.swap(m_workers);
    }
    for (std::thread& worker : workers)
        if (worker.joinable()) worker.join();
}

LRESULT CMirZedoDerodizurDlg::OnWorkerEnded(WPARAM, LPARAM) {
    maybeQuit();
    return 0;
}

// With -quit the program ends once the run has ended and its worker with it,
// so that no status of the run is lost.
void CMirZedoDerodizurDlg::maybeQuit() {
    if (!m_quitPending || m_runningWorkers != 0) return;
    m_quitPending = false;
    PostMessage(WM_COMMAND, IDOK, 0);
}

// --- exit -------------------------------------------------------------------------

void CMirZedoDerodizurDlg::OnExit() {
    if (m_exited) return;
    m_exited = true;
    BreakComm();
    while (MPI_IsInitialized() != 0) Sleep(100);
    joinWorkers();
    // The Ethernet route keeps the abort flag after its transfer returned:
    // left set, it would break the next connection made in this process.
    SetCommPortStatus(0);
    UpdateData(TRUE);
    m_commandIndex = m_commandList.GetCurSel();
    if (const int firmware = m_firmwareList.GetCurSel(); firmware >= 0)
        m_firmwareFamily = int(m_firmwareList.GetItemData(firmware));
    CApp* app = TheApp();
    if (app != nullptr && app->HasEmptyCommandLine()) WriteSettings(*app);
    EndDialog(IDOK);
}

void CMirZedoDerodizurDlg::OnOK() { OnExit(); }
void CMirZedoDerodizurDlg::OnCancel() { OnExit(); }

BOOL CMirZedoDerodizurDlg::DestroyWindow() {
    OnExit();
    return CDialog::DestroyWindow();
}
