// The editor's command line: the flags "prjfix" and "model", a project file
// (extension exactly "ppr", or a data file ".mpr" naming the header beside
// it) to open, a folder to start the file dialogs in.
#pragma once

#include "afxui/afxwin.h"

class CPavCommandLineInfo : public CCommandLineInfo {
public:
    void ParseParam(LPCSTR param, BOOL flag, BOOL last) override;

    int m_nProjectFix = 0;
    int m_nModel = 0;
};
