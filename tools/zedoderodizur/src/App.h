// CApp: the data exchanger's application object. It prepares the process,
// reads the command line, builds the main dialog with the user's settings
// and the link options of the command line, and runs it.
#pragma once

#include <memory>
#include <string>

#include "CommandLineParameters.h"
#include "afxui/CWinApp.h"

constexpr const char* kProgramVersion = "1.11.10.32";
constexpr const char* kIniFileName = "MirZedoDerodizur.ini";

class CApp : public CWinApp {
public:
    CApp();
    ~CApp() override;

    // The start sequence; FALSE, so that the program ends after the dialog.
    BOOL InitInstance() override;

    // The command line of this run (program name first) and where the INI
    // file is looked for; set before InitInstance.
    void SetCommandLine(const std::string& line);
    void SetIniPath(const std::string& path) { m_iniPath = path.c_str(); }

    const CMirDataExCmdLine& CommandLine() const { return *m_commandLine; }
    bool HasEmptyCommandLine() const { return m_commandLine->GetTokenCount() <= 1; }
    const CString& IniPath() const { return m_iniPath; }
    const CString& Title() const { return m_title; }
    // The process exit code of the run: 0, or for a -cmd run 0 only when
    // its last final status was a success.
    int ExitCode() const { return m_exitCode; }

private:
    CString m_title = "Data Exchanger";
    CString m_iniPath;
    std::unique_ptr<CMirDataExCmdLine> m_commandLine;
    int m_exitCode = 0;
};

// The application object of this run, null when none exists.
CApp* TheApp();
// The command line of the run (an empty one without an application).
const CMirDataExCmdLine& ProgramCommandLine();
// A batch run that ends by itself (-cmd with -quit): nobody watches it, so
// its messages also go to standard error and no message box waits.
bool IsUnattendedRun();
// Writes a message of an unattended run to standard error.
void ReportToErrorStream(const char* text);
// The INI file of the run.
CString ProgramIniPath();
// The INI path beside the program file.
std::string DefaultIniPath();

// The whole program: the exit code of the process.
int RunZedoDerodizur(int argc, const char* const* argv);
