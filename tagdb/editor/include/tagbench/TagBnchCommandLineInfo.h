// The tag editor's command line: the database path, "/nosplash" and the
// dictionary, driver file and model that "/D", "/P" and "/M" name.
#pragma once

#include "tagbench_export.h"
#include "afxui/CCommandLineInfo.h"

class TAGBENCH_EXPORT CTagBnchCommandLineInfo : public CCommandLineInfo {
public:
    void ParseParam(LPCSTR param, BOOL flag, BOOL last) override;

    BOOL m_bSplash = TRUE;
    CString m_strDictionary;
    CString m_strDriverFile;
    CString m_strModel;
    BOOL m_bDictionarySeen = FALSE;
    BOOL m_bDriverSeen = FALSE;
    BOOL m_bModelSeen = FALSE;
};
