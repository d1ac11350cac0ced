#pragma once
// The server program: reads its settings, registers or unregisters the COM
// server when asked, opens the last configuration, offers the class object
// on its COM thread and writes the profile back at exit.

#include <opccore/SafeLock.h>

#include <afxui/CCommandLineInfo.h>
#include <afxui/CWinApp.h>
#include <win32/thread.h>
#include <win32/time.h>

#include <string>
#include <vector>

class CCmdUI;

class CMirNETOPCApp : public CWinApp {
public:
    CMirNETOPCApp();
    ~CMirNETOPCApp() override;

    // The arguments after the program's name.
    void SetCommandLine(int argc, const char* const* argv);
    // Where the program lies: its settings and log files are beside it.
    // Without a call, the running program's path.
    void SetProgramPath(const CString& path) { m_strProgramPath = path; }

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The message loop, in which the splash window sees every message first
    // and the main window's accelerators apply.
    int Run() override;
    // TRUE when the message was consumed.
    BOOL PreTranslateMessage(MSG* message);

    // The application of the process, null when it is another one or none.
    static CMirNETOPCApp* Get();

    BOOL m_bServiceMode = FALSE;
    BOOL m_bTimeInformation = FALSE;
    // Started by COM (Embedding or Automation): the run ends with the last object.
    bool m_bStartedByCom = false;
    // A RegServer or UnregServer run, which ends without a window.
    bool m_bRegistrationRun = false;
    CString m_strDefaultProject;
    CString m_strIniPath;
    FILETIME m_StartTime{};
    CServerDiagnostics m_Diagnostics;
    CCommandLineInfo m_cmdInfo;

protected:
    void OnAppAbout();
    void OnHelpContents();
    void OnNewConfiguration();
    void OnOpenConfiguration();
    void OnUpdateWhileIdle(CCmdUI* ui);
    void OnOpenRecent(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CString readSetting(LPCSTR key, LPCSTR defaultValue) const;
    void runRegistration(bool unregister);
    void startComThread();
    void stopComThread();
    void loadRecentFilesFromMachine();
    void saveRecentFilesToMachine();

    std::vector<std::string> m_args;
    CString m_strProgramPath;
    CString m_strCommandLine;
    HANDLE m_hComThread = nullptr;
    DWORD m_nComThreadId = 0;
    bool m_bSocketsStarted = false;
    bool m_bExited = false;
};

// The program's main: runs the application and returns its exit code.
int MirNETOPCMain(int argc, const char* const* argv);
