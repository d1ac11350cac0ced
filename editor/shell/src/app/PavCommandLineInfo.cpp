#include "shell/app/PavCommandLineInfo.h"

#include <cstring>

#include "win32/file.h"

// Flags are compared with their case; plain parameters open only a file whose
// extension is exactly "ppr" and name a folder for the file dialogs.
void CPavCommandLineInfo::ParseParam(LPCSTR param, BOOL flag, BOOL last) {
    if (flag) {
        if (std::strcmp(param, "prjfix") == 0) m_nProjectFix = 1;
        else if (std::strcmp(param, "model") == 0) m_nModel = 1;
        else CCommandLineInfo::ParseParam(param, flag, last);
        return;
    }
    const char* dot = std::strrchr(param, '.');
    if (dot != nullptr && std::strcmp(dot + 1, "ppr") == 0) {
        CCommandLineInfo::ParseParam(param, flag, last);
        return;
    }
    const DWORD attributes = GetFileAttributes(param);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        if (CWinApp* app = AfxGetApp()) app->WriteProfileString("Settings", "PredefinedDirectory", param);
    }
}
