// The report editor ReportPavimo: its application object with the start-up
// sequence, the unattended print of a template and a project named on the
// command line, the About command and the main window's title.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reportapp_export.h"
#include "afxui/CWinApp.h"
#include "reportapp/CRepPavCmdLine.h"
// GetTableTypeName, the display name of a table kind.
#include "reporttables/DataTable.h"

class CDocTemplateEx;
class CStoredSetting;
class CMultiTimer;

// The start-up status of a run that ended by itself after an error.
constexpr int kExitAfterError = 1;

class REPORTAPP_EXPORT CReportPavimoApp : public CWinApp {
public:
    static constexpr const char* kVersion = "2.01.02.18";
    static constexpr DWORD kSharedAboutBox = 0x20;

    // Makes the process's settings and its 16-slot stopwatch.
    CReportPavimoApp();
    ~CReportPavimoApp() override;

    // The program's arguments without its name; the command-line text is
    // rebuilt from them.
    void SetArguments(const std::vector<std::string>& arguments);
    // The about-box library's file name ("PavAbout.Dll"); tests name another.
    static void SetAboutLibrary(const char* file);

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The message loop: the splash sees every message first.
    int Run() override;
    BOOL PreTranslateMessage(MSG* message);
    // The recent lists of the document template take the commands nothing else did.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    void OnAppAbout();
    // "Report Pavimo - name", or "Report Pavimo* - name" when modified; kept
    // until the main window is there while the program starts.
    void SetFrameTitle(const CString& name, BOOL modified);
    DWORD GetFeatureFlags() const { return m_dwFeatureMask; }
    CRepPavCmdLine* GetCmdLine() const { return m_pCmdLine.get(); }
    const CString& GetAppTitle() const { return m_strAppTitle; }
    const CString& GetPendingTitle() const { return m_strPendingTitle; }
    bool IsInitialising() const { return m_bInitialising; }
    // 1 after a quit the program asked for itself because of an error.
    int GetExitStatus() const { return m_nExitStatus; }

protected:
    // Sends the print or preview command to the view of an unattended run.
    virtual void startViewCommand(CView* view, UINT command);

private:
    DWORD queryFeatureMask() const;
    CString companyKey() const;
    void prepareSplash();
    // Posts the quit and says on standard error why the run ends.
    void quitAfterError(const char* why);
    void openCommandLineProject();
    void showMainWindow();
    void startUnattendedPrint();

    bool m_bInitialising = true;
    bool m_bQuitPosted = false;
    CString m_strPendingTitle;
    CString m_strVersion;
    CString m_strAppTitle;
    DWORD m_dwFeatureMask = 0;
    std::unique_ptr<CRepPavCmdLine> m_pCmdLine;
    std::vector<std::string> m_arguments;
    CDocTemplateEx* m_pDocTemplate = nullptr;
    int m_nExitStatus = 0;
    std::unique_ptr<CStoredSetting> m_pSettings;
    std::unique_ptr<CMultiTimer> m_pTimer;
    static inline const HINSTANCE kResourcesUnchanged = reinterpret_cast<HINSTANCE>(-1);
    HINSTANCE m_hPreviousResources = kResourcesUnchanged;

    DECLARE_MESSAGE_MAP()
};

CReportPavimoApp* GetReportApp();

// The display name of a content item kind 0 to 5 ("Text" ... "Page number").
REPORTAPP_EXPORT CString GetItemTypeName(int kind);

// The program: runs the editor until its main window closes; the exit status.
REPORTAPP_EXPORT int ReportPavimoMain(int argc, const char* const* argv);
