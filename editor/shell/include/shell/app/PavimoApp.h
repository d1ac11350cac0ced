// The editor's application object: start-up in a fixed order, the process-wide
// values (program folder, INI files, caption, feature word, current project,
// insert mode) and the application's own commands.
#pragma once

#include "pavimoshell_export.h"
#include "afxui/afxwin.h"

class CPavimoDoc;
class CPavDocManager;
class CDocTemplate;

// The running editor's version as the about box and the splash window show it.
#define PAVIMO_VERSION_TEXT "6.10 (02) - Build 03"

class PAVIMOSHELL_EXPORT CPavimoApp : public CWinApp {
public:
    // programFolder: the folder the INI files and side programs are found in,
    // with a trailing separator; null takes the folder of the program file.
    explicit CPavimoApp(LPCSTR programFolder = nullptr);
    ~CPavimoApp() override;

    // The arguments (without the program name) that InitInstance parses.
    void SetCommandLine(int argc, const char* const* argv) {
        m_argc = argc;
        m_argv = argv;
    }
    BOOL InitInstance() override;
    int ExitInstance() override;

    CPavimoDoc* GetCurrentDoc() const { return m_pCurrentDoc; }
    void SetCurrentDoc(CPavimoDoc* doc) { m_pCurrentDoc = doc; }
    void GetIniFileName(CString& path) const { path = m_strIniPath; }
    void GetDisplaysIniFileName(CString& path) const { path = m_strDisplaysIniPath; }
    const CString& GetProgramFolder() const { return m_strProgramFolder; }
    // A text of the about-box library, else of the program's own table; FALSE
    // (text unchanged) when the library cannot be loaded or neither has it.
    BOOL LoadBrandString(UINT id, CString& text) const;
    // The company key of the brand ("Quen\\" without one), under which the
    // registry keeps the suite's keys.
    CString GetCompanyKey() const;
    DWORD GetFeatureFlags() const { return m_dwFeatures; }
    void GetHelpFilePath(CString& path) const;
    int IsSchedulerEnabled() const { return m_nSchedulerEnabled; }
    virtual void SetProjectFixFlag(int flag) { m_nProjectFix = flag; }
    virtual int GetProjectFixFlag() const { return m_nProjectFix; }
    virtual void SetModelFlag(int flag) { m_nModel = flag; }
    virtual int GetModelFlag() const { return m_nModel; }
    // Makes the document manager on the first call; it keeps the templates
    // back until the main frame exists.
    void AddDocTemplate(CDocTemplate* docTemplate) override;
    CPavimoDoc* RunProjectWizard(CPavimoDoc* doc, int mode);
    void GetInsertModeText(CString& text) const;
    BYTE GetInsertMode() const { return m_bInsertMode; }
    void ToggleInsertMode() { m_bInsertMode = m_bInsertMode ? 0 : 1; }
    const CString& GetCaption() const { return m_strCaption; }
    CPavDocManager* GetPavDocManager() const;

    CDocTemplate* m_pProjectTemplate = nullptr;
    CDocTemplate* m_pAlarmTemplate = nullptr;
    CDocTemplate* m_pAlarmClassTemplate = nullptr;
    CDocTemplate* m_pRecipeTemplate = nullptr;
    UINT m_nFontMessage = 0;       // "WM_MIRAKFONT"
    UINT m_nKeyChangeMessage = 0;  // "MirKeyChg"

    void OnAppAbout();
    void OnFileNewProject();
    void OnFileOpenProject();
    void OnOpenRecent(UINT id);
    void OnUpdateWindowNew(CCmdUI* ui);
    void OnHelpContents();

protected:
    void registerShellFileTypes();
    void applyWindowPlacement();

    CString m_strProgramFolder;
    CString m_strIniPath;
    CString m_strDisplaysIniPath;
    CString m_strCaption;
    DWORD m_dwFeatures = 0;
    int m_nProjectFix = 0;
    int m_nModel = 0;
    int m_nSchedulerEnabled = 0;
    BYTE m_bInsertMode = 1;
    CPavimoDoc* m_pCurrentDoc = nullptr;
    HMODULE m_hSplashLibrary = nullptr;
    int m_argc = 0;
    const char* const* m_argv = nullptr;
    DECLARE_MESSAGE_MAP()
};

// The application object of the running editor, or null.
CPavimoApp* PavGetApp();
// Its current project document, or null (no editor or no project).
CPavimoDoc* PavGetCurrentDoc();
// The caption of the program's own message boxes (at most 79 characters).
const char* PavGetCaption();
