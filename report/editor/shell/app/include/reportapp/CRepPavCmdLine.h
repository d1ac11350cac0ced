// The report editor's command line: a template and a project to print
// without questions, the start-up window switches and the hidden test flags.
#pragma once

#include <string>
#include <vector>

#include "reportapp_export.h"
#include "afx/CString.h"
#include "reportdocument/CReportPavimoDoc.h"

class CStoredSetting;

class REPORTAPP_EXPORT CRepPavCmdLine {
public:
    static constexpr int kTestFlags = 16;

    // The command-line text without the program name. The template and
    // project folders of /td and /pd come from the settings (the process's
    // own settings object when null).
    explicit CRepPavCmdLine(const CString& text, CStoredSetting* settings = nullptr);
    virtual ~CRepPavCmdLine() = default;

    // The text the program's arguments stand for: joined by blanks, an
    // argument holding a blank in double quotes.
    static CString JoinArguments(const std::vector<std::string>& arguments);

    CString GetTemplatePath() const { return m_document.templatePath; }
    CString GetProjectPath() const { return m_strProjectPath; }
    // Both a template and a project: the program prints without the user.
    bool HasTemplateAndProject() const { return !m_document.templatePath.IsEmpty() && !m_strProjectPath.IsEmpty(); }
    // Relative template and project paths name files of the folder the
    // program was started in; the document changes folders before it opens them.
    void AnchorRelativePaths();
    // A project that could not be opened leaves the unattended mode.
    void ClearProjectPath();
    // What the document reads and changes: the template path (emptied when
    // it could not be opened) and the unattended mode.
    ReportCommandLine* DocumentLine() { return &m_document; }

    bool m_bShowSplash = true;
    bool m_bMinimize = false;
    bool m_bHide = false;
    bool m_bPreview = false;
    bool m_bQuit = false;
    bool m_bTestFlags[kTestFlags] = {};

    // The tokens of a command-line text as the parser splits it.
    static std::vector<std::string> Tokens(const CString& text);

private:
    void walk(const std::vector<std::string>& tokens, CStoredSetting& settings);

    ReportCommandLine m_document;
    CString m_strProjectPath;
};
