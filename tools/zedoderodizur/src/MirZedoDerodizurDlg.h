// CMirZedoDerodizurDlg: the data exchanger's main window, in the interactive
// form (template 1020, with menu) or the compact batch form (1502). It holds
// the Command and Firmware lists, the settings of the program, the status
// display the workers report to, and the menu commands.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "afxui/afxwin.h"

class CWinApp;
class CMirDataExCmdLine;

// Posted by a worker thread once its body has returned.
constexpr UINT WM_ZEDO_WORKER_ENDED = WM_APP + 51;

class CMirZedoDerodizurDlg : public CDialog {
public:
    CMirZedoDerodizurDlg(UINT templateId, CWnd* parent = nullptr);
    ~CMirZedoDerodizurDlg() override;

    // Settings (Preferences of the user's registry key).
    void ReadSettings(CWinApp& app);
    void WriteSettings(CWinApp& app);
    // The link switches of the command line: -tcpip, else -mpi, else -port.
    void ApplyLinkSwitches(const CMirDataExCmdLine& commandLine);
    void SetStartAfter(int on) { m_startAfter = on; }

    void FillCommandList();
    void FillFirmwareList();
    void SelectFirmware();

    // Status display and runs.
    void SetLastMessage(const char* text);
    void BeginRun();
    void BeginRunWithMessage();
    void EndRun();
    // Starts a command's worker; the dialog waits for it before it closes.
    void StartWorker(std::function<void()> body);
    // The last final status id of this run's commands, 0 before any.
    UINT LastFinalStatus() const { return m_lastFinalStatus; }
    static bool IsFinalStatus(UINT id);
    static bool IsSuccessStatus(UINT id);

    // What the dialog holds (read by the commands and the tests).
    UINT TemplateId() const { return m_templateId; }
    int CommandIndex() const { return m_commandIndex; }
    const CString& Separator() const { return m_separator; }
    int PortIndex() const { return m_portIndex; }
    int TransferPort() const { return m_transferPort; }
    int MpiAddress() const { return m_mpiAddress; }
    int FirmwareFamily() const { return m_firmwareFamily; }
    int StartAfter() const { return m_startAfter; }
    const BYTE* IpAddress() const { return m_ipAddress; }
    const CString& ImportExportFolder() const { return m_importExportFolder; }
    const CString& DriverFolder() const { return m_driverFolder; }
    // The plug-in folder as the commands use it: a relative setting (the
    // default ".") lies in the program's folder, not the current one.
    std::string PluginFolder() const;
    const CString& BinariesFolder() const { return m_currentBinariesFolder; }
    HMENU Menu() const { return m_menu; }
    int IsagrafSlave() const { return m_isagrafSlave; }
    int IsagrafEthernetSlave() const { return m_isagrafEthSlave; }
    int IsagrafEthernetPort() const { return m_isagrafEthPort; }
    void SetImportExportFolder(const CString& folder) { m_importExportFolder = folder; }
    void SetBinariesFolder(const CString& folder) { m_currentBinariesFolder = folder; }
    // The family of the Firmware list's selection; -1 with none or a disabled list.
    int SelectedFirmwareFamily() const;
    // Joins two protocol drivers into a temporary file; on failure ends the
    // run, shows the reason and answers an empty text.
    CString MergeProtocolFiles(const CString& firstPath, const CString& secondPath);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL DestroyWindow() override;
    void DoDataExchange(CDataExchange* exchange) override;

    // Message handlers.
    void OnSelchangeCommand();
    void OnStart();
    LRESULT OnTransferProgress(WPARAM code, LPARAM value);
    LRESULT OnWorkerEnded(WPARAM, LPARAM);
    LRESULT OnSysCommand(WPARAM id, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    void OnSwitchToConfigMode();
    void OnSwitchToOperationMode();

    // Menu commands.
    void OnExit();
    void OnAbout();
    void OnHelpContents();
    void OnSeparatorCharacter();
    void OnImportExportDirectory();
    void OnPlcDllDirectory();
    void OnBinariesDirectory();
    void OnStartAfterDownload();
    void OnCommunication();

private:
    bool handleStatus(UINT id, LPARAM value);
    void showBaudIndex(LPARAM value);
    void enableRunMenus(bool enable);
    void enableConfigurationModeItem();
    void initSystemMenu();
    void showSplashOverDialog();
    // Selects the entry of the -cmd number; false when no entry has it.
    bool selectCommandOfCommandLine();
    void preselectFirmwareOfCommandLine();
    void startModeSwitch(bool configuration);
    void joinWorkers();
    void maybeQuit();
    bool chooseFolder(const char* title, CString& folder);
    CString loadText(UINT id) const;

    int m_commandIndex = 0;
    CString m_separator = ",";
    CComboBox m_firmwareList;
    CStatic m_fileSizeText;
    CStatic m_lastMessageText;
    CWnd m_progress;
    CComboBox m_commandList;
    UINT m_templateId;
    DWORD m_transferStart = 0;
    LONG m_transferSize = 0;
    int m_startAfter = 0;
    HICON m_icon = nullptr;
    int m_portIndex = 0;
    CString m_importExportFolder = ".\\";
    CString m_driverFolder;
    CString m_binariesFolder = ".\\";
    CString m_currentBinariesFolder = ".\\";
    int m_firmwareFamily = 0;
    std::map<int, int> m_firmwareListSwitch;
    BYTE m_ipAddress[4] = {};
    int m_transferPort = 0;
    int m_mpiAddress = 2;
    int m_mpiEnabled = 0;
    int m_isagrafSlave = 1;
    int m_isagrafEthSlave = 1;
    int m_isagrafEthPort = 1100;
    CString m_usbDisk;

    HMENU m_menu = nullptr;
    UINT m_lastFinalStatus = 0;
    bool m_exited = false;
    bool m_quitPending = false;
    std::mutex m_workersLock;
    std::vector<std::thread> m_workers;
    std::atomic<int> m_runningWorkers{0};

    DECLARE_MESSAGE_MAP()
};
