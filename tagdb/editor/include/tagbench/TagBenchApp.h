// The tag editor's application object: start-up, the registry key of its
// settings, recent databases and the application-level commands.
#pragma once

#include "tagbench_export.h"
#include "afxui/CWinApp.h"
#include "afxui/PrinterChoice.h"
#include "tagbench/TagBnchCommandLineInfo.h"

class TAGBENCH_EXPORT CTagBenchApp : public CWinApp {
public:
    // programFolder: where the template, the plug-ins and the help file are
    // (null: the running program's folder).
    explicit CTagBenchApp(LPCSTR programFolder = nullptr);
    ~CTagBenchApp() override;

    // The arguments without the program name, one ParseParam each.
    void SetCommandLine(int argc, const char* const* argv);
    BOOL InitInstance() override;
    // The group windows' template hears the commands the application does not.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    const CTagBnchCommandLineInfo& GetCommandLineInfo() const { return m_cmdInfo; }
    // The folder given to the constructor, empty for the program's own.
    const CString& GetProgramFolder() const { return m_strProgramFolder; }
    UINT m_cfTagView = 0;
    // There is no spreadsheet automation server on this platform.
    BOOL m_bExcelPresent = FALSE;
    DWORD m_dwFeatureMask = 0;
    // The grid colours while the Options sheet is open.
    COLORREF m_crAltText = 0, m_crAltBack = 0, m_crText = 0, m_crBack = 0;
    BOOL m_bAltRows = FALSE;

    void OnFileNew();
    void OnFileOpen();
    BOOL OnOpenRecentDatabase(UINT id);
    void OnUpdateRecentFileMenu(CCmdUI* ui);
    void OnAppAbout();
    void OnHelpContents();
    void OnImportTags();
    void OnExportTags();
    void OnOptions();
    void OnUpdateTagsCommand(CCmdUI* ui);
    void OnFilePrintSetup();
    // The printer, paper and orientation Print Setup chose, which every
    // print dialog starts from and hands back.
    void LendPrinter(PRINTDLG& dialog) const { m_printer.Lend(dialog); }
    void KeepPrinter(const PRINTDLG& dialog) { m_printer.Keep(dialog); }

private:
    void selectDictionaryInTree();
    std::vector<std::string> m_args;
    CTagBnchCommandLineInfo m_cmdInfo;
    CString m_strProgramFolder;
    CPrinterChoice m_printer;

    DECLARE_MESSAGE_MAP()
};

CTagBenchApp* TagBenchGetApp();
// The program: runs the editor until its main window closes.
TAGBENCH_EXPORT int TagBenchMain(int argc, const char* const* argv, const char* programFolder = nullptr);
