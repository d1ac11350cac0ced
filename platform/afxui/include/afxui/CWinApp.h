// The application object: its name, its registry key and its profile, the
// per-user settings kept under "Software\<registry key>\<application name>".
#pragma once

#include <vector>

#include "afxui/CCmdTarget.h"
#include "afx/CString.h"
#include "platform_afxui_export.h"

class CCmdUI;

class CWnd;
class CDocManager;
class CDocTemplate;
class CDocument;
class CCommandLineInfo;

class PLATFORM_AFXUI_EXPORT CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)

public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    CDocManager* m_pDocManager = nullptr;  // owned; made by the first AddDocTemplate
    CString m_strHelpFilePath;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    // The program's message loop while the main window lives; a main window
    // still there when the loop ends (a quit message from outside) is
    // destroyed the usual way. Returns what ExitInstance returns.
    virtual int Run();
    // Offers a queued message to the window objects from its window up to
    // its top-level window (accelerators, dialog keys); TRUE consumes it.
    virtual BOOL PreTranslateMessage(MSG* message);
    // Replaces the application name (the profile's key and the caption of
    // the program's message boxes).
    void SetAppName(LPCSTR name);

    // The recent-file list of the profile section "Recent File List",
    // entries "File1" on, newest first.
    void LoadStdProfileSettings(UINT maxRecentFiles = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(LPCSTR path);
    // Drops the entry at the position (0 the newest); nothing when out of range.
    void RemoveFromRecentFileList(int index);
    const std::vector<CString>& GetRecentFiles() const { return recentFiles_; }

    virtual void AddDocTemplate(CDocTemplate* docTemplate);
    virtual CDocument* OpenDocumentFile(LPCSTR path);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);
    // Splits the arguments (without the program name) into parameters and
    // flags ("-x" or "/x") for the command-line object.
    void ParseCommandLine(CCommandLineInfo& info, int argc, const char* const* argv);
    // Runs what the command line asks for; FALSE when it failed.
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    void OnFileNew();
    void OnFileOpen();
    // File > Exit: closes the main window, which asks to save and ends the run.
    void OnAppExit();
    BOOL OnOpenRecentFile(UINT id);
    // Shows the recent-file list in the menu that holds its first item.
    void OnUpdateRecentFileMenu(CCmdUI* ui);

    // The registry key of the company; the profile lives under it from now on.
    void SetRegistryKey(LPCSTR key);
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;

    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    // Raw bytes; *data is a new[] block the caller deletes. FALSE (and null)
    // when the value is missing.
    BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, BYTE** data, UINT* bytes);
    BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes);

private:
    CString appName_;
    CString registryKey_;
    std::vector<CString> recentFiles_;
    UINT maxRecentFiles_ = 0;
    DECLARE_MESSAGE_MAP()
    CString sectionKey(LPCSTR section) const;
};

// The application object of the process, null when none was made.
PLATFORM_AFXUI_EXPORT CWinApp* AfxGetApp();
// The application's main window, null without an application or window.
PLATFORM_AFXUI_EXPORT CWnd* AfxGetMainWnd();
