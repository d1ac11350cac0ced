// What the program's command line asks for: a file to open (or a new
// document) and the framework's standard flags.
#pragma once

#include "afx/CString.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

    virtual ~CCommandLineInfo() = default;

    // One argument: flag is TRUE for "-x" or "/x" (param is then "x"); last
    // is TRUE for the last argument.
    virtual void ParseParam(LPCSTR param, BOOL flag, BOOL last);

    int m_nShellCommand = FileNew;
    CString m_strFileName;
    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;

protected:
    void ParseParamFlag(LPCSTR param);
    void ParseParamNotFlag(LPCSTR param);
};
