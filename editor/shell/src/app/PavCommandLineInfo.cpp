#include "shell/app/PavCommandLineInfo.h"

#include <cstring>
#include <string>

#include "win32/file.h"
#include "win32/path.h"

namespace {

// A project is opened through its header: a data file ("x.mpr", as the desktop
// hands over a double-clicked one) stands for the "x.ppr" beside it.
bool isProjectData(const char* param) { return win32::equalsIgnoringCase(win32::extensionOf(param), ".mpr"); }

std::string headerBeside(const char* dataFile) {
    const std::string path = dataFile;
    return path.substr(0, path.size() - 4) + ".ppr";
}

}  // namespace

// Flags are compared with their case; plain parameters open only a project
// header (".ppr" in any case, as file names compare on Windows and as the
// desktop hands over "DEMO.PPR") or a project data file, by its header, and
// name a folder for the file dialogs.
void CPavCommandLineInfo::ParseParam(LPCSTR param, BOOL flag, BOOL last) {
    if (flag) {
        if (std::strcmp(param, "prjfix") == 0) m_nProjectFix = 1;
        else if (std::strcmp(param, "model") == 0) m_nModel = 1;
        else CCommandLineInfo::ParseParam(param, flag, last);
        return;
    }
    if (isProjectData(param)) {
        CCommandLineInfo::ParseParam(headerBeside(param).c_str(), flag, last);
        return;
    }
    if (win32::equalsIgnoringCase(win32::extensionOf(param), ".ppr")) {
        CCommandLineInfo::ParseParam(param, flag, last);
        return;
    }
    const DWORD attributes = GetFileAttributes(param);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        if (CWinApp* app = AfxGetApp()) app->WriteProfileString("Settings", "PredefinedDirectory", param);
    }
}
