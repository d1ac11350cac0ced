/*
 * Sorts command-line parameters into start-up settings: flags, compared without regard to case,
 * set the shell command or the run and splash switches, and plain text gives the file name.
 * Unknown flags are ignored.
 */
#include "afxui/CCommandLineInfo.h"

#include <strings.h>

void CCommandLineInfo::ParseParam(LPCSTR param, BOOL flag, BOOL) {
    if (flag) ParseParamFlag(param);
    else ParseParamNotFlag(param);
}

void CCommandLineInfo::ParseParamFlag(LPCSTR param) {
    if (strcasecmp(param, "pt") == 0) m_nShellCommand = FilePrintTo;
    else if (strcasecmp(param, "p") == 0) m_nShellCommand = FilePrint;
    else if (strcasecmp(param, "Unregister") == 0 || strcasecmp(param, "Unregserver") == 0)
        m_nShellCommand = AppUnregister;
    else if (strcasecmp(param, "dde") == 0) m_nShellCommand = FileDDE;
    else if (strcasecmp(param, "Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (strcasecmp(param, "Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    } else if (strcasecmp(param, "nologo") == 0) {
        m_bShowSplash = FALSE;
    }
}

// The first plain parameter is the file to open.
void CCommandLineInfo::ParseParamNotFlag(LPCSTR param) {
    if (!m_strFileName.IsEmpty()) return;
    m_strFileName = param;
    // Only the default command gives way: after "p", a file name leaves FilePrint in place.
    if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
}
