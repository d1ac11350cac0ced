// The two settings files the reader library reads: the panel model file and
// the suite's main settings file, both beside the host program.
#pragma once

#include "rpproject_export.h"
#include "afx/CString.h"

class RPPROJECT_EXPORT CIniFile {
public:
    CIniFile() = default;
    CIniFile(const CIniFile&) {}
    CIniFile& operator=(const CIniFile&) { return *this; }
    virtual ~CIniFile() = default;

    // "Displays32.ini" in the program folder when it can be read, else the
    // bare "Displays.ini".
    static CString getDisplaysIni();
    // "Pavimo.ini" in the program folder when it can be read, else the bare name.
    static CString getPavimoIni();
};
